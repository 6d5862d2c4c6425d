#include "app/resource_folder.h"

#include <QFileInfo>

#include "ui/picture_path.h"

#ifndef HALVEX_BUILD_TREE_DIR
#define HALVEX_BUILD_TREE_DIR ""
#endif

namespace halvex {

QString ChooseResourceFolder(const QString& program_folder, const QString& build_folder)
{
    const auto has_res = [](const QString& folder) {
        return !folder.isEmpty() && QFileInfo(WithTrailingSlash(folder) + QLatin1String(kResourceFolder)).isDir();
    };
    if (has_res(program_folder) || !has_res(build_folder)) {
        return WithTrailingSlash(program_folder);
    }
    return WithTrailingSlash(build_folder);
}

QString ResourceFolder()
{
    return ChooseResourceFolder(ProgramFolder(), QString::fromUtf8(HALVEX_BUILD_TREE_DIR));
}

}  // namespace halvex
