#pragma once
// The pad's live input report as the capture of the remapping and macro editors reads it: the
// direction pad (hat) in the low nibble of byte 5, the buttons in the high nibble of byte 5 and in
// bytes 6 and 7. A tick without a report (a failed read, or nothing new from the pad) reads the
// pre-filled buffer instead: sticks centred, hat released, nothing pressed.

#include <array>
#include <cstddef>
#include <cstdint>

#include "controller/command_protocol.h"

namespace halvex {

using InputReport = std::array<uint8_t, kStreamReportSize>;

inline constexpr std::size_t kInputByte5 = 5;  // hat (low nibble), square..triangle (bits 4..7)
inline constexpr std::size_t kInputByte6 = 6;  // L1, R1, L2, R2, -, -, L3, R3
inline constexpr std::size_t kInputByte7 = 7;  // -, touch pad click
inline constexpr uint8_t kHatNibbleMask = 0x0F;
inline constexpr uint8_t kHatDirectionCount = 8;  // nibbles 0..7: up, then clockwise; 8..15 released

// The buffer a capture tick fills before reading: a failed read leaves it as it is.
[[nodiscard]] constexpr InputReport NoInputReport() {
    constexpr std::size_t kFirstStickByte = 1;
    constexpr std::size_t kStickBytes = 4;
    constexpr uint8_t kStickCentre = 0x80;
    constexpr uint8_t kNothingPressed = 0x0F;
    InputReport report{};
    for (std::size_t i = kFirstStickByte; i < kFirstStickByte + kStickBytes; ++i) report[i] = kStickCentre;
    report[kInputByte5] = kNothingPressed;
    return report;
}

// One button of the report and the input code it stands for.
struct InputButtonBit {
    uint8_t code;
    uint8_t byte;
    uint8_t mask;
};

// The buttons in the order both captures examine them; the direction pad comes before them.
inline constexpr std::array<InputButtonBit, 11> kInputButtonBits = {{
    {4, kInputByte5, 0x10}, {5, kInputByte5, 0x20}, {6, kInputByte5, 0x40}, {7, kInputByte5, 0x80},
    {8, kInputByte6, 0x01}, {9, kInputByte6, 0x02}, {10, kInputByte6, 0x04}, {11, kInputByte6, 0x08},
    {14, kInputByte6, 0x40}, {15, kInputByte6, 0x80},
    {17, kInputByte7, 0x02},
}};

[[nodiscard]] constexpr uint8_t HatNibble(const InputReport& report) {
    return static_cast<uint8_t>(report[kInputByte5] & kHatNibbleMask);
}

}  // namespace halvex
