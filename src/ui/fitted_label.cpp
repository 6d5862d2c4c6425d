/*
 * A transparent widget that shows text fitted to its own size with FitBlock. Each setter and each
 * resize recomputes the fit and schedules a repaint, and paintEvent only draws the stored result.
 */
#include "ui/fitted_label.h"

#include <QPainter>

namespace halvex {

FittedLabel::FittedLabel(QFont font, int wanted_pixels, QColor colour, QWidget* parent)
    : QWidget(parent), font_(std::move(font)), wanted_pixels_(wanted_pixels), colour_(colour)
{
    // The background is left transparent so the screen's picture shows through, and mouse events
    // pass to whatever lies below.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FittedLabel::setText(const QString& text)
{
    text_ = text;
    // Line breaks become spaces so the accessible name reads as a single phrase.
    setAccessibleName(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified());
    Refit();
}

void FittedLabel::SetWantedPixels(int pixels)
{
    wanted_pixels_ = pixels;
    Refit();
}

void FittedLabel::SetPlacement(BlockPlacement placement)
{
    placement_ = placement;
    Refit();
}

void FittedLabel::Refit()
{
    // Fits against the widget's current size, which may still be the default before layout; the
    // first resize refits it.
    fitted_ = FitBlock(text_, font_, wanted_pixels_, size(), placement_);
    update();
}

void FittedLabel::resizeEvent(QResizeEvent*) { Refit(); }

void FittedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    fitted_.paint(painter, rect(), colour_);
}

}  // namespace halvex
