#pragma once
// The screens the main window opens besides its own, wired as the program runs them: the editors,
// the profile library screens, the profile download and the firmware update. halvex registers
// them with this, and so do the tests that walk the program's roads from screen to screen.

#include <functional>
#include <stop_token>

#include <QString>

#include "online/firmware_download.h"
#include "online/firmware_flasher.h"

namespace halvex {

class CqorinDlg;
struct FirmwareUpdateState;

struct ProgramScreenOptions {
    QString data_folder;
    // The held package and the controller's version text, kept across openings of the firmware
    // update screen for the whole run; must outlive the window.
    FirmwareUpdateState* firmware_held = nullptr;
    // The package download of one opening of the firmware update screen (a job's body). Empty:
    // from the maker's server, with the server settings and key as they are when the screen opens.
    std::function<online::FirmwareDownload(std::stop_token)> firmware_download;
    // The flash's pauses (the boot loader's settle and retry); empty: real ones.
    online::FlashPause flash_pause;
};

void RegisterProgramScreens(CqorinDlg& window, ProgramScreenOptions options);

}  // namespace halvex
