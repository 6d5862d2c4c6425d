/*
 * Paints a combo box from one of three picture parts and prints its current text over it.
 * paintEvent passes the widget font, the Hot() state and currentText to ComboLook::paint. There
 * Span picks the part, and FittedComboFont and ComboTextTop then size and place the text. The
 * delegate draws the drop-down rows as black text on a white or selected-colour fill, and takes
 * their sizes from the combo's RowSize.
 */
#include "ui/we_combo_box.h"

#include <algorithm>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>


namespace halvex {

namespace {

class ComboRowDelegate : public QStyledItemDelegate {
public:
    explicit ComboRowDelegate(CWEComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? kComboSelectedRow : QColor(Qt::white));
        painter->setPen(Qt::black);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Row heights are settled in RowSize, starting from the default hint.
        return combo_->RowSize(QStyledItemDelegate::sizeHint(option, index));
    }

private:
    CWEComboBox* combo_;
};

}  // namespace

StripSpan ComboLook::Span(int w, bool disabled_look, bool hot)
{
    if (disabled_look) {
        return strip::ComboDisabled(w);
    }
    return hot ? strip::ComboHot(w) : strip::ComboNormal(w);
}

void ComboLook::paint(QPainter* painter, const QRect& rect, const Picture& picture,
                      bool disabled_look, bool hot, const QString& text)
{
    if (!picture.isEmpty()) {
        const StripSpan span = Span(picture.width(), disabled_look, hot);
        picture.draw(*painter, rect, QRect(span.x0, 0, span.width(), picture.height()));
    }
    // Returns after the picture is drawn, so an empty combo still shows its look.
    if (text.isEmpty()) return;  // no selection: nothing to print
    painter->setPen(disabled_look ? kComboTextDisabledLook : kComboText);
    const QFont font = FittedComboFont(painter->font(), rect.height());
    // save and restore keep the shrunk font from staying on the caller's painter.
    painter->save();
    painter->setFont(font);
    const int top = ComboTextTop(QFontMetrics(font).height(), rect.height());
    painter->drawText(QRect(rect.left() + kComboTextOrigin.x(), rect.top() + top,
                            rect.width() - kComboTextOrigin.x(), rect.height() - top),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

int ComboLook::ComboTextTop(int line_height, int combo_height)
{
    // Padded from the top where the line has room, otherwise moved up so it ends at the bottom
    // edge, never above the top.
    if (kComboTextOrigin.y() + line_height <= combo_height) return kComboTextOrigin.y();
    // Examples: a 16 px line in a 24 px combo starts at 5. A 22 px line gives (24 - 22) / 2 = 1. A
    // 30 px line gives 0.
    return std::max(0, (combo_height - line_height) / 2);
}

QFont ComboLook::FittedComboFont(QFont font, int combo_height)
{
    // A line taller than the combo is made smaller, down to a floor that still reads.
    if (QFontMetrics(font).height() > combo_height && font.pixelSize() <= 0) {
        font.setPixelSize(QFontInfo(font).pixelSize());
    }
    // Example: a 14 px font whose line is too tall for a 12 px combo loses 1 px per step until it
    // fits, stopping at 9 px.
    while (QFontMetrics(font).height() > combo_height && font.pixelSize() > kComboTextFloorPixels) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

// The base class sends WM_COMBO_CLICKED on a left press.
CWEComboBox::CWEComboBox(QWidget* parent) : SkinComboBox(parent, WM_COMBO_CLICKED)
{
    setItemDelegate(new ComboRowDelegate(this));
}

void CWEComboBox::SetPicture(const Picture& picture)
{
    picture_ = picture;
    update();
}

void CWEComboBox::SetDisabledLook(bool on)
{
    disabled_look_ = on;
    update();
}

void CWEComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    ComboLook::paint(&painter, rect(), picture_, disabled_look_, Hot(), currentText());
}

}  // namespace halvex
