#include "ui/fitted_text.h"

#include <optional>

#include <QFontMetrics>
#include <QPainter>

namespace halvex {
namespace {

constexpr int kSmallestPixels = 4;  // below the floor only when nothing else fits

int BlockHeight(const QFontMetrics& metrics, qsizetype lines)
{
    return metrics.height() + static_cast<int>(lines - 1) * metrics.lineSpacing();
}

bool LinesFit(const QFontMetrics& metrics, const QStringList& lines, QSize box)
{
    if (lines.isEmpty() || BlockHeight(metrics, lines.size()) > box.height()) return false;
    for (const QString& line : lines) {
        if (metrics.horizontalAdvance(line) > box.width()) return false;
    }
    return true;
}

// Greedy wrap at spaces; nothing when a single word is wider than the box.
std::optional<QStringList> Wrap(const QFontMetrics& metrics, const QString& text, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > width) return std::nullopt;
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(longer) <= width) {
            line = longer;
        } else {
            lines.append(line);
            line = word;
        }
    }
    if (!line.isEmpty()) lines.append(line);
    return lines;
}

std::optional<QStringList> LinesAt(const QFontMetrics& metrics, const QString& text, QSize box)
{
    QStringList given;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) given.append(trimmed);
    }
    if (LinesFit(metrics, given, box)) return given;
    const std::optional<QStringList> wrapped = Wrap(metrics, text, box.width());
    if (wrapped && LinesFit(metrics, *wrapped, box)) return wrapped;
    return std::nullopt;
}

}  // namespace

FittedText FitText(const QString& text, QFont font, int wanted_pixels, QSize box, int floor_pixels)
{
    FittedText fitted;
    for (int pixels = wanted_pixels; pixels >= kSmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (const std::optional<QStringList> lines = LinesAt(metrics, text, box)) {
            fitted.font = font;
            fitted.lines = *lines;
            fitted.line_spacing = metrics.lineSpacing();
            fitted.height = BlockHeight(metrics, lines->size());
            fitted.below_floor = pixels < floor_pixels;
            return fitted;
        }
    }
    // Not even the smallest size fits: one word per line at that size, still drawn whole.
    font.setPixelSize(kSmallestPixels);
    const QFontMetrics metrics(font);
    fitted.font = font;
    fitted.lines = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    fitted.line_spacing = metrics.lineSpacing();
    fitted.height = fitted.lines.isEmpty() ? 0 : BlockHeight(metrics, fitted.lines.size());
    fitted.below_floor = true;
    return fitted;
}

void FittedText::paint(QPainter& painter, const QRect& box, const QColor& colour) const
{
    if (lines.isEmpty()) return;
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(font);
    int top = box.top() + (box.height() - height) / 2;
    for (const QString& line : lines) {
        painter.drawText(box.left(), top + metrics.ascent(), line);
        top += line_spacing;
    }
    painter.restore();
}

}  // namespace halvex
