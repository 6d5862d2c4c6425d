#pragma once
// Before a flash switches the pad to update mode, its image (general block, sensitivity switches,
// the four profiles: what a block read brings back) is written to a new file in the backups folder,
// in the JSON form `halvexctl read` prints and `halvexctl activate` writes back.

#include <QDateTime>
#include <QString>

#include "profile/controller_image.h"

namespace halvex::online {

// Below the data folder.
inline constexpr char kBackupSubfolder[] = "backups/";

struct ControllerBackup {
    QString path;   // the file written; empty on failure
    QString error;  // why nothing was written
};

// folder/controller-YYYYMMDD-HHMMSS.json of when (local time), with -2, -3 ... when that name is
// taken; the folder is created. Written through a temporary file, so a file that exists is whole.
[[nodiscard]] ControllerBackup SaveControllerBackup(const ControllerImage& image, const QString& folder,
                                                    const QDateTime& when);

}  // namespace halvex::online
