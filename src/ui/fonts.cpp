/*
 * Registers font files found in the system's generic data folders for this process only, then maps
 * the face names the screens ask for onto the registered faces through QFont substitution. Each
 * file is looked up separately, and the two folder layouts are both listed so whichever one exists
 * is used.
 */
#include "ui/fonts.h"

#include <array>

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStandardPaths>

namespace halvex {

namespace {

// Paths are relative to each GenericDataLocation folder; the two liberation folder names cover
// both layouts in which the files may be installed.
constexpr std::array kFontFiles = {
    "fonts/truetype/dejavu/DejaVuSans.ttf",
    "fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "fonts/truetype/liberation/LiberationSans-Bold.ttf",
};

QString Locate(const char* relative)
{
    // Returns an empty string when the file is not found in any data location.
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QString::fromLatin1(relative));
}

}  // namespace

int RegisterFonts()
{
    int added = 0;
    for (const char* relative : kFontFiles) {
        const QString path = Locate(relative);
        // addApplicationFont returns -1 on failure, so unreadable files, like missing ones, are
        // not counted.
        if (!path.isEmpty() && QFontDatabase::addApplicationFont(path) >= 0) {
            ++added;
        }
    }
    // The substitutions are inserted even when no file was added.
    QFont::insertSubstitution(QString::fromLatin1(kLabelFace), QString::fromLatin1(kLabelStandIn));
    QFont::insertSubstitution(QString::fromLatin1(kLabelFaceAlt), QString::fromLatin1(kLabelStandIn));
    QFont::insertSubstitution(QString::fromLatin1(kTextFace), QString::fromLatin1(kTextStandIn));
    return added;
}

}  // namespace halvex
