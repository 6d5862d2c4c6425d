#include "editors/live_capture.h"

#include <chrono>

#include <QTimer>
#include <QVariant>

#include "controller/command_sequences.h"
#include "controller/device_link.h"
#include "ui/hosted_screen.h"
#include "ui/screen_host.h"

namespace halvex {

namespace {

// How many captures of a link run now, kept on the link itself so it goes with it.
constexpr char kRunningProperty[] = "halvex_live_captures";

int Running(const DeviceLink& link) { return link.property(kRunningProperty).toInt(); }

void AddRunning(DeviceLink& link, int delta) { link.setProperty(kRunningProperty, Running(link) + delta); }

}  // namespace

LiveCapture::LiveCapture(HostedScreen& screen, DeviceLink& link, Tick tick)
    : QObject(&screen), screen_(screen), link_(&link), tick_(std::move(tick))
{
    // A direct child of the screen: the screen stops it with its other timers when it closes.
    timer_ = new QTimer(&screen);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &LiveCapture::TickNow);
}

LiveCapture::~LiveCapture()
{
    Stop();
    delete timer_.data();
}

int LiveCapture::RunningOn(const DeviceLink& link) { return Running(link); }

void LiveCapture::Start()
{
    if (running_ || !link_ || screen_.closing()) return;
    running_ = true;
    AddRunning(*link_, 1);
    // Queued behind the jobs already submitted; the pump is one switch for all captures.
    if (Running(*link_) == 1) link_->SetInputPump(true);
    last_sequence_ = link_->LatestInput().sequence;
    if (timer_) screen_.host().StartTimer(*timer_, std::chrono::milliseconds(kPeriodMs));
}

void LiveCapture::Stop()
{
    if (timer_) timer_->stop();
    if (!running_) return;
    running_ = false;
    if (!link_) return;
    AddRunning(*link_, -1);
    if (Running(*link_) == 0) link_->SetInputPump(false);
}

void LiveCapture::TickNow()
{
    if (!running_ || !link_ || screen_.closing()) return;
    const InputSnapshot snapshot = link_->LatestInput();
    const bool fresh = link_->device_open() && snapshot.sequence != last_sequence_;
    last_sequence_ = snapshot.sequence;
    if (fresh) report_ = snapshot.report;
    tick_(fresh ? &report_ : nullptr);
}

void LiveCapture::RequestCaptureOn(std::function<void(bool session_opened)> done)
{
    if (!link_) return;
    link_->Submit(
        &screen_, [](CommandProtocol& protocol) { return CommandSequences(protocol).LiveCaptureOn(); },
        [done = std::move(done)](bool opened) {
            if (done) done(opened);
        });
}

void LiveCapture::RequestStreamOff()
{
    if (!link_ || Running(*link_) > (running_ ? 1 : 0)) return;
    link_->Submit(nullptr, [](CommandProtocol& protocol) { return CommandSequences(protocol).StreamOff(); });
}

}  // namespace halvex
