#include "ui/text_fit.h"

#include <QFontMetrics>

namespace halvex {

namespace {

bool Fits(const QFont& font, const QString& text, QSize box)
{
    const QFontMetrics metrics(font);
    // The ink of some glyphs reaches past the advance; the bounding rectangle is what is drawn.
    const int width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
    return width <= box.width() && metrics.height() <= box.height();
}

}  // namespace

FittedFont FitOneLine(QFont font, const QString& text, QSize box, int floor_pixels)
{
    int size = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    for (; size >= floor_pixels; --size) {
        font.setPixelSize(size);
        if (Fits(font, text, box)) return {font, true};
    }
    font.setPixelSize(floor_pixels);
    return {font, false};
}

}  // namespace halvex
