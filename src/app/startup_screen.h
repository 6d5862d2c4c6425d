#pragma once
// The start-up screen. The first window greets the user: it waits for the pad, reads its firmware
// version, shows the firmware notice when the server has a newer one, and offers Enter or Quit.
// The second stays hidden behind the main screen and becomes the controller-not-detected display
// whenever the pad is unplugged after start-up.

#include <chrono>
#include <future>
#include <memory>

#include <QLabel>
#include <QTimer>

#include "controller/device_change_subscription.h"
#include "controller/retry_backoff.h"
#include "online/firmware_check.h"
#include "ui/picture.h"
#include "ui/skin_screen.h"

namespace halvex {

class CqorinDlg;
struct DeviceChangeEvent;

enum StartupControl : int { IDC_ENTER = 1, IDC_QUIT = 2, IDC_FIRMWARE_NOTICE = 1232 };

inline constexpr char kStartupBackground[] = "init\\Initbackg.jpg";
inline constexpr char kNotDetectedPicture[] = "init\\Notdetected.png";
inline constexpr char kEnterPicture[] = "init\\next.png";
inline constexpr char kStartupQuitPicture[] = "init\\NOTQuit.png";
inline constexpr std::chrono::milliseconds kVisibilityTimerPeriod{100};  // timer 2
inline constexpr std::chrono::milliseconds kVersionReadPeriod{10};       // timer 3

class InitializationInterface : public SkinScreen {
    Q_OBJECT
public:
    enum class Role { Greeting, NotDetected };

    // The greeting takes the firmware check; the other window has none. Shown before the pad is
    // read; Begin, once the main screen has the image, starts the timers and the check.
    InitializationInterface(CqorinDlg& main, Role role, std::unique_ptr<FirmwareCheck> check);
    ~InitializationInterface() override;

    void Begin();

    [[nodiscard]] Role role() const { return role_; }
    [[nodiscard]] const QString& controller_version() const { return controller_version_; }
    [[nodiscard]] bool controller_version_known() const { return controller_version_known_; }
    [[nodiscard]] QString firmware_notice_text() const { return notice_->text(); }

    // One tick of timer 2 (visibility) and of timer 3 (version read).
    void OnVisibilityTimer();
    void OnVersionTimer();
    [[nodiscard]] bool visibility_timer_running() const { return timer2_.isActive(); }
    [[nodiscard]] bool version_timer_running() const { return timer3_.isActive(); }

protected:
    void OnCommand(int id) override;
    void PaintScreen(QPainter& painter) override;

private:
    void LoadPictures();
    void Enter();
    void Quit();
    void StopFirmwareCheck();
    void StreamOff();
    void ReadUpdateModeVersion();
    void ReadStreamedVersion();
    void ReadFailed();
    void OnDeviceChange(const DeviceChangeEvent& event);
    [[nodiscard]] bool device_open() const;

    CqorinDlg& main_;
    Role role_;
    std::unique_ptr<FirmwareCheck> check_;
    QLabel* notice_ = nullptr;
    // A full-window picture with alpha takes longer to decode than a frame may: it is decoded on a
    // thread of its own and drawn once it is there.
    Picture not_detected_;
    std::future<Picture> not_detected_decode_;
    QString controller_version_;
    bool controller_version_known_ = false;
    QTimer timer2_;
    QTimer timer3_;
    bool version_read_pending_ = false;
    RetryBackoff version_backoff_{kVersionReadPeriod};
    DeviceChangeSubscription device_notification_;
};

}  // namespace halvex
