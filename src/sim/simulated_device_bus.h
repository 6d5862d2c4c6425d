#pragma once
// A device bus for tests and --simulate: interfaces are plugged and unplugged by hand, each change
// announced to the listener as udev would. Handles of an unplugged interface fail every call.
// A simulated pad put on the bus brings its own interface, which follows the pad's plugging and
// mode switches. Those changes can happen inside an exchange (unplug-after, ENTER_UPDATE_MODE), so
// they are announced later, from the event loop or DeliverPendingChanges, never from inside a call
// the listener's own exchange is making.

#include <functional>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "controller/device_bus.h"

namespace halvex {

class SimulatedController;

class SimulatedDeviceBus final : public DeviceBus {
public:
    // Makes a fresh handle to the device behind an interface; null when it cannot be opened.
    using Opener = std::function<std::unique_ptr<ReportDevice>()>;

    // Adds an interface (last in enumeration order), announces its arrival, returns its path.
    std::string Plug(uint16_t vendor_id, uint16_t product_id, Opener opener,
                     DeviceAccess access = DeviceAccess::Openable);
    // Removes an interface and announces the removal; false when no such path is present.
    bool Unplug(const std::string& path);

    // Puts a simulated pad on the bus (announced at once when it is plugged in).
    void AttachController(std::shared_ptr<SimulatedController> pad);
    // Announces the changes the attached pads made since the last call.
    void DeliverPendingChanges();

    SimulatedDeviceBus();
    ~SimulatedDeviceBus() override;
    SimulatedDeviceBus(const SimulatedDeviceBus&) = delete;
    SimulatedDeviceBus& operator=(const SimulatedDeviceBus&) = delete;

    [[nodiscard]] std::vector<HidDeviceEntry> Enumerate() override;
    [[nodiscard]] std::unique_ptr<ReportDevice> Open(const std::string& path) override;
    void SetChangeHandler(ChangeHandler handler) override { handler_ = std::move(handler); }

    [[nodiscard]] int open_count() const { return open_count_.load(); }

private:
    struct Interface {
        HidDeviceEntry entry;
        Opener opener;
        std::shared_ptr<std::atomic<bool>> present;
    };

    struct AttachedPad {
        std::shared_ptr<SimulatedController> pad;
        std::optional<std::string> path;  // its interface while plugged in
        uint16_t vendor_id = 0;
        uint16_t product_id = 0;
    };

    void Announce(DeviceChange change);
    std::string AddLocked(uint16_t vendor_id, uint16_t product_id, Opener opener, DeviceAccess access);
    bool RemoveLocked(const std::string& path);
    // Brings the interfaces of the attached pads in line with their state; queues the changes.
    void ReconcileLocked();
    void ScheduleDelivery();

    // What a pad's listener reaches the bus through. The listener runs on whichever thread changed
    // the pad (the flashing worker, say), so the destructor cuts the link under its lock rather
    // than leaving a check-then-use race on a bus being destroyed.
    struct ListenerLink {
        std::mutex mutex;
        SimulatedDeviceBus* bus = nullptr;
    };

    mutable std::mutex mutex_;
    std::shared_ptr<ListenerLink> link_ = std::make_shared<ListenerLink>();
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // queued deliveries run on the bus's thread
    std::vector<AttachedPad> pads_;
    std::vector<DeviceChange> pending_;
    std::vector<Interface> interfaces_;
    ChangeHandler handler_;
    int next_node_ = 0;
    std::atomic<int> open_count_ = 0;  // Open may run on a worker thread
};

}  // namespace halvex
