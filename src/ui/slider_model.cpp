/*
 * Keeps a slider's value and thumb rectangle in step and turns pointer events into notices for the
 * widget. Every setter of size, thumb length, range, orientation or inversion calls Relayout,
 * which places the thumb from the stored value. Press, Move, Release and Leave each return a
 * SliderOutcome listing the notices to send and whether to repaint or change the grab. A press on
 * the thumb starts a drag; a press elsewhere on a horizontal slider moves the thumb only when the
 * release follows quickly.
 */
#include "ui/slider_model.h"

#include <algorithm>
#include <cmath>

namespace halvex {

namespace {
constexpr double kHalf = 0.5;
int Truncate(double v) { return static_cast<int>(v); }
}  // namespace

bool IsQuickClick(QTime press, QTime release)
{
    if (!press.isValid() || !release.isValid()) {
        return false;
    }
    const bool same_second = press.hour() == release.hour() &&
                             press.minute() == release.minute() &&
                             press.second() == release.second();
    // Press at 10:00:01.020 and release at 10:00:01.140: same second and 120 ms, a click; press at
    // .950 and release at the next second's .050 is not, though only 100 ms apart.
    const int elapsed = release.msec() - press.msec();
    return same_second && elapsed >= 0 && elapsed < kQuickClickMs;
}

void SliderModel::SetClientSize(QSize size)
{
    client_ = size;
    Relayout();
}

void SliderModel::SetThumbLength(int length)
{
    thumb_length_ = length;
    Relayout();
}

void SliderModel::SetRange(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    Relayout();
}

void SliderModel::SetVertical(bool vertical)
{
    vertical_ = vertical;
    Relayout();
}

void SliderModel::SetInverted(bool inverted)
{
    inverted_ = inverted;
    Relayout();
}

// A new size or range moves the thumb but keeps the value; only SetValue re-reads it.
void SliderModel::Relayout()
{
    const int limited = Limit(value_);
    // Range 0..100, width 220 and horizontal thumb length 20 (the client height) give a scale of
    // 2; value 30 puts the thumb at Truncate(60.5) = 60, or at 140 when inverted (position 70).
    const double position = inverted_ ? maximum_ - limited : limited;
    PlaceThumb(Truncate(position * Scale() + kHalf));
}

int SliderModel::ThumbLength() const { return vertical_ ? thumb_length_ : client_.height(); }

int SliderModel::TrackEnd() const { return vertical_ ? client_.height() : client_.width(); }

double SliderModel::Scale() const
{
    // A maximum of zero or below gives no scale, so the thumb stays at offset 0 for every value.
    if (maximum_ <= 0) {
        return 0;
    }
    return std::max(0.0, (TrackEnd() - ThumbLength()) / maximum_);
}

int SliderModel::Limit(double value) const
{
    // The upper bound is at least the minimum because std::clamp needs low <= high; the clamped
    // value is then truncated toward zero.
    return Truncate(std::clamp(value, minimum_, std::max(minimum_, maximum_)));
}

int SliderModel::ValueFromOffset(int offset) const
{
    const double scale = Scale();
    const int position = scale > 0 ? Truncate(offset / scale + kHalf) : 0;
    return Limit(inverted_ ? maximum_ - position : position);
}

void SliderModel::PlaceThumb(int offset)
{
    const int length = ThumbLength();
    thumb_ = vertical_ ? QRect(0, offset, client_.width(), length)
                       : QRect(offset, 0, length, client_.height());
}

void SliderModel::SetValue(int value)
{
    value_ = Limit(value);
    Relayout();
    if (Scale() > 0) {
        // Reading back from the thumb snaps the value to a position the thumb can show: with scale
        // 0.5, value 31 places the thumb at Truncate(15.5 + 0.5) = 16, which reads back as 32.
        value_ = ValueFromOffset(vertical_ ? thumb_.top() : thumb_.left());
    }
}

SliderOutcome SliderModel::Press(QPoint at, QTime now)
{
    SliderOutcome out;
    if (read_only_) {
        return out;
    }
    if (thumb_.contains(at)) {
        dragging_ = true;
        // Keeping this lead lets Move hold the pointer on the same spot of the thumb while
        // dragging.
        grab_lead_ = vertical_ ? at.y() - thumb_.top() : at.x() - thumb_.left();
        out.capture = true;
    } else if (!click_pending_) {
        click_pending_ = true;
        press_time_ = now;
    }
    return out;
}

SliderOutcome SliderModel::Move(QPoint at)
{
    SliderOutcome out;
    if (read_only_) {
        return out;
    }
    // Set on any move, dragging or not, so that Leave knows the pointer had been over the slider.
    tracking_ = true;
    if (!dragging_) {
        return out;
    }
    const int along = vertical_ ? at.y() : at.x();
    const int last_offset = std::max(0, TrackEnd() - ThumbLength());
    const int offset = std::clamp(along - grab_lead_, 0, last_offset);
    PlaceThumb(offset);
    value_ = ValueFromOffset(offset);
    out.redraw = true;
    out.notices.push_back(SliderNotice::Track);
    return out;
}

SliderOutcome SliderModel::Release(QPoint at, QTime now)
{
    SliderOutcome out;
    if (read_only_) {
        return out;
    }
    if (dragging_) {
        dragging_ = false;
        out.notices.push_back(SliderNotice::Release);
        out.redraw = true;
        out.release_capture = true;
    }
    if (click_pending_) {
        // Only horizontal sliders jump, centring the thumb on the release point: width 220, thumb
        // 20 and release at x 100 give offset 90.
        if (!vertical_ && IsQuickClick(press_time_, now)) {
            const int side = ThumbLength();
            const int last_offset = std::max(0, TrackEnd() - side);
            const int offset = std::clamp(at.x() - side / 2, 0, last_offset);
            PlaceThumb(offset);
            // Converted (inverted) and limited before the notices go out: the screen reads the
            // value when they arrive.
            value_ = ValueFromOffset(offset);
            out.notices.push_back(SliderNotice::Track);
            out.notices.push_back(SliderNotice::Release);
            out.redraw = true;
        }
        click_pending_ = false;
    }
    return out;
}

SliderOutcome SliderModel::Leave()
{
    SliderOutcome out;
    if (read_only_) {
        return out;
    }
    if (tracking_) {
        dragging_ = false;
        out.redraw = true;
        tracking_ = false;
    }
    // Release goes out on every leave of an editable slider, even when no drag was running.
    out.notices.push_back(SliderNotice::Release);
    return out;
}

}  // namespace halvex
