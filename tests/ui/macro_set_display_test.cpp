// The macro display draws its background half by its selected state and its cells in their own
// strips (x = i/N of the width, y = 4 to the height less 3), and takes the focus when pressed only
// when it is the one that listens for input.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "ui/macro_set_display.h"
#include "ui_test_support.h"

namespace halvex {
namespace {

using test::At;
using test::Canvas;
using test::Strip;

const QColor kNormal{40, 40, 40};
const QColor kSelected{0, 90, 160};
const QColor kCell{220, 180, 0};
constexpr QSize kRow{90, 37};

QImage Draw(bool selected, int cell_count, std::initializer_list<int> filled)
{
    std::array<Picture, kMacroSetMaxCells> cells;
    for (int i : filled) cells[static_cast<std::size_t>(i)] = Picture(Strip({kCell}, 4, 4));
    QImage canvas = Canvas(kRow);
    QPainter painter(&canvas);
    MacroSetLook::paint(&painter, canvas.rect(), Picture(Strip({kNormal, kSelected}, 10, 10)), selected, cells,
                        cell_count);
    painter.end();
    return canvas;
}

TEST(MacroSetDisplay, BackgroundShowsItsLeftHalfNormallyAndItsRightHalfWhenSelected)
{
    EXPECT_EQ(At(Draw(false, 3, {}), 45, 18), kNormal);
    EXPECT_EQ(At(Draw(true, 3, {}), 45, 18), kSelected);
}

TEST(MacroSetDisplay, EachCellFillsItsShareOfTheWidthBetweenTheMargins)
{
    // Three cells of a 90-pixel row: 0..29, 30..59, 60..89; only the middle one has a picture.
    const QImage image = Draw(false, 3, {1});
    struct Probe {
        int x, y;
        QColor expected;
    };
    for (const Probe p : {Probe{29, 18, kNormal}, Probe{30, 18, kCell}, Probe{59, 18, kCell}, Probe{60, 18, kNormal},
                          Probe{45, 3, kNormal}, Probe{45, 4, kCell}, Probe{45, 33, kCell}, Probe{45, 34, kNormal}}) {
        EXPECT_EQ(At(image, p.x, p.y), p.expected) << p.x << "," << p.y;
    }
    // Cells past the count are not drawn.
    EXPECT_EQ(At(Draw(false, 2, {2}), 80, 18), kNormal);
}

TEST(MacroSetDisplay, CountIsKeptWithinOneToFiftyAndCellsOutsideAreRefused)
{
    (void)test::App();
    CMacroSetDisplay display;
    display.SetCellCount(0);
    EXPECT_EQ(display.cellCount(), 1);
    display.SetCellCount(51);
    EXPECT_EQ(display.cellCount(), kMacroSetMaxCells);
    const Picture cell(Strip({kCell}, 4, 4));
    EXPECT_TRUE(display.SetCell(49, cell));
    EXPECT_FALSE(display.SetCell(50, cell));
    EXPECT_FALSE(display.SetCell(-1, cell));
    EXPECT_FALSE(display.cell(49).isEmpty());
    display.ClearCells();
    EXPECT_TRUE(display.cell(49).isEmpty());
}

TEST(MacroSetDisplay, APressTakesTheFocusOnlyWhenTheDisplayListens)
{
    (void)test::App();
    QWidget window;
    window.resize(200, 100);
    auto* rowDisplay = new CMacroSetDisplay(&window);
    rowDisplay->setFocusPolicy(Qt::NoFocus);
    auto* step = new CMacroSetDisplay(&window);
    step->setFocusPolicy(Qt::StrongFocus);
    step->move(0, 50);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the platform gives the window no focus";
    int presses = 0;
    QObject::connect(step, &CMacroSetDisplay::pressed, [&presses] { ++presses; });
    const auto press = [](QWidget* w) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
    };
    press(step);
    EXPECT_TRUE(step->hasFocus());
    EXPECT_EQ(presses, 1);
    press(rowDisplay);
    EXPECT_TRUE(step->hasFocus());
    EXPECT_FALSE(rowDisplay->hasFocus());
}

}  // namespace
}  // namespace halvex
