#pragma once
// A DeviceBus that records the exchange with every device it opens (see RecordingReportDevice).

#include <string>

#include "controller/device_bus.h"

namespace halvex {

class RecordingDeviceBus final : public DeviceBus {
public:
    RecordingDeviceBus(DeviceBus& inner, std::string trace_path);

    [[nodiscard]] std::vector<HidDeviceEntry> Enumerate() override { return inner_.Enumerate(); }
    [[nodiscard]] std::unique_ptr<ReportDevice> Open(const std::string& path) override;
    void SetChangeHandler(ChangeHandler handler) override { inner_.SetChangeHandler(std::move(handler)); }

private:
    DeviceBus& inner_;
    std::string trace_path_;
};

}  // namespace halvex
