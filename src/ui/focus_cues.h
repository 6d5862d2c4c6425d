#pragma once
// Cues the skin pictures do not have, drawn by the controls over their picture: a ring round the
// control that holds the keyboard focus, and a thin outline while the pointer rests on a control
// that is not selected. The skin draws hover with the selected half, so without the outline an
// inactive tab under the pointer would look selected.

#include <QColor>
#include <QRect>
#include <Qt>

class QPainter;

namespace halvex {

inline constexpr int kFocusRingWidth = 2;
inline const QColor kFocusRingColour{255, 176, 0};     // amber: seen on the dark and the light pictures
inline const QColor kFocusRingShadow{0, 0, 0, 200};    // outside the ring, for the light pictures
inline const QColor kHoverCueColour{255, 255, 255, 150};

void PaintFocusRing(QPainter& painter, const QRect& rect);

// Whether focus that arrived for this reason is shown: only while the user walks by keyboard (Tab,
// Shift+Tab, the arrows, since the last mouse press). Qt also moves the focus "by Tab" when the
// focused control is hidden; a window that does so on its own shows no ring.
[[nodiscard]] bool FocusCameByKeyboard(Qt::FocusReason reason);
// Starts watching the application's keys and mouse presses (once; controls call it on creation).
void WatchKeyboardNavigation();
void PaintHoverCue(QPainter& painter, const QRect& rect);

}  // namespace halvex
