#pragma once
// One open handle to the simulated pad, valid for the connection it was opened on.

#include <memory>

#include "controller/report_device.h"

namespace halvex {

class SimulatedController;

class SimulatedDeviceHandle : public ReportDevice {
public:
    SimulatedDeviceHandle(std::weak_ptr<SimulatedController> pad, uint64_t connection)
        : pad_(std::move(pad)), connection_(connection) {}

    [[nodiscard]] bool SetOutputReport(std::span<const uint8_t> report) override;
    [[nodiscard]] bool GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds timeout) override;
    [[nodiscard]] int Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) override;
    [[nodiscard]] bool Write(std::span<const uint8_t> report) override;

private:
    std::weak_ptr<SimulatedController> pad_;
    uint64_t connection_;
};

}  // namespace halvex
