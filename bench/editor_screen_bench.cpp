// The curve editor on the real picture set, offscreen: a full repaint of the screen, and one
// slider step (the rule, the labels and sliders it changes, and the repaint of what changed: the
// plot area, the two sliders and the two labels). Budgets: < 2 ms and < 0.5 ms.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>

#include "app/main_screen.h"
#include "app/resource_folder.h"
#include "app/startup_screen.h"
#include "editors/curve_screen.h"
#include "editors/editor_screens.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/my_slider_ctrl.h"

namespace {

using namespace halvex;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "editor_screen_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);  // lives until the process ends
    return *app;
}

// The main screen on a simulated pad with the curve editor open for slot 1.
struct Rig {
    Rig()
    {
        (void)App();
        const QString resources = ResourceFolder();
        if (!QDir(resources + QStringLiteral("/res/English")).exists()) {
            std::fprintf(stderr, "editor_screen_bench: no picture set under %s (build skin-pictures)\n",
                         qPrintable(resources));
            std::abort();
        }
        bus.AttachController(SimulatedController::Create());
        QDir(data.path()).mkpath(QStringLiteral("MyProFile"));
        MainScreenOptions options;
        options.resource_folder = resources;
        options.data_folder = data.path() + QLatin1Char('/');
        options.pause = [](std::chrono::milliseconds) {};
        options.timers_ticked_by_hand = true;
        dialog = std::make_unique<CqorinDlg>(bus, options);
        RegisterEditorScreens(*dialog);
        dialog->show();
        static_cast<QAbstractButton*>(dialog->startup_window()->Control(IDC_ENTER))->click();
        dialog->OnCommand(IDC_CURVE);
        QCoreApplication::processEvents();
        for (HostedScreen* screen : dialog->open_screens()) {
            if (auto* c = dynamic_cast<CCurve*>(screen)) curve = c;
        }
        if (curve == nullptr) {
            std::fprintf(stderr, "editor_screen_bench: the curve editor did not open\n");
            std::abort();
        }
    }
    QTemporaryDir data;
    SimulatedDeviceBus bus;
    std::unique_ptr<CqorinDlg> dialog;
    CCurve* curve = nullptr;
};

void BM_CurveFullRepaint(benchmark::State& state)
{
    Rig rig;
    QImage frame(kScreenSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        rig.curve->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_CurveFullRepaint)->Unit(benchmark::kMillisecond);

void BM_CurveSliderStepWithPlotRepaint(benchmark::State& state)
{
    Rig rig;
    QImage frame(kScreenSize, QImage::Format_ARGB32_Premultiplied);
    rig.curve->render(&frame);
    CMySliderCtrl* small = rig.curve->slider(CurveSegment::kSmall);
    // What one step changes: the plot, both sliders and both labels of the moved and locked segments.
    QRegion changed(CurvePlotRepaintArea(kCurvePlotBox));
    for (CurveSegment s : {CurveSegment::kSmall, CurveSegment::kBig}) {
        changed += rig.curve->slider(s)->geometry();
        changed += rig.curve->value_label(s)->geometry();
    }
    int key = Qt::Key_Up;
    for (auto _ : state) {
        if (small->value() >= 60) key = Qt::Key_Down;
        if (small->value() <= 10) key = Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(small, &press);
        rig.curve->render(&frame, QPoint(), changed);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_CurveSliderStepWithPlotRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
