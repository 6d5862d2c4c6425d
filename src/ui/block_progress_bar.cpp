/*
 * Draws a progress bar as a row of cells over an optional rounded well. The cells are either
 * whole-pixel cells, one per step, or a set number of rounded cells that fill fractionally.
 * BlockProgressBar keeps the step count and the done count and hands both, with its look, to
 * BlockBarPainter::Paint.
 */
#include "ui/block_progress_bar.h"

#include <algorithm>

#include <QPainter>

namespace halvex {
namespace {
// The picture set's well (sliders, lists), its panel border and its accent.
const QColor kSkinWell(18, 22, 28);
const QColor kSkinBorder(58, 70, 84);
const QColor kSkinAccent(80, 168, 168);
const QColor kSkinWaiting(44, 54, 66);
constexpr int kSkinGap = 3;
constexpr int kSkinInset = 6;
constexpr int kSkinRadius = 8;
constexpr int kCellRadius = 2;
}  // namespace

BlockBarLook BlockBarLook::Activation() { return {}; }

BlockBarLook BlockBarLook::Skinned(int cells)
{
    BlockBarLook look;
    look.cells = cells;
    look.gap = kSkinGap;
    look.inset = kSkinInset;
    look.radius = kSkinRadius;
    look.done = kSkinAccent;
    look.waiting = kSkinWaiting;
    look.well = kSkinWell;
    look.border = kSkinBorder;
    return look;
}

double BlockBarPainter::CellFill(int cell, int cells, int steps, int done)
{
    if (cells <= 0 || steps <= 0) return 0.0;
    // Done steps become a count of filled cells, and each cell takes its share of it: with 10
    // cells, 4 steps and 1 done, filled is 2.5, so cells 0 and 1 are full, cell 2 is half full and
    // the rest are empty.
    const double filled = static_cast<double>(std::clamp(done, 0, steps)) * cells / steps;
    return std::clamp(filled - cell, 0.0, 1.0);
}

void BlockBarPainter::Paint(QPainter& painter, const QRect& rect, const BlockBarLook& look, int steps, int done)
{
    // A look with zero or fewer cells means one cell per step.
    const int cells = look.cells > 0 ? look.cells : steps;
    painter.save();
    if (look.well.alpha() > 0 || look.border.alpha() > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(look.border.alpha() > 0 ? QPen(look.border, 1.5) : QPen(Qt::NoPen));
        painter.setBrush(look.well);
        // The 1.5 px border is inset by half its width, so the stroke stays inside rect.
        painter.drawRoundedRect(QRectF(rect).adjusted(0.75, 0.75, -0.75, -0.75), look.radius, look.radius);
    }
    const QRect inner = rect.adjusted(look.inset, look.inset, -look.inset, -look.inset);
    if (look.cells <= 0) {
        // One whole-pixel cell per step, as the activation bar always drew.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Widths are whole pixels: 100 px wide with gap 2 and 4 steps gives cells of 23 px,
        // leaving 2 px unfilled at the right.
        const int cell = (inner.width() - look.gap * (cells - 1)) / cells;
        for (int i = 0; i < cells; ++i) {
            painter.fillRect(QRect(inner.left() + i * (cell + look.gap), inner.top(), cell, inner.height()),
                             i < done ? look.done : look.waiting);
        }
        painter.restore();
        return;
    }
    // A fractional pitch makes the last cell end exactly at the inner right edge: 100 px with gap
    // 3 and 4 cells gives a pitch of 25.75 and cells 22.75 wide.
    const double pitch = static_cast<double>(inner.width() + look.gap) / cells;
    const double width = pitch - look.gap;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < cells; ++i) {
        const QRectF cell(inner.left() + i * pitch, inner.top(), width, inner.height());
        painter.setBrush(look.waiting);
        painter.drawRoundedRect(cell, kCellRadius, kCellRadius);
        const double fill = CellFill(i, cells, steps, done);
        if (fill <= 0.0) continue;
        painter.setBrush(look.done);
        painter.drawRoundedRect(QRectF(cell.topLeft(), QSizeF(cell.width() * fill, cell.height())), kCellRadius,
                                kCellRadius);
    }
    painter.restore();
}

BlockProgressBar::BlockProgressBar(int steps, QWidget* parent, BlockBarLook look)
    : QWidget(parent), steps_(std::max(steps, 1)), look_(look)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BlockProgressBar::SetDone(int done)
{
    done = std::clamp(done, 0, steps_);
    // An unchanged value neither repaints nor emits doneChanged.
    if (done == done_) return;
    done_ = done;
    update();
    emit doneChanged(done_);
}

void BlockProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    BlockBarPainter::Paint(painter, rect(), look_, steps_, done_);
}

}  // namespace halvex
