/*
 * Gives the skinned combo boxes their shared behaviour: the box looks hot while the hover tracker
 * reports the pointer resting or while its list is open, and a left press sends the click message
 * with the id value to the screen.
 */
#include "ui/skin_combo_box.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace halvex {

SkinComboBox::SkinComboBox(QWidget* parent, Message click_message) : QComboBox(parent), click_message_(click_message)
{
    setMouseTracking(true);
    // Repaints on every index change so the drawn look follows the new selection.
    connect(this, &QComboBox::currentIndexChanged, this, qOverload<>(&QWidget::update));
}

bool SkinComboBox::Hot() const { return hovered_ || view()->isVisible(); }

QSize SkinComboBox::RowSize(QSize natural) const
{
    if (item_height_ > 0) natural.setHeight(item_height_);
    return natural;
}

bool SkinComboBox::event(QEvent* event)
{
    switch (tracker_.Feed(event)) {
    case HoverTracker::Change::Rests: hovered_ = true; update(); break;
    case HoverTracker::Change::Left: hovered_ = false; update(); break;
    case HoverTracker::Change::None: break;
    }
    return QComboBox::event(event);
}

void SkinComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Sent before the base class handles the press, so the message arrives before the list
        // opens.
        SendToScreen(this, click_message_, id_value_, 0);
    }
    QComboBox::mousePressEvent(event);
}

}  // namespace halvex
