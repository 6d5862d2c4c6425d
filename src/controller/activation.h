#pragma once
// "ACTIVATE PROFILES": writes the general block and the four profile records to the pad, each
// verified by its sum and committed, then (firmware 1.52 or later) the four sensitivity switches.
// The image is not changed; the switched-off lighting and vibration fields go out as zeros.

#include <array>
#include <functional>

#include <QString>

#include "controller/command_protocol.h"
#include "profile/controller_image.h"

namespace halvex {

struct ActivationSwitches {
    bool lighting_on = true;
    bool vibration_on = true;
};

struct ActivationOutcome {
    bool session_opened = false;
    std::array<bool, kBlockCount> committed{};
    int committed_count = 0;
    bool sensitivity_written = false;  // the switches were sent (firmware new enough)
    bool sensitivity_failed = false;   // a switch was not acknowledged
    bool success = false;
};

inline constexpr int kBlockWriteTries = 5;
inline constexpr std::chrono::milliseconds kBlockWritePause{2};
inline constexpr const char* kFirstSensitivityFirmware = "1.52";

// The five transfer blocks as they are sent.
[[nodiscard]] std::array<Block, kBlockCount> BuildActivationBlocks(const ControllerImage& image,
                                                                   ActivationSwitches switches);
// Plain code-unit order, so "1.6" counts as newer and "1.100" and "1.5" as older than "1.52".
[[nodiscard]] bool FirmwareTakesSensitivity(const QString& firmware_version);

// Told after each block's tries have ended (block 0..4, whether it was committed).
using BlockProgress = std::function<void(int block, bool committed)>;

[[nodiscard]] ActivationOutcome ActivateProfiles(CommandProtocol& protocol, const ControllerImage& image,
                                                 ActivationSwitches switches, const QString& firmware_version,
                                                 const BlockProgress& progress = {});

}  // namespace halvex
