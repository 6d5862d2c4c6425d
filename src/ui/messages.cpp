#include "ui/messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QWidget>

namespace halvex {

ControlMessageEvent::ControlMessageEvent(Message message, intptr_t wparam, intptr_t lparam)
    : QEvent(EventType()), message_(message), wparam_(wparam), lparam_(lparam)
{
}

QEvent::Type ControlMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool SendMessage(QObject* receiver, Message message, intptr_t wparam, intptr_t lparam)
{
    if (receiver == nullptr) {
        return false;
    }
    ControlMessageEvent event(message, wparam, lparam);
    event.setAccepted(false);
    QCoreApplication::sendEvent(receiver, &event);
    return event.isAccepted();
}

bool SendToParent(QWidget* control, Message message, intptr_t wparam, intptr_t lparam)
{
    return control != nullptr && SendMessage(control->parentWidget(), message, wparam, lparam);
}

bool SendMessageFromWorker(QObject* receiver, Message message, intptr_t wparam, intptr_t lparam)
{
    if (receiver == nullptr) {
        return false;
    }
    if (receiver->thread() == QThread::currentThread()) {
        return SendMessage(receiver, message, wparam, lparam);
    }
    bool accepted = false;
    QPointer<QObject> guard(receiver);
    QMetaObject::invokeMethod(
        receiver,
        [&accepted, guard, message, wparam, lparam] {
            accepted = guard && SendMessage(guard.data(), message, wparam, lparam);
        },
        Qt::BlockingQueuedConnection);
    return accepted;
}

}  // namespace halvex
