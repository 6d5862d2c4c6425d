// `halvex`: the tool on the real pad, or with --simulate on a simulated pad with a virtual pad
// window beside it.
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "app/app_settings.h"
#include "app/cqorin_app.h"
#include "app/main_screen.h"
#include "app/process_figures.h"
#include "app/resource_folder.h"
#include "app/run_options.h"
#include "controller/hid_device_bus.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "sim/virtual_pad_window.h"
#include "ui/picture_path.h"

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

}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer since_main;
    since_main.start();
    QApplication app(argc, argv);
    const RunOptions run = ParseRunOptions(QCoreApplication::arguments());
    if (run.help) {
        std::fputs(qPrintable(RunUsage()), stdout);
        return 0;
    }
    if (!run.error.isEmpty()) {
        std::fprintf(stderr, "halvex: %s\n%s", qPrintable(run.error), qPrintable(RunUsage()));
        return kUsageExit;
    }

    std::unique_ptr<DeviceBus> bus;
    std::shared_ptr<SimulatedController> pad;
    if (run.simulate) {
        const auto setup = SimulatedController::FromEnvironment(run.state_path);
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

    MainScreenOptions options;
    options.resource_folder = ResourceFolder();
    options.data_folder = DataFolder(ProgramFolder());
    options.arguments = QCoreApplication::arguments();
    options.web_site = WebSiteAddress();
    options.read_timeout = ReadTimeout();

    std::unique_ptr<VirtualPadWindow> pad_window;
    CqorinApp cqorin([&]() -> std::unique_ptr<QDialog> {
        auto dialog = std::make_unique<CqorinDlg>(*bus, options);
        CqorinDlg* window = dialog.get();
        if (pad) {
            pad_window = std::make_unique<VirtualPadWindow>(pad);
            pad_window->move(window->x() + window->width() + kPadWindowGap, window->y());
            pad_window->show();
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
