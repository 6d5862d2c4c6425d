#pragma once
// What a screen learns about a device change, after the main screen's handling has run.

#include "controller/device_bus.h"

namespace halvex {

struct DeviceChangeEvent {
    DeviceChange change = DeviceChange::Arrival;
    // The main screen re-read the image on this arrival and it succeeded: its refresh is due.
    bool image_refreshed = false;
};

// Who hears a change first. The main screen's reaction must come before every other screen's.
enum class DeviceChangeOrder : int { MainScreen = 0, OtherScreen = 1 };

}  // namespace halvex
