#pragma once
// A DeviceBus that records the exchange with every device it opens (see RecordingReportDevice),
// all into one trace file.

#include <filesystem>
#include <memory>
#include <string>

#include "controller/device_bus.h"
#include "files/append_file.h"

namespace halvex {

class RecordingDeviceBus final : public DeviceBus {
public:
    // Null with the reason in error when the trace file cannot be appended to.
    [[nodiscard]] static std::unique_ptr<RecordingDeviceBus> Create(DeviceBus& inner,
                                                                    const std::filesystem::path& trace_path,
                                                                    std::string& error);

    [[nodiscard]] std::vector<HidDeviceEntry> Enumerate() override { return inner_.Enumerate(); }
    [[nodiscard]] std::unique_ptr<ReportDevice> Open(const std::string& path) override;
    void SetChangeHandler(ChangeHandler handler) override { inner_.SetChangeHandler(std::move(handler)); }

    // The first failed write of the trace; empty while every report reached it.
    [[nodiscard]] std::string trace_error() const { return trace_->error(); }

private:
    RecordingDeviceBus(DeviceBus& inner, std::shared_ptr<files::AppendFile> trace);

    DeviceBus& inner_;
    std::shared_ptr<files::AppendFile> trace_;
};

}  // namespace halvex
