#pragma once
// Where pictures and profile folders live. Pictures: program folder + "res/" + language folder +
// relative name; the picture set is written in lower case, so the relative name is lower-cased and
// its backslashes become slashes ("SaveData\" and "savedata\" name the same folder).

#include <QString>

namespace halvex {

inline constexpr char kResourceFolder[] = "res/";
inline constexpr char kDataSubfolder[] = "halvex/";

// "main\Nsbackg.jpg" -> "main/nsbackg.jpg".
[[nodiscard]] QString NormaliseRelativeName(const QString& relative);

// A folder with exactly one trailing '/'.
[[nodiscard]] QString WithTrailingSlash(const QString& folder);

// program_folder + "res/" + language folder + normalised relative name.
[[nodiscard]] QString LanguagePath(const QString& program_folder, const QString& language_folder,
                                   const QString& relative);

// The folder of the running executable, with a trailing '/'.
[[nodiscard]] QString ProgramFolder();

// Profile folders sit under the program folder when it is writable (portable install), otherwise
// under $XDG_DATA_HOME/halvex/ ($HOME/.local/share when XDG_DATA_HOME is unset or relative).
[[nodiscard]] QString ChooseDataFolder(const QString& program_folder, bool program_folder_writable,
                                       const QString& xdg_data_home, const QString& home);

// The same rule on this machine; the XDG folder is created when it is the one chosen. Empty when
// it cannot be created.
[[nodiscard]] QString DataFolder(const QString& program_folder);

}  // namespace halvex
