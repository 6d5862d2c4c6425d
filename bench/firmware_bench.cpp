// Firmware work: CRC-32, decryption and store of a whole package (budget: under 2 ms), and a whole
// flash on the simulated pad: without latency and pauses (budget: under 50 ms of CPU), and with a
// 1 ms reply time and the real pauses (budget: 1.05 x (answered reports x 1 ms + pauses)).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <thread>

#include "controller/controller_presence.h"
#include "online/firmware_flasher.h"
#include "online/firmware_key_setting.h"
#include "online/firmware_package.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"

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

// One flash of the sample package onto a simulated pad already in its boot loader.
struct FlashRig {
    explicit FlashRig(const std::string& faults) {
        (void)LoadFirmwarePackage(SamplePackage(), DefaultFirmwareKey(), store);
        pad->EnterBootLoader();
        pad->SetFaults(*SimFaults::Parse(faults).faults);
        bus.AttachController(pad);
        presence.OpenController();
    }
    FlashOutcome Flash(const FlashPause& pause) {
        FlashHooks hooks;
        hooks.open_update_mode_device = [this] { return presence.OpenUpdateModeDevice(); };
        hooks.pause = pause;
        return FirmwareFlasher(protocol, hooks).Run(store, true, {});
    }

    FirmwareStore store;
    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    SimulatedDeviceBus bus;
    ControllerImage image;
    DeviceSlot device;
    CommandProtocol protocol{device};
    ControllerPresence presence{device, protocol, bus};
};

void BM_FlashWithoutLatency(benchmark::State& state) {
    FlashRig rig("");
    const uint64_t before = rig.pad->report_count();
    for (auto _ : state) {
        if (rig.Flash([](std::chrono::milliseconds, std::stop_token) {}).result != FlashResult::kSuccess) {
            state.SkipWithError("flash failed");
        }
    }
    state.counters["reports"] = benchmark::Counter(static_cast<double>(rig.pad->report_count() - before),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FlashWithoutLatency)->Unit(benchmark::kMillisecond);

// Replies take 1 ms (slow:1), pauses are real: the ratio of the time taken to the time the pad's
// answers and the fixed pauses account for ("ratio"), and to an anchor measured right after: the
// same number of bare 1 ms sleeps and the same pauses ("ratio_to_anchor"; on a loaded machine a
// 1 ms sleep takes longer, which the first ratio charges to the flash).
void BM_FlashWithOneMillisecondReplies(benchmark::State& state) {
    FlashRig rig("slow:1");
    rig.pad->SetTraceCapture(true);
    double ratio_sum = 0;
    double anchor_ratio_sum = 0;
    for (auto _ : state) {
        (void)rig.pad->TakeTrace();
        std::chrono::milliseconds paused{0};
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = rig.Flash([&](std::chrono::milliseconds d, std::stop_token stop) {
            paused += d;
            SleepUnlessStopped(d, stop);
        });
        const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
        if (outcome.result != FlashResult::kSuccess) state.SkipWithError("flash failed");
        std::size_t answered = 0;
        for (const auto& line : rig.pad->TakeTrace()) answered += line.rfind("IN ", 0) == 0 ? 1 : 0;
        const double budget = static_cast<double>(answered) + static_cast<double>(paused.count());
        ratio_sum += took.count() / budget;

        const auto anchor_start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        SleepUnlessStopped(paused, {});
        const auto anchor = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - anchor_start);
        anchor_ratio_sum += took.count() / anchor.count();
        state.counters["answered"] = static_cast<double>(answered);
    }
    state.counters["ratio"] = ratio_sum / static_cast<double>(state.iterations());
    state.counters["ratio_to_anchor"] = anchor_ratio_sum / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FlashWithOneMillisecondReplies)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
