#include "ui/key_swallow_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace halvex {

KeySwallowFilter::KeySwallowFilter(QWidget* screen, SwallowedKeys keys)
    : QObject(screen), screen_(screen), keys_(keys)
{
    // Keys go to the focus widget first, so the screen has to look at the whole application's.
    QCoreApplication::instance()->installEventFilter(this);
}

KeySwallowFilter::~KeySwallowFilter()
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool KeySwallowFilter::IsSwallowed(int key, SwallowedKeys keys)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Escape:
        return keys != SwallowedKeys::EnterSpace;
    case Qt::Key_Space:
        return keys != SwallowedKeys::EnterEscape;
    default:
        return false;
    }
}

bool KeySwallowFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || screen_.isNull() || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != screen_ && !screen_->isAncestorOf(widget)) {
        return false;
    }
    // A screen inside another one (every screen lies inside the main window) decides for its own
    // widgets: the name screens let Space through where the main window would not.
    for (QWidget* w = widget; w != nullptr && w != screen_; w = w->parentWidget()) {
        if (w->findChild<KeySwallowFilter*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) return false;
    }
    return IsSwallowed(static_cast<QKeyEvent*>(event)->key(), keys_);
}

}  // namespace halvex
