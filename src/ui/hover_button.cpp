/*
 * An image button whose look comes from HoverButtonState. The setters update the state and
 * repaint, and paintEvent draws the picture, then the hover cue, then the focus ring on top. Every
 * event is first passed to HoverTracker; its Rests and Left changes set the hovered flag and, with
 * help reporting on, send WM_HOVER_HELP with the help id and 1 or 0. Focus events decide whether
 * the ring shows, and plain F2 clicks the button.
 */
#include "ui/hover_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QPainter>

#include "ui/focus_cues.h"

#include "ui/messages.h"

namespace halvex {

CHoverButton::CHoverButton(QWidget* parent) : QAbstractButton(parent)
{
    // Mouse tracking delivers move events without a pressed button, which HoverTracker needs to
    // detect resting.
    setMouseTracking(true);
    WatchKeyboardNavigation();
    // TabFocus lets the keyboard give this button focus but not a mouse click.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void CHoverButton::SetPicture(const Picture& picture)
{
    picture_ = picture;
    strip_loaded_ = true;
    update();
}

void CHoverButton::SetActive(bool active)
{
    state_.active = active;
    // Setting the active flag also makes the button selectable, whichever value is passed.
    state_.selectable = true;
    update();
}

void CHoverButton::SetNormalState(bool normal)
{
    state_.normal_state = normal;
    update();
}

void CHoverButton::SetHelpReporting(int help_id)
{
    // Reporting is on exactly when the help id is nonzero.
    help_reporting_ = help_id != 0 ? 1 : 0;
    help_id_ = help_id;
}

void CHoverButton::SetThreePart(bool three_part, bool first_part)
{
    state_.three_part = three_part;
    state_.first_part = first_part;
    update();
}

void CHoverButton::SetToggleMode(bool toggle_mode)
{
    state_.toggle_mode = toggle_mode;
    update();
}

void CHoverButton::SetToggleOn(bool on)
{
    state_.toggle_on = on;
    update();
}

void CHoverButton::Rests()
{
    // With the hover look off, resting neither changes the look nor reports help. Left has no such
    // check, so it still reports 0 and hides any help picture.
    if (!hover_look_) {
        return;
    }
    state_.hovered = true;
    update();
    if (help_reporting_ != 0) {
        SendToScreen(this, WM_HOVER_HELP, help_id_, 1);
    }
}

void CHoverButton::Left()
{
    state_.hovered = false;
    update();
    if (help_reporting_ != 0) {
        SendToScreen(this, WM_HOVER_HELP, help_id_, 0);
    }
}

bool CHoverButton::event(QEvent* event)
{
    // The tracker sees each event before the base class, which still handles every event.
    switch (tracker_.Feed(event)) {
    case HoverTracker::Change::Rests: Rests(); break;
    case HoverTracker::Change::Left: Left(); break;
    case HoverTracker::Change::None: break;
    }
    return QAbstractButton::event(event);
}

void CHoverButton::keyPressEvent(QKeyEvent* event)
{
    // Enter and Space are swallowed on every screen: F2 is the keyboard's click.
    if (event->key() == kActivationKey && event->modifiers() == Qt::NoModifier && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CHoverButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    HoverButtonLook::paint(&painter, rect(), picture_, state_);
    if (HoverButtonLook::ShowsHoverCue(state_)) PaintHoverCue(painter, rect());
    if (keyboard_focus_ && hasFocus()) PaintFocusRing(painter, rect());
}

void CHoverButton::focusInEvent(QFocusEvent* event)
{
    // Back from another window: as it was.
    if (event->reason() != Qt::ActiveWindowFocusReason) keyboard_focus_ = FocusCameByKeyboard(event->reason());
    QAbstractButton::focusInEvent(event);
    update();
}

void CHoverButton::focusOutEvent(QFocusEvent* event)
{
    // Losing focus to another window or to a popup keeps the flag, so the ring returns with the
    // focus.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        keyboard_focus_ = false;
    }
    QAbstractButton::focusOutEvent(event);
    update();
}

}  // namespace halvex
