/*
 * Forwards each ReportDevice call to the wrapped device only while the shared present flag reads
 * true. Once the flag is false, every call fails at once, returning false or -1 from Read, without
 * reaching the inner device. The flag is shared, so its other holder can unplug the device at any
 * time.
 */
#include "sim/bus_attached_device.h"

namespace halvex {

BusAttachedDevice::BusAttachedDevice(std::unique_ptr<ReportDevice> inner, std::shared_ptr<const std::atomic<bool>> present)
    : inner_(std::move(inner)), present_(std::move(present)) {}

bool BusAttachedDevice::SetOutputReport(std::span<const uint8_t> report) {
    return present() && inner_->SetOutputReport(report);
}

bool BusAttachedDevice::GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds timeout) {
    return present() && inner_->GetInputReport(report, timeout);
}

int BusAttachedDevice::Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) {
    return present() ? inner_->Read(buffer, timeout) : -1;
}

bool BusAttachedDevice::Write(std::span<const uint8_t> report) { return present() && inner_->Write(report); }

}  // namespace halvex
