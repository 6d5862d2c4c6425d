#pragma once
// Base of every screen laid over the main screen. It reaches the main screen only through its
// ScreenHost, is registered with the host while it exists (the host closes it before its own state
// goes), hears device changes after the host and after the screen that opened it, and owns its
// timers: they are its children and stop when it closes.
//
// A screen: derive, build controls in the constructor, override OnDeviceChange / OnCommand /
// OnControlMessage as needed, start timers with StartTimer, start jobs with
// host().jobs().Start(*this, ...), and leave through Close().

#include <chrono>

#include <QPointer>

#include "controller/device_change_subscription.h"
#include "ui/skin_screen.h"

class QTimer;

namespace halvex {

class ScreenHost;
struct DeviceChangeEvent;

class HostedScreen : public SkinScreen {
    Q_OBJECT
public:
    // parent: the screen that opens this one, or null for a screen laid directly over the host.
    explicit HostedScreen(ScreenHost& host, QWidget* parent = nullptr,
                          SwallowedKeys keys = SwallowedKeys::EnterEscapeSpace);
    ~HostedScreen() override;
    HostedScreen(const HostedScreen&) = delete;
    HostedScreen& operator=(const HostedScreen&) = delete;

    [[nodiscard]] ScreenHost& host() const { return host_; }

    // Leaves the screen: timers and device changes stop, OnClose runs, the screen hides and is
    // deleted once the current event has been handled (a click on it may be what closes it).
    void Close();
    // The same without OnClose: the host replacing this screen by another (OpenEditorForSlot).
    void Discard();
    [[nodiscard]] bool closing() const { return closing_; }

    // The screen that opened this one and hears its results (WM_FIRMWARE_UPDATED ...), or null.
    void set_opener(QObject* opener) { opener_ = opener; }
    [[nodiscard]] QObject* opener() const { return opener_.data(); }

protected:
    // After the host has handled the change.
    virtual void OnDeviceChange(const DeviceChangeEvent& event);
    // What the screen gives back when the user leaves it (main controls, slot_editor ...). Not
    // called when the host itself ends and deletes its screens.
    virtual void OnClose();

    // Starts one of this screen's timers (construct it with this screen as its parent).
    void StartTimer(QTimer& timer, std::chrono::milliseconds period);
    void StopTimers();

private:
    ScreenHost& host_;
    DeviceChangeSubscription device_notification_;
    bool closing_ = false;
    QPointer<QObject> opener_;
};

}  // namespace halvex
