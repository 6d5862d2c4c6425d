#pragma once
// Reads a whole input file named on the command line ("-" is standard input), refusing anything
// larger than any document the commands take. A named file must be a regular file: a FIFO, a
// device or a folder is refused at once instead of hanging or reading without end.

#include <filesystem>

#include <QByteArray>
#include <QString>

namespace halvexctl {

inline constexpr qint64 kMaxInputBytes = 4 * 1024 * 1024;

[[nodiscard]] bool ReadInputFile(const std::filesystem::path& name, QByteArray& out, QString& error);

}  // namespace halvexctl
