/*
 * Reads a named regular file or all of standard input into a byte array, reporting failure as
 * error text.
 */
#include "input_file.h"

#include <cstdio>

#include <QFile>

#include "files/regular_file_reader.h"

namespace halvexctl {

bool ReadInputFile(const std::filesystem::path& name, QByteArray& out, QString& error) {
    if (name != "-") {
        const halvex::files::FileRead read = halvex::files::ReadRegularFile(name, kMaxInputBytes);
        if (!read.ok()) {
            error = QString::fromStdString(read.error);
            return false;
        }
        out = read.bytes;
        return true;
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read standard input: %1").arg(in.errorString());
        return false;
    }
    // Reading one byte past the limit tells input of exactly kMaxInputBytes bytes, which is
    // accepted, from larger input, which is refused.
    out = in.read(kMaxInputBytes + 1);
    if (out.size() > kMaxInputBytes) {
        error = QStringLiteral("standard input is larger than %1 bytes").arg(kMaxInputBytes);
        return false;
    }
    return true;
}

}  // namespace halvexctl
