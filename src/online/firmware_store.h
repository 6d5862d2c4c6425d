#pragma once
// The decrypted firmware package the program holds for flashing. Only a package that passed its
// CRC and decrypted whole can fill it (LoadFirmwarePackage); ClearFirmwareStore empties it. One
// instance lives for the whole run with the host, read on its thread; a download fills its own
// store on the worker and hands it over.

#include <array>
#include <cstdint>
#include <span>

#include "controller/boot_loader_reports.h"
#include "online/firmware_crypto.h"

namespace halvex::online {

class FirmwareStore;
enum class PackageFault : int;  // firmware_package.h

void ClearFirmwareStore(FirmwareStore& store);
[[nodiscard]] PackageFault LoadFirmwarePackage(std::span<const uint8_t> fetched, const FirmwareKey& key,
                                               FirmwareStore& store);

class FirmwareStore {
public:
    using Image = std::array<uint8_t, kFirmwareImageSize>;
    using PageChecks = std::array<uint32_t, kFlashPageCount>;

    [[nodiscard]] const Image& firmware_image() const { return firmware_image_; }
    [[nodiscard]] const PageChecks& page_checks() const { return page_checks_; }
    // Major x 256 + minor, the minor in hexadecimal digits (0x0152 is 1.52).
    [[nodiscard]] uint32_t package_version() const { return package_version_; }
    [[nodiscard]] bool image_ready() const { return image_ready_ != 0; }

private:
    friend void ClearFirmwareStore(FirmwareStore& store);
    friend PackageFault LoadFirmwarePackage(std::span<const uint8_t>, const FirmwareKey&, FirmwareStore&);

    Image firmware_image_{};
    PageChecks page_checks_{};
    uint32_t package_version_ = 0;
    int32_t image_ready_ = 0;
};

}  // namespace halvex::online
