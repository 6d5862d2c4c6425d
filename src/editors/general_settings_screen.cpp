/*
 * Drives the general settings screen. It builds the sliders and the effect, test and firmware
 * controls, passes button commands and slider messages to GeneralSettingsModel, and applies each
 * returned GeneralChange by redrawing and, when asked, sending a preview. Each pad exchange goes
 * as a job through the device link, and the completions come back here; preview jobs compose their
 * block from the one behind controller_block_. Three timers poll the firmware version, show the
 * firmware notice when the server has newer firmware, and tick the motor test, while a fourth
 * follows the pad through PostUpdateCheck after a flash. Depart, which runs once, stops the test
 * and ends the preview session before the screen goes.
 */
#include "editors/general_settings_screen.h"

#include <QLabel>

#include "app/main_screen_model.h"
#include "controller/command_sequences.h"
#include "controller/device_change_event.h"
#include "controller/device_link.h"
#include "l10n/localized_texts.h"
#include "layout/general_layout.h"
#include "online/firmware_version_check.h"
#include "profile/little_endian.h"
#include "ui/fitted_label.h"
#include "ui/fonts.h"
#include "ui/hover_button.h"
#include "ui/layout_geometry.h"
#include "ui/my_slider_ctrl.h"
#include "ui/screen_host.h"
#include "ui/tab_strip.h"
#include "ui/vib_color_change.h"

namespace halvex {
namespace {

namespace table = layout::general;
using Id = table::Id;

using Layout = ScreenLayout<table::kControls>;

// "Arial" 20 pt, as pixels at 96 dots per inch.
constexpr int kVersionPixels = 27;
constexpr int kNoticePixels = 15;
constexpr int kUpdateNoticePixels = 15;
constexpr QColor kWhite{255, 255, 255};
constexpr QColor kUpdateNoticeColor{255, 200, 60};
constexpr char kNoticeTemplateText[] = "New firmware available!";
constexpr char kQuitOverlay[] = "main\\QuitMain.png";
// Below the web-site button, left of Back: the free band of the vibration side.
constexpr QRect kUpdateNoticeRect{600, 650, 596, 62};

// Index i of kEffectIds and of kEffects names the same button, which effect_button and
// RefreshEffectButtons rely on.
constexpr std::array<int, 4> kEffectIds{Id::kSteady, Id::kPulseSlow, Id::kPulseMedium, Id::kPulseQuick};
constexpr std::array<LightEffect, 4> kEffects{LightEffect::kSteady, LightEffect::kSlow, LightEffect::kMedium,
                                              LightEffect::kQuick};
constexpr std::array<int, 2> kStrengthSliderIds{Id::kLeftMotor, Id::kRightMotor};
constexpr std::array<int, 2> kStrengthPictureIds{Id::kLeftStrength, Id::kRightStrength};
constexpr std::array<int, 2> kTestIds{Id::kTestLeft, Id::kTestRight};

// What a prompt and the firmware update screen hide: the screen's own controls and the tabs.
std::vector<int> OwnControls()
{
    // The firmware OK button and the prompt buttons are not listed; they are shown and hidden on
    // their own.
    std::vector<int> ids{Id::kBrightness, Id::kSteady, Id::kPulseSlow, Id::kPulseMedium, Id::kPulseQuick,
                         Id::kFirmwareUpdate, Id::kSaveLighting, Id::kResetLighting, Id::kLeftMotor, Id::kRightMotor,
                         Id::kTestLeft, Id::kTestRight, Id::kResetVibration, Id::kFirmwareVersion, Id::kSaveVibration,
                         Id::kBack, Id::kWebSite, Id::kLeftStrength, Id::kRightStrength, Id::kFirmwareNotice};
    for (const layout::Row& tab : kEditorTabs) ids.push_back(tab.id);
    return ids;
}

EditorFrameLayout GeneralFrame()
{
    EditorFrameLayout frame;
    frame.background = ToQString(table::kBackground);
    frame.prompt.background = ToQString(table::kPromptBackground);
    frame.prompt.hidden = OwnControls();
    frame.prompt.yes_id = Id::kPromptYes;
    frame.prompt.no_id = Id::kPromptNo;
    frame.prompt.yes_rect = Layout::RectOf(Id::kPromptYes);
    frame.prompt.no_rect = Layout::RectOf(Id::kPromptNo);
    // No profile name, help pictures or profile file here.
    return frame;
}

QString FromView(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

CGeneralSeting::CGeneralSeting(ScreenHost& host, FirmwareCheck check)
    : EditorScreen(host, GeneralFrame()),
      model_(host.image().context.general),
      slot_(host.image(), [&host] { return host.model().current_profile_path(); })
{
    setAccessibleName(QStringLiteral("General settings"));
    // This screen shows no profile, so the frame's name label is hidden.
    profile_name_label()->hide();
    BuildControls();
    connect(&timer333_, &QTimer::timeout, this, &CGeneralSeting::OnVersionTimer);
    connect(&timer444_, &QTimer::timeout, this, &CGeneralSeting::OnNoticeTimer);
    connect(&timer111_, &QTimer::timeout, this, &CGeneralSeting::OnMotorTimer);
    connect(&post_update_timer_, &QTimer::timeout, this, &CGeneralSeting::OnPostUpdateTimer);

    // The pad's block 0 is read only outside update mode.
    shows_update_mode_ = update_mode();
    if (!shows_update_mode_) ReadControllerBlock();
    // Sets up the version generation and backoff before the version timer starts its first read.
    ForgetVersion();
    StartFirmwareCheck(std::move(check));
    Enter();
    StartTimer(timer333_, kGeneralVersionPeriod);
    StartTimer(timer444_, kGeneralNoticePeriod);
}

CGeneralSeting::~CGeneralSeting()
{
    Depart();
}

void CGeneralSeting::BuildControls()
{
    // Each slider gets its picture, the shared thumb, a 0..maximum range and its id, which
    // OnEditorMessage matches against the message's wparam.
    const auto slider = [this](int id, int maximum) {
        auto* s = new CMySliderCtrl(this);
        s->setGeometry(Layout::RectOf(id));
        s->SetPictures(LoadPicture(Layout::PictureOf(id)), LoadPicture(ToQString(table::kThumb)));
        s->SetRange(0, maximum);
        s->SetIdValue(id);
        s->setAccessibleName(Layout::NameOf(id));
        RegisterControl(id, s);
        return s;
    };
    brightness_ = slider(Id::kBrightness, kBrightnessMax);
    for (std::size_t i = 0; i < kEffectIds.size(); ++i) {
        const int id = kEffectIds[i];
        effect_buttons_[i] = AddButton(id, Layout::PictureOf(id), Layout::RectOf(id), Layout::NameOf(id));
    }
    for (const int id : {int{Id::kSaveLighting}, int{Id::kResetLighting}, int{Id::kSaveVibration},
                         int{Id::kResetVibration}, int{Id::kWebSite}, int{Id::kFirmwareUpdate}, int{Id::kBack}}) {
        (void)AddButton(id, Layout::PictureOf(id), Layout::RectOf(id), Layout::NameOf(id));
    }
    for (const Motor motor : {Motor::kLeft, Motor::kRight}) {
        const std::size_t i = Index(motor);
        strength_sliders_[i] = slider(kStrengthSliderIds[i], kStrengthMax);
        auto* picture = new CVibColorChange(this);
        picture->setGeometry(Layout::RectOf(kStrengthPictureIds[i]));
        // Drawn as decoded, without premultiplying.
        picture->SetPicture(LoadPicture(Layout::PictureOf(kStrengthPictureIds[i]), Preparation::None));
        picture->setAccessibleName(motor == Motor::kLeft ? QStringLiteral("Left strength") : QStringLiteral("Right strength"));
        RegisterControl(kStrengthPictureIds[i], picture);
        strength_pictures_[i] = picture;
        test_buttons_[i] = AddButton(kTestIds[i], Layout::PictureOf(kTestIds[i]), Layout::RectOf(kTestIds[i]),
                                     Layout::NameOf(kTestIds[i]));
        // The test buttons toggle; RefreshTestButtons sets their state from the motor test.
        test_buttons_[i]->SetToggleMode(true);
    }

    QFont version_font(QString::fromLatin1(kTextFace));
    version_font.setPixelSize(kVersionPixels);
    version_label_ = AddLabel(Id::kFirmwareVersion, Layout::RectOf(Id::kFirmwareVersion), version_font, kWhite,
                              Qt::AlignCenter, QStringLiteral("Firmware version"));

    QFont notice_font(QString::fromLatin1(kTextFace));
    notice_font.setPixelSize(kNoticePixels);
    notice_font.setBold(true);
    firmware_notice_ = AddLabel(Id::kFirmwareNotice, Layout::RectOf(Id::kFirmwareNotice), notice_font, kWhite,
                                Qt::AlignCenter, QStringLiteral("Firmware notice"));
    // The template text stands unless a localized text exists for the language. The notice stays
    // hidden until NoticeDue holds.
    firmware_notice_->setText(QString::fromLatin1(kNoticeTemplateText));
    if (const auto texts = TextsFor(context().localisation.language)) firmware_notice_->setText(FromView(texts->firmware_notice));
    firmware_notice_->hide();

    ok_button_ = AddButton(Id::kFirmwareOk, Layout::PictureOf(Id::kFirmwareOk), Layout::RectOf(Id::kFirmwareOk),
                           Layout::NameOf(Id::kFirmwareOk));
    // Hidden when built; its command, kFirmwareOk, restores the screen's controls.
    ok_button_->hide();
}

CHoverButton* CGeneralSeting::effect_button(LightEffect effect) const
{
    for (std::size_t i = 0; i < kEffects.size(); ++i) {
        if (kEffects[i] == effect) return effect_buttons_[i];
    }
    return nullptr;
}

bool CGeneralSeting::firmware_notice_shown() const { return !firmware_notice_->isHidden(); }

bool CGeneralSeting::update_notice_shown() const { return update_notice_ != nullptr && !update_notice_->isHidden(); }

GeneralSwitches CGeneralSeting::Switches() const
{
    // A switch counts as on only when the state holds exactly 1.
    return {host().state().lighting_on == 1, host().state().vibration_on == 1};
}

bool CGeneralSeting::pad_present() const { return host().device_link().device_open(); }

bool CGeneralSeting::update_mode() const { return host().device_link().update_mode(); }

int CGeneralSeting::SelectedTab() const { return kGeneralTab; }

// The slot tabs are disabled while the pad is in update mode.
bool CGeneralSeting::SlotTabsEnabled() const { return !update_mode(); }

// ---- entry and values ----

void CGeneralSeting::ReadControllerBlock()
{
    // The read runs as a job on a zeroed block. The result goes into the block behind
    // controller_block_, which later preview jobs read, and on completion into the model.
    host().device_link().Submit(
        this,
        [copy = controller_block_](CommandProtocol& protocol) {
            Block block{};
            (void)CommandSequences(protocol).ReadGeneralBlock(block);
            *copy = block;
            return block;
        },
        [this](Block block) { model_.SetControllerBlock(block); });
}

void CGeneralSeting::StartFirmwareCheck(FirmwareCheck check)
{
    // Without a check, the result is settled at once as no version.
    if (!check) {
        firmware_.Finish(std::nullopt);
        return;
    }
    // The check runs with a stop token that Depart requests; its result is posted back to this
    // screen and handled by OnFirmwareChecked.
    check_job_ = host().jobs().Start(*this, [check = std::move(check)](std::stop_token stop, JobPost<CGeneralSeting> post) {
        const std::optional<QString> version = check(stop);
        post([version](CGeneralSeting& screen) { screen.OnFirmwareChecked(version); });
    });
}

void CGeneralSeting::Reload()
{
    // Drops unsaved edits, because the model reads the general block again.
    model_.Enter(Switches());
    RefreshAll();
}

void CGeneralSeting::RefreshAll()
{
    brightness_->SetValue(model_.brightness_slider());
    RefreshEffectButtons();
    RefreshStrength(Motor::kLeft);
    RefreshStrength(Motor::kRight);
    RefreshTestButtons();
    update();
}

void CGeneralSeting::RefreshEffectButtons()
{
    for (std::size_t i = 0; i < kEffects.size(); ++i) effect_buttons_[i]->SetActive(model_.selected_effect() == kEffects[i]);
}

void CGeneralSeting::RefreshStrength(Motor motor)
{
    strength_sliders_[Index(motor)]->SetValue(model_.strength_slider(motor));
    strength_pictures_[Index(motor)]->SetLevel(model_.strength_level(motor));
}

void CGeneralSeting::RefreshTestButtons()
{
    for (const Motor motor : {Motor::kLeft, Motor::kRight}) test_buttons_[Index(motor)]->SetToggleOn(motor_test_.on(motor));
}

void CGeneralSeting::Apply(const GeneralChange& change)
{
    // Only the parts the handler flagged are redrawn.
    if (change.brightness_slider) brightness_->SetValue(model_.brightness_slider());
    if (change.effect_buttons) RefreshEffectButtons();
    for (const Motor motor : {Motor::kLeft, Motor::kRight}) {
        if (change.strength[Index(motor)]) RefreshStrength(motor);
    }
    // A release restarts the test's 300-report count at the new strength.
    if (change.restart_motor_test) {
        motor_test_.RestartCount();
        // A motor under test whose strength is 0 shows its button off.
        for (const Motor motor : {Motor::kLeft, Motor::kRight}) {
            if (motor_test_.on(motor)) test_buttons_[Index(motor)]->SetToggleOn(model_.strength(motor) > 0);
        }
    }
    if (change.preview) Preview();
}

void CGeneralSeting::SaveValues()
{
    model_.Save();
}

EditorSaveOutcome CGeneralSeting::SaveAll()
{
    SaveValues();
    EditorSaveOutcome outcome;
    outcome.saved = true;
    outcome.file = EditorFileWrite::kNoFile;  // the general block lives in the image only
    return outcome;
}

// ---- commands and messages ----

void CGeneralSeting::OnEditorCommand(int id)
{
    switch (id) {
    case Id::kSteady: Apply(model_.ChooseEffect(LightEffect::kSteady)); break;
    case Id::kPulseSlow: Apply(model_.ChooseEffect(LightEffect::kSlow)); break;
    case Id::kPulseMedium: Apply(model_.ChooseEffect(LightEffect::kMedium)); break;
    case Id::kPulseQuick: Apply(model_.ChooseEffect(LightEffect::kQuick)); break;
    // Both save buttons save light and vibration together.
    case Id::kSaveLighting:
    case Id::kSaveVibration: SaveValues(); break;
    case Id::kResetLighting: Apply(model_.ResetLighting()); break;
    case Id::kResetVibration: Apply(model_.ResetVibration()); break;
    case Id::kTestLeft: ToggleTest(Motor::kLeft); break;
    case Id::kTestRight: ToggleTest(Motor::kRight); break;
    case Id::kWebSite: host().OpenWebSite(); break;
    case Id::kFirmwareUpdate: OpenFirmwareUpdate(); break;
    case Id::kFirmwareOk: RestoreAfterUpdate(); break;
    default: break;
    }
}

bool CGeneralSeting::OnEditorMessage(const ControlMessageEvent& message)
{
    if (message.message() == WM_FIRMWARE_UPDATED) {
        OnFirmwareUpdated(static_cast<uint32_t>(message.wparam()));
        return true;
    }
    // Returning false leaves any other message to the caller.
    if (message.message() != WM_SLIDER_TRACK && message.message() != WM_SLIDER_RELEASE) return false;
    const bool track = message.message() == WM_SLIDER_TRACK;
    const auto id = static_cast<int>(message.wparam());
    if (id == Id::kBrightness) {
        // A track passes the slider's current position; a release uses the values the tracks
        // already stored.
        Apply(track ? model_.TrackBrightness(brightness_->value()) : model_.ReleaseBrightness());
        return true;
    }
    for (const Motor motor : {Motor::kLeft, Motor::kRight}) {
        if (id != kStrengthSliderIds[Index(motor)]) continue;
        Apply(track ? model_.TrackStrength(motor, strength_sliders_[Index(motor)]->value()) : model_.ReleaseStrength(motor));
        return true;
    }
    return false;
}

// ---- preview and motor test ----

void CGeneralSeting::Preview()
{
    // The boot loader knows none of these commands; without a pad there is nothing to preview.
    if (update_mode() || !pad_present() || departed_) return;
    if (preview_pending_) {
        // One preview at a time: changes made meanwhile go out together with the next.
        preview_again_ = true;
        return;
    }
    SubmitPreview();
}

void CGeneralSeting::SubmitPreview()
{
    // preview_pending_ stays set until the job completes, whatever its result. A change made
    // meanwhile sets preview_again_, and the completion then sends one preview with the latest
    // working copy, so three releases during one preview cause just one more.
    preview_pending_ = true;
    host().device_link().Submit(
        this,
        [working = model_.working_copy(), switches = model_.switches(), controller = controller_block_](CommandProtocol& protocol) {
            const Block block = GeneralSettingsModel::ComposePreview(working, *controller, switches);
            return CommandSequences(protocol).PreviewGeneral(block);
        },
        [this](bool) {
            preview_pending_ = false;
            if (std::exchange(preview_again_, false)) Preview();
        });
}

void CGeneralSeting::ToggleTest(Motor motor)
{
    // A test is ignored while vibration is switched off on the main screen or the pad is in update
    // mode.
    if (!Switches().vibration_on || update_mode()) return;
    const bool became_on = motor_test_.Toggle(motor);
    RefreshTestButtons();
    // The timer starts only when a test turns on. A test turned off stops at the next tick, which
    // also stops the timer when no test is left.
    if (became_on) StartTimer(timer111_, kMotorTestPeriod);
}

void CGeneralSeting::OnMotorTimer()
{
    const MotorTest::Tick tick = motor_test_.OnTick();
    // While a rumble job is pending, the tick sends nothing but is still counted, so 300 ticks end
    // the test even when reports are slower.
    if (tick.rumble && !rumble_pending_) SendRumble(tick.rumble->first, tick.rumble->second);
    if (tick.stop) {
        // The stop report is sent even while a rumble is still pending.
        SendRumble(false, false);
        RefreshTestButtons();
        timer111_.stop();
    }
}

void CGeneralSeting::SendRumble(bool right_on, bool left_on)
{
    // Without a pad, or with the boot loader, nothing is sent and rumble_pending_ is left as it
    // was.
    if (!pad_present() || update_mode()) return;
    const bool stop = !right_on && !left_on;
    JobOptions options;
    // The stop report goes out even when the program ends right after.
    if (stop) options.at_close = AtClose::kRun;
    // Only rumble reports mark a pending job, which OnMotorTimer waits for; the stop report is
    // submitted without this screen as owner.
    if (!stop) rumble_pending_ = true;
    host().device_link().Submit(
        stop ? nullptr : this,
        [right_on, left_on](CommandProtocol& protocol) { return protocol.SendRumble(right_on, left_on); },
        [this, stop](bool) {
            if (!stop) rumble_pending_ = false;
        },
        options);
}

void CGeneralSeting::StopMotorTest()
{
    // The timer stops first so that no tick follows; the stop report goes out only if a test ran.
    timer111_.stop();
    if (motor_test_.Stop()) SendRumble(false, false);
    RefreshTestButtons();
}

// ---- versions and the firmware notice ----

void CGeneralSeting::ForgetVersion()
{
    // Clearing the version makes NoticeDue false and lets the version timer read again.
    controller_version_.clear();
    version_backoff_.Reset();
    // A read submitted before this point drops its result, because its captured generation no
    // longer matches.
    ++version_generation_;
    version_read_pending_ = false;
}

void CGeneralSeting::ShowVersion(const QString& text)
{
    version_label_->setText(text);
    version_label_->update();
}

void CGeneralSeting::OnVersionTimer()
{
    // The timer keeps ticking while no pad is present, and stops once a version is known.
    if (!pad_present()) return;
    if (controller_version_known()) {
        timer333_.stop();
        return;
    }
    // One read at a time, and less often while the pad stays silent.
    if (version_read_pending_ || !version_backoff_.Ready(RetryBackoff::Clock::now())) return;
    ReadVersion();
}

void CGeneralSeting::ReadVersion()
{
    version_read_pending_ = true;
    // The mode is taken at submission, so the job asks the boot loader or the normal firmware as
    // the link stood then.
    const bool boot_loader = update_mode();
    host().device_link().Submit(
        this,
        [boot_loader](CommandProtocol& protocol) {
            if (boot_loader) {
                bool read_ok = false;
                QString version = protocol.QueryUpdateModeVersion(&read_ok);
                // A failed boot-loader query and a failed normal read both give an empty string,
                // which OnVersionRead treats as a failure.
                return read_ok ? version : QString();
            }
            QString version;
            (void)CommandSequences(protocol).ReadVersion(version, VersionReadMode::kAlways);
            return version;
        },
        [this, generation = version_generation_](QString version) {
            if (generation != version_generation_) return;  // asked before the pad changed
            OnVersionRead(version);
        });
}

void CGeneralSeting::OnVersionRead(const QString& version)
{
    version_read_pending_ = false;
    // This is decided before anything is updated: the post-update check gets the version only
    // while it is reading.
    const bool verifying = post_update_ && post_update_->verdict() == PostUpdateCheck::Verdict::kReading;
    if (version.isEmpty()) {
        // The backoff makes OnVersionTimer wait longer before the next try.
        version_backoff_.Failed(RetryBackoff::Clock::now());
    } else {
        controller_version_ = version;
        ShowVersion(version);
        timer333_.stop();
    }
    if (verifying) {
        const PostUpdateCheck::Verdict verdict = post_update_->OnVersionRead(version);
        if (verdict != PostUpdateCheck::Verdict::kReading) FinishPostUpdate(verdict);
    }
}

bool CGeneralSeting::NoticeDue() const
{
    // All four conditions must hold. For example, with the update screen open the notice is not
    // due even when the server version is newer.
    return firmware_.server_version_known && controller_version_known() && !update_screen_opened_ &&
           online::IsNewerFirmware(firmware_.server_version, controller_version_);
}

void CGeneralSeting::OnNoticeTimer()
{
    if (!NoticeDue()) return;
    // The timer stops once the notice is due, even when a prompt kept it hidden.
    if (!prompt_up()) firmware_notice_->show();
    timer444_.stop();
}

void CGeneralSeting::OnFirmwareChecked(const std::optional<QString>& server_version)
{
    firmware_.Finish(server_version);
    // A late server answer can show the notice at once, without waiting for timer444_.
    if (NoticeDue() && !prompt_up()) firmware_notice_->show();
}

// ---- firmware update ----

void CGeneralSeting::OpenFirmwareUpdate()
{
    // Only one update screen may be open at a time.
    if (update_screen_opened_) return;
    HostedScreen* screen = host().OpenScreen(Id::kFirmwareUpdate);
    if (screen == nullptr) return;  // no firmware update screen in this build
    screen->set_opener(this);
    update_screen_ = screen;
    update_screen_opened_ = true;
    // The pad is about to be switched: no motor runs through a flash.
    StopMotorTest();
    SetOwnControlsVisible(false);
    if (update_notice_) update_notice_->hide();
    // Destroying the update screen restores this screen. The connection uses this screen as
    // context, so Qt drops it once this screen is gone.
    connect(screen, &QObject::destroyed, this, [this] { OnUpdateScreenGone(); });
}

void CGeneralSeting::SetOwnControlsVisible(bool visible)
{
    for (const int id : OwnControls()) {
        if (id == Id::kFirmwareNotice) continue;  // shown only when due
        if (QWidget* control = Control(id)) control->setVisible(visible);
    }
    // The prompt's buttons are hidden in both directions; only the prompt itself shows them.
    save_prompt().yesButton()->hide();
    save_prompt().noButton()->hide();
}

void CGeneralSeting::OnUpdateScreenGone()
{
    // A screen that is closing does nothing more.
    if (closing()) return;
    RestoreAfterUpdate();
    // After a flash the wait keeps the flag until the pad is back; otherwise the update may be
    // opened again, and the notice says again whether the server has newer firmware.
    if (!post_update_ || post_update_->verdict() != PostUpdateCheck::Verdict::kWaiting) {
        update_screen_opened_ = false;
        if (!firmware_notice_shown()) StartTimer(timer444_, kGeneralNoticePeriod);
    }
}

void CGeneralSeting::RestoreAfterUpdate()
{
    ok_button_->hide();
    if (prompt_up()) return;
    SetOwnControlsVisible(true);
    update();
}

void CGeneralSeting::OnFirmwareUpdated(uint32_t package_version)
{
    // Each update replaces the previous check, and the check supplies the shown version until the
    // pad's own version is read.
    post_update_.emplace(package_version);
    ShowVersion(post_update_->shown_version());
    firmware_notice_->hide();
    if (update_notice_) update_notice_->hide();
    timer444_.stop();
    timer333_.stop();
    ForgetVersion();
    // While set, this flag blocks reopening the update screen and keeps NoticeDue false as the pad
    // is followed.
    update_screen_opened_ = true;
    // back is true only when the pad is present in normal mode; the check's first delay depends on
    // it.
    const bool back = pad_present() && !update_mode();
    const std::chrono::milliseconds first = post_update_->Start(back);
    post_update_delay_ = first;
    StartTimer(post_update_timer_, first);
}

void CGeneralSeting::OnPostUpdateTimer()
{
    if (!post_update_) {
        post_update_timer_.stop();
        return;
    }
    // Each poll reports whether the pad is back in normal mode; on kWaiting the timer is
    // rescheduled with the next delay the check gives.
    const PostUpdateCheck::Step step = post_update_->Poll(pad_present() && !update_mode());
    switch (step.verdict) {
    case PostUpdateCheck::Verdict::kWaiting:
        post_update_delay_ = step.next;
        StartTimer(post_update_timer_, step.next);
        break;
    case PostUpdateCheck::Verdict::kReading:
        // Back in its normal mode and settled: the flags go, and its version is read to check.
        post_update_timer_.stop();
        update_screen_opened_ = false;
        // The link leaves update mode here, so the next version read goes to the normal firmware.
        host().device_link().SetUpdateMode(false);
        shows_update_mode_ = false;
        ForgetVersion();
        StartTimer(timer333_, kGeneralVersionPeriod);
        break;
    default: FinishPostUpdate(step.verdict); break;
    }
}

void CGeneralSeting::FinishPostUpdate(PostUpdateCheck::Verdict verdict)
{
    post_update_timer_.stop();
    update_screen_opened_ = false;  // the update is offered again
    // A verified update shows no notice; any other verdict is explained in the fitted label.
    if (verdict != PostUpdateCheck::Verdict::kVerified) {
        // The pad is left in whatever mode it is: a boot loader still there keeps update mode.
        ShowUpdateNotice(UpdateNotConfirmedText(context().localisation.language, verdict, post_update_->found(),
                                                post_update_->shown_version()));
    }
    // Restarted so that the firmware notice can show again if the server still has newer firmware.
    StartTimer(timer444_, kGeneralNoticePeriod);
}

void CGeneralSeting::ShowUpdateNotice(const QString& text)
{
    // The label is created on first use and reused for later texts.
    if (update_notice_ == nullptr) {
        QFont font(QString::fromLatin1(kTextFace));
        font.setBold(true);
        update_notice_ = new FittedLabel(font, kUpdateNoticePixels, kUpdateNoticeColor, this);
        update_notice_->setGeometry(kUpdateNoticeRect);
        update_notice_->setObjectName(QStringLiteral("updateNotice"));
    }
    update_notice_->setText(text);
    update_notice_->setAccessibleName(text);
    // It stays hidden while a prompt is up; OnPromptAnswer can show it again after a declined
    // quit.
    update_notice_->setVisible(!prompt_up());
    update_notice_->raise();
}

// ---- leaving ----

void CGeneralSeting::Back()
{
    // Back is ignored while a prompt is up or the screen is closing.
    if (prompt_up() || closing()) return;
    // In update mode Back does not lead to the editors; it asks whether to quit the program.
    if (update_mode()) {
        AskQuit();
        return;
    }
    if (!model_.HasUnsavedChanges()) {
        Leave();
        return;
    }
    // quit_prompt_ tells OnPromptAnswer which prompt an answer belongs to.
    quit_prompt_ = false;
    if (update_notice_) update_notice_->hide();
    save_prompt().Ask();
}

void CGeneralSeting::AskQuit()
{
    quit_prompt_ = true;
    if (update_notice_) update_notice_->hide();
    save_prompt().Ask();
    SetOverlay(QString::fromLatin1(kQuitOverlay));
}

void CGeneralSeting::OnPromptAnswer(bool yes)
{
    // The exchange clears the flag whatever the answer.
    if (std::exchange(quit_prompt_, false)) {
        if (!yes) {
            save_prompt().Dismiss();
            // The notice comes back only when it has text and a post-update check exists.
            if (update_notice_ && !update_notice_->text().isEmpty() && post_update_) update_notice_->show();
            return;
        }
        // Depart runs first, so the stop and session-reset jobs, set to run at close, are queued
        // before the program ends.
        Depart();
        hide();
        host().EndProgram();
        return;
    }
    // Yes saves both groups, and either answer leaves.
    if (yes) SaveValues();
    Leave();
}

void CGeneralSeting::Leave()
{
    // Without a pad the screen still goes; only the exchanges are skipped (Depart sees no pad).
    Depart();
    // The screen returns to the editor recorded for the active slot when that record is one from
    // Curve to Macros; any other record, or a slot outside 0..kSlotCount-1, leads to the main
    // screen.
    const int slot = host().image().active_slot();
    if (slot >= 0 && slot < kSlotCount) {
        const SlotEditor recorded = host().state().slot_editor[static_cast<std::size_t>(slot)];
        if (recorded >= SlotEditor::Curve && recorded <= SlotEditor::Macros) {
            // The slot's editor comes back in place of this screen.
            host().OpenEditorForSlot(static_cast<int>(recorded) - 1);
            // This screen is discarded only when opening the editor did not already close it.
            if (!closing()) Discard();
            return;
        }
    }
    LeaveToMainScreen();
}

void CGeneralSeting::LeaveToMainScreen()
{
    // Depart runs only once, so when Leave has already called it this call does nothing.
    Depart();
    host().ShowSlotSelection(host().image().active_slot());
    host().ShowMainControls();
    host().state().main_controls_visible = true;
    Close();
}

void CGeneralSeting::OnClose() { Depart(); }

void CGeneralSeting::Depart()
{
    // After the first call, later calls from Leave, LeaveToMainScreen, OnClose or the destructor
    // return here.
    if (departed_) return;
    departed_ = true;
    post_update_timer_.stop();
    StopMotorTest();
    check_job_.RequestStop();  // never waited for; its late result is dropped with this screen
    // The session reset and stream off go only to a pad in normal mode; StopMotorTest above does
    // its own checks.
    if (!pad_present() || update_mode()) return;
    JobOptions options;
    // Both jobs have no owner and run even at program close, in the order submitted.
    options.at_close = AtClose::kRun;
    DeviceLink& link = host().device_link();
    // The end of the preview session (the pad goes back to its stored settings), then the stream.
    link.Submit(nullptr, [](CommandProtocol& protocol) { (void)CommandSequences(protocol).SessionReset(); }, nullptr, options);
    link.Submit(nullptr, [](CommandProtocol& protocol) { (void)CommandSequences(protocol).StreamOff(); }, nullptr, options);
}

// ---- the pad coming and going ----

void CGeneralSeting::OnDeviceChange(const DeviceChangeEvent& event)
{
    const bool open = pad_present();
    // Also when the boot loader is gone again at once (a pad that vanished mid-flash): its return
    // in normal mode still ends the update-mode road on the main screen.
    if (update_mode()) shows_update_mode_ = true;
    // A removal hides the screen only when the pad is gone outside update mode; a pad that went
    // into the boot loader keeps it shown.
    if (event.change == DeviceChange::Removal) {
        if (!update_mode() && !open) hide();
        return;
    }
    if (!open) return;
    // Waiting means a flash is being followed until the pad returns.
    const bool waiting = post_update_ && post_update_->verdict() == PostUpdateCheck::Verdict::kWaiting;
    if (update_mode()) {
        shows_update_mode_ = true;
    } else {
        // With a fresh image, the pad's block replaces the one read on entry. The model gets it at
        // once, and the block behind controller_block_ gets it through a job on the link, where
        // preview jobs read it.
        if (event.image_read && event.read_image) {
            // The pad's own block 0 as it was just read: what a switched-off group keeps.
            Block block{};
            CopyToBytes(event.read_image->context.general, std::span(block).first<sizeof(GeneralBlock)>());
            model_.SetControllerBlock(block);
            host().device_link().Submit(nullptr, [copy = controller_block_, block](CommandProtocol&) { *copy = block; });
        }
        // Back in its normal mode without a flash to check: the update-mode road ends on the main
        // screen. With the update screen still over this one, that screen decides.
        if (shows_update_mode_ && !waiting && !post_update_reading() && !update_screen_) {
            LeaveToMainScreen();
            return;
        }
        shows_update_mode_ = false;
    }
    // Re-entering rereads the general block, so unsaved edits are dropped and a stored period is
    // shown at 255.
    model_.Reenter(Switches());
    RefreshAll();
    show();
    // An open update screen stays on top.
    if (!update_screen_) raise();
    if (waiting || post_update_reading()) return;  // the wait reads the version when the pad has settled
    // A new pad may carry other firmware, so its version is read again and the notice is checked
    // again.
    ForgetVersion();
    StartTimer(timer333_, kGeneralVersionPeriod);
    if (!firmware_notice_shown()) StartTimer(timer444_, kGeneralNoticePeriod);
}

}  // namespace halvex
