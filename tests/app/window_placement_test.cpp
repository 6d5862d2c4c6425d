// The main window and the virtual pad window on screens of several sizes: both stay on screen, and
// the pad window covers nothing of the main window wherever the screen has room for both.
#include <gtest/gtest.h>

#include "app/window_placement.h"

namespace halvex {
namespace {

constexpr QSize kMain{1280 + 2, 720 + 30};  // with a window-manager frame
constexpr QSize kPad{300, 460};
constexpr int kGap = 16;

struct PlacementCase {
    const char* name;
    QRect area;
    PadWindowSide side;
};

TEST(WindowPlacementTest, PadWindowSitsBesideOrBelowWhereThereIsRoomAndAtTheLeftEdgeOtherwise)
{
    const PlacementCase cases[] = {
        {"1920x1080", {0, 0, 1920, 1080}, PadWindowSide::Beside},
        {"1600x900 (the pad window once covered Enter and Exit here)", {0, 0, 1600, 900 - 30}, PadWindowSide::Beside},
        {"second monitor at an offset", {1920, 200, 1680, 1050}, PadWindowSide::Beside},
        {"tall and narrow", {0, 0, 1440, 1300}, PadWindowSide::Below},
        {"1366x768", {0, 0, 1366, 768}, PadWindowSide::LeftEdge},
        {"smaller than the main window", {0, 0, 1024, 600}, PadWindowSide::LeftEdge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPairPlacement placed = PlaceMainAndPadWindows(c.area, kMain, kPad, kGap);
        EXPECT_EQ(placed.side, c.side);
        const QRect main(placed.main, kMain);
        const QRect pad(placed.pad, kPad);
        EXPECT_TRUE(c.area.contains(pad)) << "the pad window is partly off screen";
        // The main window starts on screen; it is cut only where the screen is smaller than it.
        EXPECT_TRUE(c.area.contains(main.topLeft()));
        if (c.area.width() >= kMain.width() && c.area.height() >= kMain.height()) {
            EXPECT_TRUE(c.area.contains(main));
        }
        if (c.side != PadWindowSide::LeftEdge) {
            EXPECT_FALSE(main.intersects(pad)) << "the pad window covers the main window";
        } else {
            EXPECT_EQ(pad.left(), c.area.left());
            // As little overlap as the screen allows: the main window as far right as it goes.
            if (c.area.width() >= kMain.width()) {
                EXPECT_EQ(main.right(), c.area.right());
            }
        }
    }
}

}  // namespace
}  // namespace halvex
