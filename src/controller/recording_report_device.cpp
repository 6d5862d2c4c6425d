/*
 * Forwards the four report operations to the wrapped device and writes one hex line per report to
 * an append-mode stream. Outgoing reports are logged before the call, so a refused send still
 * leaves its OUT line; incoming ones are logged only after success.
 */
#include "controller/recording_report_device.h"

namespace halvex {

std::unique_ptr<RecordingReportDevice> RecordingReportDevice::Create(std::unique_ptr<ReportDevice> inner,
                                                                     const std::string& trace_path) {
    // A device that failed to open gives null here too.
    if (!inner) return nullptr;
    std::ofstream trace(trace_path, std::ios::app);
    if (!trace) return nullptr;
    return std::unique_ptr<RecordingReportDevice>(new RecordingReportDevice(std::move(inner), std::move(trace)));
}

RecordingReportDevice::RecordingReportDevice(std::unique_ptr<ReportDevice> inner, std::ofstream trace)
    : inner_(std::move(inner)), trace_(std::move(trace)) {}

void RecordingReportDevice::Record(const char* direction, std::span<const uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line = direction;
    line += ' ';
    for (uint8_t b : bytes) {
        // High nibble first: byte 0x3A becomes "3a", and an empty report leaves just the direction
        // and a space.
        line += kHex[b >> 4];
        line += kHex[b & 0x0F];
    }
    line += '\n';
    trace_ << line;
    trace_.flush();  // the trace must survive a crash or a pulled cable
}

bool RecordingReportDevice::SetOutputReport(std::span<const uint8_t> report) {
    Record("OUT", report);
    return inner_->SetOutputReport(report);
}

// Only what actually came back is recorded; a failed exchange leaves no IN line.
bool RecordingReportDevice::GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds timeout) {
    const bool ok = inner_->GetInputReport(report, timeout);
    if (ok) Record("IN", report);
    return ok;
}

int RecordingReportDevice::Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) {
    const int got = inner_->Read(buffer, timeout);
    // Only the bytes actually read are logged; a time-out (0) or an error (-1) records nothing.
    if (got > 0) Record("IN", buffer.first(static_cast<std::size_t>(got)));
    return got;
}

bool RecordingReportDevice::Write(std::span<const uint8_t> report) {
    Record("OUT", report);
    return inner_->Write(report);
}

}  // namespace halvex
