#include "sim/simulated_device_bus.h"

#include <algorithm>

#include "sim/bus_attached_device.h"

namespace halvex {
namespace {
constexpr const char* kNodePrefix = "/dev/hidraw-sim";
}

std::string SimulatedDeviceBus::Plug(uint16_t vendor_id, uint16_t product_id, Opener opener, DeviceAccess access) {
    Interface added;
    added.entry.vendor_id = vendor_id;
    added.entry.product_id = product_id;
    added.entry.path = kNodePrefix + std::to_string(next_node_++);
    added.entry.interface_number = 0;
    added.entry.access = access;
    added.opener = std::move(opener);
    added.present = std::make_shared<bool>(true);
    const std::string path = added.entry.path;
    interfaces_.push_back(std::move(added));
    Announce(DeviceChange::Arrival);
    return path;
}

bool SimulatedDeviceBus::Unplug(const std::string& path) {
    const auto it = std::find_if(interfaces_.begin(), interfaces_.end(),
                                 [&](const Interface& i) { return i.entry.path == path; });
    if (it == interfaces_.end()) return false;
    *it->present = false;
    interfaces_.erase(it);
    Announce(DeviceChange::Removal);
    return true;
}

std::vector<HidDeviceEntry> SimulatedDeviceBus::Enumerate() {
    std::vector<HidDeviceEntry> entries;
    for (const auto& i : interfaces_) entries.push_back(i.entry);
    return entries;
}

std::unique_ptr<ReportDevice> SimulatedDeviceBus::Open(const std::string& path) {
    const auto it = std::find_if(interfaces_.begin(), interfaces_.end(),
                                 [&](const Interface& i) { return i.entry.path == path; });
    if (it == interfaces_.end() || it->entry.access != DeviceAccess::Openable || !it->opener) return nullptr;
    auto inner = it->opener();
    if (!inner) return nullptr;
    ++open_count_;
    return std::make_unique<BusAttachedDevice>(std::move(inner), it->present);
}

void SimulatedDeviceBus::Announce(DeviceChange change) {
    const ChangeHandler handler = handler_;  // the handler may replace itself
    if (handler) handler(change);
}

}  // namespace halvex
