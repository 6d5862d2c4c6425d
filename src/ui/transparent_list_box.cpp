/*
 * Paints a list widget over its parent's picture. The parent's pixels under the viewport are
 * rendered into an image on the first paint, and again after a move, a resize or
 * RefreshBackground. Each paint copies that image, draws the visible rows onto the copy and puts
 * the result on the viewport. SetUp sets the font and colours, and SetMarks sets the mark
 * pictures. SetItemHeight sets the row pitch, which both the delegate's size hint and PaintRows
 * use, so clicks land on the rows that are drawn.
 */
#include "ui/transparent_list_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace halvex {

namespace {

// Classic mark box for a 20 px row: from (1, 4) to (17, 20) inclusive. That is a 17 by 17 square
// whose last pixel line is the next row's first.
constexpr int kMarkInsetLeft = 1;
constexpr int kMarkInsetTop = 4;
constexpr int kMarkInsetRight = 2;   // from the item height
constexpr int kMarkBottomExtra = 1;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
// Breathing rows: a 20 px row gets a 12 px square mark at (4, 4).
constexpr int kBreathingMarkInset = 4;

// Every row is as tall as the list's item height, so hit-testing matches the painted rows.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    // The delegate is parented to the list, so the list deletes it; the const_cast only serves
    // that ownership.
    explicit FixedRowDelegate(const CTransparentListBox* list)
        : QStyledItemDelegate(const_cast<CTransparentListBox*>(list)), list_(list)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The text is never consulted: every row has the list's fixed pitch.
        return QSize(option.rect.width(), list_->itemHeight());
    }

private:
    const CTransparentListBox* list_;
};

}  // namespace

CTransparentListBox::CTransparentListBox(QWidget* parent) : QListWidget(parent)
{
    options_.normal = palette().color(QPalette::WindowText);
    options_.selected = palette().color(QPalette::HighlightedText);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    // Per-item scrolling makes the scroll bar value a row index, which PaintRows takes as its
    // first row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new FixedRowDelegate(this));
    // Nothing paints the viewport's background, so only the image built in paintEvent shows.
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // Colours and marks depend on the selection, so any change of it repaints the viewport.
    connect(this, &QListWidget::itemSelectionChanged, viewport(),
            qOverload<>(&QWidget::update));
}

int CTransparentListBox::MeasureText(const QString& text) const
{
    return QFontMetrics(font_).boundingRect(QRect(), Qt::TextExpandTabs, text).height();
}

// Replaces every option, including the palette colours set by the constructor.
void CTransparentListBox::SetUp(const QString& face, const ListLookOptions& options)
{
    options_ = options;
    font_ = QFont(face);
    font_.setPixelSize(options.font_pixels > 0 ? options.font_pixels : kListFontPixels);
    font_.setWeight(QFont::Bold);
    font_.setStyleStrategy(QFont::PreferQuality);
    // Only the first row is measured; an empty list keeps the previous value.
    if (count() > 0) {
        measured_height_ = MeasureText(item(0)->text());
    }
    viewport()->update();
}

void CTransparentListBox::SetMarks(const Picture& selected, const Picture& unselected)
{
    mark_selected_ = selected;
    mark_unselected_ = unselected;
    marks_ = true;
    viewport()->update();
}

void CTransparentListBox::SetItemHeight(int height)
{
    item_height_ = height;
    // Makes the view ask the delegate again, so hit-testing follows the new pitch.
    doItemsLayout();
    viewport()->update();
}

// The base class is not called, so no pixels are moved; the whole viewport is redrawn at the new
// first row.
void CTransparentListBox::scrollContentsBy(int, int)
{
    viewport()->update();  // the copied background does not scroll with the rows
}

void CTransparentListBox::moveEvent(QMoveEvent* event)
{
    // After a move the list sits over other parent pixels, so the cached copy is dropped.
    background_ = QImage();
    QListWidget::moveEvent(event);
}

void CTransparentListBox::resizeEvent(QResizeEvent* event)
{
    background_ = QImage();
    QListWidget::resizeEvent(event);
}

void CTransparentListBox::CopyParentBackground()
{
    QWidget* parent = parentWidget();
    // Without a parent the background stays fully transparent.
    background_ = QImage(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    background_.fill(Qt::transparent);
    if (parent == nullptr) {
        return;
    }
    // Example: a viewport at (12, 40) in the parent gives the region (12, 40, w, h). render places
    // that region at the image's origin. Only the window background is drawn, not the children, so
    // the list never copies itself.
    const QRect under(viewport()->mapTo(parent, QPoint(0, 0)), viewport()->size());
    parent->render(&background_, QPoint(), QRegion(under), QWidget::DrawWindowBackground);
}

void CTransparentListBox::PaintRows(QPainter& painter)
{
    painter.setFont(font_);
    const int top_row = verticalScrollBar() != nullptr ? verticalScrollBar()->value() : 0;
    // Text x example: a breathing 40 px row with mark_gap 6 has a 32 px mark and text at x = 4 +
    // 32 + 6 = 42. Classic rows with marks start text at x = item height.
    const bool breathing = options_.font_pixels > 0;
    // Breathing rows: a square mark inset on every side, centred text after a gap.
    const int mark_side = breathing ? item_height_ - 2 * kBreathingMarkInset : 0;
    const int text_x = !marks_ ? 0 : (breathing ? kBreathingMarkInset + mark_side + options_.mark_gap : item_height_);
    // Classic rows with marks move the text down by 2 px.
    const int first_y = marks_ && !breathing ? kListMarksTopGap : 0;
    const int text_flags = breathing ? (Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs) : kTextFlags;
    const bool enabled = isEnabled();
    const int width = viewport()->width();
    const QFontMetrics metrics(font_);
    for (int row = top_row; row < count(); ++row) {
        const int row_top = (row - top_row) * item_height_;
        if (row_top >= viewport()->height()) {
            break;
        }
        const QListWidgetItem* entry = item(row);
        const bool selected = entry->isSelected();
        const bool selectable = (entry->flags() & Qt::ItemIsSelectable) != 0;
        const QRect text_rect(text_x, first_y + row_top, width - text_x, item_height_);
        // The shadow offset is taken off the width, so an elided name still fits once its shadow
        // is drawn.
        const QString text = breathing ? metrics.elidedText(entry->text(), Qt::ElideRight,
                                                            text_rect.width() - options_.shadow_offset)
                                       : entry->text();
        if (options_.shadow) {
            painter.setPen(enabled ? options_.shadow_color : QColor(Qt::white));
            painter.drawText(text_rect.translated(options_.shadow_offset, options_.shadow_offset), text_flags, text);
        }
        // Grey wins (disabled list or unselectable row), then the selected colour, then the normal
        // one.
        painter.setPen(!enabled || !selectable ? kListDisabledText : (selected ? options_.selected : options_.normal));
        painter.drawText(text_rect, text_flags, text);
        if (marks_ && selectable) {
            const QRect box = breathing
                                  ? QRect(kBreathingMarkInset, row_top + kBreathingMarkInset, mark_side, mark_side)
                                  : QRect(QPoint(kMarkInsetLeft, row_top + kMarkInsetTop),
                                          QPoint(item_height_ - kMarkInsetRight - 1,
                                                 row_top + item_height_ + kMarkBottomExtra - 1));
            (selected ? mark_selected_ : mark_unselected_).draw(painter, box);
        }
    }
}

void CTransparentListBox::paintEvent(QPaintEvent*)
{
    // The cache is also rebuilt when the viewport changed size without a resize event reaching
    // this widget.
    if (background_.isNull() || background_.size() != viewport()->size()) {
        CopyParentBackground();
    }
    // Rows are drawn on a copy, so the cached background stays clean for the next paint.
    QImage buffer = background_.copy();
    {
        QPainter painter(&buffer);
        PaintRows(painter);
    }
    QPainter painter(viewport());
    painter.drawImage(0, 0, buffer);
}

}  // namespace halvex
