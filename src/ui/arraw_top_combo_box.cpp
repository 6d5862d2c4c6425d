/*
 * Paints a skinned combo box from pictures that each hold two states side by side: the frame shows
 * its right half while hot, and each list row shows its right half while selected. The closed
 * combo draws the frame, then the left half of the current item's picture at the place ItemPlace
 * gives. Item pictures sit in a fixed array of kArrowComboItems, and indexes outside it give no
 * picture.
 */
#include "ui/arraw_top_combo_box.h"

#include <algorithm>

#include <QPainter>
#include <QStyledItemDelegate>

#include "ui/strip_span.h"

namespace halvex {

namespace {

QRect Half(const Picture& picture, bool right)
{
    // Splits the picture's width with strip::LeftHalf or strip::RightHalf and keeps its full
    // height.
    const StripSpan span = right ? strip::RightHalf(picture.width()) : strip::LeftHalf(picture.width());
    return QRect(span.x0, 0, span.width(), picture.height());
}

class ItemPictureDelegate : public QStyledItemDelegate {
public:
    explicit ItemPictureDelegate(ArrawTopComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // White is painted first, so a row with no picture, or with an empty one, shows blank.
        painter->fillRect(option.rect, Qt::white);
        const Picture* picture = combo_->ItemPicture(index.row());
        if (picture != nullptr && !picture->isEmpty()) {
            const bool selected = option.state & QStyle::State_Selected;
            picture->draw(*painter, option.rect, Half(*picture, selected));
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Picture* picture = combo_->ItemPicture(index.row());
        QSize size = (picture == nullptr || picture->isEmpty())
                         ? QStyledItemDelegate::sizeHint(option, index)
                         : QSize(picture->width() / 2, picture->height());
        return combo_->RowSize(size);
    }

private:
    ArrawTopComboBox* combo_;
};

}  // namespace

void ArrowComboLook::paint(QPainter* painter, const QRect& rect, const Picture& frame, bool hot,
                           const Picture* current_item)
{
    // No white ground: the dark frame leaves a column at each side, where the screen shows.
    if (!frame.isEmpty()) {
        frame.draw(*painter, QRect(1, 0, rect.width() - 2, rect.height()), Half(frame, hot));
    }
    if (current_item != nullptr && !current_item->isEmpty()) {
        const QRect part = Half(*current_item, false);
        current_item->draw(*painter, ItemPlace(part.size(), rect.size()), part);
    }
}

QRect ArrowComboLook::ItemPlace(QSize item, QSize combo)
{
    // From y = 9 as the pictures are made for; an item that would reach past the bottom edge moves
    // up, and one taller than the combo is scaled down to its height, so it always stands whole.
    if (item.height() > combo.height() && item.height() > 0) {
        // Scaling keeps the proportions: a 40×60 item in a 30-high combo becomes 20×30 and stands
        // at top 0, while a 40×30 item in a 35-high combo stands at top 5, since 35 − 30 is below
        // 9.
        item = QSize(item.width() * combo.height() / item.height(), combo.height());
    }
    const int top = std::max(0, std::min(kArrowComboItemTop, combo.height() - item.height()));
    return QRect(QPoint(1, top), item);
}

ArrawTopComboBox::ArrawTopComboBox(QWidget* parent) : SkinComboBox(parent, WM_ARROW_COMBO_CLICKED)
{
    setItemDelegate(new ItemPictureDelegate(this));
}

void ArrawTopComboBox::SetFramePicture(const Picture& picture)
{
    frame_ = picture;
    update();
}

void ArrawTopComboBox::SetItemPicture(int index, const Picture& picture)
{
    // Out-of-range indexes are dropped without a repaint.
    if (index >= 0 && index < kArrowComboItems) {
        items_[static_cast<std::size_t>(index)] = picture;
        update();
    }
}

const Picture* ArrawTopComboBox::ItemPicture(int index) const
{
    if (index < 0 || index >= kArrowComboItems) {
        return nullptr;
    }
    return &items_[static_cast<std::size_t>(index)];
}

void ArrawTopComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ArrowComboLook::paint(&painter, rect(), frame_, Hot(), ItemPicture(currentIndex()));
}

}  // namespace halvex
