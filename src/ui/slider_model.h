#pragma once
// Rules of the one-thumb slider: where the thumb sits for a value, how a drag moves it, and when a
// short press on the track counts as a click. The widget feeds it pointer events and sends the
// notices it returns.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTime>

#include "ui/slider_notice.h"

namespace halvex {

// A press and release on the track count as a click when under this many milliseconds apart and
// within the same second of the local clock.
inline constexpr int kQuickClickMs = 150;

[[nodiscard]] bool IsQuickClick(QTime press, QTime release);

class SliderModel {
public:
    void SetClientSize(QSize size);
    [[nodiscard]] QSize clientSize() const { return client_; }
    void SetThumbLength(int length);  // vertical: the thumb picture's height
    void SetRange(double minimum, double maximum);
    void SetVertical(bool vertical);
    void SetInverted(bool inverted);
    void SetReadOnly(bool read_only) { read_only_ = read_only; }
    void SetValue(int value);

    [[nodiscard]] int value() const { return value_; }
    [[nodiscard]] QRect thumb() const { return thumb_; }
    [[nodiscard]] bool dragging() const { return dragging_; }
    [[nodiscard]] bool read_only() const { return read_only_; }
    [[nodiscard]] bool vertical() const { return vertical_; }
    [[nodiscard]] bool inverted() const { return inverted_; }
    [[nodiscard]] double minimum() const { return minimum_; }
    [[nodiscard]] double maximum() const { return maximum_; }

    SliderOutcome Press(QPoint at, QTime now);
    SliderOutcome Move(QPoint at);
    SliderOutcome Release(QPoint at, QTime now);
    SliderOutcome Leave();

private:
    [[nodiscard]] int ThumbLength() const;  // along the track
    [[nodiscard]] int TrackEnd() const;     // client extent along the track
    [[nodiscard]] double Scale() const;
    [[nodiscard]] int ValueFromOffset(int offset) const;
    [[nodiscard]] int Limit(double value) const;
    void PlaceThumb(int offset);
    void Relayout();

    QSize client_;
    int thumb_length_ = 0;
    double minimum_ = 0;
    double maximum_ = 100;
    bool vertical_ = false;
    bool inverted_ = false;
    bool read_only_ = false;
    int value_ = 0;
    QRect thumb_;

    bool tracking_ = false;
    bool dragging_ = false;
    int grab_lead_ = 0;  // pointer to the thumb's leading edge along the track
    bool click_pending_ = false;
    QTime press_time_;
};

}  // namespace halvex
