#pragma once
// How an image button looks in a given state: which part of its picture strip is stretched over
// the button. Kept apart from the widget so every look can be rendered into an image and checked.

#include <QRect>

#include "ui/picture.h"
#include "ui/strip_span.h"

class QPainter;

namespace halvex {

struct HoverButtonState {
    bool active = false;        // selected tab or chosen option: second half without the pointer
    bool selectable = false;    // one of a group where one is selected (SetActive has been used)
    bool normal_state = true;   // false: always the second half (the "on" look)
    bool hovered = false;
    bool three_part = false;
    bool first_part = false;    // three-part look: show the first third
    bool toggle_mode = false;
    bool toggle_on = false;
};

struct HoverButtonLook {
    [[nodiscard]] static StripSpan Span(int picture_width, const HoverButtonState& state);
    static void paint(QPainter* painter, const QRect& rect, const Picture& picture,
                      const HoverButtonState& state);
    // Under the pointer but not selected: the strip shows the selected half, so the control adds an
    // outline of its own that tells the two apart.
    [[nodiscard]] static bool ShowsHoverCue(const HoverButtonState& state);
};

}  // namespace halvex
