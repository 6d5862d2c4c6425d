#pragma once
// The four report operations the tool uses on an open pad. Backends: hidapi (real pad) and the
// simulator. Every call fails (false / negative) once the device is gone; none blocks unbounded:
// both reads take the bound they may wait, whatever call the transport makes underneath.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

namespace halvex {

class ReportDevice {
public:
    virtual ~ReportDevice() = default;

    // Output report; report[0] is the report id.
    [[nodiscard]] virtual bool SetOutputReport(std::span<const uint8_t> report) = 0;
    // Input report; report[0] holds the wanted report id on entry. False when no report came
    // within the time-out.
    [[nodiscard]] virtual bool GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds timeout) = 0;
    // Next streamed report: bytes read, 0 when nothing came within the time-out, -1 on error.
    [[nodiscard]] virtual int Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) = 0;
    // Raw report of the update mode (report id 0 in byte 0).
    [[nodiscard]] virtual bool Write(std::span<const uint8_t> report) = 0;
};

// Where the one open pad is kept; null when none is open.
using DeviceSlot = std::unique_ptr<ReportDevice>;

}  // namespace halvex
