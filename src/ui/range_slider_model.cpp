/*
 * Keeps the values, thumb rectangles and drag state of the two-thumb slider, and turns pointer and
 * key input into SliderOutcome records of redraws, capture changes and notices. Values map to
 * thumb left edges through Scale, the pixels per unit of the track the thumb can travel, and back
 * through ValueAt. Relayout re-places both thumbs after a change of size, picture or maximum.
 * Press chooses a thumb and remembers where it was grabbed, Move drags it under the zone limits
 * and snap-backs, Release ends the drag with a release notice, and Leave always reports a release.
 */
#include "ui/range_slider_model.h"

#include <algorithm>

namespace halvex {

namespace {
constexpr double kHalf = 0.5;
constexpr double kPercentBias = 0.005;
constexpr int kHundred = 100;
int Truncate(double v) { return static_cast<int>(v); }
}  // namespace

void RangeSliderModel::SetClientSize(QSize size)
{
    client_ = size;
    Relayout();
}

void RangeSliderModel::SetThumbPictureSize(QSize size)
{
    thumb_picture_ = size;
    Relayout();
}

void RangeSliderModel::SetMaximum(int maximum)
{
    maximum_ = maximum;
    Relayout();
}

void RangeSliderModel::SetLow(int value)
{
    low_ = value;
    low_thumb_ = ThumbAt(low_);
}

void RangeSliderModel::SetHigh(int value)
{
    high_ = value;
    high_thumb_ = ThumbAt(high_);
}

void RangeSliderModel::Relayout()
{
    low_thumb_ = ThumbAt(low_);
    high_thumb_ = ThumbAt(high_);
}

// A thumb picture taller than the control shrinks by the whole factor of the heights.
int RangeSliderModel::ThumbWidth() const
{
    const int tw = thumb_picture_.width();
    const int th = thumb_picture_.height();
    const int h = client_.height();
    if (h <= 0 || h >= th) {
        return tw;
    }
    // th / h is integer division, so the factor is whole: a 20x60 thumb in a 25-high control gives
    // 60/25 = 2, and 20/2 + 0.5 truncates to 10.
    return Truncate(static_cast<double>(tw) / (th / h) + kHalf);
}

int RangeSliderModel::Percent(int value) const
{
    if (maximum_ <= 0) {
        return 0;
    }
    // Adding 0.005 before scaling rounds to the nearest percent: 1351 of 4095 is 0.3299 + 0.005 =
    // 0.3349, which gives 33.
    return Truncate((static_cast<double>(value) / maximum_ + kPercentBias) * kHundred);
}

double RangeSliderModel::Scale() const
{
    if (maximum_ <= 0) {
        return 0;
    }
    // For width 210, thumb 10 and maximum 4095, the result is 200/4095 ≈ 0.0488 px per unit. A
    // thumb wider than the control gives 0, not a negative scale.
    return std::max(0.0, static_cast<double>(client_.width() - ThumbWidth()) / maximum_);
}

int RangeSliderModel::ValueAt(int left) const
{
    const double scale = Scale();
    // A zero scale (no maximum or no track) maps every position to 0 rather than dividing by zero.
    return scale > 0 ? Truncate(left / scale + kHalf) : 0;
}

QRect RangeSliderModel::ThumbAt(int value) const
{
    // The thumb's height follows the control's client height, not the picture's.
    return QRect(Truncate(value * Scale() + kHalf), 0, ThumbWidth(), client_.height());
}

int RangeSliderModel::LeftFromPointer(QPoint at, int grab) const
{
    // Subtracting the grab offset keeps the pointer on the same spot of the thumb. The left edge
    // stays within 0..width - thumb.
    return std::clamp(at.x() - grab, 0, std::max(0, client_.width() - ThumbWidth()));
}

StripSpan RangeSliderModel::LeftFillSource(int fill_width) const
{
    const int a = low_thumb_.left();
    if (a <= 0 || client_.width() <= 0) {
        return {};
    }
    // Fill columns scale by the ratio of the thumb's left edge to the control width. Left 50 in a
    // 200-wide control with a 100-column fill gives columns 0..25.
    return {0, Truncate(static_cast<double>(a) / client_.width() * fill_width + kHalf)};
}

StripSpan RangeSliderModel::RightFillSource(int fill_width) const
{
    const int c = high_thumb_.left() + high_thumb_.width();
    if (c >= client_.width() || client_.width() <= 0) {
        return {};
    }
    // The span starts at the high thumb's right edge, scaled the same way, and runs to the fill's
    // last column.
    return {Truncate(static_cast<double>(c) / client_.width() * fill_width + kHalf), fill_width};
}

SliderOutcome RangeSliderModel::StepLow(int delta)
{
    SliderOutcome out;
    // A low thumb already at 35 % or more cannot step, just as it cannot be dragged.
    if (read_only_ || Percent(low_) >= kLowDragPercentBelow) {
        return out;
    }
    const int value = std::clamp(low_ + delta, 0, std::max(0, maximum_));
    if (value == low_) {
        return out;
    }
    // Past 33 % the value snaps to a third of the range: maximum 4095 gives 1351.35 + 0.5,
    // truncated to 1351.
    SetLow(Percent(value) > kLowSnapPercentAbove ? Truncate(maximum_ * kLowSnapFraction + kHalf) : value);
    out.redraw = true;
    out.notices = {SliderNotice::Track, SliderNotice::Release};
    return out;
}

SliderOutcome RangeSliderModel::StepHigh(int delta)
{
    SliderOutcome out;
    if (read_only_ || Percent(high_) <= kHighDragPercentAbove) {
        return out;
    }
    const int value = std::clamp(high_ + delta, 0, std::max(0, maximum_));
    if (value == high_) {
        return out;
    }
    // Below 50 % the value snaps to half the range: maximum 4095 gives 2047.5 + 0.5 = 2048.
    SetHigh(Percent(value) < kHighSnapPercentBelow ? Truncate(maximum_ * kHighSnapFraction + kHalf) : value);
    out.redraw = true;
    out.notices = {SliderNotice::Track, SliderNotice::Release};
    return out;
}

SliderOutcome RangeSliderModel::Press(QPoint at)
{
    SliderOutcome out;
    // Capture is asked for even when read-only or when the press misses both thumbs.
    out.capture = true;
    if (read_only_) {
        return out;
    }
    // The low thumb is tested first, so where the thumbs overlap, a press drags the low one.
    if (low_thumb_.contains(at)) {
        dragging_low_ = true;
        grab_low_ = at.x() - low_thumb_.left();
    } else if (high_thumb_.contains(at)) {
        dragging_high_ = true;
        grab_high_ = at.x() - high_thumb_.left();
    }
    return out;
}

SliderOutcome RangeSliderModel::Move(QPoint at)
{
    SliderOutcome out;
    // Any move marks tracking, which is what lets Leave cancel a drag.
    tracking_ = true;
    if (dragging_low_ && Percent(low_) < kLowDragPercentBelow) {
        const int left = LeftFromPointer(at, grab_low_);
        const int value = ValueAt(left);
        if (Percent(value) > kLowSnapPercentAbove) {
            SetLow(Truncate(maximum_ * kLowSnapFraction + kHalf));
        } else {
            // Inside the zone, the value is read back from the thumb's pixel position and the
            // thumb stays at that pixel. A snap instead re-places the thumb through SetLow.
            low_ = value;
            low_thumb_.moveLeft(left);
        }
        out.redraw = true;
        out.notices.push_back(SliderNotice::Track);
    } else if (dragging_high_ && Percent(high_) > kHighDragPercentAbove) {
        const int left = LeftFromPointer(at, grab_high_);
        const int value = ValueAt(left);
        if (Percent(value) < kHighSnapPercentBelow) {
            SetHigh(Truncate(maximum_ * kHighSnapFraction + kHalf));
        } else {
            high_ = value;
            high_thumb_.moveLeft(left);
        }
        out.redraw = true;
        out.notices.push_back(SliderNotice::Track);
    }
    return out;
}

SliderOutcome RangeSliderModel::Release()
{
    SliderOutcome out;
    out.release_capture = true;
    if (dragging_low_ || dragging_high_) {
        dragging_low_ = false;
        dragging_high_ = false;
        out.notices.push_back(SliderNotice::Release);
        out.redraw = true;
    }
    return out;
}

SliderOutcome RangeSliderModel::Leave()
{
    SliderOutcome out;
    if (tracking_) {
        dragging_low_ = false;
        dragging_high_ = false;
        tracking_ = false;
        out.redraw = true;
    }
    // A release is reported even when nothing was being dragged or tracked.
    out.notices.push_back(SliderNotice::Release);
    return out;
}

}  // namespace halvex
