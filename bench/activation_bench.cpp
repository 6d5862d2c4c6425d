// A whole activation and a whole image read on the simulated pad: per report with the fixed
// pauses replaced by no-ops, and the total with the real pauses.
#include <thread>

#include <benchmark/benchmark.h>

#include "controller/activation.h"
#include "controller/command_sequences.h"
#include "sim/simulated_controller.h"

namespace halvex {
namespace {

// Members initialize in declaration order before the body runs, so pad exists when the body opens
// it, and protocol is built on device before the body assigns device.
struct Rig {
    explicit Rig(bool real_pauses) {
        device = pad->Open();
        if (real_pauses) {
            protocol.set_pause([](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); });
        } else {
            // A no-op pause leaves only the report exchange in the measured time.
            protocol.set_pause([](std::chrono::milliseconds) {});
        }
    }
    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    ControllerImage image;
    DeviceSlot device;
    CommandProtocol protocol{device};
};

// Both counters use the report delta across the whole run: "reports" is divided by iterations, and
// the inverted rate gives seconds per report; for example, 200 reports in 0.01 s is 20000 per
// second, inverted to 50 µs.
void ReportCounters(benchmark::State& state, const Rig& rig, uint64_t reports_before) {
    // Subtracting the count taken after setup keeps the reports sent while the rig was built out
    // of the figures.
    const double reports = static_cast<double>(rig.pad->report_count() - reports_before);
    state.counters["reports"] = benchmark::Counter(reports, benchmark::Counter::kAvgIterations);
    state.counters["time_per_report"] =
        benchmark::Counter(reports, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Activation(benchmark::State& state, bool real_pauses) {
    Rig rig(real_pauses);
    const uint64_t before = rig.pad->report_count();
    for (auto _ : state) {
        // Every iteration reuses the same image and pad, so later runs start from the state the
        // previous one left.
        const auto outcome = ActivateProfiles(rig.protocol, rig.image, {}, QStringLiteral("1.52"));
        if (!outcome.success) state.SkipWithError("activation failed");
        benchmark::DoNotOptimize(outcome);
    }
    ReportCounters(state, rig, before);
}

void ImageRead(benchmark::State& state, bool real_pauses) {
    Rig rig(real_pauses);
    const uint64_t before = rig.pad->report_count();
    CommandSequences sequences(rig.protocol);
    for (auto _ : state) {
        const auto result = sequences.ReadImage(rig.image);
        if (!result.last_block_read) state.SkipWithError("image read failed");
        benchmark::DoNotOptimize(result);
    }
    ReportCounters(state, rig, before);
}

void BM_Activation(benchmark::State& state) { Activation(state, false); }
void BM_ImageRead(benchmark::State& state) { ImageRead(state, false); }
void BM_ActivationWithRealPauses(benchmark::State& state) { Activation(state, true); }
void BM_ImageReadWithRealPauses(benchmark::State& state) { ImageRead(state, true); }

BENCHMARK(BM_Activation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageRead)->Unit(benchmark::kMicrosecond);
// The real pauses sleep rather than compute, so these runs are timed on the wall clock with a
// fixed five iterations.
BENCHMARK(BM_ActivationWithRealPauses)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ImageReadWithRealPauses)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace halvex
