#include "ui/we_combo_box.h"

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
    painter->setPen(disabled_look ? kComboTextDisabledLook : kComboText);
    painter->drawText(rect.adjusted(kComboTextOrigin.x(), kComboTextOrigin.y(), 0, 0),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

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
