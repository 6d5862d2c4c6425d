/*
 * Paints one picture over the whole widget and stays transparent to the mouse until
 * SetNotify(true); after that, a left press emits clicked().
 */
#include "ui/mask_static.h"

#include <QMouseEvent>
#include <QPainter>

namespace halvex {

CMaskStatic::CMaskStatic(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CMaskStatic::SetPicture(const Picture& picture)
{
    picture_ = picture;
    update();
}

void CMaskStatic::SetNotify(bool notify)
{
    // Notify is stored only as the mouse-transparency attribute, which notifies() reads back, so
    // no separate flag is kept.
    setAttribute(Qt::WA_TransparentForMouseEvents, !notify);
}

void CMaskStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit clicked();
    }
}

void CMaskStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    picture_.draw(painter, rect());
}

}  // namespace halvex
