#pragma once
// The 4 ms capture loop of the remapping and macro editors. While started, the device link's
// input pump reads the pad between jobs; each tick takes the newest published report without
// waiting and hands it to the screen, or nullptr when nothing new arrived since the last tick or
// the pad is away (which the editors read exactly as a failed read: nothing pressed). A tick
// never touches the pad, so a pad that stops answering slows the link thread, never the screen.
//
// The session and stream commands go through the link as the editor's model asks for them:
// RequestCaptureOn on a tick that asks, RequestStreamOff when capture closes. They queue behind
// whatever the link is doing, so exchanges with the pad stay one at a time on the link thread.
//
// Several captures may overlap for a moment (the remapping screen hands over to the macro editor,
// or a tab replaces one editor by the other while the old one waits for deletion): the pump stays
// on while any capture of the link runs, and the stream is not stopped under a running one.

#include <cstdint>
#include <functional>

#include <QObject>
#include <QPointer>

#include "editors/live_input_report.h"

class QTimer;

namespace halvex {

class DeviceLink;
class HostedScreen;

class LiveCapture : public QObject {
    Q_OBJECT
public:
    using Tick = std::function<void(const InputReport* report)>;
    static constexpr int kPeriodMs = 4;

    // Parented to screen; its timer is a child of the screen, started through the host (so tests
    // tick by hand) and stopped with the screen's other timers when it closes.
    LiveCapture(HostedScreen& screen, DeviceLink& link, Tick tick);
    ~LiveCapture() override;  // a running capture stops (pump off)
    LiveCapture(const LiveCapture&) = delete;
    LiveCapture& operator=(const LiveCapture&) = delete;

    void Start();  // pump on + timer; a report published before Start is not handed out
    void Stop();   // timer off + pump off (unless another capture of the link still runs)
    [[nodiscard]] bool running() const { return running_; }
    // One tick (the timer's slot, and tests); nothing while stopped or while the screen closes.
    void TickNow();

    // Submits "live capture on" (SESSION_OPEN, then STREAM_START when it opened); done gets
    // whether the session opened, on this thread, only while the screen exists.
    void RequestCaptureOn(std::function<void(bool session_opened)> done);
    // Submits "stream off" (SESSION_OPEN, then STREAM_STOP), unless another capture of the link is
    // running and still needs the stream. Also from a screen's destructor: nothing is delivered.
    void RequestStreamOff();

    // Captures of the link running now (tests).
    [[nodiscard]] static int RunningOn(const DeviceLink& link);

private:
    HostedScreen& screen_;
    QPointer<DeviceLink> link_;
    Tick tick_;
    QPointer<QTimer> timer_;
    bool running_ = false;
    uint64_t last_sequence_ = 0;
    InputReport report_{};  // the tick's copy: no allocation per tick
};

}  // namespace halvex
