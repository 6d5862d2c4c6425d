/*
 * Fits text to a box by pixel size using only advance widths and the nominal line height. FitText
 * steps the size down from the wanted one to kSmallestPixels, trying the given breaks and then a
 * greedy wrap at each size. The first size that fits is stored by Fitted, together with the line
 * spacing and the block height. FittedText::paint centres that block vertically and draws each
 * line left-aligned at the box's left edge.
 */
#include "ui/fitted_text.h"

#include <optional>

#include <QFontMetrics>
#include <QPainter>

namespace halvex {
namespace {

constexpr int kSmallestPixels = 4;  // below the floor only when nothing else fits

int BlockHeight(const QFontMetrics& metrics, qsizetype lines)
{
    // For example, 2 lines with height 15 and spacing 17 give 15 + 17 = 32. For 0 lines the result
    // would be height minus spacing, so callers check for emptiness first.
    return metrics.height() + static_cast<int>(lines - 1) * metrics.lineSpacing();
}

bool LinesFit(const QFontMetrics& metrics, const QStringList& lines, QSize box)
{
    if (lines.isEmpty() || BlockHeight(metrics, lines.size()) > box.height()) return false;
    for (const QString& line : lines) {
        // Only the advance is compared; ink that overhangs the advance is not counted.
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

// The given lines when they fit, else the text wrapped anew.
std::optional<QStringList> LinesAt(const QFontMetrics& metrics, const QString& text, QSize box)
{
    QStringList given;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.simplified();
        if (!trimmed.isEmpty()) given.append(trimmed);
    }
    if (LinesFit(metrics, given, box)) return given;
    const std::optional<QStringList> wrapped = Wrap(metrics, text, box.width());
    if (wrapped && LinesFit(metrics, *wrapped, box)) return wrapped;
    return std::nullopt;
}

FittedText Fitted(const QFont& font, QStringList lines, int floor_pixels)
{
    const QFontMetrics metrics(font);
    FittedText fitted;
    fitted.font = font;
    fitted.line_spacing = metrics.lineSpacing();
    // An empty result has height 0, which paint never uses because it returns early.
    fitted.height = lines.isEmpty() ? 0 : BlockHeight(metrics, lines.size());
    fitted.lines = std::move(lines);
    // below_floor is true only when the chosen size is smaller than the caller's floor, as in the
    // fallback.
    fitted.below_floor = font.pixelSize() < floor_pixels;
    return fitted;
}

}  // namespace

FittedText FitText(const QString& text, QFont font, int wanted_pixels, QSize box, int floor_pixels)
{
    // A wanted size below kSmallestPixels skips the loop and goes straight to the fallback.
    for (int pixels = wanted_pixels; pixels >= kSmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        if (std::optional<QStringList> lines = LinesAt(QFontMetrics(font), text, box)) {
            return Fitted(font, std::move(*lines), floor_pixels);
        }
    }
    // Not even the smallest size fits the box: one word a line, still drawn whole.
    font.setPixelSize(kSmallestPixels);
    // Each word goes on its own line at the smallest size, even if the block still overflows the
    // box.
    return Fitted(font, text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts), floor_pixels);
}

void FittedText::paint(QPainter& painter, const QRect& box, const QColor& colour) const
{
    if (lines.isEmpty()) return;
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(font);
    // Centres the block; a block taller than the box starts above box.top and runs past its
    // bottom.
    int top = box.top() + (box.height() - height) / 2;
    for (const QString& line : lines) {
        painter.drawText(box.left(), top + metrics.ascent(), line);
        top += line_spacing;
    }
    painter.restore();
}

}  // namespace halvex
