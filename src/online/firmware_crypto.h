#pragma once
// The two primitives of a firmware package: zlib's CRC-32 and AES-128 in ECB mode through
// OpenSSL's EVP interface, without padding (a package is a whole number of 16-byte blocks).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace halvex::online {

inline constexpr std::size_t kAesBlockSize = 16;
inline constexpr std::size_t kAesKeySize = 16;
using FirmwareKey = std::array<uint8_t, kAesKeySize>;

// CRC-32 of ISO 3309 / IEEE 802.3, as zlib computes it.
[[nodiscard]] uint32_t Crc32(std::span<const uint8_t> bytes);

// Every 16-byte block on its own, in place. False when the length is not a whole number of
// blocks or OpenSSL fails; the bytes are then unspecified.
[[nodiscard]] bool DecryptAes128Ecb(const FirmwareKey& key, std::span<uint8_t> bytes);
[[nodiscard]] bool EncryptAes128Ecb(const FirmwareKey& key, std::span<uint8_t> bytes);

}  // namespace halvex::online
