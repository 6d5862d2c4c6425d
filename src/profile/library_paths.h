#pragma once
// The two profile libraries below the data folder and the one rule that lets a name become a file
// name there. Names come from the pad, from the file system and from the name edit, so every path
// built from a name goes through LibraryFilePath.

#include <QString>

namespace halvex {

enum class ProfileLibrary {
    kMyProfiles,     // "MyProFile/": the user's profiles
    kMakerProfiles,  // "Zelvoprofile/": profiles downloaded from the maker
};

[[nodiscard]] const char* LibraryFolderName(ProfileLibrary library);
// data_folder + folder, without a trailing separator.
[[nodiscard]] QString LibraryFolderPath(const QString& data_folder, ProfileLibrary library);

// A name may become a file name when it is not empty and holds no path separator, NUL or control
// character. Dots are harmless: ".zlvs" is always appended inside the folder.
[[nodiscard]] bool IsPathSafeProfileName(const QString& name);

// data_folder + folder + "/" + name + ".zlvs"; empty when the name is not path-safe.
[[nodiscard]] QString LibraryFilePath(const QString& data_folder, ProfileLibrary library, const QString& name);

}  // namespace halvex
