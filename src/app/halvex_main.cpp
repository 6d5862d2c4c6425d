// `halvex`: the tool on the real pad, or with --simulate on a simulated pad with a virtual pad
// window beside it.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "app/app_settings.h"
#include "app/cqorin_app.h"
#include "app/data_folder.h"
#include "app/main_screen.h"
#include "app/process_figures.h"
#include "app/program_screens.h"
#include "app/resource_folder.h"
#include "app/run_options.h"
#include "app/window_placement.h"
#include "config/build_constants.h"
#include "controller/hid_device_bus.h"
#include "online/job_runner.h"
#include "files/file_descriptor.h"
#include "online/firmware_update_state.h"
#include "online/firmware_version_check.h"
#include "online/server_settings.h"
#include "online/sftp_libssh2.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "sim/virtual_pad_window.h"

namespace {

using namespace halvex;

constexpr int kUsageExit = 2;
constexpr int kPadWindowGap = 16;
constexpr double kKilobytesPerMegabyte = 1024.0;

void ReportStartup(const QElapsedTimer& since_main)
{
    const auto since_start = MillisecondsSinceProcessStart();
    const auto rss = ResidentKilobytes();
    std::printf("first paint: %.1f ms after process start, %.1f ms after main()\n",
                since_start.value_or(-1.0), static_cast<double>(since_main.nsecsElapsed()) / 1e6);
    std::printf("resident memory: %.1f MB\n", static_cast<double>(rss.value_or(-1)) / kKilobytesPerMegabyte);
    std::fflush(stdout);
}

// The main window and the virtual pad window side by side when the screen is wide enough, else one
// above the other, else the pad window at the left edge; never one over the other's controls where
// the screen has room. Frame sizes are known once the windows are shown: placed again then.
void PlaceBesideEachOther(QWidget& main_window, QWidget& pad_window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const auto frame = [](const QWidget& w, QSize inner) {
        return inner + (w.frameGeometry().size() - w.geometry().size());
    };
    const WindowPairPlacement placed = PlaceMainAndPadWindows(
        screen->availableGeometry(), frame(main_window, main_window.size()),
        frame(pad_window, pad_window.size().expandedTo(pad_window.sizeHint())), kPadWindowGap);
    main_window.move(placed.main);
    pad_window.move(placed.pad);
}

}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer since_main;
    since_main.start();
    // The command line first: --help, --version and usage errors need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const RunOptions run = ParseRunOptions(arguments);
    if (run.help) {
        std::fputs(qPrintable(RunUsage()), stdout);
        return 0;
    }
    if (run.version) {
        std::fputs(qPrintable(RunVersion()), stdout);
        return 0;
    }
    if (!run.error.isEmpty()) {
        std::fprintf(stderr, "halvex: %s\n%s", qPrintable(run.error), qPrintable(RunUsage()));
        return kUsageExit;
    }
    QApplication app(argc, argv);

    std::unique_ptr<DeviceBus> bus;
    std::shared_ptr<SimulatedController> pad;
    if (run.simulate) {
        const auto setup = SimulatedController::FromEnvironment(files::PathOf(run.state_path));
        if (!setup.controller) {
            std::fprintf(stderr, "halvex: %s\n", setup.error.c_str());
            return kUsageExit;
        }
        pad = setup.controller;
        auto simulated = std::make_unique<SimulatedDeviceBus>();
        simulated->AttachController(pad);
        bus = std::move(simulated);
    } else {
        bus = std::make_unique<HidDeviceBus>();
    }

    // Background jobs outlive every screen; they are stopped and joined when main() returns.
    JobRunner jobs;
    MainScreenOptions options;
    options.jobs = &jobs;
    options.resource_folder = ResourceFolder();
    const DataFolderSetup data = SetUpDataFolder(run.data_folder);
    options.data_folder = data.folder;
    if (!data.error.isEmpty()) {
        // The tool still edits and activates the pad; only saving profile files will fail.
        const QString text = QStringLiteral("%1: profiles cannot be saved (--data-folder chooses another folder)")
                                 .arg(data.error);
        std::fprintf(stderr, "halvex: %s\n", qPrintable(text));
        if (!run.measure_startup) QMessageBox::warning(nullptr, QString::fromUtf8(build::kAppTitle), text);
    }
    options.arguments = QCoreApplication::arguments();
    options.web_site = WebSiteAddress();
    options.read_timeout = ReadTimeout();
    // The start-up and general settings screens' check for newer firmware: a job that reads the
    // server's version file (each screen reads as much of it as it always has).
    const auto server_check = [](std::size_t buffer_size) -> FirmwareCheck {
        return [buffer_size](std::stop_token stop) -> std::optional<QString> {
            const online::ServerVersion version = online::CheckServerVersion(
                stop, online::SFTP_Libssh2::Instance(), online::ServerSettings::Load(), buffer_size);
            if (!version.known) return std::nullopt;
            return version.text;
        };
    };
    options.firmware_check = server_check(online::kStartupVersionBufferSize);
    options.settings_firmware_check = server_check(online::kSettingsVersionBufferSize);

    // The firmware package and the controller's version text, kept across openings of the update
    // screen for the whole run (a second opening with a held package asks at once).
    auto firmware_held = std::make_unique<FirmwareUpdateState>();

    CqorinApp cqorin([&]() -> std::unique_ptr<QDialog> {
        auto dialog = std::make_unique<CqorinDlg>(*bus, options);
        CqorinDlg* window = dialog.get();
        ProgramScreenOptions screens;
        screens.data_folder = options.data_folder;
        screens.firmware_held = firmware_held.get();
        RegisterProgramScreens(*window, std::move(screens));
        if (pad) {
            // A window of its own, but owned by the main window: the main window runs modally and
            // would otherwise block every click on the pad window.
            auto* pad_window = new VirtualPadWindow(pad, window);
            PlaceBesideEachOther(*window, *pad_window);
            pad_window->show();
            QObject::connect(window, &CqorinDlg::firstPainted, pad_window,
                             [window, pad_window] { PlaceBesideEachOther(*window, *pad_window); });
            // Above the main window once that is shown, where the two overlap on a small screen.
            QTimer::singleShot(0, pad_window, &QWidget::raise);
        }
        if (run.measure_startup) {
            QObject::connect(window, &CqorinDlg::firstPainted, window, [window, since_main] {
                ReportStartup(since_main);
                window->done(QDialog::Accepted);
            });
        }
        return dialog;
    });
    return cqorin.InitInstance();
}
