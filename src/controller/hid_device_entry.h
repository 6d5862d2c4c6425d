#pragma once
// One present HID interface as a device bus lists it.

#include <cstdint>
#include <string>

namespace halvex {

enum class DeviceAccess {
    Openable,          // can be opened for reading and writing
    PermissionDenied,  // present, but this user may not open its node
    Unavailable,       // present, but opening failed for another reason
};

struct HidDeviceEntry {
    uint16_t vendor_id = 0;
    uint16_t product_id = 0;
    std::string path;
    int interface_number = -1;
    std::string product;  // product string as the device reports it, may be empty
    DeviceAccess access = DeviceAccess::Openable;
};

}  // namespace halvex
