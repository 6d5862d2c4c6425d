/*
 * Listens to udev for hidraw nodes coming and going and turns queued add and remove events into
 * DeviceChange values. Create builds the udev context, a netlink monitor on udev-processed events
 * and the hidraw filter, then enables receiving; it returns null at the first failing step while
 * the smart pointers release what was made. An event loop waits on fd() and then calls
 * ReceivePending.
 */
#include "controller/udev_monitor.h"

#include <memory>
#include <string_view>

#include <libudev.h>

namespace halvex {
namespace {

constexpr const char* kSubsystem = "hidraw";
constexpr const char* kUdevEvents = "udev";  // events after udev's rules ran (node permissions set)

struct DeviceUnref {
    void operator()(udev_device* d) const { udev_device_unref(d); }
};

}  // namespace

void UdevMonitor::UdevUnref::operator()(udev* u) const { udev_unref(u); }
void UdevMonitor::MonitorUnref::operator()(udev_monitor* m) const { udev_monitor_unref(m); }

UdevMonitor::UdevMonitor(std::unique_ptr<udev, UdevUnref> context, std::unique_ptr<udev_monitor, MonitorUnref> monitor)
    : context_(std::move(context)), monitor_(std::move(monitor)) {}

std::unique_ptr<UdevMonitor> UdevMonitor::Create() {
    std::unique_ptr<udev, UdevUnref> context(udev_new());
    if (!context) return nullptr;
    std::unique_ptr<udev_monitor, MonitorUnref> monitor(udev_monitor_new_from_netlink(context.get(), kUdevEvents));
    if (!monitor) return nullptr;
    // A null devtype matches every device type within the subsystem.
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), kSubsystem, nullptr) < 0) return nullptr;
    if (udev_monitor_enable_receiving(monitor.get()) < 0) return nullptr;
    return std::unique_ptr<UdevMonitor>(new UdevMonitor(std::move(context), std::move(monitor)));
}

int UdevMonitor::fd() const { return udev_monitor_get_fd(monitor_.get()); }

std::vector<DeviceChange> UdevMonitor::ReceivePending() {
    std::vector<DeviceChange> changes;
    while (true) {
        std::unique_ptr<udev_device, DeviceUnref> device(udev_monitor_receive_device(monitor_.get()));
        // A null device means nothing more is queued, which ends the drain.
        if (!device) break;
        const char* action = udev_device_get_action(device.get());
        // Events without an action, and actions other than add and remove, yield no change.
        if (!action) continue;
        const std::string_view a(action);
        if (a == "add") {
            changes.push_back(DeviceChange::Arrival);
        } else if (a == "remove") {
            changes.push_back(DeviceChange::Removal);
        }
    }
    return changes;
}

}  // namespace halvex
