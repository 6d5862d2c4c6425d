// Protocol overhead per report: a whole image read (about 520 reports), divided by the reports
// exchanged. Once on the simulated pad without latency, once on a bare transport that only frames
// an answer, which leaves the core's own share.
#include <benchmark/benchmark.h>

#include "controller/command_protocol.h"
#include "controller/command_sequences.h"
#include "sim/simulated_controller.h"

namespace {

using namespace halvex;

// Answers every command with a framed reply; counts reports like the simulator's trace would.
class BareTransport : public ReportDevice {
public:
    uint64_t reports = 0;
    bool SetOutputReport(std::span<const uint8_t> report) override {
        code_ = report[kCodeOffset];
        ++reports;
        return true;
    }
    bool GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds) override {
        report[1] = kSyncByte1;
        report[kCodeOffset] = code_;
        report[3] = kSyncByte3;
        report[kComplementOffset] = Complement(code_);
        ++reports;
        return true;
    }
    int Read(std::span<uint8_t>, std::chrono::milliseconds) override { return 0; }
    bool Write(std::span<const uint8_t>) override { return false; }

private:
    uint8_t code_ = 0;
};

void ReadImages(benchmark::State& state, DeviceSlot& device, const std::function<uint64_t()>& reports) {
    ControllerImage image;
    CommandProtocol protocol(device);
    protocol.set_pause([](std::chrono::milliseconds) {});
    CommandSequences sequences(protocol);
    const uint64_t before = reports();
    for (auto _ : state) {
        const auto result = sequences.ReadImage(image);
        benchmark::DoNotOptimize(result);
    }
    state.counters["reports"] = benchmark::Counter(static_cast<double>(reports() - before),
                                                   benchmark::Counter::kAvgIterations);
    state.counters["time_per_report"] = benchmark::Counter(static_cast<double>(reports() - before),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ImageReadOnSimulator(benchmark::State& state) {
    auto pad = SimulatedController::Create();
    DeviceSlot device = pad->Open();
    ReadImages(state, device, [&] { return pad->report_count(); });
}
BENCHMARK(BM_ImageReadOnSimulator)->Unit(benchmark::kMicrosecond);

void BM_ImageReadOnBareTransport(benchmark::State& state) {
    auto transport = std::make_unique<BareTransport>();
    BareTransport* counter = transport.get();
    DeviceSlot device = std::move(transport);
    ReadImages(state, device, [&] { return counter->reports; });
}
BENCHMARK(BM_ImageReadOnBareTransport)->Unit(benchmark::kMicrosecond);

}  // namespace
