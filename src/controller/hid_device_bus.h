#pragma once
// The real device bus: hidapi's hidraw enumeration and devices, udev for arrivals and removals.
// With a Qt event loop running, changes are delivered through a QSocketNotifier on the monitor;
// without one, call ProcessMonitorEvents when monitor_fd() is readable.

#include <memory>

#include "controller/device_bus.h"

class QSocketNotifier;

namespace halvex {

class UdevMonitor;

class HidDeviceBus final : public DeviceBus {
public:
    HidDeviceBus();
    ~HidDeviceBus() override;
    HidDeviceBus(const HidDeviceBus&) = delete;
    HidDeviceBus& operator=(const HidDeviceBus&) = delete;

    [[nodiscard]] std::vector<HidDeviceEntry> Enumerate() override;
    [[nodiscard]] std::unique_ptr<ReportDevice> Open(const std::string& path) override;
    void SetChangeHandler(ChangeHandler handler) override;

    // -1 when udev could not be reached (no notifications then).
    [[nodiscard]] int monitor_fd() const;
    void ProcessMonitorEvents();

private:
    std::unique_ptr<UdevMonitor> monitor_;
    std::unique_ptr<QSocketNotifier> notifier_;
    ChangeHandler handler_;
};

}  // namespace halvex
