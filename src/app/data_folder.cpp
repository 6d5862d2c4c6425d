/*
 * Decides where the user's data lives and creates it with its three profile subfolders.
 * CurrentDataFolderPlace gathers the facts from the command line, the environment and the file
 * system. ChooseDataFolder applies the precedence rule to them without touching the disk.
 * PrepareDataFolder then creates the folders and reports the first one that fails, and
 * SetUpDataFolder chains the three.
 */
#include "app/data_folder.h"

#include <QDir>
#include <QFileInfo>

#include "app/resource_folder.h"
#include "profile/profile_file.h"
#include "ui/picture_path.h"

namespace halvex {

QString ChooseDataFolder(const DataFolderPlace& place)
{
    if (!place.override_folder.isEmpty()) {
        return WithTrailingSlash(place.override_folder);
    }
    // A portable copy needs both a writable program folder and a non-installed tree; either one
    // alone falls through to the XDG location.
    if (place.program_folder_writable && !place.installed) {
        return WithTrailingSlash(place.program_folder);
    }
    // An unset or relative XDG_DATA_HOME is ignored: "data" with home "/home/u" gives
    // "/home/u/.local/share/halvex/".
    const bool usable_xdg = !place.xdg_data_home.isEmpty() && QDir::isAbsolutePath(place.xdg_data_home);
    const QString base = usable_xdg ? place.xdg_data_home : WithTrailingSlash(place.home) + ".local/share";
    return WithTrailingSlash(base) + QLatin1String(kDataSubfolder);
}

DataFolderPlace CurrentDataFolderPlace(const QString& override_folder)
{
    DataFolderPlace place;
    // A relative --data-folder is made absolute against the current working directory at this
    // point.
    place.override_folder = override_folder.isEmpty() ? QString() : QFileInfo(override_folder).absoluteFilePath();
    place.program_folder = ProgramFolder();
    const QFileInfo program(place.program_folder);
    place.program_folder_writable = program.isDir() && program.isWritable();
    place.installed = IsInstalledProgram(place.program_folder);
    place.xdg_data_home = qEnvironmentVariable("XDG_DATA_HOME");
    place.home = QDir::homePath();
    return place;
}

QStringList ProfileFolders(const QString& data_folder)
{
    const QString base = WithTrailingSlash(data_folder);
    QStringList folders;
    for (const char* name : {kMyProfileFolder, kMakerProfileFolder, kDownloadProfileFolder}) {
        // Every entry ends in '/', and the order is my profiles, maker profiles, then downloads.
        folders << base + QLatin1String(name) + u'/';
    }
    return folders;
}

DataFolderSetup PrepareDataFolder(const QString& folder)
{
    DataFolderSetup setup{WithTrailingSlash(folder), QString()};
    QStringList needed{setup.folder};
    needed << ProfileFolders(setup.folder);
    for (const QString& path : needed) {
        // mkpath also succeeds for an existing folder; a file in the way makes it fail.
        if (!QDir().mkpath(path) || !QFileInfo(path).isDir()) {
            setup.error = QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(path));
            // The loop stops at the first failure, so the error names only that folder and the
            // later folders are not attempted.
            break;
        }
    }
    return setup;
}

DataFolderSetup SetUpDataFolder(const QString& override_folder)
{
    return PrepareDataFolder(ChooseDataFolder(CurrentDataFolderPlace(override_folder)));
}

}  // namespace halvex
