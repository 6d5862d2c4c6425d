/*
 * Picks which slice of a button's picture strip to stretch over the button. Span decides from the
 * state flags alone, and paint only draws that slice.
 */
#include "ui/hover_button_look.h"

#include <QPainter>

namespace halvex {

StripSpan HoverButtonLook::Span(int w, const HoverButtonState& state)
{
    // Toggle mode outranks every other flag, a three-part strip comes next, and only then does the
    // two-half rule apply.
    if (state.toggle_mode) {
        return state.toggle_on ? strip::ToggleOn(w) : strip::ToggleOff(w);
    }
    if (state.three_part) {
        if (state.first_part) {
            return strip::FirstThird(w);
        }
        return state.hovered ? strip::LastThird(w) : strip::MiddleThird(w);
    }
    // Example: hovered true and active false give second true, so the right half, the same slice
    // an active button shows.
    const bool second = state.hovered || state.active || !state.normal_state;
    return second ? strip::RightHalf(w) : strip::LeftHalf(w);
}

bool HoverButtonLook::ShowsHoverCue(const HoverButtonState& state)
{
    return state.hovered && state.selectable && !state.active && state.normal_state && !state.toggle_mode &&
           !state.three_part;
}

void HoverButtonLook::paint(QPainter* painter, const QRect& rect, const Picture& picture,
                            const HoverButtonState& state)
{
    // An empty picture draws nothing, so no span is worked out from a width of 0.
    if (picture.isEmpty()) {
        return;
    }
    const StripSpan span = Span(picture.width(), state);
    picture.draw(*painter, rect, QRect(span.x0, 0, span.width(), picture.height()));
}

}  // namespace halvex
