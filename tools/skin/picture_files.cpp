/*
 * Builds where a skin picture lives: resource folder, then a language folder or the shared folder,
 * then the picture name, with the language folder tried first.
 */
#include "picture_files.h"

#include "translations.h"

#include <QFileInfo>

namespace skin {

// Tries the given folder, then the shared folder. When neither file exists it still returns the
// given folder's path, so a caller that loads it gets a null image and can report that path.
QString PictureFile(const QString& res_dir, const QString& folder, const QString& name) {
  const QString own = res_dir + QLatin1Char('/') + folder + QLatin1Char('/') + name;
  if (QFileInfo::exists(own)) return own;
  const QString shared = res_dir + QLatin1Char('/') + QString::fromUtf8(kSharedFolder.data(), qsizetype(kSharedFolder.size())) + QLatin1Char('/') + name;
  return QFileInfo::exists(shared) ? shared : own;
}

// The language is used as an unchecked index into kLanguageFolders, so it must be a valid index.
QString PictureFile(const QString& res_dir, int language, const QString& name) {
  const std::string_view folder = kLanguageFolders[std::size_t(language)];
  return PictureFile(res_dir, QString::fromUtf8(folder.data(), qsizetype(folder.size())), name);
}

// A neutral picture always goes to the shared folder, and the language is then not read.
QString WrittenFolder(bool language_neutral, int language) {
  const std::string_view folder = language_neutral ? kSharedFolder : kLanguageFolders[std::size_t(language)];
  return QString::fromUtf8(folder.data(), qsizetype(folder.size()));
}

}  // namespace skin
