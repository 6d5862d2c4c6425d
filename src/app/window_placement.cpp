#include "app/window_placement.h"

#include <algorithm>

namespace halvex {
namespace {

// The start of a span of this size centred in [origin, origin + room), or origin when it is larger.
int Centred(int origin, int room, int size) { return origin + std::max(0, (room - size) / 2); }

// The start of a span of this size kept inside [origin, origin + room) where it can be.
int Inside(int start, int origin, int room, int size)
{
    return std::max(origin, std::min(start, origin + room - size));
}

}  // namespace

WindowPairPlacement PlaceMainAndPadWindows(const QRect& area, const QSize& main, const QSize& pad, int gap)
{
    WindowPairPlacement placed;
    const int both_wide = main.width() + gap + pad.width();
    const int both_high = main.height() + gap + pad.height();
    if (both_wide <= area.width()) {
        placed.side = PadWindowSide::Beside;
        placed.main = {Centred(area.x(), area.width(), both_wide), Centred(area.y(), area.height(), main.height())};
        placed.pad = {placed.main.x() + main.width() + gap, Inside(placed.main.y(), area.y(), area.height(), pad.height())};
    } else if (both_high <= area.height()) {
        placed.side = PadWindowSide::Below;
        placed.main = {Centred(area.x(), area.width(), main.width()), Centred(area.y(), area.height(), both_high)};
        placed.pad = {Inside(placed.main.x(), area.x(), area.width(), pad.width()), placed.main.y() + main.height() + gap};
    } else {
        // No room for both: the pad keeps the left edge, where the main window has only its slot
        // tabs, and the main window moves right as far as the screen lets it.
        placed.side = PadWindowSide::LeftEdge;
        placed.pad = {area.x(), Inside(area.y() + area.height() - pad.height(), area.y(), area.height(), pad.height())};
        placed.main = {Inside(area.x() + pad.width() + gap, area.x(), area.width(), main.width()),
                       Centred(area.y(), area.height(), main.height())};
    }
    return placed;
}

}  // namespace halvex
