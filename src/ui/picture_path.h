#pragma once
// Where pictures live: program folder + "res/" + language folder + relative name; the picture set
// is written in lower case, so the relative name is lower-cased and its backslashes become slashes
// ("SaveData\" and "savedata\" name the same folder). Pictures without words are the same in every
// language and are kept once, in "res/Common/": a picture missing from the language folder is
// taken from there.

#include <QString>

namespace halvex {

inline constexpr char kResourceFolder[] = "res/";
inline constexpr char kSharedPictureFolder[] = "Common/";

// "main\Nsbackg.jpg" -> "main/nsbackg.jpg".
[[nodiscard]] QString NormaliseRelativeName(const QString& relative);

// A folder with exactly one trailing '/'.
[[nodiscard]] QString WithTrailingSlash(const QString& folder);

// program_folder + "res/" + language folder + normalised relative name.
[[nodiscard]] QString LanguagePath(const QString& program_folder, const QString& language_folder,
                                   const QString& relative);

// The picture to load: the language folder's when it exists, otherwise the shared folder's when
// that exists, otherwise the language folder's (so a missing picture is named by its language path).
[[nodiscard]] QString ResolvePicturePath(const QString& program_folder, const QString& language_folder,
                                         const QString& relative);

// The folder of the running executable, with a trailing '/'.
[[nodiscard]] QString ProgramFolder();

}  // namespace halvex
