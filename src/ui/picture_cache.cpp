/*
 * Decodes each file once per preparation kind and hands out copies of the stored Picture. The key
 * pairs the path with the preparation, so one file may be held twice, once raw and once
 * premultiplied.
 */
#include "ui/picture_cache.h"

namespace halvex {

Picture PictureCache::Get(const QString& path, Preparation preparation)
{
    const auto key = std::make_pair(path, preparation);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        return it->second;
    }
    Picture picture;
    picture.load(path);
    if (preparation == Preparation::Premultiply) {
        picture.prepare();
    }
    return pictures_.emplace(key, std::move(picture)).first->second;
}

void PictureCache::Forget(const QString& path)
{
    // Both preparation kinds are dropped, so the next Get decodes the file again.
    pictures_.erase(std::make_pair(path, Preparation::None));
    pictures_.erase(std::make_pair(path, Preparation::Premultiply));
}

}  // namespace halvex
