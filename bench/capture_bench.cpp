// One live-capture tick of the remapping and macro editors: decode of the report and assignment,
// with a change in every tick so the decoding always runs. Heap allocations are counted by a
// replaced operator new; a tick that allocates fails the bench. The last case adds the read of the
// report from the simulated pad, as a link thread would do it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <QTemporaryDir>

#include "app/main_screen_model.h"
#include "controller/command_sequences.h"
#include "editors/input_symbols.h"
#include "editors/macro_model.h"
#include "editors/mapping_model.h"
#include "sim/simulated_controller.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace halvex;

InputReport Report(uint8_t byte5, uint8_t byte6 = 0) {
    InputReport r = NoInputReport();
    r[kInputByte5] = byte5;
    r[kInputByte6] = byte6;
    return r;
}

// Reports allocations made inside the timed loop; any at all is an error.
void CountAllocations(benchmark::State& state, long long before) {
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) state.SkipWithError("a capture tick allocated on the heap");
}

struct Slot {
    ControllerImage image;
    MainScreenModel main{image, QStringLiteral("/nonexistent/")};
    Slot() {
        image.SetProfileName(0, QStringLiteral("Bench"));
        ApplyDefaultProfile(image.GetProfile(0));
        main.state().macro_on[0] = 0;
    }
};

void BM_MappingCaptureTick(benchmark::State& state) {
    Slot slot;
    InputReport previous{};
    MappingModel model(slot.main, previous);
    model.CaptureOnFinished(true);
    // Every byte changes in every tick, with several inputs in each: the longest path.
    const InputReport a = Report(0x00 | 0xF0, 0xCF);
    const InputReport b = Report(0x08 | 0x50, 0x4A);
    bool flip = false;
    (void)model.CaptureTick(true, IDC_MAP_CROSS, &a);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        flip = !flip;
        const MappingTick tick = model.CaptureTick(true, IDC_MAP_CROSS, flip ? &b : &a);
        benchmark::DoNotOptimize(tick);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_MappingCaptureTick);

void BM_MacroCaptureTick(benchmark::State& state) {
    Slot slot;
    MacroModel model(slot.main);
    (void)model.Modify(0);
    // A step of ten inputs before the cursor, so every refusal check walks them.
    const uint8_t byte6[] = {0x01, 0x02, 0x04, 0x08, 0x40, 0x80};
    const uint8_t byte5[] = {0x18, 0x28, 0x48, 0x00};
    for (uint8_t b : byte5) {
        const InputReport r = Report(b);
        (void)model.CaptureTick(true, true, &r);
        (void)model.Plus();
    }
    for (uint8_t b : byte6) {
        const InputReport r = Report(0x08, b);
        (void)model.CaptureTick(true, true, &r);
        (void)model.Plus();
    }
    // Touch and triangle are new: accepted in turn; a refused diagonal comes first in each tick.
    InputReport a = Report(0x01 | 0x80);
    InputReport b = Report(0x03);
    b[kInputByte7] = 0x02;
    bool flip = false;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        flip = !flip;
        const MacroTick tick = model.CaptureTick(true, true, flip ? &b : &a);
        benchmark::DoNotOptimize(tick);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_MacroCaptureTick);

// Read from the simulated pad while it streams, then the remapping tick on what came.
void BM_SimulatedReadAndMappingTick(benchmark::State& state) {
    auto pad = SimulatedController::Create();
    Slot slot;
    DeviceSlot device = pad->Open();
    CommandProtocol protocol(device);
    if (!CommandSequences(protocol).LiveCaptureOn()) {
        state.SkipWithError("the simulated pad did not start streaming");
        return;
    }
    InputReport previous{};
    MappingModel model(slot.main, previous);
    model.CaptureOnFinished(true);
    InputReport report{};
    bool pressed = false;
    long long reads = 0;
    long long outside = 0;  // allocations of the benchmark's own pause and resume
    const long long before = g_allocations.load();
    for (auto _ : state) {
        const long long paused_at = g_allocations.load();
        state.PauseTiming();
        pressed = !pressed;
        (void)pad->SetInputPressed(kInputTriangle, pressed);
        state.ResumeTiming();
        outside += g_allocations.load() - paused_at;
        const int n = device->Read(report, std::chrono::milliseconds(5));
        reads += n == static_cast<int>(report.size()) ? 1 : 0;
        const MappingTick tick = model.CaptureTick(true, IDC_MAP_CROSS, n > 0 ? &report : nullptr);
        benchmark::DoNotOptimize(tick);
    }
    CountAllocations(state, before + outside);
    state.counters["reads_ok"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SimulatedReadAndMappingTick);

}  // namespace
