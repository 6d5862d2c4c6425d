#pragma once
// Where pads come from: lists the present HID interfaces, opens one by path and reports arrivals
// and removals of any HID interface. Backends: hidraw + udev, and the simulated bus.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/hid_device_entry.h"
#include "controller/report_device.h"

namespace halvex {

enum class DeviceChange { Arrival, Removal };

class DeviceBus {
public:
    using ChangeHandler = std::function<void(DeviceChange)>;

    virtual ~DeviceBus() = default;

    [[nodiscard]] virtual std::vector<HidDeviceEntry> Enumerate() = 0;
    // Null when the path is gone or cannot be opened.
    [[nodiscard]] virtual std::unique_ptr<ReportDevice> Open(const std::string& path) = 0;
    // One listener; an empty handler stops the notifications.
    virtual void SetChangeHandler(ChangeHandler handler) = 0;
};

}  // namespace halvex
