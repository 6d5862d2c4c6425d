#pragma once
// A device bus for tests and --simulate: interfaces are plugged and unplugged by hand, each change
// announced to the listener as udev would. Handles of an unplugged interface fail every call.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/device_bus.h"

namespace halvex {

class SimulatedDeviceBus final : public DeviceBus {
public:
    // Makes a fresh handle to the device behind an interface; null when it cannot be opened.
    using Opener = std::function<std::unique_ptr<ReportDevice>()>;

    // Adds an interface (last in enumeration order), announces its arrival, returns its path.
    std::string Plug(uint16_t vendor_id, uint16_t product_id, Opener opener,
                     DeviceAccess access = DeviceAccess::Openable);
    // Removes an interface and announces the removal; false when no such path is present.
    bool Unplug(const std::string& path);

    [[nodiscard]] std::vector<HidDeviceEntry> Enumerate() override;
    [[nodiscard]] std::unique_ptr<ReportDevice> Open(const std::string& path) override;
    void SetChangeHandler(ChangeHandler handler) override { handler_ = std::move(handler); }

    [[nodiscard]] int open_count() const { return open_count_; }

private:
    struct Interface {
        HidDeviceEntry entry;
        Opener opener;
        std::shared_ptr<bool> present;
    };

    void Announce(DeviceChange change);

    std::vector<Interface> interfaces_;
    ChangeHandler handler_;
    int next_node_ = 0;
    int open_count_ = 0;
};

}  // namespace halvex
