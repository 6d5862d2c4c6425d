/*
 * Picks the folder whose res/ holds the pictures by testing candidate folders in turn. Every
 * returned folder ends in '/'.
 */
#include "app/resource_folder.h"

#include <QDir>
#include <QFileInfo>

#include "config/build_info.h"
#include "ui/picture_path.h"

#ifndef HALVEX_BUILD_TREE_DIR
// With no build-tree path the build candidate is empty and ResourceFolderCandidates drops it.
#define HALVEX_BUILD_TREE_DIR ""
#endif

namespace halvex {
namespace {

bool HasResourceFolder(const QString& folder)
{
    // An empty folder is rejected before any file check.
    return !folder.isEmpty() && QFileInfo(WithTrailingSlash(folder) + QLatin1String(kResourceFolder)).isDir();
}

}  // namespace

QString InstalledDataFolder(const QString& program_folder)
{
    const QString relative = QString::fromUtf8(build::kInstalledDataFromProgram.data(),
                                               static_cast<qsizetype>(build::kInstalledDataFromProgram.size()));
    // Joining and cleaning collapses ".." steps; e.g. "/usr/bin" with "../share/halvex" gives
    // "/usr/share/halvex/".
    return WithTrailingSlash(QDir::cleanPath(WithTrailingSlash(program_folder) + relative));
}

bool IsInstalledProgram(const QString& program_folder)
{
    return HasResourceFolder(InstalledDataFolder(program_folder));
}

QString ChooseResourceFolder(const QStringList& candidates)
{
    for (const QString& folder : candidates) {
        if (HasResourceFolder(folder)) return WithTrailingSlash(folder);
    }
    // When none holds res/, the last candidate is still returned; an empty list gives an empty
    // string.
    return candidates.isEmpty() ? QString() : WithTrailingSlash(candidates.back());
}

QStringList ResourceFolderCandidates(const QString& program_folder, const QString& build_folder)
{
    QStringList candidates{InstalledDataFolder(program_folder)};
    if (!build_folder.isEmpty()) candidates << build_folder;
    candidates << program_folder;
    return candidates;
}

QString ResourceFolder()
{
    return ChooseResourceFolder(
        ResourceFolderCandidates(ProgramFolder(), QString::fromUtf8(HALVEX_BUILD_TREE_DIR)));
}

}  // namespace halvex
