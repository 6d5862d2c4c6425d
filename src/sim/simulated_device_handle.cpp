/*
 * Forwards each report call of a handle to its simulated pad, along with the connection number the
 * handle was made with.
 */
#include "sim/simulated_device_handle.h"

#include "sim/simulated_controller.h"

namespace halvex {

bool SimulatedDeviceHandle::SetOutputReport(std::span<const uint8_t> report) {
    // The pad is locked anew on each call, so the handle never keeps it alive; once the pad is
    // destroyed, these calls give false, and Read gives -1.
    const auto pad = pad_.lock();
    return pad && pad->DeviceSetOutputReport(connection_, report);
}

bool SimulatedDeviceHandle::GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds timeout) {
    const auto pad = pad_.lock();
    return pad && pad->DeviceGetInputReport(connection_, report, timeout);
}

int SimulatedDeviceHandle::Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) {
    const auto pad = pad_.lock();
    return pad ? pad->DeviceRead(connection_, buffer, timeout) : -1;
}

bool SimulatedDeviceHandle::Write(std::span<const uint8_t> report) {
    const auto pad = pad_.lock();
    return pad && pad->DeviceWrite(connection_, report);
}

}  // namespace halvex
