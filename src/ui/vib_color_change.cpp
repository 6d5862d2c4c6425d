/*
 * Shows one part of the level picture. SetPicture and SetLevel store their value and schedule a
 * repaint, and paintEvent draws the part that strip::LevelPart picks for the level into the whole
 * widget.
 */
#include "ui/vib_color_change.h"

#include <QPainter>

#include "ui/strip_span.h"

namespace halvex {

void LevelLook::paint(QPainter* painter, const QRect& rect, const Picture& picture, int level)
{
    const StripSpan span = strip::LevelPart(picture.width(), level);
    // An empty picture or an empty span draws nothing.
    if (picture.isEmpty() || span.width() <= 0) {
        return;
    }
    picture.draw(*painter, rect, QRect(span.x0, 0, span.width(), picture.height()));
}

CVibColorChange::CVibColorChange(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void CVibColorChange::SetPicture(const Picture& picture)
{
    picture_ = picture;
    update();
}

void CVibColorChange::SetLevel(int level)
{
    level_ = level;
    update();
}

void CVibColorChange::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    LevelLook::paint(&painter, rect(), picture_, level_);
}

}  // namespace halvex
