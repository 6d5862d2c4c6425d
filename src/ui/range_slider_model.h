#pragma once
// Rules of the two-thumb range slider (horizontal, range 0..max): the low thumb marks the lower dead
// zone and may not pass 33 % of the range, the high thumb marks the upper one and may not go below
// 50 %. A thumb that has already been set outside its zone by the owner cannot be dragged.

#include <QPoint>
#include <QRect>
#include <QSize>

#include "ui/slider_notice.h"
#include "ui/strip_span.h"

namespace halvex {

inline constexpr double kLowSnapFraction = 0.33;
inline constexpr double kHighSnapFraction = 0.5;
inline constexpr int kLowDragPercentBelow = 35;   // low thumb moves while p(low) < 35
inline constexpr int kLowSnapPercentAbove = 33;   // ... and snaps back when p(new) > 33
inline constexpr int kHighDragPercentAbove = 48;  // high thumb moves while p(high) > 48
inline constexpr int kHighSnapPercentBelow = 50;  // ... and snaps back when p(new) < 50

class RangeSliderModel {
public:
    void SetClientSize(QSize size);
    [[nodiscard]] QSize clientSize() const { return client_; }
    void SetThumbPictureSize(QSize size);
    void SetMaximum(int maximum);
    void SetReadOnly(bool read_only) { read_only_ = read_only; }
    [[nodiscard]] bool read_only() const { return read_only_; }
    // Place a thumb for the owner's value; the value is kept as given (only a drag reads it back
    // from the thumb), so the other thumb's drag does not round a value the screen stored.
    void SetLow(int value);
    void SetHigh(int value);

    [[nodiscard]] int low() const { return low_; }
    [[nodiscard]] int high() const { return high_; }
    [[nodiscard]] int maximum() const { return maximum_; }
    [[nodiscard]] QRect lowThumb() const { return low_thumb_; }
    [[nodiscard]] QRect highThumb() const { return high_thumb_; }
    [[nodiscard]] int ThumbWidth() const;
    [[nodiscard]] int Percent(int value) const;

    // Fill parts (source columns of a fill picture of the given width) left of the low thumb and
    // right of the high thumb; empty when the thumb sits at its end of the track.
    [[nodiscard]] StripSpan LeftFillSource(int fill_width) const;
    [[nodiscard]] StripSpan RightFillSource(int fill_width) const;

    // A keyboard step of one thumb by delta units, under the same limits and snap-backs as a drag;
    // reports a track and a release when the thumb moved.
    SliderOutcome StepLow(int delta);
    SliderOutcome StepHigh(int delta);

    SliderOutcome Press(QPoint at);
    SliderOutcome Move(QPoint at);
    SliderOutcome Release();
    SliderOutcome Leave();

private:
    [[nodiscard]] double Scale() const;
    [[nodiscard]] int ValueAt(int left) const;
    [[nodiscard]] QRect ThumbAt(int value) const;
    [[nodiscard]] int LeftFromPointer(QPoint at, int grab) const;
    void Relayout();

    QSize client_;
    QSize thumb_picture_;
    int maximum_ = 4095;
    bool read_only_ = false;
    int low_ = 0;
    int high_ = 0;
    QRect low_thumb_;
    QRect high_thumb_;

    bool tracking_ = false;
    bool dragging_low_ = false;
    bool dragging_high_ = false;
    int grab_low_ = 0;   // pointer x minus the thumb's left edge at the press
    int grab_high_ = 0;
};

}  // namespace halvex
