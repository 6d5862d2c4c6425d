// Responsiveness figures of the tool, each with its anchor or bound:
//  - first paint of `halvex --simulate` against an empty Qt window that paints one 1280 x 720
//    picture, both started as processes in the same run (median of several starts; ratio <= 3);
//  - the largest stall of the user-interface thread (1 ms timer) from start to the main screen
//    with a silent, slow or vanishing pad, and how long Enter takes to take effect (<= 20 ms,
//    <= 100 ms);
//  - an activation on a pad answering in 1 ms: its largest stall, and its total against the same
//    activation run synchronously as halvexctl runs it (<= 1.05 x);
//  - the main screen and the general settings screen with a pad that does not answer (no-reply:71,
//    no-reply:7d) while their timers keep asking it and the user previews and tests the motors
//    (<= 20 ms);
//  - the largest stall while the remapping screen captures from the pad, with the stream command
//    unanswered and with the pad unplugged in the middle of capturing (<= 20 ms).
// Usage: responsiveness_bench [--runs N] [--only paint|start|screens|activation|capture]
//        (QT_QPA_PLATFORM=offscreen is set when unset)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include "app/main_screen.h"
#include "app/resource_folder.h"
#include "app/startup_screen.h"
#include "controller/activation.h"
#include "controller/command_sequences.h"
#include "editors/editor_screens.h"
#include "editors/general_settings_screen.h"
#include "editors/input_symbols.h"
#include "editors/mapping_screen.h"
#include "layout/general_layout.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/stall_meter.h"

namespace {

using namespace halvex;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kWait = 30s;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Ms(std::chrono::microseconds d) { return static_cast<double>(d.count()) / 1000.0; }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Milliseconds from starting the program until it prints the line that says it has painted.
double TimeToFirstPaint(const QString& program, const QStringList& arguments, const QByteArray& marker)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray seen;
    while (!seen.contains(marker)) {
        if (!process.waitForReadyRead(static_cast<int>(std::chrono::milliseconds(kWait).count()))) {
            std::fprintf(stderr, "%s never reported its first paint\n", qPrintable(program));
            process.kill();
            process.waitForFinished();
            return -1.0;
        }
        seen += process.readAllStandardOutput();
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    process.waitForFinished();
    return ms;
}

void FirstPaint(int runs)
{
    std::vector<double> tool;
    std::vector<double> anchor;
    for (int i = 0; i < runs; ++i) {  // alternating, so both see the same load
        anchor.push_back(TimeToFirstPaint(QStringLiteral(HALVEX_ANCHOR_PROGRAM), {}, "painted"));
        tool.push_back(TimeToFirstPaint(QStringLiteral(HALVEX_TOOL_PROGRAM),
                                        {QStringLiteral("--simulate"), QStringLiteral("--measure-startup")},
                                        "first paint"));
    }
    const double t = Median(tool);
    const double a = Median(anchor);
    std::printf("first paint (median of %d starts): halvex --simulate %.1f ms, empty window %.1f ms, ratio %.2f (bound 3)\n",
                runs, t, a, a > 0 ? t / a : 0.0);
}

struct Run {
    QTemporaryDir data;
    SimulatedDeviceBus bus;
    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    std::unique_ptr<CqorinDlg> dlg;
    StallMeter meter;

    explicit Run(const char* faults)
    {
        pad->SetFaults(*SimFaults::Parse(faults).faults);
        bus.AttachController(pad);
    }
    void Start()
    {
        MainScreenOptions options;
        options.resource_folder = ResourceFolder();
        options.data_folder = data.path();
        options.arguments = {QStringLiteral("bench")};
        meter.Start();
        dlg = std::make_unique<CqorinDlg>(bus, options);
        RegisterEditorScreens(*dlg);
        dlg->show();
    }
    bool Visible(SkinScreen& screen, int id) { return screen.Control(id)->isVisibleTo(&screen); }
    bool MainShown() { return dlg->state().startup_done && Visible(dlg->screen(), IDC_EXIT); }
    // Enter through the event queue; the time until it has taken effect.
    double ClickEnter()
    {
        auto* enter = static_cast<QAbstractButton*>(dlg->startup_window()->Control(IDC_ENTER));
        const auto posted = Clock::now();
        QMetaObject::invokeMethod(enter, [enter] { enter->click(); }, Qt::QueuedConnection);
        if (!StallMeter::RunUntil([this] { return MainShown(); }, kWait)) return -1.0;
        return Ms(Clock::now() - posted);
    }
};

void StartStall(const char* name, const char* faults, bool reaches_main)
{
    Run run(faults);
    bool painted = false;
    StallMeter after_paint;
    run.Start();
    QObject::connect(run.dlg.get(), &CqorinDlg::firstPainted, run.dlg.get(), [&] {
        painted = true;
        after_paint.Start();
    });
    double enter = -1.0;
    if (reaches_main) {
        if (!StallMeter::RunUntil([&] { return run.Visible(*run.dlg->startup_window(), IDC_ENTER); }, kWait)) {
            std::printf("%-34s Enter never offered\n", name);
            return;
        }
        StallMeter::RunFor(300ms);
        enter = run.ClickEnter();
    } else {
        (void)StallMeter::RunUntil([&] { return run.dlg->image_read_done() && !run.dlg->link().device_open(); }, kWait);
    }
    StallMeter::RunFor(500ms);
    run.meter.Stop();
    after_paint.Stop();
    std::printf("%-34s largest stall %5.1f ms, own %5.1f ms; after the first paint %5.1f ms, own %5.1f ms", name,
                Ms(run.meter.largest_gap()), Ms(run.meter.largest_own_gap()),
                painted ? Ms(after_paint.largest_gap()) : -1.0, painted ? Ms(after_paint.largest_own_gap()) : -1.0);
    if (enter >= 0) std::printf(", Enter took effect after %.1f ms", enter);
    std::printf("\n");
}

// With a pad that never answers the given command: from the greeting to the main screen, three
// seconds there (timer 1111 asks for the version with its back-off), then the general settings
// screen for three seconds (its entry read, timer 333, a preview, a motor test, Back).
void SilentScreensStall(const char* name, const char* faults)
{
    Run run(faults);
    run.Start();
    if (!StallMeter::RunUntil([&] { return run.Visible(*run.dlg->startup_window(), IDC_ENTER); }, kWait) ||
        run.ClickEnter() < 0) {
        std::printf("%-34s the main screen was never reached\n", name);
        return;
    }
    StallMeter main_meter;
    main_meter.Start();
    StallMeter::RunFor(3s);
    main_meter.Stop();

    QElapsedTimer opening;
    opening.start();
    run.dlg->OnCommand(IDC_GENERAL);
    const double open_ms = static_cast<double>(opening.nsecsElapsed()) / 1e6;
    // From here on: what the screen's timers, its preview, motor test and Back do with the silent pad.
    StallMeter general_meter;
    general_meter.Start();
    CGeneralSeting* general = nullptr;
    for (HostedScreen* screen : run.dlg->open_screens()) {
        if (auto* g = dynamic_cast<CGeneralSeting*>(screen)) general = g;
    }
    if (general == nullptr) {
        std::printf("%-34s no general settings screen\n", name);
        return;
    }
    StallMeter idle_meter;
    idle_meter.Start();
    StallMeter::RunFor(1s);
    idle_meter.Stop();
    const auto click = [&](int id) {
        if (auto* button = qobject_cast<QAbstractButton*>(general->Control(id))) button->click();
    };
    StallMeter use_meter;
    use_meter.Start();
    click(layout::general::kPulseQuick);
    click(layout::general::kTestLeft);
    StallMeter::RunFor(1500ms);
    use_meter.Stop();
    QElapsedTimer question;
    question.start();
    click(layout::general::kBack);  // the save question: its two full-window pictures are decoded
    const double question_ms = static_cast<double>(question.nsecsElapsed()) / 1e6;
    StallMeter::RunFor(200ms);
    click(layout::general::kPromptNo);
    StallMeter::RunFor(500ms);
    general_meter.Stop();
    std::printf("%-34s main screen: largest stall %5.1f ms, own %5.1f ms; general settings: opening it %5.1f ms "
                "(its pictures), then %5.1f ms, own %5.1f ms\n",
                name, Ms(main_meter.largest_gap()), Ms(main_meter.largest_own_gap()), open_ms, Ms(general_meter.largest_gap()),
                Ms(general_meter.largest_own_gap()));
    std::printf("%-34s   general settings while the pad is asked: idle %.1f ms, preview and motor test %.1f ms (own); "
                "putting up the save question %.1f ms\n", "", Ms(idle_meter.largest_own_gap()), Ms(use_meter.largest_own_gap()),
                question_ms);
}

ActivationOutcome SynchronousActivation(const QString& firmware, double& ms)
{
    auto pad = SimulatedController::Create();
    pad->SetFaults(*SimFaults::Parse("slow:1").faults);
    DeviceSlot device = pad->Open();
    CommandProtocol protocol(device);
    ControllerImage image;
    const auto started = Clock::now();
    const ActivationOutcome outcome = ActivateProfiles(protocol, image, {}, firmware);
    ms = Ms(Clock::now() - started);
    return outcome;
}

// The whole halvexctl process (start, JSON, open, version read, activation) on the same pad.
void HalvexctlActivation(int runs, double linked_ms)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("image.json"));
    QProcess read;
    read.setStandardOutputFile(image);
    read.start(QStringLiteral(HALVEX_CTL_PROGRAM), {QStringLiteral("--simulate"), QStringLiteral("read")});
    if (!read.waitForFinished(30000) || read.exitCode() != 0) {
        std::printf("halvexctl read failed\n");
        return;
    }
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess activate;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HALVEX_SIM_FAULTS"), QStringLiteral("slow:1"));
        activate.setProcessEnvironment(env);
        const auto started = Clock::now();
        activate.start(QStringLiteral(HALVEX_CTL_PROGRAM),
                       {QStringLiteral("--simulate"), QStringLiteral("activate"), image, QStringLiteral("--firmware-version"),
                        QStringLiteral("1.52")});
        if (!activate.waitForFinished(30000) || activate.exitCode() != 0) {
            std::printf("halvexctl activate failed\n");
            return;
        }
        times.push_back(Ms(Clock::now() - started));
    }
    const double h = Median(times);
    std::printf("  halvexctl activate on slow:1 as a whole process (median of %d): %.1f ms; the window's click-to-result "
                "is %.3f x of it\n", runs, h, h > 0 ? linked_ms / h : 0.0);
}

void Activation(int runs)
{
    std::vector<double> windowed;
    std::vector<double> linked;
    std::vector<double> direct;
    std::vector<double> stalls;
    std::vector<double> own_stalls;
    for (int i = 0; i < runs; ++i) {
        Run run("slow:1");
        run.Start();
        if (!StallMeter::RunUntil([&] { return run.Visible(*run.dlg->startup_window(), IDC_ENTER); }, kWait) ||
            run.ClickEnter() < 0 ||
            !StallMeter::RunUntil([&] { return !run.dlg->version_timer_running(); }, kWait)) {
            std::printf("activation: the main screen was never reached\n");
            return;
        }
        StallMeter::RunFor(50ms);
        run.meter.Start();
        const auto started = Clock::now();
        run.dlg->OnCommand(IDC_ACTIVATE);
        if (!StallMeter::RunUntil([&] { return run.Visible(run.dlg->screen(), IDC_ACTIVATION_OK); }, kWait)) return;
        windowed.push_back(Ms(Clock::now() - started));
        run.meter.Stop();

        // The same write through the link alone: submitted here, outcome delivered here.
        // The loop sleeps until the outcome arrives, as the tool's does: no polling competes with
        // the link for a CPU.
        QEventLoop wait;
        const ControllerImage image = run.dlg->image();
        const QString firmware = run.dlg->state().firmware_version;
        const auto submitted = Clock::now();
        Clock::time_point delivered;
        run.dlg->link().Submit(
            run.dlg.get(),
            [image, firmware](CommandProtocol& protocol) { return ActivateProfiles(protocol, image, {}, firmware); },
            [&](ActivationOutcome) {
                delivered = Clock::now();
                wait.quit();
            });
        wait.exec();
        linked.push_back(Ms(delivered - submitted));
        stalls.push_back(Ms(run.meter.largest_gap()));
        own_stalls.push_back(Ms(run.meter.largest_own_gap()));

        double ms = 0;
        const auto outcome = SynchronousActivation(run.dlg->state().firmware_version, ms);
        if (!outcome.success) std::printf("activation: the synchronous run failed\n");
        direct.push_back(ms);
    }
    const double w = Median(windowed);
    const double l = Median(linked);
    const double d = Median(direct);
    std::printf("activation on slow:1 (median of %d): submitted to the link until its outcome is delivered %.1f ms, "
                "synchronous as halvexctl runs it %.1f ms, ratio %.3f (bound 1.05)\n", runs, l, d, d > 0 ? l / d : 0.0);
    std::printf("  from the click until the result picture is up %.1f ms (decoding and painting the result included); "
                "largest stall %.1f ms (worst %.1f ms), own %.1f ms (worst %.1f ms)\n", w, Median(stalls),
                *std::max_element(stalls.begin(), stalls.end()), Median(own_stalls),
                *std::max_element(own_stalls.begin(), own_stalls.end()));
    HalvexctlActivation(runs, w);
}

CMapping* MappingEditor(CqorinDlg& dlg)
{
    for (HostedScreen* s : dlg.open_screens()) {
        if (auto* m = dynamic_cast<CMapping*>(s); m != nullptr && !m->closing()) return m;
    }
    return nullptr;
}

// The remapping screen opened from the main screen, a button taken from the pad, the pad pulled
// out and put back while capturing, another button taken: the largest stall over all of it, and
// over the time from pulling the pad out until capture runs again.
void CaptureStall(const char* name, const char* faults)
{
    Run run(faults);
    run.Start();
    RegisterEditorScreens(*run.dlg);
    if (!StallMeter::RunUntil([&] { return run.Visible(*run.dlg->startup_window(), IDC_ENTER); }, kWait) ||
        run.ClickEnter() < 0) {
        std::printf("%-34s the main screen was never reached\n", name);
        return;
    }
    StallMeter::RunFor(300ms);
    const auto capturing = [&] {
        CMapping* m = MappingEditor(*run.dlg);
        return m != nullptr && m->isVisible() && m->model().capture_open();
    };
    const auto take = [&](int code) {
        (void)run.pad->SetInputPressed(code, true);
        const bool taken = StallMeter::RunUntil(
            [&] { return MappingEditor(*run.dlg) && MappingEditor(*run.dlg)->model().working_map()[kInputCross] == code; },
            kWait);
        (void)run.pad->SetInputPressed(code, false);
        StallMeter::RunFor(100ms);
        return taken;
    };
    run.meter.Start();
    QMetaObject::invokeMethod(run.dlg.get(), [&] { run.dlg->OnCommand(IDC_MAPPING); }, Qt::QueuedConnection);
    if (!StallMeter::RunUntil(capturing, kWait) || !take(kInputTriangle)) {
        std::printf("%-34s capture never ran\n", name);
        return;
    }
    StallMeter unplugged;
    unplugged.Start();
    run.pad->Unplug();
    (void)StallMeter::RunUntil([&] { return !run.dlg->link().device_open(); }, kWait);
    StallMeter::RunFor(300ms);
    run.pad->Plug();
    const bool back = StallMeter::RunUntil(capturing, kWait) && take(kInputCircle);
    unplugged.Stop();
    StallMeter::RunFor(200ms);
    run.meter.Stop();
    std::printf("%-34s largest stall %5.1f ms, own %5.1f ms; pad pulled out and back %5.1f ms, own %5.1f ms%s\n",
                name, Ms(run.meter.largest_gap()), Ms(run.meter.largest_own_gap()), Ms(unplugged.largest_gap()),
                Ms(unplugged.largest_own_gap()), back ? "" : " (capture did not come back)");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int runs = 7;
    std::string only;  // one group: paint, start, activation or capture
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--only") only = argv[i + 1];
    }
    const auto wanted = [&only](const char* group) { return only.empty() || only == group; };
    QApplication app(argc, argv);
    if (wanted("paint")) FirstPaint(runs);
    if (wanted("start")) {
        StartStall("start, pad silent (no-reply:71)", "no-reply:71", true);
        StartStall("start, no stream (no-reply:7d)", "no-reply:7d", true);
        StartStall("start, pad slow (slow:5)", "slow:5", true);
        StartStall("start, pad gone mid read (unplug)", "unplug-after:200", false);
    }
    if (wanted("screens")) {
        SilentScreensStall("screens, pad silent (no-reply:71)", "no-reply:71");
        SilentScreensStall("screens, no stream (no-reply:7d)", "no-reply:7d");
    }
    if (wanted("activation")) Activation(runs);
    if (!wanted("capture")) return 0;
    CaptureStall("remapping capture, healthy pad", "");
    CaptureStall("remapping capture, no-reply:7d", "no-reply:7d");
    CaptureStall("remapping capture, pad slow (slow:5)", "slow:5");
    return 0;
}
