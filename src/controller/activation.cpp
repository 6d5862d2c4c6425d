/*
 * Sends the controller image to the pad in one session: SESSION_OPEN, each block written and
 * committed with retries, the per-slot stick sensitivity when the firmware is new enough, then
 * SESSION_CLOSE. BuildActivationBlocks makes the block bytes from the image, zeroing switched-off
 * lighting or vibration fields. ActivateProfiles reports what got through in an ActivationOutcome.
 */
#include "controller/activation.h"

#include <algorithm>
#include <cstddef>

namespace halvex {
namespace {

bool WriteAndCommit(CommandProtocol& protocol, int block, const Block& bytes) {
    // Every attempt pauses first, the first one too; COMMIT_BLOCK is sent only after WriteBlock
    // succeeds.
    for (int attempt = 0; attempt < kBlockWriteTries; ++attempt) {
        protocol.pause(kBlockWritePause);
        if (protocol.WriteBlock(block, bytes) && protocol.SendCommand(COMMIT_BLOCK, static_cast<uint8_t>(block))) {
            return true;
        }
    }
    return false;
}

// The pad holds the opposite sense: 1 = low sensitivity.
bool WriteSensitivity(CommandProtocol& protocol, const ControllerImage& image) {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        uint8_t low = image.context.stick_sensitivity[static_cast<std::size_t>(slot - 1)] == 0 ? 1 : 0;
        // Stops at the first refused slot, so later slots are not sent.
        if (!protocol.SendCommandPair(SENSITIVITY_SET, static_cast<uint8_t>(slot), low, false)) return false;
    }
    return true;
}

}  // namespace

std::array<Block, kBlockCount> BuildActivationBlocks(const ControllerImage& image, ActivationSwitches switches) {
    std::array<Block, kBlockCount> blocks{};
    for (int b = 0; b < kBlockCount; ++b) blocks[static_cast<std::size_t>(b)] = image.BlockImage(b);
    // The switched-off fields go out as zeros; the image keeps its values for the next activation.
    auto& general = blocks[0];
    // Relies on GeneralBlock's field order: the lighting fields run from light_mode up to
    // vibration_left, and the vibration fields from there up to profile_names.
    if (!switches.lighting_on) {
        const auto from = general.begin() + offsetof(GeneralBlock, light_mode);
        std::fill(from, general.begin() + offsetof(GeneralBlock, vibration_left), uint8_t{0});
    }
    if (!switches.vibration_on) {
        const auto from = general.begin() + offsetof(GeneralBlock, vibration_left);
        std::fill(from, general.begin() + offsetof(GeneralBlock, profile_names), uint8_t{0});
    }
    return blocks;
}

bool FirmwareTakesSensitivity(const QString& firmware_version) {
    // A plain string comparison, so "1.6" is not less than "1.52"; an empty (unread) version never
    // takes sensitivity.
    return !firmware_version.isEmpty() && !(firmware_version < QLatin1String(kFirstSensitivityFirmware));
}

ActivationOutcome ActivateProfiles(CommandProtocol& protocol, const ControllerImage& image,
                                   ActivationSwitches switches, const QString& firmware_version,
                                   const BlockProgress& progress) {
    ActivationOutcome outcome;
    const auto blocks = BuildActivationBlocks(image, switches);
    outcome.session_opened = protocol.SendCommand(SESSION_OPEN, 0);
    if (!outcome.session_opened) return outcome;  // nothing more is sent, not even SESSION_CLOSE
    // A failed block does not stop the rest; progress hears each block index with its own result.
    for (int b = 0; b < kBlockCount; ++b) {
        const bool done = WriteAndCommit(protocol, b, blocks[static_cast<std::size_t>(b)]);
        outcome.committed[static_cast<std::size_t>(b)] = done;
        outcome.committed_count += done ? 1 : 0;
        if (progress) progress(b, done);
    }
    if (FirmwareTakesSensitivity(firmware_version)) {
        outcome.sensitivity_written = true;
        outcome.sensitivity_failed = !WriteSensitivity(protocol, image);
    }
    (void)protocol.SendCommand(SESSION_CLOSE, 0);
    // With old firmware sensitivity is skipped, so the committed blocks alone decide success.
    outcome.success = outcome.committed_count == kBlockCount && !outcome.sensitivity_failed;
    return outcome;
}

}  // namespace halvex
