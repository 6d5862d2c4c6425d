#pragma once
// Which folder the pictures are read below ("<folder>res/<Language>/..."): the program folder when
// it holds res/ (installed or copied beside the program), otherwise the build tree that drew the
// picture set, so a program run from its build folder finds the pictures too.

#include <QString>

namespace halvex {

// First of the candidates that has a res/ folder; the first candidate when none has.
[[nodiscard]] QString ChooseResourceFolder(const QString& program_folder, const QString& build_folder);

// The same rule for the running program and the build tree it came from. With a trailing '/'.
[[nodiscard]] QString ResourceFolder();

}  // namespace halvex
