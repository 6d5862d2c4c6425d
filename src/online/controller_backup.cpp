/*
 * Writes a controller image as JSON to a new file named from a timestamp. It picks a free name,
 * then writes through QSaveFile, and it returns either the path written or a message saying why
 * nothing was written.
 */
#include "online/controller_backup.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "profile/image_json.h"

namespace halvex::online {
namespace {
// The bare name plus suffixes -2 to -100 give at most 100 backups for one second; the check in the
// loop fails once -100 is taken.
constexpr int kMaxSameSecond = 100;
}  // namespace

ControllerBackup SaveControllerBackup(const ControllerImage& image, const QString& folder, const QDateTime& when) {
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) return {{}, QStringLiteral("cannot create the folder ") + folder};
    const QString stem = QStringLiteral("controller-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".json"));
    for (int n = 2; QFileInfo::exists(path); ++n) {
        if (n > kMaxSameSecond) return {{}, QStringLiteral("too many backups named ") + stem};
        path = dir.filePath(stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".json"));
    }
    QSaveFile file(path);
    const QByteArray text = JsonText(ImageToJson(image));
    // QSaveFile writes to a temporary file and commit moves it into place, so a short write or a
    // failed commit leaves nothing at path.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        return {{}, QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString()};
    }
    return {path, {}};
}

}  // namespace halvex::online
