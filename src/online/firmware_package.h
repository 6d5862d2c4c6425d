#pragma once
// A firmware package file (".upt"): 66,560 bytes encrypted with AES-128 in ECB mode, the CRC-32
// of those encrypted bytes (uint32 little-endian), then up to 1,020 unused bytes; at most 67,584
// bytes are read. Decrypted: the 65,536-byte image (128 pages of 512), 128 page check values
// (uint32 little-endian, what the boot loader reports after writing each page), 508 unused bytes
// and the package version (uint32 little-endian, major x 256 + minor in hexadecimal digits).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QString>

#include "online/firmware_crypto.h"
#include "online/firmware_store.h"

namespace halvex::online {

inline constexpr std::size_t kPackageBodySize = 66560;   // encrypted part, 4160 AES blocks
inline constexpr std::size_t kPackageCrcOffset = kPackageBodySize;
inline constexpr std::size_t kPackageMinSize = kPackageCrcOffset + 4;  // 66564: body and CRC
inline constexpr std::size_t kPackageMaxSize = 67584;    // bytes read of a package file
inline constexpr std::size_t kPageChecksOffset = kFirmwareImageSize;             // in the body
inline constexpr std::size_t kPackageVersionOffset = kPackageBodySize - 4;       // 66556
static_assert(kPackageBodySize == kFirmwareImageSize + kFlashPageCount * 4 + 512);
static_assert(kPackageBodySize % kAesBlockSize == 0);
static_assert(kPageChecksOffset + kFlashPageCount * 4 <= kPackageVersionOffset);

enum class PackageFault : int {
    kNone,
    kTooShort,       // fewer than 66,564 bytes: no room for the body and its CRC
    kCrcMismatch,
    kDecryptFailed,  // OpenSSL did not give back the whole body
};

// The store is filled only for kNone; for any fault it is cleared. Bytes past 67,584 are ignored.
[[nodiscard]] PackageFault LoadFirmwarePackage(std::span<const uint8_t> fetched, const FirmwareKey& key,
                                               FirmwareStore& store);

// The package file for an image: page checks computed as the boot loader does (CRC-32 of each
// page), unused areas zero, 67,584 bytes. Empty when encryption fails.
[[nodiscard]] std::vector<uint8_t> MakeFirmwarePackage(std::span<const uint8_t, kFirmwareImageSize> image,
                                                       uint32_t package_version, const FirmwareKey& key);

// "%x" of the version with a point before its last two characters: 0x0152 gives "1.52", 0x1003
// "10.03". A value below 0x10 has no two characters to put the point before: ".5".
[[nodiscard]] QString PackageVersionText(uint32_t package_version);
// The reverse for "X.YY" (1 or 2 hexadecimal digits, a point, 2 hexadecimal digits); nullopt otherwise.
[[nodiscard]] std::optional<uint32_t> ParsePackageVersion(std::string_view text);

[[nodiscard]] const char* PackageFaultText(PackageFault fault);

}  // namespace halvex::online
