#pragma once
// Keeps one registration with a DeviceChangeDispatcher; dropping it unregisters. Safe to outlive
// the dispatcher.

#include <cstdint>
#include <memory>

namespace halvex {

struct DeviceChangeRegistry;

class DeviceChangeSubscription {
public:
    DeviceChangeSubscription() = default;
    DeviceChangeSubscription(std::weak_ptr<DeviceChangeRegistry> registry, uint64_t id);
    ~DeviceChangeSubscription();
    DeviceChangeSubscription(DeviceChangeSubscription&& other) noexcept;
    DeviceChangeSubscription& operator=(DeviceChangeSubscription&& other) noexcept;
    DeviceChangeSubscription(const DeviceChangeSubscription&) = delete;
    DeviceChangeSubscription& operator=(const DeviceChangeSubscription&) = delete;

    void Reset();

private:
    std::weak_ptr<DeviceChangeRegistry> registry_;
    uint64_t id_ = 0;
};

}  // namespace halvex
