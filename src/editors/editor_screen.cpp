/*
 * Shared base of the editor screens. The constructor builds the tab strip, profile name label,
 * help pictures, a hidden file-not-written notice and the save prompt from the EditorFrameLayout,
 * and connects the prompt's and tabs' signals. A derived screen ends its constructor with Enter,
 * which hides the main controls, runs its Reload and refreshes the frame. Commands and control
 * messages pass through the frame first (Back, help hovering) and only then reach OnEditorCommand
 * or OnEditorMessage. Leaving goes Back, then prompt answer, then Leave, then ReturnToMainScreen;
 * a device arrival re-reads the values the way Enter does.
 */
#include "editors/editor_screen.h"

#include "controller/device_link.h"

#include <algorithm>

#include <QLabel>

#include "app/main_screen_model.h"
#include "controller/controller_presence.h"
#include "controller/device_change_event.h"
#include "l10n/localized_texts.h"
#include "ui/accessible_names.h"
#include "ui/fonts.h"
#include "ui/help_pictures.h"
#include "ui/hover_button.h"
#include "ui/mask_static.h"
#include "ui/my_both_slider_ctrl.h"
#include "ui/my_slider_ctrl.h"
#include "ui/my_spin_button_ctrl.h"
#include "ui/screen_host.h"
#include "ui/tab_strip.h"

namespace halvex {

namespace {

constexpr int kNameFontPixels = 17;
constexpr int kNoticeFontPixels = 14;
constexpr QColor kNoticeColor{255, 200, 60};
constexpr char kNoticeFallback[] = "The profile file could not be written.";

// Takes the localized text for the language as UTF-16 with its explicit size; with no texts for
// the language, the English fallback is used.
QString NoticeText(int language)
{
    if (const auto texts = TextsFor(language)) {
        return QString::fromUtf16(texts->file_not_written.data(),
                                  static_cast<qsizetype>(texts->file_not_written.size()));
    }
    return QString::fromLatin1(kNoticeFallback);
}

}  // namespace

EditorScreen::EditorScreen(ScreenHost& host, EditorFrameLayout layout)
    : HostedScreen(host), layout_(std::move(layout))
{
    setAccessibleName(QStringLiteral("Editor"));
    SetBackground(layout_.background);
    const int language = context().localisation.language;

    tabs_ = new TabStrip(this);
    connect(tabs_, &TabStrip::slotClicked, this, &EditorScreen::OnTab);
    // The general tab arrives as its own signal and maps onto OnTab(kGeneralTab); slot tabs pass
    // their index.
    connect(tabs_, &TabStrip::generalClicked, this, [this] { OnTab(kGeneralTab); });

    QFont name_font(QString::fromLatin1(kTextFace));
    name_font.setPixelSize(kNameFontPixels);
    profile_name_ = AddLabel(kEditorProfileNameId, layout_.profile_name, name_font, kEditorNameColor,
                             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Profile name"));

    help_ = new HelpPictures(this, layout_.help_area);
    help_->mask()->setAccessibleName(QStringLiteral("Help"));
    // A help_picture_id of 0 means no id: the mask is neither registered nor hidden by the prompt.
    if (layout_.help_picture_id != 0) RegisterControl(layout_.help_picture_id, help_->mask());
    for (const EditorHelp& entry : layout_.help) help_->Add(entry.id, entry.picture);

    QFont notice_font(QString::fromLatin1(kTextFace));
    notice_font.setPixelSize(kNoticeFontPixels);
    file_notice_ = AddLabel(kFileNoticeId, layout_.file_notice, notice_font, kNoticeColor, Qt::AlignCenter,
                            QStringLiteral("Notice"));
    file_notice_->setWordWrap(true);
    file_notice_->setText(NoticeText(language));
    // The notice starts hidden and appears only through ShowSaveOutcome or a failed Yes.
    file_notice_->hide();

    // The question hides the help picture and the notice with the editor's own controls.
    SavePromptLayout prompt = layout_.prompt;
    if (layout_.help_picture_id != 0) prompt.hidden.push_back(layout_.help_picture_id);
    prompt.hidden.push_back(kFileNoticeId);
    prompt_ = new SavePrompt(this, std::move(prompt));
    connect(prompt_, &SavePrompt::yes, this, [this] {
        // A signal that arrives while the question is down or the screen is closing does nothing,
        // so a late click cannot save or leave a second time.
        if (prompt_->isUp() && !closing()) OnPromptAnswer(true);
    });
    connect(prompt_, &SavePrompt::no, this, [this] {
        if (prompt_->isUp() && !closing()) OnPromptAnswer(false);
    });
}

EditorScreen::~EditorScreen() = default;

// RefreshFrame comes after the derived Reload, so the name and read-only state it shows are the
// freshly read ones.
void EditorScreen::Enter()
{
    host().HideMainControls();
    Reload();
    RefreshFrame();
}

// Destroyed controls read as null through their QPointer and are skipped; the read-only state is
// applied again on every call, so a slot that changes maker state is followed.
void EditorScreen::RefreshFrame()
{
    profile_name_->setText(editor_slot().profile_name());
    tabs_->Select(SelectedTab());
    const bool read_only = Refused();
    for (const auto& slider : guarded_sliders_) {
        if (slider) slider->SetReadOnly(read_only);
    }
    for (const auto& slider : guarded_ranges_) {
        if (slider) slider->SetReadOnly(read_only);
    }
}

int EditorScreen::SelectedTab() const { return host().image().active_slot(); }

bool EditorScreen::prompt_up() const { return prompt_->isUp(); }

bool EditorScreen::file_notice_shown() const { return !file_notice_->isHidden(); }

// A refused save leaves the notice as it was. A failed write logs its reason and raises the notice
// above the controls. A written file or a slot without a file hides it.
void EditorScreen::ShowSaveOutcome(const EditorSaveOutcome& outcome)
{
    if (!outcome.saved) return;  // refused: nothing happened
    if (outcome.fileNotWritten()) {
        qWarning("profile file not written: %s", qPrintable(outcome.message));
        file_notice_->show();
        file_notice_->raise();
    } else {
        file_notice_->hide();
    }
}

void EditorScreen::Back()
{
    if (prompt_->isUp() || closing()) return;
    // True means nothing differs, so the screen leaves at once; otherwise the question stays up
    // and the answer comes through the signals.
    if (prompt_->Back(NeedsSavePrompt())) Leave();
}

// No leaves without saving. Yes saves everything first and leaves only when the file write did not
// fail.
void EditorScreen::OnPromptAnswer(bool yes)
{
    if (yes) {
        const EditorSaveOutcome outcome = SaveAll();
        ShowSaveOutcome(outcome);
        if (outcome.fileNotWritten()) {
            // The values are in the image, but leaving now would hide that the file is stale:
            // the question goes and the notice stays; Back then leaves at once.
            prompt_->Dismiss();
            file_notice_->show();
            return;
        }
    }
    Leave();
}

void EditorScreen::Leave() { ReturnToMainScreen(); }

// The slot is read once. Its remembered editor is cleared only for 0 to kSlotCount - 1; a slot of
// -1 from the pad skips that write but is still shown and chosen. Close comes last, after the host
// has the main screen back.
void EditorScreen::ReturnToMainScreen()
{
    const int slot = host().image().active_slot();
    host().ShowSlotSelection(slot);
    if (slot >= 0 && slot < kSlotCount) host().state().slot_editor[static_cast<std::size_t>(slot)] = SlotEditor::None;
    host().ShowMainControls();
    host().state().main_controls_visible = true;
    host().ChooseSlot(slot);
    Close();
}

// Both branches end in Discard, so unsaved edits are dropped rather than asked about.
void EditorScreen::OnTab(int tab)
{
    if (closing()) return;
    if (tab == kGeneralTab) {
        // The host replaces every editor, this one too; until the general settings screen
        // exists nothing comes up, and the main screen is shown instead of a bare background.
        host().state().main_controls_visible = true;
        host().OpenEditorForSlot(kEditorGeneral);
        if (host().state().main_controls_visible) {
            host().ShowSlotSelection(host().image().active_slot());
            host().ShowMainControls();
        }
        // The host may already have replaced and closed this screen, and then it must not be
        // discarded again.
        if (!closing()) Discard();
        return;
    }
    // An out-of-range tab or disabled slot tabs do nothing at all.
    if (tab < 0 || tab >= kSlotCount || !SlotTabsEnabled()) return;
    // The slot's remembered editor replaces this one; without one the main screen shows.
    host().state().main_controls_visible = true;
    host().ShowMainControls();
    host().ChooseSlot(tab);
    if (!closing()) Discard();
}

// On removal the screen hides only once the link is really closed. An arrival with the link open
// re-reads everything like Enter and brings the screen to the front; an arrival with it closed
// changes nothing.
void EditorScreen::OnDeviceChange(const DeviceChangeEvent& event)
{
    const bool open = host().device_link().device_open();
    if (event.change == DeviceChange::Removal) {
        if (!open) hide();
        return;
    }
    if (!open) return;
    Reload();
    RefreshFrame();
    show();
    raise();
    update();
}

bool EditorScreen::OnControlMessage(const ControlMessageEvent& message)
{
    // Hover messages of the info buttons are taken by the help pictures before the editor sees any
    // message.
    if (help_->Handle(message)) return true;
    return OnEditorMessage(message);
}

void EditorScreen::OnCommand(int id)
{
    if (closing()) return;
    // Yes / No and the tabs arrive through their own signals.
    const bool frame_button = id == layout_.prompt.yes_id || id == layout_.prompt.no_id ||
                              std::any_of(kEditorTabs.begin(), kEditorTabs.end(),
                                          [id](const layout::Row& row) { return row.id == id; });
    if (id == kEditorBackId) {
        Back();
    } else if (!frame_button) {
        OnEditorCommand(id);
    }
    // Skipped when the command closed the screen, for example Back that left at once.
    if (!closing()) HostedScreen::OnCommand(id);
}

void EditorScreen::OnEditorCommand(int) {}

bool EditorScreen::OnEditorMessage(const ControlMessageEvent&) { return false; }

void EditorScreen::GuardSlider(CMySliderCtrl* slider) { guarded_sliders_.emplace_back(slider); }

void EditorScreen::GuardRange(CMyBothSliderCtrl* slider) { guarded_ranges_.emplace_back(slider); }

// The text colour goes through the palette's WindowText role, and the background is left
// transparent, so the picture behind shows through.
QLabel* EditorScreen::AddLabel(int id, const QRect& rect, const QFont& font, const QColor& color,
                               Qt::Alignment alignment, const QString& accessible_name)
{
    auto* label = new QLabel(this);
    label->setGeometry(rect);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    label->setFont(font);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAccessibleName(accessible_name);
    RegisterControl(id, label);
    return label;
}

CMySliderCtrl* EditorScreen::AddSlider(int id, const QString& channel, const QString& thumb, const QRect& rect,
                                       const QString& accessible_name)
{
    auto* slider = new CMySliderCtrl(this);
    slider->setGeometry(rect);
    slider->SetPictures(LoadPicture(channel), LoadPicture(thumb));
    slider->SetIdValue(id);
    slider->setAccessibleName(accessible_name);
    RegisterControl(id, slider);
    // Sliders added here are guarded automatically; spins from AddSpin are not.
    GuardSlider(slider);
    return slider;
}

CMySpinButtonCtrl* EditorScreen::AddSpin(int id, const QString& up, const QString& down, const QRect& rect,
                                         const QString& accessible_name)
{
    auto* spin = new CMySpinButtonCtrl(this);
    spin->setGeometry(rect);
    // Spin pictures are drawn as loaded, without the premultiplied conversion.
    spin->SetPictures(LoadPicture(up, Preparation::None), LoadPicture(down, Preparation::None));
    spin->setAccessibleName(accessible_name);
    RegisterControl(id, spin);
    return spin;
}

// The accessible name is the help role's in the current language; SetHelpReporting makes hovering
// report this id, which the help pictures match to the entries added in the constructor.
void EditorScreen::AddInfoButton(int id, const QString& picture, const QRect& rect)
{
    CHoverButton* button = AddButton(id, picture, rect, AccessibleName(ButtonRole::Help, context().localisation.language));
    button->SetHelpReporting(id);
}

}  // namespace halvex
