// Firmware work: CRC-32, decryption and store of a whole package (budget: under 2 ms).
#include <benchmark/benchmark.h>

#include <array>

#include "online/firmware_key_setting.h"
#include "online/firmware_package.h"

namespace {

using namespace halvex;
using namespace halvex::online;

std::vector<uint8_t> SamplePackage() {
    std::array<uint8_t, kFirmwareImageSize> image{};
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
    return MakeFirmwarePackage(image, 0x0160, DefaultFirmwareKey());
}

void BM_LoadFirmwarePackage(benchmark::State& state) {
    const std::vector<uint8_t> package = SamplePackage();
    const FirmwareKey key = DefaultFirmwareKey();
    auto store = std::make_unique<FirmwareStore>();
    for (auto _ : state) {
        const PackageFault fault = LoadFirmwarePackage(package, key, *store);
        benchmark::DoNotOptimize(fault);
        if (fault != PackageFault::kNone) state.SkipWithError("sample package refused");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPackageMinSize));
}
BENCHMARK(BM_LoadFirmwarePackage)->Unit(benchmark::kMicrosecond);

}  // namespace
