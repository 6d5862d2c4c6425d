#pragma once
// What a screen learns about a device change, after the main screen's handling has run.

#include <memory>

#include "controller/device_bus.h"
#include "profile/controller_image.h"

namespace halvex {

struct DeviceChangeEvent {
    DeviceChange change = DeviceChange::Arrival;
    // The image was read again on this arrival (the session opened): read_image holds what was
    // read, for the main screen to take over before anyone else hears of the change.
    bool image_read = false;
    // ... and its last block read succeeded: the main screen's refresh is due.
    bool image_refreshed = false;
    std::shared_ptr<const ControllerImage> read_image;
};

// Who hears a change first. The main screen's reaction must come before every other screen's.
enum class DeviceChangeOrder : int { MainScreen = 0, OtherScreen = 1 };

}  // namespace halvex
