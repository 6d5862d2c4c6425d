/*
 * Draws a row of picture cells over a two-half background and keeps the owner's cell pictures.
 * MacroSetLook::paint does all the drawing; CMacroSetDisplay only stores background, selection,
 * count and cells and hands them over from paintEvent. The focus ring is added only while
 * keyboard_focus_ is set, which focusInEvent and focusOutEvent keep up to date from the focus
 * reason.
 */
#include "ui/macro_set_display.h"

#include <algorithm>

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

#include "editors/macro_codec.h"
#include "ui/focus_cues.h"
#include "ui/strip_span.h"

namespace halvex {

// The stored cell array and the cell geometry must agree on the same cell limit.
static_assert(kMacroSetMaxCells == kMaxDisplayCells);

namespace {

// cell() returns this for an index out of range, so callers always get a reference to an empty
// picture.
const Picture kNoPicture;

bool InRange(int index) { return index >= 0 && index < kMacroSetMaxCells; }

}  // namespace

void MacroSetLook::paint(QPainter* painter, const QRect& rect, const Picture& background, bool selected,
                         const std::array<Picture, kMacroSetMaxCells>& cells, int cell_count)
{
    if (!background.isEmpty()) {
        const StripSpan half =
            selected ? strip::RightHalf(background.width()) : strip::LeftHalf(background.width());
        background.draw(*painter, rect, QRect(half.x0, 0, half.width(), background.height()));
    }
    // Clamped again because paint can be called with any count; a count of 0 still lays out one
    // cell.
    const int count = std::clamp(cell_count, 1, kMacroSetMaxCells);
    for (int i = 0; i < count; ++i) {
        const Picture& picture = cells[static_cast<std::size_t>(i)];
        if (picture.isEmpty()) continue;
        // DisplayCellRect gives a cell in widget-local terms from the count and the size, so it is
        // moved by the rect's top-left corner.
        picture.draw(*painter, DisplayCellRect(i, count, rect.size()).translated(rect.topLeft()));
    }
}

CMacroSetDisplay::CMacroSetDisplay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    WatchKeyboardNavigation();
}

void CMacroSetDisplay::SetBackground(const Picture& picture)
{
    background_ = picture;
    update();
}

void CMacroSetDisplay::SetSelected(bool selected)
{
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

void CMacroSetDisplay::SetCellCount(int count)
{
    cell_count_ = std::clamp(count, 1, kMacroSetMaxCells);
    update();
}

bool CMacroSetDisplay::SetCell(int index, const Picture& picture)
{
    if (!InRange(index)) return false;
    cells_[static_cast<std::size_t>(index)] = picture;
    // Only a non-empty picture schedules a repaint; an empty one is stored but leaves the screen
    // as it was.
    if (!picture.isEmpty()) update();
    return true;
}

void CMacroSetDisplay::ClearCell(int index)
{
    if (!InRange(index)) return;
    // No update() here: the old picture stays on screen until something else repaints the display.
    cells_[static_cast<std::size_t>(index)] = Picture();
}

void CMacroSetDisplay::ClearCells()
{
    for (Picture& cell : cells_) cell = Picture();
}

const Picture& CMacroSetDisplay::cell(int index) const
{
    return InRange(index) ? cells_[static_cast<std::size_t>(index)] : kNoPicture;
}

void CMacroSetDisplay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    MacroSetLook::paint(&painter, rect(), background_, selected_, cells_, cell_count_);
    if (keyboard_focus_ && hasFocus()) PaintFocusRing(painter, rect());
}

void CMacroSetDisplay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A display with no focus policy still emits pressed() but does not take the focus.
        if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
        update();
        emit pressed();
    }
    QWidget::mousePressEvent(event);
}

void CMacroSetDisplay::focusInEvent(QFocusEvent* event)
{
    // Back from another window: as it was.
    if (event->reason() != Qt::ActiveWindowFocusReason) keyboard_focus_ = FocusCameByKeyboard(event->reason());
    QWidget::focusInEvent(event);
    update();
}

void CMacroSetDisplay::focusOutEvent(QFocusEvent* event)
{
    // Losing focus to another window or a popup keeps the flag, so the ring comes back as it was
    // when the focus returns.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        keyboard_focus_ = false;
    }
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace halvex
