#pragma once
// Wraps a ReportDevice and appends every report to a trace file in the simulator's format:
// "OUT <hex>" host to device, "IN <hex>" device to host, whole report, lower-case hex.

#include <memory>
#include <string>

#include "controller/report_device.h"
#include "files/append_file.h"

namespace halvex {

class RecordingReportDevice final : public ReportDevice {
public:
    // Null when the trace file cannot be opened for appending.
    [[nodiscard]] static std::unique_ptr<RecordingReportDevice> Create(std::unique_ptr<ReportDevice> inner,
                                                                       const std::string& trace_path);
    // On a trace file already open (shared by every device of one bus). Null without inner.
    [[nodiscard]] static std::unique_ptr<RecordingReportDevice> Create(std::unique_ptr<ReportDevice> inner,
                                                                       std::shared_ptr<files::AppendFile> trace);

    [[nodiscard]] bool SetOutputReport(std::span<const uint8_t> report) override;
    [[nodiscard]] bool GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds timeout) override;
    [[nodiscard]] int Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) override;
    [[nodiscard]] bool Write(std::span<const uint8_t> report) override;

    // The first failed write of the trace; the exchange itself goes on, the caller reports it.
    [[nodiscard]] std::string trace_error() const { return trace_->error(); }

private:
    RecordingReportDevice(std::unique_ptr<ReportDevice> inner, std::shared_ptr<files::AppendFile> trace);
    void Record(const char* direction, std::span<const uint8_t> bytes);

    std::unique_ptr<ReportDevice> inner_;
    std::shared_ptr<files::AppendFile> trace_;
};

}  // namespace halvex
