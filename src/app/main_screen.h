#pragma once
// The one top-level window: a 1280 x 720 dialog that owns the device link and the image for the
// whole run, shows the four slots, the editor and library buttons, the back-button, lighting and
// vibration switches, "ACTIVATE PROFILES", the web-site button and the quit question, and hosts
// every other screen as a child laid over its client area. Other screens reach the shared state
// and the operations below through its ScreenHost side; it closes every one of them before its
// own state goes.

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include "app/main_screen_model.h"
#include "controller/activation.h"
#include "layout/main_layout.h"
#include "controller/command_protocol.h"
#include "controller/device_change_event.h"
#include "controller/device_link.h"
#include "controller/retry_backoff.h"
#include "online/firmware_check.h"
#include "online/job_runner.h"
#include "ui/screen_host.h"
#include "ui/skin_screen.h"

namespace halvex {

class BlockProgressBar;
class CHoverButton;
class CMyStatic;
class DeviceBus;
class HostedScreen;
class InitializationInterface;


inline constexpr std::string_view kNormalBackground = layout::main_screen::kBackground;
inline constexpr std::string_view kQuitQuestionPicture = layout::main_screen::kQuitQuestion;
inline constexpr std::string_view kActivationSuccessPicture = layout::main_screen::kActivationSuccess;
inline constexpr std::string_view kActivationFailurePicture = layout::main_screen::kActivationFailure;
inline constexpr std::chrono::milliseconds kVersionTimerPeriod{10};  // timer 1111

struct MainScreenOptions {
    QString resource_folder;        // pictures: resource_folder + "res/" + language + name
    QString data_folder;            // profile folders (MyProFile/ ...)
    QStringList arguments;          // for --language
    QString web_site;
    std::chrono::milliseconds read_timeout{1000};
    CommandProtocol::Pause pause;   // empty: real sleeps
    FirmwareCheck firmware_check;   // empty: no server configured
    FirmwareCheck settings_firmware_check;  // the general settings screen's (its smaller buffer)
    JobRunner* jobs = nullptr;      // the application's; null: the window runs its own
    // Tests tick the timers themselves: they stay active but never fire on their own.
    bool timers_ticked_by_hand = false;
    // Empty: the steady clock. Tests step their own.
    std::function<std::chrono::steady_clock::time_point()> now;
    // Empty: the desktop's browser. Returns whether one could be started.
    std::function<bool(const QUrl&)> open_url;
};

// Exit sits almost where the greeting's Enter was: a double-click on Enter must not ask to quit.
inline constexpr std::chrono::milliseconds kExitGuard{400};

class CqorinDlg : public QDialog, public ScreenHost {
    Q_OBJECT
public:
    // Creates a screen laid over the main screen; null while that screen does not exist.
    using ScreenFactory = std::function<HostedScreen*(ScreenHost&)>;

    CqorinDlg(DeviceBus& bus, MainScreenOptions options, QWidget* parent = nullptr);
    ~CqorinDlg() override;

    // Shared state (ScreenHost).
    [[nodiscard]] MainScreenModel& model() override { return model_; }
    [[nodiscard]] MainScreenState& state() override { return model_.state(); }
    [[nodiscard]] ControllerImage& image() override { return image_; }
    [[nodiscard]] JobRunner& jobs() override { return *jobs_; }
    [[nodiscard]] const ScreenContext& screen_context() const override { return screen_->context(); }
    [[nodiscard]] QWidget& host_widget() override { return *this; }
    // The pad: sequences are submitted here, presence and device changes come from here.
    [[nodiscard]] DeviceLink& device_link() override { return link_; }
    [[nodiscard]] DeviceLink& link() { return link_; }
    [[nodiscard]] const QString& program_folder() const { return program_folder_; }
    [[nodiscard]] const QString& data_folder() const { return options_.data_folder; }
    [[nodiscard]] const FirmwareCheck& settings_firmware_check() const { return options_.settings_firmware_check; }
    [[nodiscard]] SkinScreen& screen() { return *screen_; }
    [[nodiscard]] QWidget* Control(int id) const { return screen_->Control(id); }

    // Operations every screen uses (ScreenHost).
    void HideMainControls() override;
    void ShowMainControls() override;
    void ShowSlotSelection(int n) override;
    void DeriveSlotSwitches(int slot) override;
    void RefreshSwitchButtons() override;
    void ShowProfileName() override;
    void OpenEditorForSlot(int n) override;
    void ChooseSlot(int slot) override;
    void EndProgram() override;
    void OpenWebSite() override;
    HostedScreen* OpenScreen(int control_id) override;
    [[nodiscard]] DeviceChangeSubscription RegisterForDeviceChanges(DeviceChangeHandler handler) override;
    void TrackScreen(HostedScreen& screen) override;
    void ForgetScreen(HostedScreen& screen) override;
    // Open hosted screens, oldest first.
    [[nodiscard]] std::vector<HostedScreen*> open_screens() const;

    // Where later screens plug in: editors by OpenEditorForSlot number, others by the id of the
    // control that opens them (1000..1004, 1142).
    void SetEditorFactory(int editor, ScreenFactory factory);
    void SetScreenFactory(int control_id, ScreenFactory factory);
    [[nodiscard]] int last_requested_editor() const { return last_requested_editor_; }
    [[nodiscard]] int last_requested_screen() const { return last_requested_screen_; }

    // The greeting (gone after Enter) and the controller-not-detected window.
    [[nodiscard]] InitializationInterface* startup_window() const;
    [[nodiscard]] InitializationInterface* not_detected_window() const;

    // A click on control id (also what the buttons call).
    void OnCommand(int id);
    // One tick of timer 1111.
    void OnVersionTimer();
    [[nodiscard]] bool version_timer_running() const { return version_timer_.isActive(); }
    // The pad has been opened and its image read (start-up), or no pad was there.
    [[nodiscard]] bool image_read_done() const { return image_read_done_; }
    // Between the click on "ACTIVATE PROFILES" and its result.
    [[nodiscard]] bool activation_running() const { return activation_running_; }
    [[nodiscard]] const BlockProgressBar* activation_progress() const { return activation_progress_; }
    // Shown when no browser could be started for the web-site button; null until then.
    [[nodiscard]] QWidget* web_site_notice() const { return web_site_notice_.data(); }
    // Shown instead of a result picture when activation finds the pad in update mode; null until then.
    [[nodiscard]] QLabel* update_mode_notice() const { return update_mode_notice_.data(); }
    // Starts a timer of this window or of its child screens with its period.
    void StartTimer(QTimer& timer, std::chrono::milliseconds period) const override;

signals:
    // After the window has painted for the first time.
    void firstPainted();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceWindow();
    void CreateControls();
    // All pictures not decoded yet, or (step) the next one, then the rest a turn of the loop later.
    void LoadMainPictures(bool step = false);
    void OnLinkStarted(LinkStartOutcome outcome);
    void TakeImageRead(const ControllerImage& read);
    void OnActivationDone(const ActivationOutcome& outcome);
    void ShowActivationResult(std::string_view picture);
    // Activation asked for while the pad runs its boot loader: nothing is sent, a notice says why.
    void RefuseActivationInUpdateMode();
    void SetNormalControlsEnabled(bool enabled);
    void ApplyImageRead(bool read_ok, bool derive_all_slots);
    void OnDeviceChange(const DeviceChangeEvent& event);
    // A pad in update mode after start-up: the general settings screen, where the update is.
    void FollowPadIntoUpdateMode();
    void CloseHostedScreens();
    void OpenEditorFromMain(SlotEditor editor);
    void CreateEditor(int n);
    void AskQuit();
    // Arrow keys on the slot strip move the focus along it; false for any other key or widget.
    bool MoveAlongSlotStrip(QWidget* from, int key);
    [[nodiscard]] std::chrono::steady_clock::time_point Now() const;
    void AnswerQuit(bool yes);
    void Activate();
    void DismissActivationResult();
    void ShowNormalBackground();
    void SetOverlayControlsVisible(bool quit, bool ok);
    [[nodiscard]] CHoverButton* Button(int id) const;

    MainScreenOptions options_;
    std::unique_ptr<JobRunner> own_jobs_;  // when the application gave none
    JobRunner* jobs_ = nullptr;
    QString program_folder_;
    ControllerImage image_;
    DeviceLink link_;
    MainScreenModel model_;
    SkinScreen* screen_ = nullptr;
    CMyStatic* name_label_ = nullptr;
    DeviceChangeSubscription device_subscription_;
    QPointer<InitializationInterface> startup_window_;
    QPointer<InitializationInterface> not_detected_window_;
    std::array<QPointer<HostedScreen>, kEditorCount> editors_;
    std::vector<QPointer<HostedScreen>> hosted_;  // every open hosted screen, oldest first
    std::array<ScreenFactory, kEditorCount> editor_factories_;
    std::map<int, ScreenFactory> screen_factories_;
    int last_requested_editor_ = -1;
    int last_requested_screen_ = 0;
    QTimer version_timer_;
    bool version_read_pending_ = false;
    bool boot_loader_seen_ = false;  // since the last arrival of the normal-mode pad
    RetryBackoff version_backoff_{kVersionTimerPeriod};
    bool image_read_done_ = false;
    bool activation_running_ = false;
    BlockProgressBar* activation_progress_ = nullptr;
    bool painted_ = false;
    std::chrono::steady_clock::time_point greeting_left_at_{};
    QPointer<QWidget> web_site_notice_;
    QPointer<QLabel> update_mode_notice_;
    std::size_t main_pictures_loaded_ = 0;  // of kButtons, then the name label and the background
};

}  // namespace halvex
