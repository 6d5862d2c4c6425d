#pragma once
// The firmware update screen's work with the pad, as bodies of device-link jobs (they run on the
// link thread, which owns the pad): learning the controller's version, the flash itself with the
// backup made before it, and the boot loader's exit into the new firmware. Nothing here touches a
// widget; results and progress go back through the callbacks the screen hands in.

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

#include <QString>

#include "controller/command_protocol.h"
#include "controller/controller_presence.h"
#include "online/controller_backup.h"
#include "online/firmware_flasher.h"
#include "online/firmware_store.h"
#include "online/firmware_update_model.h"
#include "profile/controller_image.h"

namespace halvex {

// How long the streamed version is waited for.
inline constexpr std::chrono::seconds kStreamedVersionWait{60};

// The controller's version text:
// - kBootLoaderQuery: BOOT_QUERY, "%x.%02x" of its bytes 7 and 8 (0xFF as 0; no answer gives "0.00");
// - kStreamedVersion: SESSION_OPEN and STREAM_START, streamed reports until one carries a version
//   or wait has passed (at once without a pad, or on stop), SESSION_OPEN and STREAM_STOP; may be empty;
// - kHeldText: nothing is sent; empty.
[[nodiscard]] QString LearnControllerFirmwareText(CommandProtocol& protocol, VersionQuery how, std::stop_token stop,
                                                  std::chrono::milliseconds wait = kStreamedVersionWait);

struct FirmwareFlashRequest {
    // The screen's copy of the held package, taken when Yes was pressed.
    std::shared_ptr<const online::FirmwareStore> package;
    // What the backup's image read starts from (bytes that do not arrive keep these).
    ControllerImage image;
    QString backup_folder;
    online::FlashPause pause;  // empty: real pauses, cut short by a stop
};

struct FirmwareFlashReport {
    online::FlashOutcome flash;
    // The backup written before the pad was switched to update mode; empty path when none was made
    // (the pad was in update mode already, or no pad was there) or it failed (then error says why).
    online::ControllerBackup backup;
    // The pad's image could not be read whole or not be saved: nothing was sent to switch or flash it.
    bool refused = false;
};

struct FirmwareFlashCallbacks {
    std::function<void(online::FlashStage)> stage;
    std::function<void(int)> progress;  // 0..129
};

// The flashing worker. Needs the link's exclusive hold (the presence): it closes and reopens the
// device while the pad changes mode. In normal mode the pad's image is read again and saved in
// backup_folder before ENTER_UPDATE_MODE; without a whole image and a written file nothing is sent.
[[nodiscard]] FirmwareFlashReport RunFirmwareFlash(CommandProtocol& protocol, ControllerPresence& presence,
                                                   const FirmwareFlashRequest& request,
                                                   const FirmwareFlashCallbacks& callbacks, std::stop_token stop);

// Leaving after a success: BOOT_EXIT to the boot loader (no reply read), then the device is closed;
// the pad restarts into the new firmware and comes back as a device change. True when it was written.
[[nodiscard]] bool ExitBootLoader(CommandProtocol& protocol);

}  // namespace halvex
