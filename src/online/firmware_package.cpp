/*
 * Turns a fetched package file into a FirmwareStore, builds package files from an image, and
 * converts versions to and from text. LoadFirmwarePackage clears the store first, checks the CRC
 * of the encrypted body, and decrypts a heap copy before filling the store. MakeFirmwarePackage
 * does the reverse: it lays out the body, encrypts it, and appends its CRC.
 */
#include "online/firmware_package.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>

#include "profile/little_endian.h"

namespace halvex::online {
namespace {

constexpr int kHex = 16;
constexpr std::size_t kMinorDigits = 2;
constexpr std::size_t kMaxMajorDigits = 2;
constexpr unsigned kMinorBits = 8;

using Body = std::array<uint8_t, kPackageBodySize>;

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// image_ready_ is cleared along with the data, so a failed load leaves nothing flashable.
void ClearFirmwareStore(FirmwareStore& store) {
    store.firmware_image_.fill(0);
    store.page_checks_.fill(0);
    store.package_version_ = 0;
    store.image_ready_ = 0;
}

PackageFault LoadFirmwarePackage(std::span<const uint8_t> fetched, const FirmwareKey& key, FirmwareStore& store) {
    ClearFirmwareStore(store);
    // Bytes past the maximum are dropped before the length check, so a long file is judged by its
    // first 67,584 bytes.
    fetched = fetched.first(std::min(fetched.size(), kPackageMaxSize));
    if (fetched.size() < kPackageMinSize) return PackageFault::kTooShort;

    const auto encrypted = fetched.first<kPackageBodySize>();
    if (Crc32(encrypted) != ReadLe32(fetched, kPackageCrcOffset)) return PackageFault::kCrcMismatch;

    // The body is decrypted on the heap: it is 65 KB and the worker's stack need not hold it.
    const auto body = std::make_unique<Body>();
    std::copy(encrypted.begin(), encrypted.end(), body->begin());
    if (!DecryptAes128Ecb(key, *body)) return PackageFault::kDecryptFailed;

    std::copy_n(body->begin(), kFirmwareImageSize, store.firmware_image_.begin());
    // Page n's check sits at kPageChecksOffset + 4n; page 2's is at kFirmwareImageSize + 8.
    for (std::size_t page = 0; page < kFlashPageCount; ++page) {
        store.page_checks_[page] = ReadLe32(*body, kPageChecksOffset + page * 4);
    }
    store.package_version_ = ReadLe32(*body, kPackageVersionOffset);
    // The store is marked ready only after every field has been filled.
    store.image_ready_ = 1;
    return PackageFault::kNone;
}

std::vector<uint8_t> MakeFirmwarePackage(std::span<const uint8_t, kFirmwareImageSize> image, uint32_t package_version,
                                         const FirmwareKey& key) {
    // The file is zeroed to its full size, so the unused areas and the tail after the CRC stay
    // zero.
    std::vector<uint8_t> file(kPackageMaxSize, 0);
    const auto body = std::span(file).first<kPackageBodySize>();
    std::copy(image.begin(), image.end(), body.begin());
    for (std::size_t page = 0; page < kFlashPageCount; ++page) {
        WriteLe32(body, kPageChecksOffset + page * 4, Crc32(image.subspan(page * kFlashPageSize, kFlashPageSize)));
    }
    WriteLe32(body, kPackageVersionOffset, package_version);
    if (!EncryptAes128Ecb(key, body)) return {};
    // The CRC covers the encrypted body, matching what LoadFirmwarePackage checks.
    WriteLe32(file, kPackageCrcOffset, Crc32(body));
    return file;
}

QString PackageVersionText(uint32_t package_version) {
    QString text = QString::number(package_version, kHex);
    // The max() guard keeps a one-digit text in range: 0x5 gives "5", and the point goes at 0,
    // giving ".5".
    text.insert(std::max<qsizetype>(0, text.size() - static_cast<qsizetype>(kMinorDigits)), u'.');
    return text;
}

std::optional<uint32_t> ParsePackageVersion(std::string_view text) {
    const auto point = text.find('.');
    // The point must come after one or two major digits: "1.52" has it at 1, ".52" at 0 fails, and
    // "123.52" fails.
    if (point == std::string_view::npos || point == 0 || point > kMaxMajorDigits) return std::nullopt;
    const std::string_view major = text.substr(0, point);
    const std::string_view minor = text.substr(point + 1);
    if (minor.size() != kMinorDigits) return std::nullopt;
    if (!std::all_of(major.begin(), major.end(), IsHexDigit) || !std::all_of(minor.begin(), minor.end(), IsHexDigit)) {
        return std::nullopt;
    }
    const auto value = [](std::string_view digits) {
        return static_cast<uint32_t>(std::stoul(std::string(digits), nullptr, kHex));
    };
    // "1.52" gives 0x1 << 8 | 0x52 = 0x152. Both parts are already checked to be hex digits before
    // stoul reads them.
    return value(major) << kMinorBits | value(minor);
}

const char* PackageFaultText(PackageFault fault) {
    switch (fault) {
        case PackageFault::kNone: return "good package";
        case PackageFault::kTooShort: return "too short for a firmware package";
        case PackageFault::kCrcMismatch: return "CRC-32 does not match";
        case PackageFault::kDecryptFailed: return "decryption failed";
    }
    // Returned for a value outside the listed enumerators.
    return "unknown fault";
}

}  // namespace halvex::online
