#pragma once
// Reads a whole input file named on the command line ("-" is standard input), refusing anything
// larger than any document the commands take, so a wrong path (a device, a pipe) cannot hang them.

#include <string>

#include <QByteArray>
#include <QString>

namespace halvexctl {

inline constexpr qint64 kMaxInputBytes = 4 * 1024 * 1024;

[[nodiscard]] bool ReadInputFile(const std::string& name, QByteArray& out, QString& error);

}  // namespace halvexctl
