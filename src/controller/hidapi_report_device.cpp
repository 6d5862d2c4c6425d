#include "controller/hidapi_report_device.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include <hidapi/hidapi.h>

#include "controller/hid_library.h"
#include "controller/hid_report_descriptor.h"

namespace halvex {

void HidapiReportDevice::Closer::operator()(hid_device_* device) const { hid_close(device); }

HidapiReportDevice::HidapiReportDevice(Handle handle, bool numbered_reports)
    : handle_(std::move(handle)), numbered_reports_(numbered_reports) {}

std::unique_ptr<HidapiReportDevice> HidapiReportDevice::Open(const std::string& path) {
    if (!HidLibrary::Acquire()) return nullptr;
    Handle handle(hid_open_path(path.c_str()));
    if (!handle) return nullptr;
    return std::unique_ptr<HidapiReportDevice>(new HidapiReportDevice(std::move(handle), NodeUsesReportIds(path)));
}

// hidapi returns the byte count or -1; a short transfer counts as a failure too.
bool HidapiReportDevice::SetOutputReport(std::span<const uint8_t> report) {
    if (report.empty() || input_reports_.busy()) return false;
    const int sent = hid_write(handle_.get(), report.data(), report.size());
    return sent == static_cast<int>(report.size());
}

bool HidapiReportDevice::GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds timeout) {
    if (report.empty()) return false;
    // The call may outlive this one when it is given up on, so it fills a buffer of its own.
    auto buffer = std::make_shared<std::vector<uint8_t>>(report.begin(), report.end());
    hid_device_* device = handle_.get();
    const std::optional<int> got = input_reports_.Run(
        [device, buffer] { return hid_get_input_report(device, buffer->data(), buffer->size()); },
        std::max(timeout, std::chrono::milliseconds{0}));
    if (!got || *got <= 0) return false;
    std::copy(buffer->begin(), buffer->end(), report.begin());
    return true;
}

int HidapiReportDevice::Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) {
    if (buffer.empty() || input_reports_.busy()) return -1;
    // A negative time-out would make hidapi wait forever; clamp to a bounded wait.
    const auto ms = std::clamp<long long>(timeout.count(), 0, INT_MAX);
    if (numbered_reports_) return hid_read_timeout(handle_.get(), buffer.data(), buffer.size(), static_cast<int>(ms));
    // The boot loader's reports are unnumbered: hidraw gives the data alone, but every layout
    // counts byte 0 as the report id 0, so the data goes in after it.
    if (buffer.size() < 2) return -1;
    const int got = hid_read_timeout(handle_.get(), buffer.data() + 1, buffer.size() - 1, static_cast<int>(ms));
    if (got <= 0) return got;
    buffer[0] = 0;
    return got + 1;
}

bool HidapiReportDevice::Write(std::span<const uint8_t> report) {
    if (report.empty() || input_reports_.busy()) return false;
    const int sent = hid_write(handle_.get(), report.data(), report.size());
    return sent == static_cast<int>(report.size());
}

}  // namespace halvex
