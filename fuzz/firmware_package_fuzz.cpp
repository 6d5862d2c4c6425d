// Firmware packages and version files from arbitrary bytes. The first input byte picks the use:
// the bytes as a package file; the bytes repeated to a package's length with a matching CRC (so
// the decryption and the store are reached, and must succeed); or the bytes as a version file,
// whose text may only ever name a file inside the firmware folder.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "online/firmware_key_setting.h"
#include "online/firmware_package.h"
#include "online/firmware_version_check.h"
#include "profile/little_endian.h"

namespace {

using namespace halvex;
using namespace halvex::online;

enum Mode : uint8_t { kAsIs, kStretched, kVersionFile, kModeCount };

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto mode = static_cast<Mode>(data[0] % kModeCount);
    const std::span<const uint8_t> rest(data + 1, size - 1);
    static FirmwareStore store;
    switch (mode) {
        case kAsIs: {
            const PackageFault fault = LoadFirmwarePackage(rest, DefaultFirmwareKey(), store);
            Require(store.image_ready() == (fault == PackageFault::kNone));
            if (rest.size() < kPackageMinSize) Require(fault == PackageFault::kTooShort);
            break;
        }
        case kStretched: {
            if (rest.empty()) break;
            std::vector<uint8_t> package(kPackageMaxSize);
            for (std::size_t i = 0; i < package.size(); ++i) package[i] = rest[i % rest.size()];
            WriteLe32(package, kPackageCrcOffset, Crc32(std::span(package).first(kPackageBodySize)));
            Require(LoadFirmwarePackage(package, DefaultFirmwareKey(), store) == PackageFault::kNone);
            Require(store.image_ready());
            break;
        }
        case kVersionFile: {
            const QString text = VersionFileText(rest.first(std::min(rest.size(), kStartupVersionBufferSize)));
            Require(text.size() <= static_cast<qsizetype>(kVersionTextLength));
            if (const auto path = PackagePathFor(text)) {
                const std::string name = path->substr(kFirmwareFolder.size());
                Require(path->starts_with(kFirmwareFolder));
                Require(name.find('/') == std::string::npos && name.find("..") == std::string::npos);
                Require(name.ends_with(".upt"));
            }
            break;
        }
        case kModeCount:
            break;
    }
    return 0;
}
