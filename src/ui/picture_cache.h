#pragma once
// The pictures of one screen: each file is decoded once (and prepared once when asked) for the life
// of the screen; controls share the decoded bitmap.

#include <map>
#include <utility>

#include <QString>

#include "ui/picture.h"

namespace halvex {

enum class Preparation { None, Premultiply };

class PictureCache {
public:
    // A missing or undecodable file gives an empty picture, remembered like any other.
    [[nodiscard]] Picture Get(const QString& path, Preparation preparation);
    void Forget(const QString& path);
    void Clear() { pictures_.clear(); }
    [[nodiscard]] std::size_t size() const { return pictures_.size(); }

private:
    std::map<std::pair<QString, Preparation>, Picture> pictures_;
};

}  // namespace halvex
