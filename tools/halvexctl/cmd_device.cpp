// Commands that talk to the controller: read, version (either mode).
#include <cstdio>

#include "commands.h"
#include "controller/command_protocol.h"
#include "controller/command_sequences.h"
#include "profile/image_json.h"
#include "pad_session.h"

namespace halvexctl {
namespace {

using halvex::CommandProtocol;
using halvex::CommandSequences;
using halvex::ControllerImage;

struct DeviceLink {
    std::unique_ptr<PadSession> pad;  // keeps the bus (and a simulated pad) alive while the handle is used
    std::unique_ptr<halvex::ReportDevice> device;
    bool update_mode = false;
    std::string error;
};

DeviceLink OpenDevice(const GlobalOptions& options) {
    DeviceLink link;
    link.pad = PadSession::Open(options, link.error);
    if (link.pad) {
        link.device = std::move(link.pad->image().context.device_handle);
        link.update_mode = link.pad->presence().update_mode();
    }
    return link;
}

}  // namespace

int RunRead(const GlobalOptions& options, std::span<const std::string> args) {
    if (!args.empty()) return Fail("read takes no arguments", kExitUsage);
    DeviceLink link = OpenDevice(options);
    if (!link.device) return Fail(link.error.empty() ? "no controller" : link.error);
    if (link.update_mode) return Fail("the controller is in firmware-update mode: its memory cannot be read");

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
    if (!WriteStdout(text.toStdString())) return Fail("cannot write the image to standard output");
    return link.pad->Conclude(kExitOk);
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
    if (link.update_mode) {
        // The boot loader streams nothing; it answers its own version query.
        bool answered = false;
        version = protocol.QueryUpdateModeVersion(&answered);
        if (!answered) return Fail("the controller's boot loader did not answer");
    } else if (!sequences.ReadVersion(version)) {
        return Fail("the controller reported no firmware version");
    }
    if (!WriteStdout(version.toStdString() + "\n")) return Fail("cannot write to standard output");
    return link.pad->Conclude(kExitOk);
}

}  // namespace halvexctl
