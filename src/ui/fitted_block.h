#pragma once
// Text the program draws itself into a fixed box: it starts at the wanted character height, keeps
// the given line breaks while they fit, wraps at spaces where more lines fit, and shrinks one pixel
// at a time down to a legible floor. It is never clipped: when nothing fits at the floor it keeps
// shrinking below it (and says so), so no word is ever cut off.

#include <vector>

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class QRect;

namespace halvex {

inline constexpr int kBlockFloorPixels = 11;

// Where the block of lines sits in the box's height.
enum class BlockPlacement { kTop, kCentre };

struct FittedText {
    QFont font;            // with the pixel size chosen
    QStringList lines;
    // Where each line starts on its baseline, from the box's top left: left-aligned, the block
    // placed as asked, moved in where a glyph's ink would stick out of the box.
    std::vector<QPoint> origins;
    int height = 0;  // of the whole block, ink included
    bool below_floor = false;

    [[nodiscard]] int pixel_size() const { return font.pixelSize(); }
    void paint(QPainter& painter, const QRect& box, const QColor& colour) const;
};

// font: the face, weight and style; its size is chosen here. "\n" in text is a line break.
[[nodiscard]] FittedText FitBlock(const QString& text, QFont font, int wanted_pixels, QSize box,
                                 BlockPlacement placement = BlockPlacement::kCentre,
                                 int floor_pixels = kBlockFloorPixels);

}  // namespace halvex
