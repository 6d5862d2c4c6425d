// One preview of the general settings screen (block 0 written with its sum, then APPLY_GENERAL) on
// the simulated pad without latency: the CPU it costs, once as the sequence alone and once
// submitted to the device link and waited for, as the screen's slider release does. Bound: < 1 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "controller/command_sequences.h"
#include "controller/device_link.h"
#include "editors/general_settings_model.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"

namespace {

using namespace halvex;

GeneralBlock Working()
{
    GeneralBlock general{};
    general.light_mode.set(kSteadyLight);
    general.light_value.set(180);
    general.vibration_left = 70;
    general.vibration_right = 55;
    return general;
}

void BM_PreviewSequence(benchmark::State& state)
{
    auto pad = SimulatedController::Create();
    DeviceSlot device = pad->Open();
    CommandProtocol protocol(device);
    protocol.set_pause([](std::chrono::milliseconds) {});
    const GeneralBlock working = Working();
    const Block controller{};
    for (auto _ : state) {
        const Block block = GeneralSettingsModel::ComposePreview(working, controller, {true, false});
        const bool applied = CommandSequences(protocol).PreviewGeneral(block);
        benchmark::DoNotOptimize(applied);
    }
    state.counters["reports"] = benchmark::Counter(static_cast<double>(pad->report_count()),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PreviewSequence)->Unit(benchmark::kMicrosecond);

void BM_PreviewThroughTheLink(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "general_preview_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
    SimulatedDeviceBus bus;
    bus.AttachController(SimulatedController::Create());
    DeviceLink::Options options;
    options.pause = [](std::chrono::milliseconds) {};
    DeviceLink link(bus, options);
    link.Start(ControllerImage{}, nullptr, {});
    (void)link.WaitUntilIdle(std::chrono::seconds(10));
    const GeneralBlock working = Working();
    auto controller = std::make_shared<Block>();
    for (auto _ : state) {
        link.Submit(nullptr, [working, controller](CommandProtocol& protocol) {
            const Block block = GeneralSettingsModel::ComposePreview(working, *controller, {true, true});
            return CommandSequences(protocol).PreviewGeneral(block);
        });
        if (!link.WaitUntilIdle(std::chrono::seconds(10))) state.SkipWithError("the link never became idle");
    }
}
// The process's CPU: the user-interface thread's submit and wait, and the link thread's exchange.
BENCHMARK(BM_PreviewThroughTheLink)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
