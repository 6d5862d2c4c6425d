#pragma once
// Arrivals and removals of hidraw nodes from udev. The socket is non-blocking: ReceivePending
// drains what is queued and returns at once; fd() lets an event loop wait on it.

#include <memory>
#include <vector>

#include "controller/device_bus.h"

struct udev;
struct udev_monitor;

namespace halvex {

class UdevMonitor {
public:
    // Null when udev cannot be reached.
    [[nodiscard]] static std::unique_ptr<UdevMonitor> Create();

    [[nodiscard]] int fd() const;
    [[nodiscard]] std::vector<DeviceChange> ReceivePending();

private:
    struct UdevUnref {
        void operator()(udev* u) const;
    };
    struct MonitorUnref {
        void operator()(udev_monitor* m) const;
    };

    UdevMonitor(std::unique_ptr<udev, UdevUnref> context, std::unique_ptr<udev_monitor, MonitorUnref> monitor);

    std::unique_ptr<udev, UdevUnref> context_;
    std::unique_ptr<udev_monitor, MonitorUnref> monitor_;
};

}  // namespace halvex
