/*
 * Turns a control's enter, move, hover and leave events into one Rests when the pointer arrives
 * and one Left when it goes; tracking_ drops the repeats in between.
 */
#include "ui/hover_tracker.h"

#include <QEvent>

namespace halvex {

HoverTracker::Change HoverTracker::Feed(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        if (!tracking_) {
            tracking_ = true;
            return Change::Rests;
        }
        return Change::None;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        // A leave with no entry before it reports None.
        if (tracking_) {
            tracking_ = false;
            return Change::Left;
        }
        return Change::None;
    default:
        return Change::None;
    }
}

}  // namespace halvex
