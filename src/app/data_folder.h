#pragma once
// The data folder: where the profile folders "MyProFile/", "Zelvoprofile/" and "Downloadprofile/"
// (and anything else the tool keeps for the user) live.
//   1. --data-folder DIR when given;
//   2. the program folder when it is writable and not an installed tree (a portable copy);
//   3. otherwise $XDG_DATA_HOME/halvex/ ($HOME/.local/share/halvex/ when XDG_DATA_HOME is unset or
//      relative, as the XDG rules say).
// An installed program never writes beside itself, even run by a user who may write there (root).

#include <QString>
#include <QStringList>

namespace halvex {

inline constexpr char kDataSubfolder[] = "halvex/";

struct DataFolderPlace {
    QString override_folder;            // --data-folder, absolute; empty when not given
    QString program_folder;
    bool program_folder_writable = false;
    bool installed = false;             // the program runs from an installed tree
    QString xdg_data_home;
    QString home;
};

// The rule above; with a trailing '/'.
[[nodiscard]] QString ChooseDataFolder(const DataFolderPlace& place);

// The place of the running program, from the environment and the file system.
[[nodiscard]] DataFolderPlace CurrentDataFolderPlace(const QString& override_folder);

// The three profile folders below a data folder.
[[nodiscard]] QStringList ProfileFolders(const QString& data_folder);

struct DataFolderSetup {
    QString folder;  // the chosen folder, with a trailing '/', even when it could not be made
    QString error;   // empty when the folder and its profile folders exist
};

// Creates the data folder and its profile folders when missing. The error names the folder that
// could not be made.
[[nodiscard]] DataFolderSetup PrepareDataFolder(const QString& folder);

// Chooses the data folder of the running program and prepares it.
[[nodiscard]] DataFolderSetup SetUpDataFolder(const QString& override_folder);

}  // namespace halvex
