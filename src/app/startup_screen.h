#pragma once
// The start-up screen. The first window greets the user: it waits for the pad, reads its firmware
// version, shows the firmware notice when the server has a newer one, and offers Enter or Quit.
// The second stays hidden behind the main screen and becomes the controller-not-detected display
// whenever the pad is unplugged after start-up.

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string_view>

#include <QLabel>
#include <QTimer>

#include "controller/retry_backoff.h"
#include "layout/startup_layout.h"
#include "online/firmware_check.h"
#include "online/job_runner.h"
#include "ui/hosted_screen.h"
#include "ui/picture.h"

namespace halvex {

struct DeviceChangeEvent;

inline constexpr std::string_view kStartupBackground = layout::startup::kBackground;
inline constexpr std::string_view kNotDetectedPicture = layout::startup::kNotDetected;
inline constexpr std::string_view kEnterPicture = layout::At(layout::startup::kControls, IDC_ENTER).picture;
inline constexpr std::string_view kStartupQuitPicture = layout::At(layout::startup::kControls, IDC_QUIT).picture;
inline constexpr std::chrono::milliseconds kVisibilityTimerPeriod{100};  // timer 2
inline constexpr std::chrono::milliseconds kVersionReadPeriod{10};       // timer 3

class InitializationInterface : public HostedScreen {
    Q_OBJECT
public:
    enum class Role { Greeting, NotDetected };

    // The greeting starts the firmware check as a job whose outcome is posted back to it; without
    // a check (no server configured, or the second window) the check counts as finished at once.
    // Shown before the pad is read; Begin, once the main screen has the image, starts the timers
    // and the check.
    InitializationInterface(ScreenHost& host, Role role, FirmwareCheck check);
    ~InitializationInterface() override;

    void Begin();

    [[nodiscard]] Role role() const { return role_; }
    [[nodiscard]] const QString& controller_version() const { return controller_version_; }
    [[nodiscard]] bool controller_version_known() const { return controller_version_known_; }
    [[nodiscard]] QString firmware_notice_text() const { return notice_->text(); }
    [[nodiscard]] const FirmwareCheckState& firmware_check() const { return firmware_; }
    // The check job's outcome.
    void OnFirmwareChecked(const std::optional<QString>& server_version);

    // One tick of timer 2 (visibility) and of timer 3 (version read).
    void OnVisibilityTimer();
    void OnVersionTimer();
    [[nodiscard]] bool visibility_timer_running() const { return timer2_.isActive(); }
    [[nodiscard]] bool version_timer_running() const { return timer3_.isActive(); }

protected:
    void OnCommand(int id) override;
    void PaintScreen(QPainter& painter) override;
    void OnDeviceChange(const DeviceChangeEvent& event) override;

private:
    void LoadPictures();
    void Enter();
    void Quit();
    void StopFirmwareCheck();
    void StreamOff();
    void ReadUpdateModeVersion();
    void ReadStreamedVersion();
    void ReadFailed();
    [[nodiscard]] bool device_open() const;

    Role role_;
    FirmwareCheck check_;  // started by Begin
    FirmwareCheckState firmware_;
    JobHandle check_job_;
    QLabel* notice_ = nullptr;
    // A full-window picture with alpha takes longer to decode than a frame may: it is decoded on a
    // thread of its own and drawn once it is there.
    Picture not_detected_;
    std::future<Picture> not_detected_decode_;
    QString controller_version_;
    bool controller_version_known_ = false;
    QTimer timer2_{this};
    QTimer timer3_{this};
    bool version_read_pending_ = false;
    RetryBackoff version_backoff_{kVersionReadPeriod};
};

}  // namespace halvex
