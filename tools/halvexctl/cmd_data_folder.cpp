// halvexctl data-folder: the folder the tool keeps profile files in, made ready for use, so a
// script can put a profile where the program's libraries list it.
#include <QFile>
#include <QString>

#include <cstdio>

#include "app/data_folder.h"
#include "commands.h"

namespace halvexctl {

int RunDataFolder(const GlobalOptions& options, std::span<const std::string> args) {
    if (!args.empty()) return Fail("data-folder takes no arguments", kExitUsage);
    // Paths from the command line are the file system's bytes.
    const QString override_folder = QFile::decodeName(options.data_folder.c_str());
    const halvex::DataFolderSetup setup = halvex::SetUpDataFolder(override_folder);
    if (!setup.error.isEmpty()) return Fail(setup.error.toStdString());
    std::printf("%s\n", QFile::encodeName(setup.folder).constData());
    return kExitOk;
}

}  // namespace halvexctl
