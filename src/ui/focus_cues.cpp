/*
 * A single application-wide event filter records whether the user's last relevant input was a
 * navigation key or a mouse press. FocusCameByKeyboard combines that record with the focus reason
 * to decide whether a control shows its ring. The two paint helpers draw the focus ring (a dark
 * one-pixel frame with an inset amber pen) and the dotted hover outline. Both save and restore the
 * painter so the caller's settings are kept.
 */
#include "ui/focus_cues.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>

namespace halvex {
namespace {

// Whether the last thing the user did was a focus-moving key (rather than a mouse press).
class KeyboardNavigationWatch : public QObject {
public:
    using QObject::QObject;
    // Set by Tab, Backtab and the four arrow keys, and cleared by any mouse press; other keys
    // leave it as it is.
    bool walking = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right: walking = true; break;
            default: break;
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            walking = false;
        }
        // Never consumes an event: the base result is returned, so every key and click still
        // reaches its target.
        return QObject::eventFilter(watched, event);
    }
};

// Parented to the application object, which deletes it. The destroyed connection resets this
// pointer so later calls neither touch a deleted object nor stop a new watch from being created.
KeyboardNavigationWatch* g_watch = nullptr;  // owned by the application

}  // namespace

void WatchKeyboardNavigation()
{
    // Installs the watch only once. Without an application object there is nothing to filter or
    // parent it to.
    if (g_watch != nullptr || QCoreApplication::instance() == nullptr) return;
    g_watch = new KeyboardNavigationWatch(QCoreApplication::instance());
    QObject::connect(g_watch, &QObject::destroyed, [] { g_watch = nullptr; });
    QCoreApplication::instance()->installEventFilter(g_watch);
}

void PaintFocusRing(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kFocusRingShadow, 1));
    // The -1 adjustment puts the one-pixel frame on the rect's last row and column rather than
    // just outside them.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    QPen ring(kFocusRingColour, kFocusRingWidth);
    ring.setJoinStyle(Qt::MiterJoin);
    painter.setPen(ring);
    // A pen of width 2 straddles its path: inset so both pixels stay inside the control.
    painter.drawRect(QRectF(rect).adjusted(2, 2, -2, -2));
    painter.restore();
}

bool FocusCameByKeyboard(Qt::FocusReason reason)
{
    // Any other reason, such as a mouse click or a popup, never shows the ring, and neither does
    // keyboard focus before the watch is installed.
    const bool by_key = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    return by_key && g_watch != nullptr && g_watch->walking;
}

void PaintHoverCue(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    QPen pen(kHoverCueColour, 1, Qt::DotLine);
    painter.setPen(pen);
    // Inset by one pixel, so the dotted outline sits just inside the control's edge.
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
    painter.restore();
}

}  // namespace halvex
