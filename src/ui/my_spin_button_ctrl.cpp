/*
 * Paints a pair of up/down arrows and turns presses, held presses and arrow keys into steps of a
 * clamped position. A press picks the step sign from the half that was hit, steps at once and
 * starts the repeat timer. The timer's first timeout comes after 500 ms, and every later tick
 * comes 100 ms apart until a release or a leave stops it. Pointer moves and entry record where the
 * pointer is, so HotHalf can pick the arrow that paints its hot state; leaving clears it. Each
 * step emits deltaPos with the old position before SetPosition clamps the new one.
 */
#include "ui/my_spin_button_ctrl.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/strip_span.h"

namespace halvex {

namespace {
constexpr int kRepeatDelayMs = 500;
constexpr int kRepeatIntervalMs = 100;

// Each arrow picture holds two states side by side. An empty picture draws nothing, so only the
// white fill shows in that half.
void DrawHalf(QPainter* painter, const QRect& target, const Picture& picture, bool hot)
{
    if (picture.isEmpty()) {
        return;
    }
    const int w = picture.width();
    const StripSpan span = hot ? strip::RightHalf(w) : strip::LeftHalf(w);
    picture.draw(*painter, target, QRect(span.x0, 0, span.width(), picture.height()));
}
}  // namespace

void SpinButtonLook::paint(QPainter* painter, const QRect& rect, const Picture& up,
                           const Picture& down, int hot_half)
{
    painter->fillRect(rect, Qt::white);
    const int middle = rect.height() / 2;
    DrawHalf(painter, QRect(rect.left(), rect.top(), rect.width(), middle), up, hot_half == 0);
    DrawHalf(painter, QRect(rect.left(), rect.top() + middle, rect.width(), rect.height() - middle),
             down, hot_half == 1);
}

CMySpinButtonCtrl::CMySpinButtonCtrl(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    repeat_timer_.setSingleShot(false);
    // The first timeout follows the 500 ms delay set at the press. Switching the interval here
    // makes every later tick come 100 ms apart while the button stays held.
    connect(&repeat_timer_, &QTimer::timeout, this, [this] {
        repeat_timer_.setInterval(kRepeatIntervalMs);
        Step();
    });
}

void CMySpinButtonCtrl::SetPictures(const Picture& up, const Picture& down)
{
    up_ = up;
    down_ = down;
    update();
}

void CMySpinButtonCtrl::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    SetPosition(position_);
}

void CMySpinButtonCtrl::SetPosition(int position)
{
    // The bounds are ordered with min/max, so a reversed range still clamps: with 10..0, a
    // position of 15 becomes 10.
    position_ = std::clamp(position, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
}

int CMySpinButtonCtrl::HotHalf() const
{
    if (!tracking_ || !rect().contains(pointer_)) {
        return -1;
    }
    // This is the same split as paint's: with height 21 the middle is 10, so y 10 already belongs
    // to the lower arrow (1).
    return pointer_.y() < height() / 2 ? 0 : 1;
}

void CMySpinButtonCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SpinButtonLook::paint(&painter, rect(), up_, down_, HotHalf());
}

void CMySpinButtonCtrl::Step()
{
    // The signal carries the position before the step, and it fires even at a bound. There the
    // step is reported, then clamped away by SetPosition.
    emit deltaPos(position_, step_);
    SetPosition(position_ + step_);
}

void CMySpinButtonCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Above the middle steps up (+1), matching the upper arrow's half in paint.
    step_ = event->position().y() < height() / 2 ? 1 : -1;
    Step();
    repeat_timer_.start(kRepeatDelayMs);
}

void CMySpinButtonCtrl::mouseReleaseEvent(QMouseEvent*)
{
    repeat_timer_.stop();
}

void CMySpinButtonCtrl::mouseMoveEvent(QMouseEvent* event)
{
    tracking_ = true;
    pointer_ = event->position().toPoint();
    update();
}

void CMySpinButtonCtrl::enterEvent(QEnterEvent* event)
{
    tracking_ = true;
    pointer_ = event->position().toPoint();
    update();
}

void CMySpinButtonCtrl::leaveEvent(QEvent*)
{
    tracking_ = false;
    // A held press stops repeating once the pointer leaves, even before the button is released.
    repeat_timer_.stop();
    update();
}

void CMySpinButtonCtrl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right: step_ = 1; break;
    case Qt::Key_Down:
    case Qt::Key_Left: step_ = -1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
    // Arrow keys are accepted even when the control is disabled, so they do not pass to the
    // parent; only an enabled control steps.
    if (isEnabled()) Step();
}

}  // namespace halvex
