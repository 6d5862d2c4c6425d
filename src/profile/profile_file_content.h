#pragma once
// The plain content of a profile file: the slot's record padded to one block, then the slot's
// stick_sensitivity byte. Files of other tools may lack the sensitivity byte (1536 bytes) or carry
// more; those parts are kept so that reading and writing gives back the same bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "profile/controller_image.h"

namespace halvex {

inline constexpr std::size_t kFilePaddingSize = kBlockSize - kProfileRecordSize;  // 384
inline constexpr std::size_t kProfilePlainSize = kBlockSize + 1;                  // record block + sensitivity
inline constexpr uint8_t kHighSensitivity = 1;

struct ProfileFileContent {
    ProfileRecord record{};
    std::array<uint8_t, kFilePaddingSize> padding{};           // zero in every file we write
    std::optional<uint8_t> stick_sensitivity = kHighSensitivity;  // absent: a 1536-byte file
    std::vector<uint8_t> trailing;                             // bytes after the sensitivity byte

    // Empty when the content is shorter than one block.
    [[nodiscard]] static std::optional<ProfileFileContent> FromPlain(std::span<const uint8_t> plain);
    // Bytes after the sensitivity byte need the sensitivity byte; without it they are dropped.
    [[nodiscard]] std::vector<uint8_t> ToPlain() const;
};

}  // namespace halvex
