#pragma once
// Bytes to compare whole: an image (to prove that something left it alone) and a file.

#include <QByteArray>
#include <QFile>
#include <QString>

#include "profile/controller_image.h"

namespace halvex::test {

inline QByteArray ImageBytes(const ControllerImage& image)
{
    QByteArray out;
    for (int block = 0; block < kBlockCount; ++block) {
        const Block b = image.BlockImage(block);
        out.append(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    }
    out.append(reinterpret_cast<const char*>(image.context.stick_sensitivity.data()), kSlotCount);
    return out;
}

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace halvex::test
