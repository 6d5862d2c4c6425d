// Commands that talk to the controller: read, version.
#include <cstdio>

#include "commands.h"
#include "controller/command_protocol.h"
#include "controller/command_sequences.h"
#include "profile/image_json.h"
#include "sim/simulated_controller.h"

namespace halvexctl {
namespace {

using halvex::CommandProtocol;
using halvex::CommandSequences;
using halvex::ControllerImage;

struct DeviceLink {
    std::shared_ptr<halvex::SimulatedController> simulator;  // kept alive while the handle is used
    std::unique_ptr<halvex::ReportDevice> device;
    std::string error;
};

DeviceLink OpenDevice(const GlobalOptions& options) {
    if (!options.simulate) {
        return {nullptr, nullptr, "no real controller support yet: use --simulate (real pads come with the device link)"};
    }
    auto setup = halvex::SimulatedController::FromEnvironment(QString::fromStdString(options.simulate_state));
    if (!setup.controller) return {nullptr, nullptr, setup.error};
    if (!options.record_file.empty() && !setup.controller->SetTraceFile(options.record_file)) {
        return {nullptr, nullptr, "cannot open " + options.record_file};
    }
    auto device = setup.controller->Open();
    return {setup.controller, std::move(device), {}};
}

}  // namespace

int RunRead(const GlobalOptions& options, std::span<const std::string> args) {
    if (!args.empty()) return Fail("read takes no arguments", kExitUsage);
    DeviceLink link = OpenDevice(options);
    if (!link.device) return Fail(link.error.empty() ? "no controller" : link.error);

    ControllerImage image;
    image.context.device_handle = std::move(link.device);
    image.context.stick_sensitivity.fill(1);
    CommandProtocol protocol(image.context);
    CommandSequences sequences(protocol);
    const auto result = sequences.ReadImage(image);
    if (!result.session_opened) return Fail("the controller did not open a command session");
    for (int block = 0; block < halvex::kBlockCount; ++block) {
        if (!result.block_read[static_cast<std::size_t>(block)]) {
            return Fail("block " + std::to_string(block) + " failed its sum check");
        }
    }
    const QByteArray text = halvex::JsonText(halvex::ImageToJson(image));
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return kExitOk;
}

int RunVersion(const GlobalOptions& options, std::span<const std::string> args) {
    if (!args.empty()) return Fail("version takes no arguments", kExitUsage);
    DeviceLink link = OpenDevice(options);
    if (!link.device) return Fail(link.error.empty() ? "no controller" : link.error);

    halvex::ControllerContext context;
    context.device_handle = std::move(link.device);
    CommandProtocol protocol(context);
    CommandSequences sequences(protocol);
    QString version;
    if (!sequences.ReadVersion(version)) return Fail("the controller reported no firmware version");
    std::printf("%s\n", version.toStdString().c_str());
    return kExitOk;
}

}  // namespace halvexctl
