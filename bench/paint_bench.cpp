// Paint time of one full 1280 x 720 screen: a background and twenty controls (image buttons,
// sliders, a range slider, labels, indicators), rendered offscreen as a repaint would.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "ui/hover_button.h"
#include "ui/my_both_slider_ctrl.h"
#include "ui/my_slider_ctrl.h"
#include "ui/my_static.h"
#include "ui/skin_screen.h"
#include "ui/vib_color_change.h"

namespace {

using namespace halvex;

// Creates the one QApplication that both benchmarks share, on the first call. The offscreen
// platform is set before construction so no display is needed. argc and argv are static because
// QApplication keeps references to them for its whole lifetime.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "paint_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);  // lives until the process ends
    return *app;
}

// A busy picture (gradients) so scaling and blending do real work.
QImage Busy(QSize size, bool alpha)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Fills every pixel with a gradient. For example, at x = 90 in a width of 180, red is 90 * 255
    // / 180 = 127. Alpha varies only when alpha is requested; opaque images get 255 everywhere.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgba(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 0xFF,
                                       alpha ? (x + y) % 256 : 255));
        }
    }
    return image;
}

Picture Prepared(QSize size)
{
    Picture p(Busy(size, true));
    p.prepare();
    return p;
}

class BenchScreen : public SkinScreen {
public:
    BenchScreen() : SkinScreen(ScreenContext{}, nullptr)
    {
        SetBackgroundPicture(Picture(Busy(kScreenSize, false)));
        const Picture strip = Prepared(QSize(180, 50));
        for (int i = 0; i < 10; ++i) {  // ten image buttons, drawn 120 x 40 from a 90 x 50 half
            auto* b = new CHoverButton(this);
            // Five buttons per row, 200 apart, and rows 60 apart. For example, i = 7 gives x = 60
            // + 2 * 200 = 460 and y = 40 + 60 = 100.
            b->setGeometry(60 + (i % 5) * 200, 40 + (i / 5) * 60, 120, 40);
            b->SetPicture(strip);
            // Buttons i = 0, 3, 6 and 9 are active, so four of the ten take the active look.
            b->SetActive(i % 3 == 0);
        }
        const Picture channel = Prepared(QSize(300, 20));
        const Picture thumb = Prepared(QSize(24, 24));
        for (int i = 0; i < 4; ++i) {  // four sliders
            auto* s = new CMySliderCtrl(this);
            s->setGeometry(100, 220 + i * 50, 400, 24);
            s->SetPictures(channel, thumb);
            s->SetRange(0, 100);
            // Thumbs sit at 0, 20, 40 and 60 of the 0 to 100 range.
            s->SetValue(20 * i);
        }
        auto* range = new CMyBothSliderCtrl(this);
        range->setGeometry(600, 220, 500, 24);
        range->SetPictures(channel, thumb, Prepared(QSize(300, 20)));
        range->SetMaximum(4095);
        // The low and high thumbs at 600 and 3500 of 4095 keep a wide span between them to paint.
        range->SetLow(600);
        range->SetHigh(3500);
        for (int i = 0; i < 3; ++i) {  // three labels with text over a picture
            auto* label = new CMyStatic(this);
            label->setGeometry(600, 300 + i * 40, 300, 30);
            label->SetPicture(Prepared(QSize(300, 30)), false);
            label->setText("Profile name");
        }
        for (int i = 0; i < 2; ++i) {  // two strength indicators
            auto* level = new CVibColorChange(this);
            level->setGeometry(100, 500 + i * 40, 250, 30);
            // The indicators use an opaque picture that is not prepared, and their levels are 2
            // and 3.
            level->SetPicture(Picture(Busy(QSize(250, 30), false)));
            level->SetLevel(i + 2);
        }
        show();
    }
};

void BM_PaintFullScreen(benchmark::State& state)
{
    App();
    BenchScreen screen;
    QImage frame(kScreenSize, QImage::Format_ARGB32_Premultiplied);
    screen.render(&frame);  // first frame fills the stretched-copy caches
    // Timed frames repaint the same screen, so each one reuses what the first render left behind.
    for (auto _ : state) {
        screen.render(&frame);
        // Keeps the rendered pixels observable so the render call is not optimised away.
        benchmark::DoNotOptimize(frame.constBits());
    }
    // Reported beside the measured time for reading; nothing here compares against it.
    state.counters["budget_ms"] = 4.0;
}
BENCHMARK(BM_PaintFullScreen)->Unit(benchmark::kMillisecond);

void BM_PaintFirstFrame(benchmark::State& state)
{
    App();
    QImage frame(kScreenSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Building the screen is left out of the timing, so the timed render is always a first
        // frame. The screen's destruction at the end of each iteration does fall inside the timed
        // part.
        state.PauseTiming();
        auto screen = std::make_unique<BenchScreen>();
        state.ResumeTiming();
        screen->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PaintFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
