// Firmware work: CRC-32, decryption and store of a whole package (budget: under 2 ms), and a whole
// flash on the simulated pad: without latency and pauses (budget: under 50 ms of CPU), and with a
// 1 ms reply time and the real pauses (budget: 1.05 x (answered reports x 1 ms + pauses)). Both
// flashes twice: the flasher alone on a pad in its boot loader, and the update screen's flashing
// job on the device link from normal mode (the backup's image read, the switch, the wait, the
// flash), its CPU counted over every thread of the process.
#include <benchmark/benchmark.h>

#include <time.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <thread>

#include "controller/controller_presence.h"
#include "controller/device_link.h"
#include "online/firmware_update_jobs.h"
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

// The device link needs an application object on the bench's thread for its deliveries.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "firmware_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A factory-fresh pad in normal mode behind a device link that has opened it and read its image,
// as the program has it when the update screen's Yes is pressed.
struct LinkRig {
    explicit LinkRig(const std::string& faults, bool real_pauses) {
        (void)App();
        package = std::make_shared<FirmwareStore>();
        (void)LoadFirmwarePackage(SamplePackage(), DefaultFirmwareKey(), *package);
        pad->SetFaults(*SimFaults::Parse(faults).faults);
        bus.AttachController(pad);
        DeviceLink::Options options;
        options.pause = [this, real_pauses](std::chrono::milliseconds d) {
            paused_ms += static_cast<double>(d.count());
            if (real_pauses) std::this_thread::sleep_for(d);
        };
        link = std::make_unique<DeviceLink>(bus, options);
        link->Start(ControllerImage{}, &receiver, [](LinkStartOutcome) {});
        (void)link->WaitUntilIdle(std::chrono::seconds(10));
        paused_ms = 0;
        request.package = package;
        request.backup_folder = backups.path();
        request.pause = [this, real_pauses](std::chrono::milliseconds d, std::stop_token stop) {
            paused_ms += static_cast<double>(d.count());
            if (real_pauses) SleepUnlessStopped(d, stop);
        };
    }
    // The screen's flashing job; true after a success.
    bool Flash() {
        bool ok = false;
        (void)link->Submit(
            &receiver,
            [this](LinkSession& session) {
                FirmwareFlashCallbacks callbacks;
                callbacks.progress = [&session](int) { session.Post([] {}); };
                return RunFirmwareFlash(session.protocol(), *session.presence(), request, callbacks,
                                        session.stop_token());
            },
            [&ok](const FirmwareFlashReport& report) { ok = report.flash.result == FlashResult::kSuccess; },
            JobOptions{.exclusive = true});
        return link->WaitUntilIdle(std::chrono::seconds(60)) && ok;
    }

    QObject receiver;
    QTemporaryDir backups;
    std::shared_ptr<FirmwareStore> package;
    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    SimulatedDeviceBus bus;
    std::unique_ptr<DeviceLink> link;
    FirmwareFlashRequest request;
    double paused_ms = 0;  // written on the link thread while a job runs, read after it
};

// Process CPU of the screen's flash, normal mode to verified pages, no latency, no pauses.
void BM_ScreenFlashJobWithoutLatency(benchmark::State& state) {
    double cpu_sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LinkRig rig("", false);
        state.ResumeTiming();
        const double cpu = ProcessCpuMs();
        if (!rig.Flash()) state.SkipWithError("flash failed");
        cpu_sum += ProcessCpuMs() - cpu;
        state.PauseTiming();
        rig.link.reset();
        state.ResumeTiming();
    }
    state.counters["process_cpu_ms"] = cpu_sum / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScreenFlashJobWithoutLatency)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same with 1 ms replies and every pause real: the time taken against answered reports x 1 ms
// plus the pauses (the backup's block-read pauses and the boot loader's settle).
void BM_ScreenFlashJobWithOneMillisecondReplies(benchmark::State& state) {
    double ratio_sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LinkRig rig("slow:1", true);
        rig.pad->SetTraceCapture(true);
        (void)rig.pad->TakeTrace();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!rig.Flash()) state.SkipWithError("flash failed");
        const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
        std::size_t answered = 0;
        for (const auto& line : rig.pad->TakeTrace()) answered += line.rfind("IN ", 0) == 0 ? 1 : 0;
        ratio_sum += took.count() / (static_cast<double>(answered) + rig.paused_ms);
        state.counters["answered"] = static_cast<double>(answered);
        state.counters["paused_ms"] = rig.paused_ms;
        state.PauseTiming();
        rig.link.reset();
        state.ResumeTiming();
    }
    state.counters["ratio"] = ratio_sum / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScreenFlashJobWithOneMillisecondReplies)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
