/*
 * Ends one registration when the subscription is reset, reassigned or destroyed. The registry is
 * reached only through a weak pointer, so once the dispatcher is gone nothing is removed.
 */
#include "controller/device_change_subscription.h"

#include "controller/device_change_dispatcher.h"

namespace halvex {

DeviceChangeSubscription::DeviceChangeSubscription(std::weak_ptr<DeviceChangeRegistry> registry, uint64_t id)
    : registry_(std::move(registry)), id_(id) {}

DeviceChangeSubscription::~DeviceChangeSubscription() { Reset(); }

DeviceChangeSubscription::DeviceChangeSubscription(DeviceChangeSubscription&& other) noexcept
    : registry_(std::move(other.registry_)), id_(other.id_) {
    // Emptied so the moved-from object's destructor leaves the registration alone.
    other.registry_.reset();
}

DeviceChangeSubscription& DeviceChangeSubscription::operator=(DeviceChangeSubscription&& other) noexcept {
    if (this != &other) {
        // The old registration ends before this one takes over.
        Reset();
        registry_ = std::move(other.registry_);
        id_ = other.id_;
        other.registry_.reset();
    }
    return *this;
}

void DeviceChangeSubscription::Reset() {
    if (auto registry = registry_.lock()) registry->Remove(id_);
    registry_.reset();
}

}  // namespace halvex
