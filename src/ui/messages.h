#pragma once
// Messages the controls and workers send to their screens. Names and values are the tool's own
// window-message numbers; they travel as a ControlMessageEvent, sent synchronously from the
// receiver's own thread and posted (never waited for) from a worker.

#include <cstdint>

#include <QEvent>
#include <QPointer>

class QObject;
class QWidget;

namespace halvex {

enum Message : int {
    WM_USER = 0x400,
    WM_HOVER_HELP = WM_USER + 11,
    WM_COMBO_CLICKED = WM_USER + 12,
    WM_FIRMWARE_UPDATED = WM_USER + 16,
    WM_SERVER_CONTACT_FAILED = WM_USER + 20,
    WM_PROFILE_DOWNLOAD_FAILED = WM_USER + 21,
    WM_FW_NO_SERVER = WM_USER + 30,
    WM_FW_DOWNLOAD_FAILED = WM_USER + 31,
    WM_FW_PACKAGE_READY = WM_USER + 32,
    WM_SLIDER_TRACK = WM_USER + 100,
    WM_SLIDER_RELEASE = WM_USER + 101,
    WM_RANGE_TRACK = WM_USER + 102,
    WM_RANGE_RELEASE = WM_USER + 103,
    WM_NAME_CHAR_REFUSED = WM_USER + 104,
    WM_SWITCHES_CHANGED = WM_USER + 108,
    WM_ARROW_COMBO_CLICKED = WM_USER + 110,
};

static_assert(WM_HOVER_HELP == 0x40B && WM_COMBO_CLICKED == 0x40C && WM_FIRMWARE_UPDATED == 0x410);
static_assert(WM_SERVER_CONTACT_FAILED == 0x414 && WM_PROFILE_DOWNLOAD_FAILED == 0x415);
static_assert(WM_FW_NO_SERVER == 0x41E && WM_FW_DOWNLOAD_FAILED == 0x41F &&
              WM_FW_PACKAGE_READY == 0x420);
static_assert(WM_SLIDER_TRACK == 0x464 && WM_SLIDER_RELEASE == 0x465);
static_assert(WM_RANGE_TRACK == 0x466 && WM_RANGE_RELEASE == 0x467);
static_assert(WM_NAME_CHAR_REFUSED == 0x468 && WM_SWITCHES_CHANGED == 0x46C &&
              WM_ARROW_COMBO_CLICKED == 0x46E);

class ControlMessageEvent : public QEvent {
public:
    ControlMessageEvent(Message message, intptr_t wparam, intptr_t lparam);

    [[nodiscard]] static QEvent::Type EventType();

    [[nodiscard]] Message message() const { return message_; }
    [[nodiscard]] intptr_t wparam() const { return wparam_; }
    [[nodiscard]] intptr_t lparam() const { return lparam_; }

private:
    Message message_;
    intptr_t wparam_;
    intptr_t lparam_;
};

// Sends synchronously; returns whether the receiver accepted it. Must run on the receiver's thread.
bool SendMessage(QObject* receiver, Message message, intptr_t wparam = 0, intptr_t lparam = 0);

// A control's report to its screen: the nearest enclosing SkinScreen, however deep the control sits
// in panels; a control outside any screen reports to its parent. Nothing happens without either.
bool SendToScreen(QWidget* control, Message message, intptr_t wparam = 0, intptr_t lparam = 0);

// The widget SendToScreen delivers to, or null.
[[nodiscard]] QWidget* ScreenOf(QWidget* control);

// From a worker thread: queued onto the receiver's thread and returns at once; the receiver
// handles it later unless it is gone by then. Make the guard on the receiver's thread (where the
// receiver may be destroyed) and hand it to the worker.
void PostMessageFromWorker(const QPointer<QObject>& receiver, Message message, intptr_t wparam = 0,
                           intptr_t lparam = 0);

}  // namespace halvex
