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

// Bundles the session with the error text PadSession::Open left.
struct OpenedPad {
    std::unique_ptr<PadSession> pad;  // keeps the bus (and a simulated pad) alive while the handle is used
    std::string error;
};

// When Open fails, pad stays null and error may be empty. The callers then fall back to "no
// controller".
OpenedPad OpenDevice(const GlobalOptions& options) {
    OpenedPad opened;
    opened.pad = PadSession::Open(options, opened.error);
    return opened;
}

}  // namespace

int RunRead(const GlobalOptions& options, std::span<const std::string> args) {
    if (!args.empty()) return Fail("read takes no arguments", kExitUsage);
    OpenedPad link = OpenDevice(options);
    if (!link.pad) return Fail(link.error.empty() ? "no controller" : link.error);
    if (link.pad->presence().update_mode()) {
        return Fail("the controller is in firmware-update mode: its memory cannot be read");
    }

    ControllerImage image;
    // Every stick sensitivity starts at 1 before the read fills the image, as RunFirmwareFlash
    // does before its backup read.
    image.context.stick_sensitivity.fill(1);
    CommandProtocol& protocol = link.pad->protocol();
    CommandSequences sequences(protocol);
    const auto result = sequences.ReadImage(image);
    if (!result.session_opened) return Fail("the controller did not open a command session");
    // One failed block aborts the whole command, so no partial JSON ever reaches stdout.
    for (int block = 0; block < halvex::kBlockCount; ++block) {
        if (!result.block_read[static_cast<std::size_t>(block)]) {
            return Fail("block " + std::to_string(block) + " failed its sum check");
        }
    }
    const QByteArray text = halvex::JsonText(halvex::ImageToJson(image));
    // fwrite copies the JSON bytes unchanged and adds no newline of its own.
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return kExitOk;
}

int RunVersion(const GlobalOptions& options, std::span<const std::string> args) {
    if (!args.empty()) return Fail("version takes no arguments", kExitUsage);
    OpenedPad link = OpenDevice(options);
    if (!link.pad) return Fail(link.error.empty() ? "no controller" : link.error);

    CommandProtocol& protocol = link.pad->protocol();
    CommandSequences sequences(protocol);
    QString version;
    // Update mode skips the command sequences and asks the boot loader directly; answered tells an
    // empty reply from no reply.
    if (link.pad->presence().update_mode()) {
        // The boot loader streams nothing; it answers its own version query.
        bool answered = false;
        version = protocol.QueryUpdateModeVersion(&answered);
        if (!answered) return Fail("the controller's boot loader did not answer");
    } else if (!sequences.ReadVersion(version)) {
        return Fail("the controller reported no firmware version");
    }
    std::printf("%s\n", version.toStdString().c_str());
    return kExitOk;
}

}  // namespace halvexctl
