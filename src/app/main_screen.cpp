#include "app/main_screen.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <utility>

#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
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
#include "ui/block_progress_bar.h"
#include "ui/fonts.h"
#include "ui/hosted_screen.h"
#include "ui/hover_button.h"
#include "ui/key_swallow_filter.h"
#include "ui/layout_geometry.h"
#include "ui/my_static.h"
#include "ui/picture_path.h"

namespace halvex {
namespace {

namespace table = layout::main_screen;

// The normal main screen, then the three buttons of its quit question and activation result.
constexpr auto kNormalRows = std::span(table::kControls).first(table::kNormalCount);
constexpr auto kOverlayRows = std::span(table::kControls).subspan(table::kNormalCount);

// Just below "ACTIVATE PROFILES", as wide as the button.
constexpr QRect kActivationProgressRect{702, 684, 251, 6};

// The free band along the bottom edge, under the web-site button and left of "ACTIVATE PROFILES".
constexpr QRect kWebSiteNoticeRect{52, 686, 646, 34};
constexpr std::chrono::seconds kWebSiteNoticeTime{10};
constexpr int kWebSiteNoticePixels = 13;

// Said when the web-site button finds no browser to start; %1 is the address.
constexpr std::array<std::u16string_view, kLanguageCount> kNoBrowserTexts = {
    u"No web browser could be started. Our web site: %1",
    u"Impossible de lancer un navigateur web. Notre site : %1",
    u"Es konnte kein Webbrowser gestartet werden. Unsere Website: %1",
    u"Er kon geen webbrowser worden gestart. Onze website: %1",
    u"No se pudo iniciar un navegador web. Nuestro sitio web: %1",
    u"Impossibile avviare un browser web. Il nostro sito: %1",
    u"Não foi possível iniciar um navegador. O nosso site: %1",
    u"Nie można uruchomić przeglądarki. Nasza strona: %1",
    u"Не удалось запустить веб-браузер. Наш сайт: %1",
    u"Nepodařilo se spustit webový prohlížeč. Náš web: %1",
    u"Nepodarilo sa spustiť webový prehliadač. Náš web: %1",
};

QString NoBrowserText(int language, const QString& address)
{
    const std::size_t row = language >= 0 && language < kLanguageCount ? static_cast<std::size_t>(language) : 0;
    const std::u16string_view text = kNoBrowserTexts[row];
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).arg(address);
}

// Where the activation result's message sits on its picture, above OK.
constexpr QRect kUpdateModeNoticeRect{400, 230, 480, 170};
constexpr int kUpdateModeNoticePixels = 18;

// Said when "ACTIVATE PROFILES" finds the pad running its boot loader.
constexpr std::array<std::u16string_view, kLanguageCount> kUpdateModeActivationTexts = {
    u"The controller is in firmware-update mode: nothing was written. Go to General settings and choose "
    u"Firmware update.",
    u"La manette est en mode de mise à jour du firmware : rien n'a été écrit. Allez dans Paramètres "
    u"généraux et choisissez Mise à jour du firmware.",
    u"Der Controller ist im Firmware-Update-Modus: Es wurde nichts geschrieben. Öffnen Sie Allgemeine "
    u"Einstellungen und wählen Sie Firmware-Update.",
    u"De controller staat in de firmware-updatemodus: er is niets geschreven. Ga naar Algemene "
    u"instellingen en kies Firmware-update.",
    u"El mando está en modo de actualización de firmware: no se ha escrito nada. Ve a Ajustes generales "
    u"y elige Actualizar firmware.",
    u"Il controller è in modalità di aggiornamento firmware: non è stato scritto nulla. Vai a "
    u"Impostazioni generali e scegli Aggiornamento firmware.",
    u"O comando está no modo de atualização de firmware: nada foi gravado. Vá a Definições gerais e "
    u"escolha Atualizar firmware.",
    u"Kontroler jest w trybie aktualizacji oprogramowania: nic nie zostało zapisane. Przejdź do Ustawień "
    u"ogólnych i wybierz Aktualizacja oprogramowania.",
    u"Контроллер находится в режиме обновления прошивки: ничего не записано. Откройте «Общие настройки» "
    u"и выберите «Обновление прошивки».",
    u"Ovladač je v režimu aktualizace firmwaru: nic nebylo zapsáno. Otevřete Obecná nastavení a zvolte "
    u"Aktualizace firmwaru.",
    u"Ovládač je v režime aktualizácie firmvéru: nič sa nezapísalo. Otvorte Všeobecné nastavenia a "
    u"zvoľte Aktualizácia firmvéru.",
};

QString UpdateModeActivationText(int language)
{
    const std::size_t row = language >= 0 && language < kLanguageCount ? static_cast<std::size_t>(language) : 0;
    const std::u16string_view text = kUpdateModeActivationTexts[row];
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Tab order: the slot strip down the left edge, the header, the library column, the editor tiles
// row by row, the switches row by row, then the bottom row; the overlay buttons left to right.
constexpr std::array<int, 29> kReadingOrder = {
    IDC_SLOT_1, IDC_SLOT_1 + 1, IDC_SLOT_1 + 2, IDC_SLOT_4, IDC_GENERAL,
    IDC_NEW_PROFILE, IDC_PROFILE_NAME,
    IDC_CONTROLLER_PROFILES, IDC_MY_PROFILES, IDC_DOWNLOAD_PROFILES, IDC_MAKER_PROFILES,
    IDC_CURVE, IDC_MAPPING, IDC_TRIGGERS, IDC_MACROS,
    IDC_SHORTCUTS_ON, IDC_SHORTCUTS_OFF, IDC_MACRO_ON, IDC_MACRO_OFF,
    IDC_LIGHTING_ON, IDC_LIGHTING_OFF, IDC_VIBRATION_ON, IDC_VIBRATION_OFF,
    IDC_WEB_SITE, IDC_ACTIVATE, IDC_EXIT,
    IDC_QUIT_YES, IDC_QUIT_NO, IDC_ACTIVATION_OK,
};
static_assert(kReadingOrder.size() == table::kControls.size());

// The strip the arrow keys walk: the four slots and the general settings tab below them.
constexpr std::array<int, 5> kSlotStrip = {IDC_SLOT_1, IDC_SLOT_1 + 1, IDC_SLOT_1 + 2, IDC_SLOT_4, IDC_GENERAL};

QString AccessibleNameOf(const layout::Row& entry, int language)
{
    if (!entry.name.empty()) return ToQString(entry.name);
    if (entry.id >= IDC_SLOT_1 && entry.id <= IDC_SLOT_4) {
        return AccessibleName(static_cast<ButtonRole>(static_cast<int>(ButtonRole::ProfileSlot1) + entry.id - IDC_SLOT_1),
                              language);
    }
    if (entry.id == IDC_GENERAL) return AccessibleName(ButtonRole::GeneralSettings, language);
    return AccessibleName(entry.id == IDC_QUIT_YES ? ButtonRole::Yes : ButtonRole::No, language);
}

// The editor numbers of OpenEditorForSlot are one below the slot_editor values.
int EditorIndexOf(SlotEditor editor) { return static_cast<int>(editor) - 1; }

DeviceLink::Options LinkOptions(const MainScreenOptions& options)
{
    DeviceLink::Options link;
    link.read_timeout = options.read_timeout;
    link.pause = options.pause;
    return link;
}

}  // namespace

CqorinDlg::CqorinDlg(DeviceBus& bus, MainScreenOptions options, QWidget* parent)
    : QDialog(parent),
      options_(std::move(options)),
      own_jobs_(options_.jobs != nullptr ? nullptr : std::make_unique<JobRunner>()),
      jobs_(options_.jobs != nullptr ? options_.jobs : own_jobs_.get()),
      link_(bus, LinkOptions(options_)),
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

    device_subscription_ = link_.RegisterForDeviceChanges(
        DeviceChangeOrder::MainScreen, [this](const DeviceChangeEvent& e) { OnDeviceChange(e); });
    screen_ = new SkinScreen(ScreenContext{WithTrailingSlash(options_.resource_folder), localisation}, this);
    screen_->installEventFilter(this);
    CreateControls();
    // The greeting covers this screen at first: its pictures are decoded after the first paint.
    // Queued: whoever waits for the first paint hears of it before this work starts.
    connect(this, &CqorinDlg::firstPainted, this, [this] { LoadMainPictures(true); }, Qt::QueuedConnection);

    // The greeting paints at once; the pad is opened and read on the link meanwhile, and what
    // depends on that read (names, slot, switches, the greeting's timers and firmware check, the
    // second start-up window, timer 1111) follows when it is done.
    startup_window_ =
        new InitializationInterface(*this, InitializationInterface::Role::Greeting, options_.firmware_check);
    startup_window_->installEventFilter(this);
    startup_window_->show();
    connect(&version_timer_, &QTimer::timeout, this, &CqorinDlg::OnVersionTimer);

    link_.SetImageSource([this] { return image_; });
    link_.Start(image_, this, [this](LinkStartOutcome outcome) { OnLinkStarted(std::move(outcome)); });
    state().main_controls_visible = true;
}

void CqorinDlg::OnLinkStarted(LinkStartOutcome outcome)
{
    TakeImageRead(outcome.image);
    image_read_done_ = true;
    ApplyImageRead(outcome.image_read_ok, true);
    ShowSlotSelection(image_.active_slot());
    RefreshSwitchButtons();
    ShowProfileName();

    if (startup_window_) startup_window_->Begin();
    not_detected_window_ = new InitializationInterface(*this, InitializationInterface::Role::NotDetected, {});
    not_detected_window_->hide();
    not_detected_window_->Begin();
    StartTimer(version_timer_, kVersionTimerPeriod);
}

void CqorinDlg::TakeImageRead(const ControllerImage& read)
{
    // What the pad holds; the language and the rest of the context stay this program's.
    image_.profiles = read.profiles;
    image_.context.general = read.context.general;
    image_.context.stick_sensitivity = read.context.stick_sensitivity;
}

CqorinDlg::~CqorinDlg()
{
    version_timer_.stop();
    link_.SetImageSource({});
    // The hosted screens use the image, the device link and the models, which go before QWidget
    // deletes its children.
    CloseHostedScreens();
}

void CqorinDlg::CloseHostedScreens()
{
    // Newest first: a screen opened by another goes before its opener.
    while (!hosted_.empty()) {
        const QPointer<HostedScreen> screen = hosted_.back();
        hosted_.pop_back();
        delete screen.data();
    }
}

void CqorinDlg::TrackScreen(HostedScreen& screen) { hosted_.emplace_back(&screen); }

void CqorinDlg::ForgetScreen(HostedScreen& screen)
{
    std::erase_if(hosted_, [&screen](const QPointer<HostedScreen>& s) { return s.isNull() || s.data() == &screen; });
}

std::vector<HostedScreen*> CqorinDlg::open_screens() const
{
    std::vector<HostedScreen*> open;
    for (const auto& screen : hosted_) {
        if (screen) open.push_back(screen.data());
    }
    return open;
}

DeviceChangeSubscription CqorinDlg::RegisterForDeviceChanges(DeviceChangeHandler handler)
{
    return link_.RegisterForDeviceChanges(DeviceChangeOrder::OtherScreen, std::move(handler));
}

void CqorinDlg::EndProgram() { done(QDialog::Rejected); }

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
    for (const layout::Row& row : table::kControls) {
        if (row.kind != layout::Kind::Button) continue;  // the name label follows
        // Pictures come after the first paint (LoadMainPictures).
        (void)screen_->AddButton(row.id, QString(), ToQRect(row.rect), AccessibleNameOf(row, language));
    }
    connect(screen_, &SkinScreen::command, this, &CqorinDlg::OnCommand);

    const layout::Row& name = layout::At(table::kControls, IDC_PROFILE_NAME);
    name_label_ = new CMyStatic(screen_);
    name_label_->setGeometry(ToQRect(name.rect));
    name_label_->SetControlId(kProfileNameCaptionId);
    name_label_->SetElidedTextArea(ToQRect(table::kProfileNameText).translated(-ToQRect(name.rect).topLeft()));
    name_label_->setAccessibleName(ToQString(name.name));
    name_label_->setAccessibleDescription(ToQString(name.name));
    name_label_->installEventFilter(this);
    name_label_->setFocusPolicy(Qt::TabFocus);  // it opens the naming screen like a button
    screen_->RegisterControl(IDC_PROFILE_NAME, name_label_);
    for (std::size_t i = 1; i < kReadingOrder.size(); ++i) {
        QWidget::setTabOrder(screen_->Control(kReadingOrder[i - 1]), screen_->Control(kReadingOrder[i]));
    }
    for (int id : kSlotStrip) screen_->Control(id)->installEventFilter(this);
    activation_progress_ = new BlockProgressBar(kBlockCount, screen_);
    activation_progress_->setGeometry(kActivationProgressRect);
    activation_progress_->hide();
    SetOverlayControlsVisible(false, false);
}

void CqorinDlg::LoadMainPictures(bool step)
{
    constexpr std::size_t kRowCount = table::kControls.size();
    constexpr std::size_t kAll = kRowCount + 1;  // then the background
    // One picture per turn of the event loop, so that decoding them never holds the loop long.
    while (main_pictures_loaded_ < kAll) {
        const std::size_t next = main_pictures_loaded_++;
        if (next < kRowCount) {
            const layout::Row& row = table::kControls[next];
            const Picture picture = screen_->LoadPicture(ToQString(row.picture));
            if (row.id == IDC_PROFILE_NAME) {
                name_label_->SetPicture(picture, true);
            } else if (CHoverButton* button = Button(row.id)) {
                button->SetPicture(picture);
            }
        } else if (!state().activation_result_shown && !state().quit_confirm_shown) {
            ShowNormalBackground();
        }
        if (step) {
            if (main_pictures_loaded_ < kAll) QTimer::singleShot(0, this, [this] { LoadMainPictures(true); });
            return;
        }
    }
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
    const QString& name = state().current_profile_name;
    name_label_->setText(name);
    // A long name is cut on the screen: the whole of it stays within reach.
    name_label_->setToolTip(name);
    const layout::Row& row = layout::At(table::kControls, IDC_PROFILE_NAME);
    name_label_->setAccessibleName(name.isEmpty() ? ToQString(row.name) : ToQString(row.name) + QStringLiteral(": ") + name);
}

void CqorinDlg::HideMainControls()
{
    for (const layout::Row& row : kNormalRows) screen_->Control(row.id)->hide();
    for (const layout::Row& row : kOverlayRows) screen_->Control(row.id)->hide();
}

void CqorinDlg::ShowMainControls()
{
    LoadMainPictures();  // at the latest when they are to be seen
    if (state().activation_result_shown) {
        Button(IDC_ACTIVATION_OK)->show();
    } else if (state().quit_confirm_shown) {
        Button(IDC_QUIT_YES)->show();
        Button(IDC_QUIT_NO)->show();
    } else {
        for (const layout::Row& row : kNormalRows) screen_->Control(row.id)->show();
        // Coming from the greeting the mouse still rests on Enter, next to Exit.
        if (startup_window_ && !startup_window_->isHidden()) greeting_left_at_ = Now();
    }
}

std::chrono::steady_clock::time_point CqorinDlg::Now() const
{
    return options_.now ? options_.now() : std::chrono::steady_clock::now();
}

void CqorinDlg::OpenWebSite()
{
    if (!IsOpenableWebAddress(options_.web_site)) return;
    const QUrl address(options_.web_site);
    const bool started = options_.open_url ? options_.open_url(address) : QDesktopServices::openUrl(address);
    if (started) return;
    // Without a browser the click would do nothing visible: say where the site is instead.
    if (!web_site_notice_) {
        // On the window itself, so that it shows over a screen laid on the main screen too.
        auto* notice = new QLabel(this);
        notice->setObjectName(QStringLiteral("webSiteNotice"));
        notice->setGeometry(kWebSiteNoticeRect);
        notice->setWordWrap(true);
        notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont font(QString::fromLatin1(kTextFace));
        font.setPixelSize(kWebSiteNoticePixels);
        notice->setFont(font);
        auto* hide_timer = new QTimer(notice);
        hide_timer->setObjectName(QStringLiteral("hideTimer"));
        hide_timer->setSingleShot(true);
        connect(hide_timer, &QTimer::timeout, notice, &QWidget::hide);
        notice->setStyleSheet(QStringLiteral(
            "QLabel { background: rgba(20, 20, 24, 235); color: white; border: 1px solid #7a7a80; padding: 1px 6px; }"));
        web_site_notice_ = notice;
    }
    const QString text = NoBrowserText(screen_->context().localisation.language, options_.web_site);
    web_site_notice_->setProperty("text", text);
    web_site_notice_->setAccessibleName(text);
    web_site_notice_->show();
    web_site_notice_->raise();
    if (auto* hide_timer = web_site_notice_->findChild<QTimer*>(QStringLiteral("hideTimer"))) {
        hide_timer->start(kWebSiteNoticeTime);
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
        editor->Discard();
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
    HostedScreen* editor = factory ? factory(*this) : nullptr;
    if (editor == nullptr) return;  // that editor does not exist yet: the main screen stays as it is
    editor->show();
    editor->raise();
    editors_[static_cast<std::size_t>(n)] = editor;
    state().main_controls_visible = false;
}

HostedScreen* CqorinDlg::OpenScreen(int control_id)
{
    last_requested_screen_ = control_id;
    const auto it = screen_factories_.find(control_id);
    HostedScreen* screen = it != screen_factories_.end() && it->second ? it->second(*this) : nullptr;
    if (screen == nullptr) return nullptr;  // that screen does not exist yet
    screen->show();
    screen->raise();
    if (control_id == IDC_PROFILE_NAME) HideMainControls();
    state().main_controls_visible = false;
    return screen;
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
    // While the blocks are written nothing may change the image or leave the screen.
    if (activation_running_) return;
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
    case IDC_EXIT:
        if (Now() - greeting_left_at_ >= kExitGuard) AskQuit();
        break;
    case IDC_QUIT_YES: AnswerQuit(true); break;
    case IDC_QUIT_NO: AnswerQuit(false); break;
    case IDC_WEB_SITE: OpenWebSite(); break;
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
    // SESSION_CLOSE, then the device is closed and forgotten, all on the link; nothing waits.
    link_.Close([](CommandProtocol& protocol) { CommandSequences(protocol).Quit(); });
    accept();
}

void CqorinDlg::SetNormalControlsEnabled(bool enabled)
{
    for (const layout::Row& row : kNormalRows) screen_->Control(row.id)->setEnabled(enabled);
}

void CqorinDlg::Activate()
{
    if (link_.update_mode()) {
        RefuseActivationInUpdateMode();
        return;
    }
    state().activation_result_shown = true;
    activation_running_ = true;
    // The window stays alive while the five blocks go out: the controls wait, a bar counts the blocks.
    SetNormalControlsEnabled(false);
    activation_progress_->SetDone(0);
    activation_progress_->show();
    const ActivationSwitches switches{state().lighting_on == 1, state().vibration_on == 1};
    auto write = [image = image_, switches, firmware = state().firmware_version, this](LinkSession& session) {
        return ActivateProfiles(session.protocol(), image, switches, firmware, [&session, this](int block, bool) {
            session.Post([this, block] { activation_progress_->SetDone(block + 1); });
        });
    };
    link_.Submit(this, std::move(write), [this](ActivationOutcome outcome) { OnActivationDone(outcome); });
}

void CqorinDlg::OnActivationDone(const ActivationOutcome& outcome)
{
    activation_running_ = false;
    activation_progress_->hide();
    SetNormalControlsEnabled(true);
    ShowActivationResult(outcome.success ? kActivationSuccessPicture : kActivationFailurePicture);
}

void CqorinDlg::ShowActivationResult(std::string_view picture)
{
    HideMainControls();
    screen_->SetDimmed(QString::fromLatin1(picture));
    SetOverlayControlsVisible(false, true);
    screen_->update();
    state().image_read_ok = false;
}

void CqorinDlg::RefuseActivationInUpdateMode()
{
    // The boot loader speaks none of the activation's commands, and the failure picture would
    // send the user to the USB cable: this says what the pad is doing and where the update is.
    state().activation_result_shown = true;
    HideMainControls();
    screen_->ClearOverlay();
    screen_->SetBackground(QString::fromLatin1(kDimmedBackground));
    if (!update_mode_notice_) {
        auto* notice = new QLabel(screen_);
        notice->setObjectName(QStringLiteral("updateModeNotice"));
        notice->setGeometry(kUpdateModeNoticeRect);
        notice->setWordWrap(true);
        notice->setAlignment(Qt::AlignCenter);
        QFont font(QString::fromLatin1(kTextFace));
        font.setPixelSize(kUpdateModeNoticePixels);
        font.setBold(true);
        notice->setFont(font);
        notice->setStyleSheet(QStringLiteral(
            "QLabel { background: rgba(20, 20, 24, 235); color: white; border: 1px solid #e0a030; "
            "border-radius: 10px; padding: 16px 22px; }"));
        update_mode_notice_ = notice;
    }
    const QString text = UpdateModeActivationText(screen_->context().localisation.language);
    update_mode_notice_->setText(text);
    update_mode_notice_->setAccessibleName(text);
    update_mode_notice_->show();
    update_mode_notice_->raise();
    SetOverlayControlsVisible(false, true);
    Button(IDC_ACTIVATION_OK)->raise();
    screen_->update();
    state().image_read_ok = false;
}

void CqorinDlg::DismissActivationResult()
{
    if (update_mode_notice_) update_mode_notice_->hide();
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
    if (!state().firmware_version.isEmpty()) {
        version_timer_.stop();
        return;
    }
    // The boot loader knows none of the commands of the read; the timer waits for the pad's
    // normal mode.
    if (link_.update_mode()) return;
    // One read at a time, and less often while the pad stays silent.
    if (version_read_pending_ || !version_backoff_.Ready(RetryBackoff::Clock::now())) return;
    version_read_pending_ = true;
    link_.Submit(
        this,
        [](CommandProtocol& protocol) {
            QString version;
            (void)CommandSequences(protocol).ReadVersion(version, VersionReadMode::kOnlyAfterOpen);
            return version;
        },
        [this](QString version) {
            version_read_pending_ = false;
            if (version.isEmpty()) {
                version_backoff_.Failed(RetryBackoff::Clock::now());
                return;
            }
            state().firmware_version = version;
            version_timer_.stop();
        });
}

void CqorinDlg::OnDeviceChange(const DeviceChangeEvent& event)
{
    version_backoff_.Reset();  // another pad, or the same one back: ask at once
    if (link_.update_mode()) boot_loader_seen_ = true;
    if (event.change != DeviceChange::Arrival) return;
    FollowPadIntoUpdateMode();
    if (!event.image_read) return;
    if (std::exchange(boot_loader_seen_, false)) {
        // Back from its boot loader, the pad may run another firmware (a flash): what activation
        // sends depends on the version, so it is read again.
        state().firmware_version.clear();
        StartTimer(version_timer_, kVersionTimerPeriod);
    }
    TakeImageRead(*event.read_image);
    if (!event.image_refreshed) return;
    ApplyImageRead(true, false);
    ShowProfileName();
    RefreshSwitchButtons();
}

void CqorinDlg::FollowPadIntoUpdateMode()
{
    // Before Enter the greeting leads there itself.
    if (!state().startup_done || !link_.update_mode() || !link_.device_open()) return;
    const QPointer<HostedScreen>& general = editors_[static_cast<std::size_t>(kEditorGeneral)];
    if (general && !general->closing()) return;  // it follows the pad itself
    // Nothing on the main screen, the editors or the library screens talks to a boot loader: they
    // give way to the one screen that offers the update. The start-up windows stay (the
    // not-detected one hides itself).
    for (HostedScreen* screen : open_screens()) {
        if (screen == startup_window_.data() || screen == not_detected_window_.data() || screen->closing()) continue;
        screen->Discard();
    }
    for (auto& editor : editors_) editor.clear();
    OpenEditorForSlot(kEditorGeneral);
    // Without a general settings screen the main screen stays usable.
    if (state().main_controls_visible) ShowMainControls();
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

bool CqorinDlg::MoveAlongSlotStrip(QWidget* from, int key)
{
    int step = 0;
    if (key == Qt::Key_Up || key == Qt::Key_Left) step = -1;
    if (key == Qt::Key_Down || key == Qt::Key_Right) step = 1;
    const auto* at = std::find_if(kSlotStrip.begin(), kSlotStrip.end(),
                                  [this, from](int id) { return screen_->Control(id) == from; });
    if (step == 0 || at == kSlotStrip.end()) return false;
    // Only the focus moves: choosing a slot may open its editor, which F2 or a click asks for.
    const auto count = static_cast<std::ptrdiff_t>(kSlotStrip.size());
    const std::ptrdiff_t next = ((at - kSlotStrip.begin()) + step + count) % count;
    screen_->Control(kSlotStrip[static_cast<std::size_t>(next)])->setFocus(Qt::TabFocusReason);
    return true;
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
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == name_label_ && key->key() == kActivationKey && key->modifiers() == Qt::NoModifier) {
            OnCommand(IDC_PROFILE_NAME);
            return true;
        }
        if (MoveAlongSlotStrip(static_cast<QWidget*>(watched), key->key())) return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace halvex
