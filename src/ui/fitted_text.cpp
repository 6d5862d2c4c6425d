#include "ui/fitted_text.h"

#include <QFontMetrics>

namespace halvex {
namespace {

// Below the floor, a last resort before giving up: still readable on a 1280 x 720 screen.
constexpr int kLastResortPixels = 9;

}  // namespace

bool TextFitsBox(const QFont& font, const QString& text, QSize box, int flags)
{
    const QRect needed = QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), box), flags, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

TextFit FitText(const QFont& font, const QString& text, QSize box, int wanted_pixels, int floor_pixels)
{
    QFont sized = font;
    for (const int flags : {int(Qt::TextWordWrap), int(Qt::TextWrapAnywhere)}) {
        const int lowest = flags == Qt::TextWordWrap ? floor_pixels : kLastResortPixels;
        for (int px = wanted_pixels; px >= lowest; --px) {
            sized.setPixelSize(px);
            if (TextFitsBox(sized, text, box, flags)) return {px, flags, true};
        }
    }
    return {kLastResortPixels, Qt::TextWrapAnywhere, false};
}

}  // namespace halvex
