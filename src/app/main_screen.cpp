#include "app/main_screen.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include "app/app_settings.h"
#include "app/cqorin_app.h"
#include "l10n/language.h"
#include "app/startup_screen.h"
#include "controller/activation.h"
#include "controller/command_sequences.h"
#include "controller/device_bus.h"
#include "ui/accessible_names.h"
#include "ui/fonts.h"
#include "ui/hover_button.h"
#include "ui/key_swallow_filter.h"
#include "ui/my_static.h"
#include "ui/picture_path.h"

namespace halvex {
namespace {

struct ControlEntry {
    int id;
    const char* picture;
    QRect rect;
    const char* name;  // what assistive technology reads; the visible words are in the picture
};

// Every image button of the main screen at its place.
const ControlEntry kButtons[] = {
    {IDC_CONTROLLER_PROFILES, "main\\Profiles-Controller.png", {162, 116, 282, 118}, "Controller profiles"},
    {IDC_MY_PROFILES, "main\\Profiles-My.png", {162, 238, 282, 118}, "My profiles"},
    {IDC_DOWNLOAD_PROFILES, "main\\Profiles-Download.png", {162, 363, 282, 118}, "Download profiles"},
    {IDC_MAKER_PROFILES, "main\\Profiles-Zelvo.png", {162, 486, 282, 118}, "Zelvo profiles"},
    {IDC_CURVE, "main\\right_joyG.png", {514, 116, 282, 156}, "Stick curve"},
    {IDC_MAPPING, "main\\MappingG.png", {866, 116, 282, 156}, "Button mapping"},
    {IDC_TRIGGERS, "main\\TriggersG.png", {514, 278, 282, 156}, "Trigger dead zones"},
    {IDC_MACROS, "main\\Macros.png", {866, 278, 282, 156}, "Macros"},
    {IDC_GENERAL, "main\\General.png", {0, 540, 47, 180}, nullptr},
    {IDC_SLOT_1, "main\\profile1.png", {0, 0, 47, 133}, nullptr},
    {IDC_SLOT_1 + 1, "main\\profile2.png", {0, 134, 47, 135}, nullptr},
    {IDC_SLOT_1 + 2, "main\\profile3.png", {0, 270, 47, 134}, nullptr},
    {IDC_SLOT_4, "main\\profile4.png", {0, 405, 47, 134}, nullptr},
    {IDC_NEW_PROFILE, "main\\new.png", {731, 48, 51, 24}, "New profile"},
    {IDC_ACTIVATE, "main\\ProfileActivate.png", {702, 643, 251, 37}, "Activate profiles"},
    {IDC_WEB_SITE, "main\\website.png", {168, 644, 272, 40}, "Web site"},
    {IDC_EXIT, "main\\home.png", {1207, 668, 38, 35}, "Exit"},
    {IDC_SHORTCUTS_ON, "main\\ON.png", {702, 515, 51, 25}, "Back-button shortcuts on"},
    {IDC_SHORTCUTS_OFF, "main\\OFF.png", {779, 515, 51, 25}, "Back-button shortcuts off"},
    {IDC_MACRO_ON, "main\\ON.png", {1008, 515, 51, 25}, "Back-button macros on"},
    {IDC_MACRO_OFF, "main\\OFF.png", {1084, 515, 51, 25}, "Back-button macros off"},
    {IDC_LIGHTING_ON, "main\\ON.png", {702, 570, 51, 25}, "Lighting on"},
    {IDC_LIGHTING_OFF, "main\\OFF.png", {779, 570, 51, 25}, "Lighting off"},
    {IDC_VIBRATION_ON, "main\\ON.png", {1007, 570, 51, 25}, "Vibration on"},
    {IDC_VIBRATION_OFF, "main\\OFF.png", {1084, 570, 51, 25}, "Vibration off"},
    {IDC_QUIT_YES, "main\\quityes.png", {531, 370, 125, 36}, nullptr},
    {IDC_QUIT_NO, "main\\quitno.png", {685, 370, 125, 36}, nullptr},
    {IDC_ACTIVATION_OK, "main\\writeOK.png", {612, 425, 125, 36}, "OK"},
};

constexpr QRect kProfileNameRect{1030, 20, 220, 38};
constexpr char kProfileNamePicture[] = "main\\Profile-Edit.png";

// The controls of the normal main screen (everything but the three overlay buttons).
constexpr int kNormalControls[] = {
    IDC_CONTROLLER_PROFILES, IDC_MY_PROFILES, IDC_DOWNLOAD_PROFILES, IDC_MAKER_PROFILES,
    IDC_NEW_PROFILE, IDC_TRIGGERS, IDC_MAPPING, IDC_MACROS, IDC_CURVE, IDC_GENERAL, IDC_ACTIVATE,
    IDC_EXIT, IDC_SLOT_1, IDC_SLOT_1 + 1, IDC_SLOT_1 + 2, IDC_SLOT_4, IDC_PROFILE_NAME, IDC_WEB_SITE,
    IDC_SHORTCUTS_ON, IDC_SHORTCUTS_OFF, IDC_MACRO_ON, IDC_MACRO_OFF,
    IDC_LIGHTING_ON, IDC_LIGHTING_OFF, IDC_VIBRATION_ON, IDC_VIBRATION_OFF,
};
constexpr int kOverlayControls[] = {IDC_QUIT_YES, IDC_QUIT_NO, IDC_ACTIVATION_OK};

QString AccessibleNameOf(const ControlEntry& entry, int language)
{
    if (entry.name != nullptr) return QString::fromLatin1(entry.name);
    if (entry.id >= IDC_SLOT_1 && entry.id <= IDC_SLOT_4) {
        return AccessibleName(static_cast<ButtonRole>(static_cast<int>(ButtonRole::ProfileSlot1) + entry.id - IDC_SLOT_1),
                              language);
    }
    if (entry.id == IDC_GENERAL) return AccessibleName(ButtonRole::GeneralSettings, language);
    return AccessibleName(entry.id == IDC_QUIT_YES ? ButtonRole::Yes : ButtonRole::No, language);
}

// The editor numbers of OpenEditorForSlot are one below the slot_editor values.
int EditorIndexOf(SlotEditor editor) { return static_cast<int>(editor) - 1; }

}  // namespace

CqorinDlg::CqorinDlg(DeviceBus& bus, MainScreenOptions options, QWidget* parent)
    : QDialog(parent),
      options_(std::move(options)),
      protocol_(image_.context),
      presence_(image_, protocol_, bus),
      model_(image_, options_.data_folder)
{
    setWindowTitle(AppTitle());
    (void)RegisterFonts();
    PlaceWindow();
    // No caption buttons; a close request from the window manager still ends the dialog at once.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    new KeySwallowFilter(this, SwallowedKeys::EnterEscapeSpace);

    const Localisation localisation = LoadLanguage(options_.arguments);
    // Names in the pad's memory are in the code page of the running language.
    image_.context.language = localisation.language;
    program_folder_ = ProgramFolder();
    protocol_.set_read_timeout(options_.read_timeout);
    if (options_.pause) protocol_.set_pause(options_.pause);

    device_subscription_ = presence_.RegisterForDeviceChanges(
        DeviceChangeOrder::MainScreen, [this](const DeviceChangeEvent& e) { OnDeviceChange(e); });
    screen_ = new SkinScreen(ScreenContext{WithTrailingSlash(options_.resource_folder), localisation}, this);
    screen_->installEventFilter(this);
    CreateControls();
    ShowNormalBackground();

    presence_.Start();
    ApplyImageRead(presence_.image_read_ok(), true);
    ShowSlotSelection(image_.active_slot());
    RefreshSwitchButtons();
    ShowProfileName();

    auto check = options_.firmware_check ? options_.firmware_check() : std::make_unique<NoFirmwareCheck>();
    startup_window_ = new InitializationInterface(*this, InitializationInterface::Role::Greeting, std::move(check));
    startup_window_->installEventFilter(this);
    startup_window_->show();
    not_detected_window_ = new InitializationInterface(*this, InitializationInterface::Role::NotDetected, nullptr);
    not_detected_window_->hide();

    connect(&version_timer_, &QTimer::timeout, this, &CqorinDlg::OnVersionTimer);
    StartTimer(version_timer_, kVersionTimerPeriod);
    state().main_controls_visible = true;
}

CqorinDlg::~CqorinDlg()
{
    version_timer_.stop();
    // The child screens use the pad link, which goes before QWidget deletes its children.
    delete startup_window_.data();
    delete not_detected_window_.data();
    for (auto& editor : editors_) delete editor.data();
}

InitializationInterface* CqorinDlg::startup_window() const { return startup_window_.data(); }

InitializationInterface* CqorinDlg::not_detected_window() const { return not_detected_window_.data(); }

void CqorinDlg::PlaceWindow()
{
    setFixedSize(kScreenSize);
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) return;
    const QRect area = primary->geometry();
    const auto axis = [](int screen_origin, int screen_size, int window_size) {
        return screen_size < window_size ? screen_origin : screen_origin + (screen_size - window_size) / 2;
    };
    move(axis(area.x(), area.width(), kScreenSize.width()), axis(area.y(), area.height(), kScreenSize.height()));
}

void CqorinDlg::CreateControls()
{
    const int language = screen_->context().localisation.language;
    for (const ControlEntry& entry : kButtons) {
        (void)screen_->AddButton(entry.id, QString::fromLatin1(entry.picture), entry.rect, AccessibleNameOf(entry, language));
    }
    connect(screen_, &SkinScreen::command, this, &CqorinDlg::OnCommand);

    name_label_ = new CMyStatic(screen_);
    name_label_->setGeometry(kProfileNameRect);
    name_label_->SetControlId(kProfileNameCaptionId);
    name_label_->SetPicture(screen_->LoadPicture(QString::fromLatin1(kProfileNamePicture)), true);
    name_label_->setAlignment(Qt::AlignCenter);
    name_label_->setAccessibleName(tr("Profile name"));
    name_label_->installEventFilter(this);
    screen_->RegisterControl(IDC_PROFILE_NAME, name_label_);
    SetOverlayControlsVisible(false, false);
}

CHoverButton* CqorinDlg::Button(int id) const
{
    return qobject_cast<CHoverButton*>(screen_->Control(id));
}

void CqorinDlg::ApplyImageRead(bool read_ok, bool derive_all_slots)
{
    model_.AfterImageRead(read_ok, derive_all_slots);
}

void CqorinDlg::ShowProfileName()
{
    name_label_->setText(state().current_profile_name);
}

void CqorinDlg::HideMainControls()
{
    for (int id : kNormalControls) screen_->Control(id)->hide();
    for (int id : kOverlayControls) screen_->Control(id)->hide();
}

void CqorinDlg::ShowMainControls()
{
    if (state().activation_result_shown) {
        Button(IDC_ACTIVATION_OK)->show();
    } else if (state().quit_confirm_shown) {
        Button(IDC_QUIT_YES)->show();
        Button(IDC_QUIT_NO)->show();
    } else {
        for (int id : kNormalControls) screen_->Control(id)->show();
    }
}

void CqorinDlg::SetOverlayControlsVisible(bool quit, bool ok)
{
    Button(IDC_QUIT_YES)->setVisible(quit);
    Button(IDC_QUIT_NO)->setVisible(quit);
    Button(IDC_ACTIVATION_OK)->setVisible(ok);
}

void CqorinDlg::ShowSlotSelection(int n)
{
    for (int s = 0; s < kSlotCount; ++s) Button(IDC_SLOT_1 + s)->SetActive(s == n);
    Button(IDC_GENERAL)->SetActive(n == kSlotCount);
}

void CqorinDlg::DeriveSlotSwitches(int slot) { model_.DeriveSlotSwitches(slot); }

void CqorinDlg::RefreshSwitchButtons()
{
    const auto slot = static_cast<std::size_t>(image_.active_slot());
    const auto pair = [this](int on_id, int off_id, bool on) {
        Button(on_id)->SetActive(on);
        Button(off_id)->SetActive(!on);
    };
    pair(IDC_SHORTCUTS_ON, IDC_SHORTCUTS_OFF, state().shortcuts_on[slot] == 1);
    pair(IDC_MACRO_ON, IDC_MACRO_OFF, state().macro_on[slot] == 1);
    pair(IDC_LIGHTING_ON, IDC_LIGHTING_OFF, state().lighting_on == 1);
    pair(IDC_VIBRATION_ON, IDC_VIBRATION_OFF, state().vibration_on == 1);
}

void CqorinDlg::SetEditorFactory(int editor, ScreenFactory factory)
{
    if (editor >= 0 && editor < kEditorCount) editor_factories_[static_cast<std::size_t>(editor)] = std::move(factory);
}

void CqorinDlg::SetScreenFactory(int control_id, ScreenFactory factory)
{
    screen_factories_[control_id] = std::move(factory);
}

void CqorinDlg::OpenEditorForSlot(int n)
{
    if (n < 0 || n >= kEditorCount) return;
    // An editor may ask for this from its own handlers (its tab strip changes the slot), so the old
    // ones are hidden now and deleted once that handler has returned.
    for (auto& editor : editors_) {
        if (!editor) continue;
        editor->hide();
        editor->deleteLater();
        editor.clear();
    }
    CreateEditor(n);
}

void CqorinDlg::OpenEditorFromMain(SlotEditor editor)
{
    state().slot_editor[static_cast<std::size_t>(image_.active_slot())] = editor;
    CreateEditor(EditorIndexOf(editor));
}

void CqorinDlg::CreateEditor(int n)
{
    last_requested_editor_ = n;
    const auto& factory = editor_factories_[static_cast<std::size_t>(n)];
    QWidget* editor = factory ? factory(*this) : nullptr;
    if (editor == nullptr) return;  // that editor does not exist yet: the main screen stays as it is
    editor->setParent(this);
    editor->move(0, 0);
    editor->show();
    editor->raise();
    editors_[static_cast<std::size_t>(n)] = editor;
    state().main_controls_visible = false;
}

void CqorinDlg::OpenScreen(int control_id)
{
    last_requested_screen_ = control_id;
    const auto it = screen_factories_.find(control_id);
    QWidget* screen = it != screen_factories_.end() && it->second ? it->second(*this) : nullptr;
    if (screen == nullptr) return;  // that screen does not exist yet
    screen->setParent(this, screen->windowFlags());
    screen->show();
    screen->raise();
    if (control_id == IDC_PROFILE_NAME) HideMainControls();
    state().main_controls_visible = false;
}

void CqorinDlg::ChooseSlot(int slot)
{
    const std::optional<SlotEditor> editor = model_.ChooseSlot(slot);
    ShowSlotSelection(slot);
    ShowProfileName();
    if (editor) OpenEditorForSlot(EditorIndexOf(*editor));
    DeriveSlotSwitches(slot);
    RefreshSwitchButtons();
}

void CqorinDlg::OnCommand(int id)
{
    switch (id) {
    case IDC_CONTROLLER_PROFILES:
    case IDC_MY_PROFILES:
    case IDC_DOWNLOAD_PROFILES:
    case IDC_MAKER_PROFILES:
    case IDC_NEW_PROFILE:
    case IDC_PROFILE_NAME: OpenScreen(id); break;
    case IDC_CURVE: OpenEditorFromMain(SlotEditor::Curve); break;
    case IDC_MAPPING: OpenEditorFromMain(SlotEditor::Mapping); break;
    case IDC_TRIGGERS: OpenEditorFromMain(SlotEditor::Triggers); break;
    case IDC_MACROS: OpenEditorFromMain(SlotEditor::Macros); break;
    case IDC_GENERAL: OpenEditorForSlot(kEditorGeneral); break;
    case IDC_ACTIVATE: Activate(); break;
    case IDC_ACTIVATION_OK: DismissActivationResult(); break;
    case IDC_EXIT: AskQuit(); break;
    case IDC_QUIT_YES: AnswerQuit(true); break;
    case IDC_QUIT_NO: AnswerQuit(false); break;
    case IDC_WEB_SITE:
        if (IsOpenableWebAddress(options_.web_site)) (void)QDesktopServices::openUrl(QUrl(options_.web_site));
        break;
    case IDC_SHORTCUTS_ON:
    case IDC_SHORTCUTS_OFF:
        model_.SetShortcuts(id == IDC_SHORTCUTS_ON);
        RefreshSwitchButtons();
        break;
    case IDC_MACRO_ON:
    case IDC_MACRO_OFF:
        model_.SetMacros(id == IDC_MACRO_ON);
        RefreshSwitchButtons();
        break;
    case IDC_LIGHTING_ON:
    case IDC_LIGHTING_OFF:
        model_.SetLighting(id == IDC_LIGHTING_ON);
        RefreshSwitchButtons();
        break;
    case IDC_VIBRATION_ON:
    case IDC_VIBRATION_OFF:
        model_.SetVibration(id == IDC_VIBRATION_ON);
        RefreshSwitchButtons();
        break;
    default:
        if (id >= IDC_SLOT_1 && id <= IDC_SLOT_4) ChooseSlot(id - IDC_SLOT_1);
        break;
    }
}

void CqorinDlg::ShowNormalBackground()
{
    screen_->ClearOverlay();
    screen_->SetBackground(QString::fromLatin1(kNormalBackground));
}

void CqorinDlg::AskQuit()
{
    state().quit_confirm_shown = true;
    HideMainControls();
    screen_->SetDimmed(QString::fromLatin1(kQuitQuestionPicture));
    SetOverlayControlsVisible(true, false);
}

void CqorinDlg::AnswerQuit(bool yes)
{
    state().quit_confirm_shown = false;
    if (!yes) {
        ShowNormalBackground();
        ShowMainControls();
        SetOverlayControlsVisible(false, false);
        return;
    }
    CommandSequences(protocol_).Quit();
    image_.context.device_handle.reset();
    presence_.ReleaseGameController();
    accept();
}

void CqorinDlg::Activate()
{
    state().activation_result_shown = true;
    const ActivationOutcome outcome =
        ActivateProfiles(protocol_, image_, {state().lighting_on == 1, state().vibration_on == 1},
                         state().firmware_version);
    HideMainControls();
    screen_->SetDimmed(QString::fromLatin1(outcome.success ? kActivationSuccessPicture : kActivationFailurePicture));
    SetOverlayControlsVisible(false, true);
    screen_->repaint();
    presence_.clear_image_read_ok();
    state().image_read_ok = false;
}

void CqorinDlg::DismissActivationResult()
{
    state().activation_result_shown = false;
    ShowMainControls();
    ShowNormalBackground();
    SetOverlayControlsVisible(false, false);
}

void CqorinDlg::StartTimer(QTimer& timer, std::chrono::milliseconds period) const
{
    constexpr std::chrono::hours kNever{24};
    timer.start(options_.timers_ticked_by_hand ? kNever : period);
}

void CqorinDlg::OnVersionTimer()
{
    if (state().firmware_version.isEmpty()) {
        QString version;
        (void)CommandSequences(protocol_).ReadVersion(version, VersionReadMode::kOnlyAfterOpen);
        state().firmware_version = version;
    }
    if (!state().firmware_version.isEmpty()) version_timer_.stop();
}

void CqorinDlg::OnDeviceChange(const DeviceChangeEvent& event)
{
    if (event.change != DeviceChange::Arrival || !event.image_refreshed) return;
    ApplyImageRead(true, false);
    ShowProfileName();
    RefreshSwitchButtons();
}

bool CqorinDlg::event(QEvent* event)
{
    if (event->type() == ControlMessageEvent::EventType()) {
        const auto* message = static_cast<ControlMessageEvent*>(event);
        if (message->message() == WM_SWITCHES_CHANGED) {
            RefreshSwitchButtons();
            event->accept();
            return true;
        }
        event->ignore();
        return true;
    }
    return QDialog::event(event);
}

bool CqorinDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // Reported once this paint has been done.
        QMetaObject::invokeMethod(this, &CqorinDlg::firstPainted, Qt::QueuedConnection);
    }
    if (watched == name_label_ && event->type() == QEvent::MouseButtonRelease) {
        OnCommand(IDC_PROFILE_NAME);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace halvex
