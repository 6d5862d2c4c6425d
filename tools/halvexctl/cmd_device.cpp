// Commands that talk to the controller: read, version (either mode).
#include <array>
#include <cstdio>

#include <QStringList>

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

struct OpenedPad {
    std::unique_ptr<PadSession> pad;  // keeps the bus (and a simulated pad) alive while the device is used
    bool update_mode = false;
    std::string error;
};

OpenedPad OpenDevice(const GlobalOptions& options) {
    OpenedPad opened;
    opened.pad = PadSession::Open(options, opened.error);
    if (opened.pad) opened.update_mode = opened.pad->presence().update_mode();
    return opened;
}

// "3-47" style runs of the chunk numbers missing from a block.
QString MissingChunks(const halvex::BlockReadReport& block) {
    QStringList runs;
    for (std::size_t c = 0; c < halvex::kReadChunkCount; ++c) {
        if (block.chunks.test(c)) continue;
        std::size_t end = c;
        while (end + 1 < halvex::kReadChunkCount && !block.chunks.test(end + 1)) ++end;
        runs.append(end == c ? QString::number(c) : QStringLiteral("%1-%2").arg(c).arg(end));
        c = end;
    }
    return runs.join(u',');
}

// Everything of a read image that did not come from the pad, in reading order.
QStringList NotRead(const halvex::ImageReadResult& result) {
    QStringList missing;
    constexpr std::array kOrder = {1, 2, 3, 4, 0};
    static_assert(kOrder.size() == halvex::kBlockCount);
    for (int b : kOrder) {
        const auto& block = result.blocks[static_cast<std::size_t>(b)];
        QStringList parts;
        if (!block.begun) {
            parts.append(QStringLiteral("not begun"));
        } else if (!block.chunks.all()) {
            parts.append(QStringLiteral("chunks ") + MissingChunks(block));
        }
        if (!block.sum_answered) parts.append(QStringLiteral("no sum"));
        if (!result.block_read[static_cast<std::size_t>(b)]) parts.append(QStringLiteral("sum check failed"));
        if (!parts.isEmpty()) missing.append(QStringLiteral("block %1 (%2)").arg(b).arg(parts.join(QStringLiteral(", "))));
    }
    QStringList unread_slots;
    for (int slot = 0; slot < halvex::kSlotCount; ++slot) {
        if (!result.sensitivity_read[static_cast<std::size_t>(slot)]) unread_slots.append(QString::number(slot + 1));
    }
    if (!unread_slots.isEmpty()) missing.append(QStringLiteral("stick sensitivity of slots ") + unread_slots.join(u' '));
    return missing;
}

}  // namespace

int RunRead(const GlobalOptions& options, std::span<const std::string> args) {
    bool partial = false;
    for (const auto& a : args) {
        if (a != "--partial") return Fail("read takes only --partial", kExitUsage);
        partial = true;
    }
    OpenedPad link = OpenDevice(options);
    if (!link.pad) return Fail(link.error.empty() ? "no controller" : link.error);
    if (link.update_mode) return Fail("the controller is in firmware-update mode: its memory cannot be read");

    ControllerImage image;
    image.context.stick_sensitivity.fill(1);
    image.context.language = NameLanguage(options);
    CommandProtocol& protocol = link.pad->protocol();
    CommandSequences sequences(protocol);
    const auto result = sequences.ReadImage(image);
    if (!result.session_opened) return link.pad->Conclude(Fail("the controller did not open a command session"));

    // Unlike the screens, a backup takes only the pad's whole memory: any reply that did not
    // arrive would leave bytes in the image that the pad does not hold.
    const QStringList not_read = NotRead(result);
    QJsonObject json = halvex::ImageToJson(image);
    if (!not_read.isEmpty()) {
        if (!partial) {
            return link.pad->Conclude(Fail("not read from the controller: " + not_read.join(", ").toStdString() +
                                           " (no image printed; --partial prints it marked partial)"));
        }
        halvex::MarkImagePartial(json, not_read);
    }
    if (!WriteStdout(halvex::JsonText(json).toStdString())) return Fail("cannot write the image to standard output");
    if (!not_read.isEmpty()) {
        return link.pad->Conclude(Fail("not read from the controller: " + not_read.join(", ").toStdString()));
    }
    return link.pad->Conclude(kExitOk);
}

int RunVersion(const GlobalOptions& options, std::span<const std::string> args) {
    if (!args.empty()) return Fail("version takes no arguments", kExitUsage);
    OpenedPad link = OpenDevice(options);
    if (!link.pad) return Fail(link.error.empty() ? "no controller" : link.error);

    CommandProtocol& protocol = link.pad->protocol();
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
