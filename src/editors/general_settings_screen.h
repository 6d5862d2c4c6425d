#pragma once
// The general settings screen: the pad's light and vibration strengths with a live preview, the
// motor test, the pad's firmware version and the notice of newer firmware on the maker's server,
// the firmware update button, the web-site button and the tabs. The rules are
// GeneralSettingsModel's and MotorTest's; every exchange with the pad goes through the device link
// and the server check runs as a job, so nothing here waits.
//
// In update mode (the pad runs its boot loader) only the boot loader's version is asked, the slot
// tabs do nothing and Back asks whether to quit. A pad that comes back in normal mode takes the
// screen back to the main screen, unless it is the end of a flash, which is then checked.

#include <array>
#include <memory>
#include <optional>

#include <QPointer>
#include <QTimer>

#include "controller/retry_backoff.h"
#include "editors/editor_screen.h"
#include "editors/general_settings_model.h"
#include "editors/post_update_check.h"
#include "online/firmware_check.h"
#include "online/job_runner.h"
#include "profile/controller_image.h"

class QLabel;

namespace halvex {

class CHoverButton;
class CMySliderCtrl;
class CVibColorChange;
class FittedLabel;

inline constexpr std::chrono::milliseconds kGeneralVersionPeriod{10};   // timer 333
inline constexpr std::chrono::milliseconds kGeneralNoticePeriod{10};    // timer 444
inline constexpr std::chrono::milliseconds kMotorTestPeriod{10};        // timer 111

class CGeneralSeting : public EditorScreen {
    Q_OBJECT
public:
    // check: the server's version check, run as a job of this screen (empty: no server).
    CGeneralSeting(ScreenHost& host, FirmwareCheck check);
    ~CGeneralSeting() override;

    [[nodiscard]] const GeneralSettingsModel& model() const { return model_; }
    [[nodiscard]] const MotorTest& motor_test() const { return motor_test_; }
    [[nodiscard]] CMySliderCtrl* brightness_slider() const { return brightness_; }
    [[nodiscard]] CMySliderCtrl* strength_slider(Motor motor) const { return strength_sliders_[Index(motor)]; }
    [[nodiscard]] CVibColorChange* strength_picture(Motor motor) const { return strength_pictures_[Index(motor)]; }
    [[nodiscard]] CHoverButton* effect_button(LightEffect effect) const;
    [[nodiscard]] CHoverButton* test_button(Motor motor) const { return test_buttons_[Index(motor)]; }
    [[nodiscard]] QLabel* version_label() const { return version_label_; }
    [[nodiscard]] QLabel* firmware_notice() const { return firmware_notice_; }
    [[nodiscard]] bool firmware_notice_shown() const;
    // Our own notice when a flash could not be confirmed; null until one is shown.
    [[nodiscard]] FittedLabel* update_notice() const { return update_notice_; }
    [[nodiscard]] bool update_notice_shown() const;

    [[nodiscard]] const QString& controller_version() const { return controller_version_; }
    [[nodiscard]] bool controller_version_known() const { return !controller_version_.isEmpty(); }
    [[nodiscard]] const FirmwareCheckState& firmware_check() const { return firmware_; }
    [[nodiscard]] bool update_screen_opened() const { return update_screen_opened_; }
    [[nodiscard]] const std::optional<PostUpdateCheck>& post_update() const { return post_update_; }
    [[nodiscard]] bool quit_prompt_up() const { return quit_prompt_; }
    // The screen shows the update-mode state (entered in it, or the pad switched since).
    [[nodiscard]] bool shows_update_mode() const { return shows_update_mode_; }

    // Timers (public so that tests tick them by hand).
    void OnVersionTimer();     // 333
    void OnNoticeTimer();      // 444
    void OnMotorTimer();       // 111
    void OnPostUpdateTimer();  // the wait after a flash
    [[nodiscard]] bool version_timer_running() const { return timer333_.isActive(); }
    [[nodiscard]] bool notice_timer_running() const { return timer444_.isActive(); }
    [[nodiscard]] bool motor_timer_running() const { return timer111_.isActive(); }
    [[nodiscard]] bool post_update_timer_running() const { return post_update_timer_.isActive(); }
    // The delay the wait after a flash asked its timer for last (200 ms polls, then 1 s).
    [[nodiscard]] std::chrono::milliseconds post_update_delay() const { return post_update_delay_; }

    // The check job's outcome.
    void OnFirmwareChecked(const std::optional<QString>& server_version);

    void Back() override;

protected:
    void Reload() override;
    [[nodiscard]] bool NeedsSavePrompt() const override { return model_.HasUnsavedChanges(); }
    EditorSaveOutcome SaveAll() override;
    [[nodiscard]] const EditorSlot& editor_slot() const override { return slot_; }
    void OnEditorCommand(int id) override;
    bool OnEditorMessage(const ControlMessageEvent& message) override;
    [[nodiscard]] int SelectedTab() const override;
    [[nodiscard]] bool SlotTabsEnabled() const override;
    void Leave() override;
    void OnPromptAnswer(bool yes) override;
    void OnDeviceChange(const DeviceChangeEvent& event) override;
    void OnClose() override;

private:
    static std::size_t Index(Motor motor) { return static_cast<std::size_t>(motor); }
    void BuildControls();
    [[nodiscard]] GeneralSwitches Switches() const;
    [[nodiscard]] bool pad_present() const;
    [[nodiscard]] bool update_mode() const;
    void ReadControllerBlock();
    void StartFirmwareCheck(FirmwareCheck check);
    void Apply(const GeneralChange& change);
    void RefreshAll();
    void RefreshEffectButtons();
    void RefreshStrength(Motor motor);
    void RefreshTestButtons();
    void Preview();
    void SubmitPreview();
    void ToggleTest(Motor motor);
    void SendRumble(bool right_on, bool left_on);
    void StopMotorTest();
    void SaveValues();
    void ShowVersion(const QString& text);
    void ForgetVersion();
    void ReadVersion();
    void OnVersionRead(const QString& version);
    [[nodiscard]] bool NoticeDue() const;
    void OpenFirmwareUpdate();
    void OnUpdateScreenGone();
    void OnFirmwareUpdated(uint32_t package_version);
    void FinishPostUpdate(PostUpdateCheck::Verdict verdict);
    void ShowUpdateNotice(const QString& text);
    void SetOwnControlsVisible(bool visible);
    void RestoreAfterUpdate();
    void AskQuit();
    void LeaveToMainScreen();
    [[nodiscard]] bool post_update_reading() const
    {
        return post_update_ && post_update_->verdict() == PostUpdateCheck::Verdict::kReading;
    }
    // What leaving always sends: the stop report of a running motor test, the end of the preview
    // session and the end of the stream. Once.
    void Depart();

    GeneralSettingsModel model_;
    MotorTest motor_test_;
    EditorSlot slot_;
    // The pad's block 0 as the entry read left it: written on the link thread by that read and
    // read there by each preview, so a preview submitted before the read's outcome arrives still
    // carries it.
    std::shared_ptr<Block> controller_block_ = std::make_shared<Block>();

    CMySliderCtrl* brightness_ = nullptr;
    std::array<CMySliderCtrl*, 2> strength_sliders_{};
    std::array<CVibColorChange*, 2> strength_pictures_{};
    std::array<CHoverButton*, 4> effect_buttons_{};
    std::array<CHoverButton*, 2> test_buttons_{};
    QLabel* version_label_ = nullptr;
    QLabel* firmware_notice_ = nullptr;
    FittedLabel* update_notice_ = nullptr;
    CHoverButton* ok_button_ = nullptr;

    QTimer timer333_{this};
    QTimer timer444_{this};
    QTimer timer111_{this};
    QTimer post_update_timer_{this};

    QString controller_version_;
    bool version_read_pending_ = false;
    int version_generation_ = 0;  // a read asked before the last ForgetVersion is dropped
    RetryBackoff version_backoff_{kGeneralVersionPeriod};

    FirmwareCheckState firmware_;
    JobHandle check_job_;

    bool preview_pending_ = false;  // submitted, not run yet
    bool preview_again_ = false;    // changed meanwhile: one more with the newest values
    bool rumble_pending_ = false;

    bool update_screen_opened_ = false;
    QPointer<HostedScreen> update_screen_;
    std::optional<PostUpdateCheck> post_update_;
    std::chrono::milliseconds post_update_delay_{0};
    bool shows_update_mode_ = false;
    bool quit_prompt_ = false;
    bool departed_ = false;
};

}  // namespace halvex
