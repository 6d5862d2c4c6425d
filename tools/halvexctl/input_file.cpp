#include "input_file.h"

#include <cstdio>

#include <QFile>

namespace halvexctl {

bool ReadInputFile(const std::string& name, QByteArray& out, QString& error) {
    QFile file(QString::fromStdString(name));
    const bool opened = name == "-" ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    if (!opened) {
        error = QStringLiteral("cannot open %1: %2").arg(QString::fromStdString(name), file.errorString());
        return false;
    }
    out = file.read(kMaxInputBytes + 1);
    if (out.size() > kMaxInputBytes) {
        error = QStringLiteral("%1 is larger than %2 bytes").arg(QString::fromStdString(name)).arg(kMaxInputBytes);
        return false;
    }
    return true;
}

}  // namespace halvexctl
