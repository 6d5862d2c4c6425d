/*
 * One-thumb slider widget over a slider model. Mouse events go to the model, with clock_ giving
 * the time of presses and releases, and Apply turns each outcome into a repaint and
 * WM_SLIDER_TRACK or WM_SLIDER_RELEASE carrying id_value_. Keys change the value through SetValue
 * instead and send both messages themselves. SyncSize keeps the model's client size equal to the
 * widget's before each model call.
 */
#include "ui/my_slider_ctrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/messages.h"

namespace halvex {

void SliderLook::paint(QPainter* painter, const QRect& rect, const Picture& channel,
                       const Picture& thumb, const QRect& thumb_rect)
{
    channel.draw(*painter, rect);
    thumb.draw(*painter, thumb_rect);
}

CMySliderCtrl::CMySliderCtrl(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void CMySliderCtrl::SetPictures(const Picture& channel, const Picture& thumb)
{
    channel_ = channel;
    thumb_ = thumb;
    // Only the thumb picture's height reaches the model, as the thumb length.
    model_.SetThumbLength(thumb_.height());
    update();
}

void CMySliderCtrl::SetRange(double minimum, double maximum)
{
    model_.SetRange(minimum, maximum);
    update();
}

void CMySliderCtrl::SetVertical(bool vertical)
{
    model_.SetVertical(vertical);
    update();
}

void CMySliderCtrl::SetInverted(bool inverted)
{
    model_.SetInverted(inverted);
    update();
}

void CMySliderCtrl::SetReadOnly(bool read_only) { model_.SetReadOnly(read_only); }

void CMySliderCtrl::SetValue(int value)
{
    SyncSize();
    model_.SetValue(value);
    update();
}

void CMySliderCtrl::paintEvent(QPaintEvent*)
{
    SyncSize();
    QPainter painter(this);
    SliderLook::paint(&painter, rect(), channel_, thumb_, model_.thumb());
}

void CMySliderCtrl::resizeEvent(QResizeEvent*) { SyncSize(); }

void CMySliderCtrl::SyncSize()
{
    if (model_.clientSize() != size()) {
        model_.SetClientSize(size());
    }
}

void CMySliderCtrl::Apply(const SliderOutcome& outcome)
{
    if (outcome.redraw) {
        update();
    }
    for (SliderNotice notice : outcome.notices) {
        SendToScreen(this, notice == SliderNotice::Track ? WM_SLIDER_TRACK : WM_SLIDER_RELEASE,
                     id_value_, 0);
    }
}

void CMySliderCtrl::mousePressEvent(QMouseEvent* event)
{
    SyncSize();
    if (event->button() == Qt::LeftButton) {
        // Press and release pass the time from clock_() to the model; Move and Leave pass none.
        Apply(model_.Press(event->position().toPoint(), clock_()));
    }
}

void CMySliderCtrl::mouseMoveEvent(QMouseEvent* event)
{
    SyncSize();
    Apply(model_.Move(event->position().toPoint()));
}

void CMySliderCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    SyncSize();
    if (event->button() == Qt::LeftButton) {
        Apply(model_.Release(event->position().toPoint(), clock_()));
    }
}

void CMySliderCtrl::leaveEvent(QEvent*)
{
    // A disabled slider (the locked curve segment) never saw the pointer move over it, so it has
    // no pointer-left to report; Qt still delivers Leave to disabled widgets.
    if (!isEnabled()) {
        return;
    }
    SyncSize();
    Apply(model_.Leave());
}

void CMySliderCtrl::keyPressEvent(QKeyEvent* event)
{
    constexpr int kPageStep = 10;
    // Arrows move the value by 1 and page keys by 10; any other key goes to QWidget without being
    // accepted.
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Down:
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_PageUp: step = kPageStep; break;
    case Qt::Key_PageDown: step = -kPageStep; break;
    default: QWidget::keyPressEvent(event); return;
    }
    // Handled keys are accepted even when the slider is read-only or disabled, so they never
    // travel on to the parent.
    event->accept();
    if (model_.read_only() || !isEnabled()) return;
    const int before = model_.value();
    SyncSize();
    SetValue(before + step);
    // When SetValue leaves the value where it was, no message is sent.
    if (model_.value() == before) return;
    // Track and then Release go out at once, so one key step reaches the screen as both a move and
    // its end.
    SendToScreen(this, WM_SLIDER_TRACK, id_value_, 0);
    SendToScreen(this, WM_SLIDER_RELEASE, id_value_, 0);
}

}  // namespace halvex
