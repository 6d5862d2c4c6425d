/*
 * Builds the folder and file paths of the two profile libraries under a data folder, and refuses
 * names that could leave that folder.
 */
#include "profile/library_paths.h"

#include <QDir>

#include "profile/profile_file.h"

namespace halvex {

const char* LibraryFolderName(ProfileLibrary library) {
    return library == ProfileLibrary::kMakerProfiles ? kMakerProfileFolder : kMyProfileFolder;
}

QString LibraryFolderPath(const QString& data_folder, ProfileLibrary library) {
    return QDir(data_folder).filePath(QLatin1String(LibraryFolderName(library)));
}

// Every character is checked, so a separator, NUL or control character anywhere refuses the name,
// as in "a/b" or a name holding a tab.
bool IsPathSafeProfileName(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c == QChar::Null || c.category() == QChar::Other_Control) return false;
    }
    return true;
}

QString LibraryFilePath(const QString& data_folder, ProfileLibrary library, const QString& name) {
    if (!IsPathSafeProfileName(name)) return {};
    // An unsafe name yields an empty string, which a caller has to test before using the result as
    // a path.
    return LibraryFolderPath(data_folder, library) + u'/' + name + QLatin1String(kProfileFileExtension);
}

}  // namespace halvex
