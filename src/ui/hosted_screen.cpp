/*
 * A screen laid over the host, which tracks it while it exists and passes device changes to it.
 * Close and Discard both mark the screen as closing, stop its timers and drop its device
 * subscription before hiding it and deferring its deletion. The closing_ flag makes a second call
 * do nothing, blocks device callbacks and prevents new timers from starting. Only Close runs
 * OnClose.
 */
#include "ui/hosted_screen.h"

#include <QTimer>

#include "ui/screen_host.h"

namespace halvex {

HostedScreen::HostedScreen(ScreenHost& host, QWidget* parent, SwallowedKeys keys)
    : SkinScreen(host.screen_context(), parent != nullptr ? parent : &host.host_widget(), keys), host_(host)
{
    // Tracked for the screen's whole life; the destructor calls ForgetScreen.
    host_.TrackScreen(*this);
    // Registered now, so after the host and after whichever screen opened this one.
    device_notification_ = host_.RegisterForDeviceChanges([this](const DeviceChangeEvent& event) {
        // Device changes are ignored once the screen is closing.
        if (!closing_) OnDeviceChange(event);
    });
}

HostedScreen::~HostedScreen()
{
    // The subscription is dropped before the host forgets the screen, so no device callback
    // reaches a half-destroyed screen.
    device_notification_.Reset();
    host_.ForgetScreen(*this);
}

void HostedScreen::Close()
{
    if (closing_) return;
    closing_ = true;
    StopTimers();
    device_notification_.Reset();
    OnClose();
    hide();
    // Deletion is deferred to the event loop, so the event that led to the close can finish with
    // the object still alive.
    deleteLater();
}

void HostedScreen::Discard()
{
    if (closing_) return;
    closing_ = true;
    StopTimers();
    device_notification_.Reset();
    hide();
    deleteLater();
}

void HostedScreen::OnDeviceChange(const DeviceChangeEvent&) {}

void HostedScreen::OnClose() {}

void HostedScreen::StartTimer(QTimer& timer, std::chrono::milliseconds period)
{
    // Once closing, no timer starts, even if a handler that runs late asks for one.
    if (!closing_) host_.StartTimer(timer, period);
}

void HostedScreen::StopTimers()
{
    // Only direct children are found, so timers parented deeper in the widget tree keep running.
    for (QTimer* timer : findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) timer->stop();
}

}  // namespace halvex
