#pragma once
// Which folder the pictures are read below ("<folder>res/<Language>/..."). Candidates, in order:
// the installed data folder (share/halvex/ of the prefix the program is installed under), the
// build tree that drew the picture set (a program run from its build folder), and the program's
// own folder (a portable copy with res/ beside the program). The first that holds res/ wins.

#include <QString>
#include <QStringList>

namespace halvex {

// The installed data folder seen from an installed program's folder; with a trailing '/'.
[[nodiscard]] QString InstalledDataFolder(const QString& program_folder);

// True when the program runs from an installed tree (its installed data folder holds res/).
[[nodiscard]] bool IsInstalledProgram(const QString& program_folder);

// First candidate that has a res/ folder; the last one when none has. With a trailing '/'.
[[nodiscard]] QString ChooseResourceFolder(const QStringList& candidates);

// The candidates for a program in program_folder built in build_folder, in the order above.
[[nodiscard]] QStringList ResourceFolderCandidates(const QString& program_folder, const QString& build_folder);

// The rule for the running program and the build tree it came from.
[[nodiscard]] QString ResourceFolder();

}  // namespace halvex
