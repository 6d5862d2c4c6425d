#pragma once
// Wraps a ReportDevice and appends every report to a trace file in the simulator's format:
// "OUT <hex>" host to device, "IN <hex>" device to host, whole report, lower-case hex.

#include <fstream>
#include <memory>
#include <string>

#include "controller/report_device.h"

namespace halvex {

class RecordingReportDevice final : public ReportDevice {
public:
    // Null when the trace file cannot be opened for appending.
    [[nodiscard]] static std::unique_ptr<RecordingReportDevice> Create(std::unique_ptr<ReportDevice> inner,
                                                                       const std::string& trace_path);

    [[nodiscard]] bool SetOutputReport(std::span<const uint8_t> report) override;
    [[nodiscard]] bool GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds timeout) override;
    [[nodiscard]] int Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) override;
    [[nodiscard]] bool Write(std::span<const uint8_t> report) override;

private:
    RecordingReportDevice(std::unique_ptr<ReportDevice> inner, std::ofstream trace);
    void Record(const char* direction, std::span<const uint8_t> bytes);

    std::unique_ptr<ReportDevice> inner_;
    std::ofstream trace_;
};

}  // namespace halvex
