#pragma once
// Text the program draws itself, fitted to its box: the largest pixel size from the wanted one
// down to a legible floor at which the text, wrapped at word boundaries, fits inside the box. A
// text that does not fit even at the floor is wrapped anywhere and shrunk further, so it is never
// cut off; fits then tells the caller (and its tests) that the box is too small.

#include <QFont>
#include <QSize>
#include <QString>

namespace halvex {

inline constexpr int kLegibleFloorPixels = 14;

struct TextFit {
    int pixels = 0;
    int flags = 0;  // the wrap flags to draw it with (alignment not included)
    bool fits = false;
};

[[nodiscard]] TextFit FitText(const QFont& font, const QString& text, QSize box, int wanted_pixels,
                              int floor_pixels = kLegibleFloorPixels);

// Whether text, drawn with font and flags, lies inside box.
[[nodiscard]] bool TextFitsBox(const QFont& font, const QString& text, QSize box, int flags);

}  // namespace halvex
