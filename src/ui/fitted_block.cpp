/*
 * Fits text into a fixed box and works out where each line starts, so painting later only draws.
 * FitBlock steps the pixel size down from the wanted one to kSmallestPixels. At each size LinesAt
 * tries the caller's line breaks first and then a greedy re-wrap, and LinesFit measures each
 * candidate with Measure, which counts both ink and advance. The first size that fits goes to
 * Fitted, which records the font, the block height and one origin per line for the chosen
 * placement. If no size fits, the words are set one per line at the smallest size.
 */
#include "ui/fitted_block.h"

#include <algorithm>
#include <optional>

#include <QFontMetrics>
#include <QPainter>

namespace halvex {
namespace {

// The last pixel size FitBlock tries before it falls back to one word a line.
constexpr int kSmallestPixels = 4;  // below the floor only when nothing else fits

// The extent of the lines' ink and advance, with the first baseline at y = metrics.ascent().
struct Extent {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

Extent Measure(const QFontMetrics& metrics, const QStringList& lines)
{
    Extent e;
    // Starts from the nominal block height, so a block is never shorter than its metrics even when
    // its ink is smaller; for example, 3 lines with height 14 and spacing 16 give 14 + 2 * 16 =
    // 46.
    e.bottom = metrics.height() + static_cast<int>(lines.size() - 1) * metrics.lineSpacing();
    int baseline = metrics.ascent();
    for (const QString& line : lines) {
        // boundingRect is relative to its own baseline; moving it down puts every line's ink in
        // block coordinates, where the first baseline sits at ascent.
        const QRect ink = metrics.boundingRect(line).translated(0, baseline);
        e.left = std::min(e.left, ink.left());
        e.top = std::min(e.top, ink.top());
        // Takes the larger of the advance and the ink's right edge, so a glyph that overhangs its
        // advance still widens the block.
        e.right = std::max({e.right, metrics.horizontalAdvance(line), ink.right() + 1});
        e.bottom = std::max(e.bottom, ink.bottom() + 1);
        baseline += metrics.lineSpacing();
    }
    return e;
}

bool LinesFit(const QFontMetrics& metrics, const QStringList& lines, QSize box)
{
    // An empty list never fits. Text with no words therefore fails at every size and ends in the
    // fallback with no lines and a height of 0.
    if (lines.isEmpty()) return false;
    const Extent e = Measure(metrics, lines);
    // left and top start at 0 and can only go negative, so ink sticking out left of or above the
    // origin adds to the width or height measured here.
    return e.right - e.left <= box.width() && e.bottom - e.top <= box.height();
}

// Greedy wrap at spaces; nothing when a single word is wider than the box.
std::optional<QStringList> Wrap(const QFontMetrics& metrics, const QString& text, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word cannot be broken here, so one over-wide word fails this size and FitBlock tries
        // one pixel smaller.
        if (metrics.horizontalAdvance(word) > width) return std::nullopt;
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(longer) <= width) {
            line = longer;
        } else {
            // line is never empty here: the word alone already fit, so an earlier word must have
            // been added for longer to overflow.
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
    // The caller's breaks win whenever they fit, even if re-wrapping would use fewer lines.
    if (LinesFit(metrics, given, box)) return given;
    // Wrap simplifies the whole text, which turns the given line breaks into spaces, so the
    // re-wrap ignores them.
    const std::optional<QStringList> wrapped = Wrap(metrics, text, box.width());
    if (wrapped && LinesFit(metrics, *wrapped, box)) return wrapped;
    return std::nullopt;
}

FittedText Fitted(const QFont& font, QStringList lines, QSize box, BlockPlacement placement, int floor_pixels)
{
    const QFontMetrics metrics(font);
    FittedText fitted;
    fitted.font = font;
    fitted.below_floor = font.pixelSize() < floor_pixels;
    if (!lines.isEmpty()) {
        const Extent e = Measure(metrics, lines);
        fitted.height = e.bottom - e.top;
        // Shifts everything right by the ink's overhang past x = 0, so that overhang stays inside
        // the box.
        const int x = -e.left;
        // Centring example: a box 40 high and a block 30 high give a block top of 5. A block
        // taller than the box, which only the fallback produces, gets a negative top.
        const int block_top = placement == BlockPlacement::kTop ? 0 : (box.height() - fitted.height) / 2;
        // e.top is at most 0, so ink above the first line's ascent pushes the first baseline down
        // by that amount.
        int baseline = block_top - e.top + metrics.ascent();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            fitted.origins.emplace_back(x, baseline);
            baseline += metrics.lineSpacing();
        }
    }
    fitted.lines = std::move(lines);
    return fitted;
}

}  // namespace

FittedText FitBlock(const QString& text, QFont font, int wanted_pixels, QSize box, BlockPlacement placement,
                   int floor_pixels)
{
    // If wanted_pixels is below kSmallestPixels, the loop does not run and the fallback is used.
    for (int pixels = wanted_pixels; pixels >= kSmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        if (std::optional<QStringList> lines = LinesAt(QFontMetrics(font), text, box)) {
            return Fitted(font, std::move(*lines), box, placement, floor_pixels);
        }
    }
    // Not even the smallest size fits the box: one word a line, still drawn whole.
    font.setPixelSize(kSmallestPixels);
    // The fallback is drawn at the smallest size whether or not it fits, and below_floor is set
    // whenever floor_pixels is above that size.
    return Fitted(font, text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts), box, placement, floor_pixels);
}

void FittedText::paint(QPainter& painter, const QRect& box, const QColor& colour) const
{
    // origins holds one point per line, filled alongside lines in Fitted.
    if (lines.isEmpty()) return;
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        painter.drawText(box.topLeft() + origins[static_cast<std::size_t>(i)], lines[i]);
    }
    painter.restore();
}

}  // namespace halvex
