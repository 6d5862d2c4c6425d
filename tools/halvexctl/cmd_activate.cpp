// halvexctl activate: writes an image (JSON as `read` prints it) to the pad as "ACTIVATE PROFILES"
// does, and tells which blocks were committed. Exit 0 only when the pad took everything.
#include <cstdio>
#include <optional>
#include <string>

#include <QFile>

#include "commands.h"
#include "input_file.h"
#include "controller/activation.h"
#include "controller/command_sequences.h"
#include "pad_session.h"
#include "profile/image_json.h"

namespace halvexctl {
namespace {

// Filled by ParseArgs. An unset firmware_version makes RunActivate read the version from the pad
// instead.
struct ActivateArgs {
    std::string image_file;
    halvex::ActivationSwitches switches;
    std::optional<QString> firmware_version;
};

// Only the exact words "on" and "off" count. "ON", "yes" or an empty word give nullopt, which
// ParseArgs turns into a usage error.
std::optional<bool> OnOff(const std::string& value) {
    if (value == "on") return true;
    if (value == "off") return false;
    return std::nullopt;
}

// Empty error on success.
std::string ParseArgs(std::span<const std::string> args, ActivateArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // has_value is checked before ++i, so a flag given last never reads past the end. For
        // example, {"--lighting"} has size 1, so at i=0 has_value is false, on is nullopt, and the
        // error is "--lighting takes on or off".
        const bool has_value = i + 1 < args.size();
        if (a == "--lighting" || a == "--vibration") {
            const auto on = has_value ? OnOff(args[++i]) : std::nullopt;
            if (!on) return a + " takes on or off";
            (a == "--lighting" ? out.switches.lighting_on : out.switches.vibration_on) = *on;
        } else if (a == "--firmware-version") {
            if (!has_value) return "--firmware-version takes a version text";
            out.firmware_version = QString::fromStdString(args[++i]);
        } else if (a.rfind("--", 0) == 0 || !out.image_file.empty()) {
            return "unexpected argument " + a;
        } else {
            out.image_file = a;
        }
    }
    // An image file is the one required argument. Flags alone still fail here.
    return out.image_file.empty() ? "activate needs IMAGE.json" : "";
}

// Collects the block numbers whose committed flag equals the given one, separated by spaces. If
// only blocks 0 and 2 were committed, the true list reads "0 2"; an empty list prints as "none".
std::string BlockList(const halvex::ActivationOutcome& outcome, bool committed) {
    std::string list;
    for (int b = 0; b < halvex::kBlockCount; ++b) {
        if (outcome.committed[static_cast<std::size_t>(b)] != committed) continue;
        list += (list.empty() ? "" : " ") + std::to_string(b);
    }
    return list.empty() ? "none" : list;
}

void PrintOutcome(const halvex::ActivationOutcome& outcome, const QString& firmware) {
    // Without a session no block lists are printed at all.
    if (!outcome.session_opened) {
        std::printf("session: not opened, nothing written\n");
        return;
    }
    std::printf("committed blocks: %s\n", BlockList(outcome, true).c_str());
    std::printf("failed blocks: %s\n", BlockList(outcome, false).c_str());
    // "not sent" wins over the failed flag; "refused" needs both a send and a failure.
    const char* sensitivity = !outcome.sensitivity_written ? "not sent" : outcome.sensitivity_failed ? "refused" : "written";
    std::printf("sensitivity switches: %s (firmware \"%s\")\n", sensitivity, firmware.toStdString().c_str());
}

}  // namespace

int RunActivate(const GlobalOptions& options, std::span<const std::string> args) {
    ActivateArgs parsed;
    // Only argument errors exit with kExitUsage. File, JSON and pad errors take Fail's other code.
    if (const std::string error = ParseArgs(args, parsed); !error.empty()) return Fail(error, kExitUsage);

    QByteArray text;
    QString read_error;
    if (!ReadInputFile(parsed.image_file, text, read_error)) return Fail(read_error.toStdString());
    QJsonObject json;
    if (const auto error = halvex::ParseJsonObject(text, json)) {
        return Fail(parsed.image_file + ": " + error->text().toStdString());
    }

    std::string error;
    auto pad = PadSession::Open(options, error);
    if (!pad) return Fail(error);
    // Update mode is refused before the JSON is loaded into the pad's image.
    if (pad->presence().update_mode()) return Fail("the controller is in firmware-update mode; activation needs normal mode");
    pad->image().context.language = NameLanguage(options);
    // The JSON is loaded into the session's own image, which ActivateProfiles then writes. So the
    // language set just above is already in its context.
    if (const auto bad = halvex::ImageFromJson(json, pad->image())) {
        return Fail(parsed.image_file + ": " + bad->text().toStdString());
    }

    QString firmware;
    // An explicit --firmware-version wins. Otherwise the read's result is dropped, and firmware
    // stays empty when the pad gives no version.
    if (parsed.firmware_version) {
        firmware = *parsed.firmware_version;
    } else {
        // As the main screen: the version as its timer reads it (empty when it could not be read).
        (void)halvex::CommandSequences(pad->protocol()).ReadVersion(firmware, halvex::VersionReadMode::kOnlyAfterOpen);
    }
    const auto outcome = halvex::ActivateProfiles(pad->protocol(), pad->image(), parsed.switches, firmware);
    PrintOutcome(outcome, firmware);
    // Fail runs first, so its message is out before Conclude gets the exit code it returns.
    return pad->Conclude(outcome.success ? kExitOk : Fail("activation failed"));
}

}  // namespace halvexctl
