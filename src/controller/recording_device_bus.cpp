#include "controller/recording_device_bus.h"

#include "controller/recording_report_device.h"

namespace halvex {

RecordingDeviceBus::RecordingDeviceBus(DeviceBus& inner, std::string trace_path)
    : inner_(inner), trace_path_(std::move(trace_path)) {}

// A trace that cannot be written must not silently lose the recording: the open fails instead.
std::unique_ptr<ReportDevice> RecordingDeviceBus::Open(const std::string& path) {
    return RecordingReportDevice::Create(inner_.Open(path), trace_path_);
}

}  // namespace halvex
