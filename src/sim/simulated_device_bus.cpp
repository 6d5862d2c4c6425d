/*
 * Keeps a list of simulated hidraw interfaces, each with an entry, an opener and a shared present
 * flag, and announces arrivals and removals to one handler. Interfaces come either from Plug and
 * Unplug directly or from attached simulated pads. A pad's change listener reconciles the list
 * with the pad's plugged state and ids under the bus mutex and queues the resulting changes. Those
 * changes are announced later through the Qt event loop or by DeliverPendingChanges. Listeners
 * hold the shared link_ rather than the bus, so they can outlive it.
 */
#include "sim/simulated_device_bus.h"

#include <algorithm>

#include <QCoreApplication>
#include <QMetaObject>

#include "sim/bus_attached_device.h"
#include "sim/simulated_controller.h"

namespace halvex {
namespace {
constexpr const char* kNodePrefix = "/dev/hidraw-sim";
}

SimulatedDeviceBus::SimulatedDeviceBus() { link_->bus = this; }

SimulatedDeviceBus::~SimulatedDeviceBus() {
    {
        // Waits for a listener running on another thread; later calls find no bus.
        const std::lock_guard lock(link_->mutex);
        link_->bus = nullptr;
    }
    // Pads stop calling into the link once the bus is gone.
    for (auto& attached : pads_) attached.pad->SetChangeListener({});
}

std::string SimulatedDeviceBus::AddLocked(uint16_t vendor_id, uint16_t product_id, Opener opener, DeviceAccess access) {
    Interface added;
    added.entry.vendor_id = vendor_id;
    added.entry.product_id = product_id;
    // next_node_ only grows, so paths are never reused: a replugged pad moves from
    // "/dev/hidraw-sim0" to "/dev/hidraw-sim1".
    added.entry.path = kNodePrefix + std::to_string(next_node_++);
    added.entry.interface_number = 0;
    added.entry.access = access;
    added.opener = std::move(opener);
    // present is shared with every BusAttachedDevice opened from this interface, and RemoveLocked
    // clears it.
    added.present = std::make_shared<std::atomic<bool>>(true);
    const std::string path = added.entry.path;
    interfaces_.push_back(std::move(added));
    return path;
}

bool SimulatedDeviceBus::RemoveLocked(const std::string& path) {
    const auto it = std::find_if(interfaces_.begin(), interfaces_.end(),
                                 [&](const Interface& i) { return i.entry.path == path; });
    if (it == interfaces_.end()) return false;
    *it->present = false;
    interfaces_.erase(it);
    return true;
}

std::string SimulatedDeviceBus::Plug(uint16_t vendor_id, uint16_t product_id, Opener opener, DeviceAccess access) {
    std::string path;
    {
        const std::lock_guard lock(mutex_);
        path = AddLocked(vendor_id, product_id, std::move(opener), access);
    }
    // Announced outside the mutex, so the handler may call Enumerate or Open.
    Announce(DeviceChange::Arrival);
    return path;
}

bool SimulatedDeviceBus::Unplug(const std::string& path) {
    {
        const std::lock_guard lock(mutex_);
        if (!RemoveLocked(path)) return false;
    }
    Announce(DeviceChange::Removal);
    return true;
}

void SimulatedDeviceBus::AttachController(std::shared_ptr<SimulatedController> pad) {
    pad->SetChangeListener([link = link_] {
        // The listener runs on whichever thread changed the pad. Holding link->mutex keeps the bus
        // from being destroyed until the delivery is scheduled.
        const std::lock_guard link_lock(link->mutex);
        if (!link->bus) return;
        {
            const std::lock_guard lock(link->bus->mutex_);
            link->bus->ReconcileLocked();
        }
        link->bus->ScheduleDelivery();
    });
    {
        const std::lock_guard lock(mutex_);
        pads_.push_back({std::move(pad), std::nullopt, 0, 0});
        // An already plugged pad appears at once, and its arrival is delivered directly rather
        // than through the event loop.
        ReconcileLocked();
    }
    DeliverPendingChanges();
}

void SimulatedDeviceBus::ReconcileLocked() {
    for (auto& attached : pads_) {
        const bool plugged = attached.pad->plugged();
        const uint16_t vid = attached.pad->vendor_id();
        const uint16_t pid = attached.pad->product_id();
        const bool same_identity = attached.vendor_id == vid && attached.product_id == pid;
        // A mode switch changes the ids. The pad is then removed and added again under a new path,
        // queuing a Removal and then an Arrival.
        if (attached.path && (!plugged || !same_identity)) {
            RemoveLocked(*attached.path);
            attached.path.reset();
            pending_.push_back(DeviceChange::Removal);
        }
        if (plugged && !attached.path) {
            std::weak_ptr<SimulatedController> weak = attached.pad;
            // The opener holds only a weak pointer, so the bus does not keep the pad alive. A
            // destroyed pad opens as null.
            attached.path = AddLocked(vid, pid, [weak]() -> std::unique_ptr<ReportDevice> {
                const auto pad = weak.lock();
                return pad ? pad->Open() : nullptr;
            }, DeviceAccess::Openable);
            attached.vendor_id = vid;
            attached.product_id = pid;
            pending_.push_back(DeviceChange::Arrival);
        }
    }
}

void SimulatedDeviceBus::ScheduleDelivery() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // no event loop: the owner calls DeliverPendingChanges
    const std::weak_ptr<int> alive = alive_;
    QMetaObject::invokeMethod(app, [this, alive] {
        // The queued call uses this only while alive_ still exists, so a bus destroyed before it
        // runs is never touched.
        if (!alive.expired()) DeliverPendingChanges();
    }, Qt::QueuedConnection);
}

void SimulatedDeviceBus::DeliverPendingChanges() {
    std::vector<DeviceChange> changes;
    {
        const std::lock_guard lock(mutex_);
        // The swap empties pending_ under the lock, so each change is announced once, outside it.
        changes.swap(pending_);
    }
    for (DeviceChange change : changes) Announce(change);
}

std::vector<HidDeviceEntry> SimulatedDeviceBus::Enumerate() {
    const std::lock_guard lock(mutex_);
    std::vector<HidDeviceEntry> entries;
    for (const auto& i : interfaces_) entries.push_back(i.entry);
    return entries;
}

std::unique_ptr<ReportDevice> SimulatedDeviceBus::Open(const std::string& path) {
    Opener opener;
    std::shared_ptr<std::atomic<bool>> present;
    {
        const std::lock_guard lock(mutex_);
        const auto it = std::find_if(interfaces_.begin(), interfaces_.end(),
                                     [&](const Interface& i) { return i.entry.path == path; });
        // Interfaces plugged without an opener or with other access cannot be opened.
        if (it == interfaces_.end() || it->entry.access != DeviceAccess::Openable || !it->opener) return nullptr;
        opener = it->opener;
        present = it->present;
    }
    auto inner = opener();  // outside the lock: the pad takes its own
    if (!inner) return nullptr;
    // Counts only successful opens.
    ++open_count_;
    return std::make_unique<BusAttachedDevice>(std::move(inner), present);
}

void SimulatedDeviceBus::Announce(DeviceChange change) {
    const ChangeHandler handler = handler_;  // the handler may replace itself
    if (handler) handler(change);
}

}  // namespace halvex
