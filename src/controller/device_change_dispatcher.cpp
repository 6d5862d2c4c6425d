#include "controller/device_change_dispatcher.h"

#include <algorithm>

namespace halvex {

void DeviceChangeRegistry::Remove(uint64_t id) {
    std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
}

DeviceChangeDispatcher::DeviceChangeDispatcher() : registry_(std::make_shared<DeviceChangeRegistry>()) {}

DeviceChangeSubscription DeviceChangeDispatcher::Subscribe(DeviceChangeOrder order, DeviceChangeHandler handler) {
    const uint64_t id = registry_->next_id++;
    auto& entries = registry_->entries;
    // After every entry of the same or an earlier order: registration order within an order.
    const auto at = std::upper_bound(entries.begin(), entries.end(), order,
                                     [](DeviceChangeOrder o, const DeviceChangeRegistry::Entry& e) { return o < e.order; });
    entries.insert(at, {id, order, std::make_shared<DeviceChangeHandler>(std::move(handler))});
    return DeviceChangeSubscription(registry_, id);
}

void DeviceChangeDispatcher::Dispatch(const DeviceChangeEvent& event) {
    // Walk a snapshot; skip handlers unregistered by an earlier handler of this dispatch.
    const auto snapshot = registry_->entries;
    for (const auto& entry : snapshot) {
        const auto& live = registry_->entries;
        const bool still_registered =
            std::any_of(live.begin(), live.end(), [&](const auto& e) { return e.id == entry.id; });
        if (still_registered && *entry.handler) (*entry.handler)(event);
    }
}

}  // namespace halvex
