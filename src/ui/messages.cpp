/*
 * Delivers ControlMessageEvents. SendMessage sends one at once and reports whether it was
 * accepted, ScreenOf finds the widget a control reports to, and PostMessageFromWorker queues a
 * send onto the application object's thread.
 */
#include "ui/messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

#include "ui/skin_screen.h"

namespace halvex {

ControlMessageEvent::ControlMessageEvent(Message message, intptr_t wparam, intptr_t lparam)
    : QEvent(EventType()), message_(message), wparam_(wparam), lparam_(lparam)
{
}

QEvent::Type ControlMessageEvent::EventType()
{
    // The type is registered on the first call and then reused, so every ControlMessageEvent
    // carries the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool SendMessage(QObject* receiver, Message message, intptr_t wparam, intptr_t lparam)
{
    if (receiver == nullptr) {
        return false;
    }
    ControlMessageEvent event(message, wparam, lparam);
    // Starts unaccepted, so the result is true only when a receiver accepts it.
    event.setAccepted(false);
    QCoreApplication::sendEvent(receiver, &event);
    return event.isAccepted();
}

QWidget* ScreenOf(QWidget* control)
{
    if (control == nullptr) return nullptr;
    for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<SkinScreen*>(w) != nullptr) return w;
    }
    // With no SkinScreen above the control, its direct parent is used instead, and that parent may
    // be null.
    return control->parentWidget();
}

bool SendToScreen(QWidget* control, Message message, intptr_t wparam, intptr_t lparam)
{
    return SendMessage(ScreenOf(control), message, wparam, lparam);
}

void PostMessageFromWorker(const QPointer<QObject>& receiver, Message message, intptr_t wparam, intptr_t lparam)
{
    // Queued on the application object, which outlives every screen; the guard is read there.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [receiver, message, wparam, lparam] {
            if (QObject* r = receiver.data()) (void)SendMessage(r, message, wparam, lparam);
        },
        Qt::QueuedConnection);
}

}  // namespace halvex
