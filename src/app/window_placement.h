#pragma once
// Where the main window and the virtual pad window go on a screen of a given size: side by side
// when both fit, one above the other when they fit that way, else the pad at the screen's left edge
// with the main window as far right as it goes. Sizes include the window frames.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace halvex {

enum class PadWindowSide { Beside, Below, LeftEdge };

struct WindowPairPlacement {
    QPoint main;
    QPoint pad;
    PadWindowSide side = PadWindowSide::Beside;
};

[[nodiscard]] WindowPairPlacement PlaceMainAndPadWindows(const QRect& area, const QSize& main, const QSize& pad,
                                                         int gap);

}  // namespace halvex
