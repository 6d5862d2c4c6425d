#pragma once
// A device opened from the simulated bus: every call fails once its interface has been unplugged,
// as a hidraw node does when the pad is pulled, whatever the device behind it would answer.

#include <atomic>
#include <memory>

#include "controller/report_device.h"

namespace halvex {

class BusAttachedDevice final : public ReportDevice {
public:
    BusAttachedDevice(std::unique_ptr<ReportDevice> inner, std::shared_ptr<const std::atomic<bool>> present);

    [[nodiscard]] bool SetOutputReport(std::span<const uint8_t> report) override;
    [[nodiscard]] bool GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds timeout) override;
    [[nodiscard]] int Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) override;
    [[nodiscard]] bool Write(std::span<const uint8_t> report) override;

private:
    [[nodiscard]] bool present() const { return *present_; }

    std::unique_ptr<ReportDevice> inner_;
    std::shared_ptr<const std::atomic<bool>> present_;
};

}  // namespace halvex
