/*
 * Registers the main window's factories for the profile download screen, the firmware update
 * screen, and then the editor and library screens. Each factory builds its screen only when it is
 * asked for, using values captured at registration.
 */
#include "app/program_screens.h"

#include <memory>
#include <utility>

#include <QDir>

#include "app/main_screen.h"
#include "editors/editor_screens.h"
#include "layout/general_layout.h"
#include "layout/main_layout.h"
#include "online/controller_backup.h"
#include "online/download_screen.h"
#include "online/firmware_key_setting.h"
#include "online/firmware_update_screen.h"
#include "online/firmware_update_state.h"
#include "online/server_profile_source.h"
#include "online/server_settings.h"
#include "online/sftp_libssh2.h"
#include "profile/library_screen_factories.h"

namespace halvex {

void RegisterProgramScreens(CqorinDlg& window, ProgramScreenOptions options)
{
    // The source is made by a function, so the server settings are loaded each time a source is
    // created, not at registration.
    window.SetScreenFactory(IDC_DOWNLOAD_PROFILES, [data_folder = options.data_folder](ScreenHost& host) {
        return new CDownLoadProfile(host, {data_folder, [] {
            return std::make_shared<online::ServerProfileSource>(online::ServerSettings::Load());
        }});
    });
    // data_folder was copied into the download factory above before options is moved here;
    // swapping the two would leave that factory with a moved-from value.
    window.SetScreenFactory(layout::general::kFirmwareUpdate, [options = std::move(options)](ScreenHost& host) {
        FirmwareUpdateOptions firmware;
        firmware.held = options.firmware_held;
        firmware.download = options.firmware_download;
        if (!firmware.download) {
            // The settings as they are when the screen opens, read here on the user-interface thread.
            firmware.download = [server = online::ServerSettings::Load(),
                                 key = online::LoadFirmwareKey()](std::stop_token stop) {
                return online::DownloadFirmwarePackage(std::move(stop), online::SFTP_Libssh2::Instance(), server, key);
            };
        }
        // Backups go to the backup subfolder of the data folder.
        firmware.backup_folder = QDir(options.data_folder).filePath(QString::fromLatin1(online::kBackupSubfolder));
        firmware.pause = options.flash_pause;
        return new CUpdataFirmware(host, std::move(firmware));
    });
    RegisterEditorScreens(window);
    RegisterLibraryScreens(window);
}

}  // namespace halvex
