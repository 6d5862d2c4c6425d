/*
 * Lists HID interfaces through hidapi, opens them through HidapiReportDevice and turns udev
 * notices into change callbacks. Enumeration first acquires the library, then converts each hidapi
 * entry and test-opens its node to classify access. A monitor is created at construction; setting
 * a handler attaches a QSocketNotifier to its descriptor, and each readable signal drains the
 * pending changes into the stored handler.
 */
#include "controller/hid_device_bus.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>

#include <hidapi/hidapi.h>

#include "controller/hid_library.h"
#include "controller/hidapi_report_device.h"
#include "controller/udev_monitor.h"

namespace halvex {
namespace {

struct EnumerationFree {
    void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};

// Tries the node the way hidapi will open it, to tell a permission problem from other failures.
DeviceAccess ProbeAccess(const char* path) {
    // Opened without blocking and closed again at once; only the outcome matters.
    const int fd = ::open(path, O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return DeviceAccess::Openable;
    }
    // errno is read right after the failed open. EACCES or EPERM count as a permission problem,
    // anything else such as ENOENT as unavailable.
    return (errno == EACCES || errno == EPERM) ? DeviceAccess::PermissionDenied : DeviceAccess::Unavailable;
}

HidDeviceEntry ToEntry(const hid_device_info& info) {
    HidDeviceEntry entry;
    entry.vendor_id = info.vendor_id;
    entry.product_id = info.product_id;
    // A null path becomes empty; probing it then fails with ENOENT, giving Unavailable.
    entry.path = info.path ? info.path : "";
    entry.interface_number = info.interface_number;
    // The wide product string is converted through QString to UTF-8.
    if (info.product_string) entry.product = QString::fromWCharArray(info.product_string).toStdString();
    entry.access = ProbeAccess(entry.path.c_str());
    return entry;
}

}  // namespace

HidDeviceBus::HidDeviceBus() : monitor_(UdevMonitor::Create()) {}

HidDeviceBus::~HidDeviceBus() = default;

std::vector<HidDeviceEntry> HidDeviceBus::Enumerate() {
    std::vector<HidDeviceEntry> entries;
    // If the library cannot be acquired, the list comes back empty, the same as when nothing is
    // present.
    if (!HidLibrary::Acquire()) return entries;
    // Vendor and product 0 match every device; the unique_ptr frees the list on every return path.
    const std::unique_ptr<hid_device_info, EnumerationFree> list(hid_enumerate(0, 0));
    for (const hid_device_info* info = list.get(); info; info = info->next) entries.push_back(ToEntry(*info));
    return entries;
}

std::unique_ptr<ReportDevice> HidDeviceBus::Open(const std::string& path) { return HidapiReportDevice::Open(path); }

void HidDeviceBus::SetChangeHandler(ChangeHandler handler) {
    handler_ = std::move(handler);
    // The old notifier goes first, so one handler never has two notifiers; an empty handler simply
    // leaves none.
    notifier_.reset();
    // Without a monitor or an application object the handler is kept, but ProcessMonitorEvents has
    // to be called by hand.
    if (!handler_ || !monitor_ || !QCoreApplication::instance()) return;
    notifier_ = std::make_unique<QSocketNotifier>(monitor_->fd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ProcessMonitorEvents(); });
}

int HidDeviceBus::monitor_fd() const { return monitor_ ? monitor_->fd() : -1; }

void HidDeviceBus::ProcessMonitorEvents() {
    if (!monitor_) return;
    for (DeviceChange change : monitor_->ReceivePending()) {
        const ChangeHandler handler = handler_;  // the handler may replace itself
        if (handler) handler(change);
    }
}

}  // namespace halvex
