#pragma once
// Fitting a text the program draws into a fixed rectangle on one line: the font shrinks from its
// given pixel size until the text's width and height fit, but never below a legible floor. Words
// are never wrapped or clipped: a text that does not fit at the floor reports so, and the layout
// tests catch it.

#include <QFont>
#include <QSize>
#include <QString>

namespace halvex {

inline constexpr int kLegibleFloorPixels = 11;

struct FittedFont {
    QFont font;
    bool fits = false;  // false: even the floor is too wide or too tall
};

[[nodiscard]] FittedFont FitOneLine(QFont font, const QString& text, QSize box,
                                    int floor_pixels = kLegibleFloorPixels);

}  // namespace halvex
