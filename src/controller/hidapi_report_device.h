#pragma once
// ReportDevice on a hidraw node through hidapi. A device that vanishes makes every call fail.
// The input-report request is an ioctl without a time-out of its own, so it runs on a call thread
// and is given up on after the caller's bound; the device refuses every call until it has ended.

#include <memory>
#include <string>

#include "controller/bounded_call_thread.h"
#include "controller/report_device.h"

struct hid_device_;

namespace halvex {

class HidapiReportDevice final : public ReportDevice {
public:
    // Opens the hidraw node at path; null when it cannot be opened.
    [[nodiscard]] static std::unique_ptr<HidapiReportDevice> Open(const std::string& path);

    [[nodiscard]] bool SetOutputReport(std::span<const uint8_t> report) override;
    [[nodiscard]] bool GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds timeout) override;
    [[nodiscard]] int Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) override;
    [[nodiscard]] bool Write(std::span<const uint8_t> report) override;

private:
    struct Closer {
        void operator()(hid_device_* device) const;
    };
    using Handle = std::unique_ptr<hid_device_, Closer>;

    HidapiReportDevice(Handle handle, bool numbered_reports);

    Handle handle_;
    bool numbered_reports_;  // false: input reports arrive without their report-id byte
    BoundedCallThread input_reports_;  // after handle_: its call ends before the handle is closed
};

}  // namespace halvex
