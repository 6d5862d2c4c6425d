/*
 * Wraps another DeviceBus so that every device it opens is recorded. Create opens one append-only
 * trace first, and Open wraps each inner device in a RecordingReportDevice given that same trace.
 */
#include "controller/recording_device_bus.h"

#include "controller/recording_report_device.h"

namespace halvex {

std::unique_ptr<RecordingDeviceBus> RecordingDeviceBus::Create(DeviceBus& inner,
                                                               const std::filesystem::path& trace_path,
                                                               std::string& error) {
    auto trace = std::make_shared<files::AppendFile>();
    if (!trace->Open(trace_path)) {
        // The reason comes from the trace's own error text.
        error = trace->error();
        return nullptr;
    }
    return std::unique_ptr<RecordingDeviceBus>(new RecordingDeviceBus(inner, std::move(trace)));
}

RecordingDeviceBus::RecordingDeviceBus(DeviceBus& inner, std::shared_ptr<files::AppendFile> trace)
    : inner_(inner), trace_(std::move(trace)) {}

std::unique_ptr<ReportDevice> RecordingDeviceBus::Open(const std::string& path) {
    return RecordingReportDevice::Create(inner_.Open(path), trace_);
}

}  // namespace halvex
