#pragma once
// What the firmware update screen keeps for the whole run, across its openings: the verified
// package (so that opening the screen again asks at once, without a download) and the controller's
// version text as the screen last learned it. One instance, made at start-up with everything
// empty, used on the user-interface thread only; a flash works on its own copy of the package.

#include <QString>

#include "online/firmware_store.h"

namespace halvex {

struct FirmwareUpdateState {
    online::FirmwareStore store;
    QString controller_firmware_text;
};

}  // namespace halvex
