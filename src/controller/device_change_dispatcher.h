#pragma once
// Hands a device change to every registered screen: the main screen's handler first, then the
// others in the order they registered. A handler may register or unregister during a dispatch.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "controller/device_change_event.h"
#include "controller/device_change_subscription.h"

namespace halvex {

using DeviceChangeHandler = std::function<void(const DeviceChangeEvent&)>;

struct DeviceChangeRegistry {
    struct Entry {
        uint64_t id;
        DeviceChangeOrder order;
        std::shared_ptr<DeviceChangeHandler> handler;
    };
    std::vector<Entry> entries;  // kept sorted by (order, id)
    uint64_t next_id = 1;

    void Remove(uint64_t id);
};

class DeviceChangeDispatcher {
public:
    DeviceChangeDispatcher();

    [[nodiscard]] DeviceChangeSubscription Subscribe(DeviceChangeOrder order, DeviceChangeHandler handler);
    void Dispatch(const DeviceChangeEvent& event);
    [[nodiscard]] std::size_t subscriber_count() const { return registry_->entries.size(); }

private:
    std::shared_ptr<DeviceChangeRegistry> registry_;
};

}  // namespace halvex
