/*
 * Two-thumb slider widget over a RangeSliderModel. Mouse and key events go to the model, which
 * returns a SliderOutcome; Apply turns that outcome into a repaint and into WM_RANGE_TRACK or
 * WM_RANGE_RELEASE messages carrying id_value_. RangeSliderLook paints from the model's thumb
 * rectangles. SyncSize runs before every model call, so the model always works with the widget's
 * current size.
 */
#include "ui/my_both_slider_ctrl.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/messages.h"

namespace halvex {

void RangeSliderLook::paint(QPainter* painter, const QRect& rect, const RangeSliderModel& model,
                            const Picture& channel, const Picture& thumb, const Picture& fill)
{
    channel.draw(*painter, rect);
    // The model supplies the source span of the fill picture for each side; a zero width means
    // that side has nothing to draw.
    const StripSpan left = model.LeftFillSource(fill.width());
    if (left.width() > 0) {
        // The left fill runs from x 0 to the low thumb's left edge, over the full height.
        fill.draw(*painter, QRect(0, 0, model.lowThumb().left(), rect.height()),
                  QRect(left.x0, 0, left.width(), fill.height()));
    }
    const StripSpan right = model.RightFillSource(fill.width());
    if (right.width() > 0) {
        // c is the high thumb's right edge; the right fill covers from there to the control's
        // right edge.
        const int c = model.highThumb().left() + model.highThumb().width();
        fill.draw(*painter, QRect(c, 0, rect.width() - c, rect.height()),
                  QRect(right.x0, 0, right.width(), fill.height()));
    }
    // Thumbs are drawn last, so they sit over the fill.
    thumb.draw(*painter, model.lowThumb());
    thumb.draw(*painter, model.highThumb());
}

CMyBothSliderCtrl::CMyBothSliderCtrl(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void CMyBothSliderCtrl::SetPictures(const Picture& channel, const Picture& thumb,
                                    const Picture& fill)
{
    channel_ = channel;
    thumb_ = thumb;
    fill_ = fill;
    // The model places the thumbs using the thumb picture's size, so new pictures are passed on to
    // it here.
    model_.SetThumbPictureSize(QSize(thumb_.width(), thumb_.height()));
    update();
}

void CMyBothSliderCtrl::SetMaximum(int maximum)
{
    model_.SetMaximum(maximum);
    update();
}

void CMyBothSliderCtrl::SetLow(int value)
{
    SyncSize();
    model_.SetLow(value);
    update();
}

void CMyBothSliderCtrl::SetHigh(int value)
{
    SyncSize();
    model_.SetHigh(value);
    update();
}

void CMyBothSliderCtrl::paintEvent(QPaintEvent*)
{
    SyncSize();
    QPainter painter(this);
    RangeSliderLook::paint(&painter, rect(), model_, channel_, thumb_, fill_);
}

void CMyBothSliderCtrl::resizeEvent(QResizeEvent*) { SyncSize(); }

void CMyBothSliderCtrl::SyncSize()
{
    // The model is told only when the size has changed.
    if (model_.clientSize() != size()) {
        model_.SetClientSize(size());
    }
}

void CMyBothSliderCtrl::Apply(const SliderOutcome& outcome)
{
    if (outcome.redraw) {
        update();
    }
    // Each notice becomes its own message to the screen, sent in the order the model lists them.
    for (SliderNotice notice : outcome.notices) {
        SendToScreen(this, notice == SliderNotice::Track ? WM_RANGE_TRACK : WM_RANGE_RELEASE,
                     id_value_, 0);
    }
}

void CMyBothSliderCtrl::mousePressEvent(QMouseEvent* event)
{
    SyncSize();
    if (event->button() == Qt::LeftButton) {
        Apply(model_.Press(event->position().toPoint()));
    }
}

void CMyBothSliderCtrl::mouseMoveEvent(QMouseEvent* event)
{
    SyncSize();
    Apply(model_.Move(event->position().toPoint()));
}

void CMyBothSliderCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    SyncSize();
    if (event->button() == Qt::LeftButton) {
        Apply(model_.Release());
    }
}

void CMyBothSliderCtrl::leaveEvent(QEvent*)
{
    SyncSize();
    Apply(model_.Leave());
}

void CMyBothSliderCtrl::keyPressEvent(QKeyEvent* event)
{
    constexpr int kPercentSteps = 100;
    // Example: a maximum of 250 gives (250 + 50) / 100 = 3 per key press; a maximum under 50 gives
    // 0, which is raised to 1.
    const int step = std::max(1, (model_.maximum() + kPercentSteps / 2) / kPercentSteps);
    SyncSize();
    switch (event->key()) {
    case Qt::Key_Left: Apply(model_.StepLow(-step)); break;
    case Qt::Key_Right: Apply(model_.StepLow(step)); break;
    case Qt::Key_Down: Apply(model_.StepHigh(-step)); break;
    case Qt::Key_Up: Apply(model_.StepHigh(step)); break;
    // Other keys go to QWidget and are not accepted here.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

}  // namespace halvex
