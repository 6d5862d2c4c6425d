#pragma once
// The light scrambling of profile files: the plain content XOR-ed with one mask byte, closed by a
// five-byte trailer (marker characters XOR key, then the key) that tells our files from others.
// Pure functions on bytes; reading and writing files is ProfileFile's job.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "config/build_constants.h"

namespace halvex {

inline constexpr std::size_t kFileTrailerSize = 5;  // four marker characters and the key
inline constexpr uint32_t kKeySignBit = 0x80;       // every seed byte has it set before mixing
inline constexpr uint32_t kLowByte = 0xFF;

// The key: each seed byte, taken as signed and widened with sign, OR 0x80, XOR-ed into the start
// value; the low eight bits of the result.
[[nodiscard]] constexpr uint8_t DeriveFileKey(std::string_view seed, uint32_t start) {
    uint32_t accumulator = start;
    for (char c : seed) {
        const auto widened = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
        accumulator ^= widened | kKeySignBit;
    }
    return static_cast<uint8_t>(accumulator & kLowByte);
}

[[nodiscard]] constexpr uint8_t DeriveFileKey() {
    return DeriveFileKey(build::kFileKeySeed, build::kFileKeyStart);
}

// Plain bytes of any length to stored bytes: each byte XOR (key XOR low byte of the length), then
// the trailer. A profile file's 1537 plain bytes become 1542 stored bytes.
[[nodiscard]] std::vector<uint8_t> ScrambleProfileFile(std::span<const uint8_t> plain);

// The inverse; empty when the last five bytes, XOR key, are not the marker followed by a zero.
[[nodiscard]] std::optional<std::vector<uint8_t>> UnscrambleProfileFile(std::span<const uint8_t> stored);

}  // namespace halvex
