#include "editors/mapping_screen.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

#include "controller/device_change_event.h"
#include "controller/device_link.h"
#include "editors/input_symbols.h"
#include "editors/live_capture.h"
#include "editors/macro_symbol.h"
#include "layout/mapping_layout.h"
#include "ui/focus_cues.h"
#include "ui/fonts.h"
#include "ui/hover_button.h"
#include "ui/layout_geometry.h"
#include "ui/mask_static.h"
#include "ui/messages.h"
#include "ui/screen_host.h"
#include "ui/tab_strip.h"
#include "ui/we_combo_box.h"

namespace halvex {

namespace {

namespace table = layout::mapping;
using Id = table::Id;

using Layout = ScreenLayout<table::kControls>;

constexpr std::array<int, 4> kSwitchIds{Id::kShortcutsOn, Id::kShortcutsOff, Id::kMacroOn, Id::kMacroOff};
constexpr std::array<const char*, kMacroComboItems> kComboItems{"M1", "M2", "M3", "M4"};
// "Arial" at 14 points, as pixels at the 96 dots per inch the screens are drawn for.
constexpr int kComboFontPixels = 19;
constexpr int kComboItemHeight = 28;
// The highlight layer rings the cell a little outside it and names the input above the pad area.
constexpr int kCellRingMargin = 8;
constexpr int kLayerCaptionHeight = 40;
// Half a second of capture ticks without a report from a pad that is there.
constexpr int kSilentStreamTicks = 500 / LiveCapture::kPeriodMs;

constexpr std::size_t CellIndex(int id) { return static_cast<std::size_t>(id - IDC_MAP_SQUARE); }
constexpr bool IsCell(int id) { return id >= IDC_MAP_SQUARE && id <= IDC_MAP_M4; }

// The input a cell belongs to, for what a screen reader says.
QString CellInputName(int id)
{
    if (id >= IDC_MAP_M1) return QStringLiteral("M%1").arg(id - IDC_MAP_M1 + 1);
    return MacroSymbolName(static_cast<MacroSymbol>(*MapPositionOfCell(id)));
}

EditorFrameLayout MappingFrame()
{
    EditorFrameLayout frame;
    frame.background = ToQString(table::kBackground);
    frame.prompt.background = ToQString(table::kPromptBackground);
    // Everything of the screen goes but the General tab.
    for (int id = IDC_MAP_SQUARE; id <= IDC_MAP_COMBO_M4; ++id) frame.prompt.hidden.push_back(id);
    for (int id : kSwitchIds) frame.prompt.hidden.push_back(id);
    for (int id : {int{Id::kEditMacros}, int{Id::kSave}, int{Id::kReset}, int{Id::kBack}, int{Id::kProfileName}}) {
        frame.prompt.hidden.push_back(id);
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        frame.prompt.hidden.push_back(kEditorTabs[static_cast<std::size_t>(slot)].id);
    }
    frame.prompt.yes_id = Id::kPromptYes;
    frame.prompt.no_id = Id::kPromptNo;
    frame.prompt.yes_rect = Layout::RectOf(Id::kPromptYes);
    frame.prompt.no_rect = Layout::RectOf(Id::kPromptNo);
    frame.profile_name = Layout::RectOf(Id::kProfileName);
    // Right of Reset, clear of Back.
    frame.file_notice = QRect(792, 626, 400, 48);
    return frame;
}

// A picture cell that takes the focus by click or Tab and shows a ring while it came by keyboard.
class MappingCell : public CMaskStatic {
public:
    explicit MappingCell(QWidget* parent) : CMaskStatic(parent)
    {
        SetNotify(true);
        setFocusPolicy(Qt::StrongFocus);
        WatchKeyboardNavigation();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        CMaskStatic::paintEvent(event);
        if (ring_) {
            QPainter painter(this);
            PaintFocusRing(painter, rect());
        }
    }
    void focusInEvent(QFocusEvent* event) override
    {
        ring_ = FocusCameByKeyboard(event->reason());
        update();
        CMaskStatic::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        ring_ = false;
        update();
        CMaskStatic::focusOutEvent(event);
    }

private:
    bool ring_ = false;
};

// The part of a whole-screen layer picture that lies over one area, drawn above the controls
// there (the disabled-area layer covers the back-button cells). Clicks pass through.
class LayerPart : public QWidget {
public:
    LayerPart(QWidget* parent, const QRect& area, const Picture& picture) : QWidget(parent), picture_(picture)
    {
        setGeometry(area);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        if (!picture_.isEmpty()) {
            // The layer is drawn for the whole screen; take the same area of it at its own scale.
            const double sx = static_cast<double>(picture_.width()) / kScreenSize.width();
            const double sy = static_cast<double>(picture_.height()) / kScreenSize.height();
            source_ = QRect(qRound(area.x() * sx), qRound(area.y() * sy), qRound(area.width() * sx),
                            qRound(area.height() * sy));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        picture_.draw(painter, rect(), source_);
    }

private:
    Picture picture_;
    QRect source_;
};

}  // namespace

InputReport& CMapping::previous_report()
{
    static InputReport report{};
    return report;
}

CMapping::CMapping(ScreenHost& host)
    : EditorScreen(host, MappingFrame()),
      slot_(host.image(), [&host] { return host.model().current_profile_path(); }),
      model_(host.model(), previous_report())
{
    capture_ = new LiveCapture(*this, host.device_link(), [this](const InputReport* report) { OnCaptureTick(report); });
    BuildControls();
    Enter();
}

CMapping::~CMapping()
{
    // Replaced by another screen (a tab) or the host going: open capture is closed here.
    const bool stream_off = model_.Destroying();
    capture_->Stop();
    if (stream_off) capture_->RequestStreamOff();
}

void CMapping::BuildControls()
{
    for (int id = IDC_MAP_SQUARE; id <= IDC_MAP_M4; ++id) {
        auto* cell = new MappingCell(this);
        cell->setGeometry(Layout::RectOf(id));
        cell->setAccessibleName(CellInputName(id));
        cell->installEventFilter(this);
        connect(cell, &CMaskStatic::clicked, this, [this, cell, id] {
            cell->setFocus(Qt::MouseFocusReason);
            Pick(id);
        });
        RegisterControl(id, cell);
        cells_[CellIndex(id)] = cell;
    }

    QFont combo_font(QString::fromLatin1(kTextFace));
    combo_font.setPixelSize(kComboFontPixels);
    const Picture combo_picture = LoadPicture(Layout::PictureOf(IDC_MAP_COMBO_M1));
    for (int i = 0; i < kBackButtonCount; ++i) {
        const int id = IDC_MAP_COMBO_M1 + i;
        auto* combo = new CWEComboBox(this);
        combo->setGeometry(Layout::RectOf(id));
        combo->setFont(combo_font);
        combo->SetPicture(combo_picture);
        combo->SetIdValue(id);
        combo->SetItemHeight(kComboItemHeight);
        for (const char* item : kComboItems) combo->addItem(QString::fromLatin1(item));
        combo->setCurrentIndex(-1);
        combo->setAccessibleName(Layout::NameOf(id));
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i](int index) {
            model_.SetComboSelection(i, index >= 0 ? std::optional<int>(index) : std::nullopt);
        });
        RegisterControl(id, combo);
        combos_[static_cast<std::size_t>(i)] = combo;
    }

    for (int id : kSwitchIds) (void)AddButton(id, Layout::PictureOf(id), Layout::RectOf(id), Layout::NameOf(id));
    for (int id : {int{Id::kEditMacros}, int{Id::kSave}, int{Id::kReset}, int{Id::kBack}}) {
        (void)AddButton(id, Layout::PictureOf(id), Layout::RectOf(id), Layout::NameOf(id));
    }

    disabled_layer_ = new LayerPart(this, Layout::RectOf(Id::kDisabledArea),
                                    LoadPicture(ToQString(table::kDisabledLayer)));
    disabled_layer_->raise();
}

CMaskStatic* CMapping::cell(int id) const { return IsCell(id) ? cells_[CellIndex(id)] : nullptr; }

CWEComboBox* CMapping::combo(int back_button) const
{
    if (back_button < 0 || back_button >= kBackButtonCount) return nullptr;
    return combos_[static_cast<std::size_t>(back_button)];
}

CHoverButton* CMapping::button(int id) const { return qobject_cast<CHoverButton*>(Control(id)); }

bool CMapping::disabled_layer_shown() const { return disabled_layer_->isVisibleTo(this); }

void CMapping::Reload()
{
    slot_.Refresh();
    model_.Load();
    if (save_prompt().isUp()) save_prompt().Dismiss();  // an arrival redraws the screen as at entry
    RefreshCells();
    RefreshCombos();
    RefreshLooks();
    highlight_ = LoadPicture(ToQString(model_.OverlayPicture()));
    update();
    StartCapture();
    cell(IDC_MAP_CROSS)->setFocus(Qt::OtherFocusReason);
}

void CMapping::StartCapture()
{
    // A maker profile takes nothing from the pad: no reason to read it.
    if (model_.maker_profile()) {
        capture_->Stop();
    } else {
        capture_->Start();
    }
}

void CMapping::OnCaptureTick(const InputReport* report)
{
    const bool pad = host().device_link().device_open();
    // Nothing new from a pad that is there: its last report still stands. Reading that as
    // "nothing pressed" would make every held button a fresh change with the next report, so L1
    // held while Cross is pressed would end as L1; only the stream request is looked after then.
    const int focused = report == nullptr && pad ? 0 : FocusedCell();
    // A stream that stays silent while capture counts as open was stopped behind this screen's
    // back (the main screen's version read stops it when the pad arrives without a known
    // version): capture is asked for again.
    silent_ticks_ = report == nullptr && pad && model_.capture_open() ? silent_ticks_ + 1 : 0;
    if (silent_ticks_ >= kSilentStreamTicks) {
        silent_ticks_ = 0;
        model_.DeviceRemoved();
    }
    const MappingTick tick = model_.CaptureTick(pad, focused, report);
    if (tick.request_capture_on) {
        capture_->RequestCaptureOn([this](bool opened) { model_.CaptureOnFinished(opened); });
    }
    if (tick.assigned_cell != 0) RefreshCell(tick.assigned_cell);
}

int CMapping::FocusedCell() const
{
    const QWidget* focus = window()->focusWidget();
    for (int id = IDC_MAP_SQUARE; id <= IDC_MAP_M4; ++id) {
        const CMaskStatic* c = cells_[CellIndex(id)];
        if (c == focus) return c->isVisible() && c->isEnabled() ? id : 0;
    }
    return 0;
}

bool CMapping::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int id = IDC_MAP_SQUARE; id <= IDC_MAP_M4; ++id) {
            if (cells_[CellIndex(id)] == watched) Pick(id);
        }
    }
    return EditorScreen::eventFilter(watched, event);
}

void CMapping::Pick(int cell)
{
    const int previous = model_.PickCell(cell);
    if (previous != 0 && previous != cell) MoveHighlight(previous);
}

void CMapping::MoveHighlight(int previous)
{
    highlight_ = LoadPicture(ToQString(model_.OverlayPicture()));
    if (prompt_up()) return;
    const QMargins ring(kCellRingMargin, kCellRingMargin, kCellRingMargin, kCellRingMargin);
    update(Layout::RectOf(previous).marginsAdded(ring));
    update(Layout::RectOf(model_.highlighted_cell()).marginsAdded(ring));
    update(Layout::RectOf(Id::kHighlightArea).adjusted(0, -kLayerCaptionHeight, 0, 0));
}

void CMapping::RefreshCell(int id)
{
    CMaskStatic* c = cell(id);
    const std::string_view picture = model_.CellPicture(id);
    c->SetPicture(picture.empty() ? Picture() : LoadPicture(ToQString(picture)));
    const std::optional<std::size_t> position = MapPositionOfCell(id);
    const uint8_t value = model_.working_map()[*position];
    c->setAccessibleDescription(picture.empty() || picture == kNullCellPicture
                                    ? QStringLiteral("nothing assigned")
                                    : QStringLiteral("acts as %1").arg(MacroSymbolName(value)));
}

void CMapping::RefreshCells()
{
    for (int id = IDC_MAP_SQUARE; id <= IDC_MAP_M4; ++id) RefreshCell(id);
}

void CMapping::RefreshCombos()
{
    for (int i = 0; i < kBackButtonCount; ++i) {
        CWEComboBox* c = combos_[static_cast<std::size_t>(i)];
        const QSignalBlocker quiet(c);
        c->setCurrentIndex(model_.ComboSelection(i).value_or(-1));
        c->update();
    }
}

void CMapping::RefreshLooks()
{
    const MappingLooks looks = model_.looks();
    button(Id::kShortcutsOn)->SetActive(looks.shortcuts_on_active);
    button(Id::kShortcutsOff)->SetActive(!looks.shortcuts_on_active);
    button(Id::kMacroOn)->SetActive(looks.macro_on_active);
    button(Id::kMacroOff)->SetActive(!looks.macro_on_active);
    // Edit stays usable in every look: its handler asks the switches.
    button(Id::kEditMacros)->SetThreePart(true, looks.edit_disabled_look);
    for (int i = 0; i < kBackButtonCount; ++i) {
        cells_[CellIndex(IDC_MAP_M1 + i)]->setEnabled(looks.back_cells_enabled);
        CWEComboBox* c = combos_[static_cast<std::size_t>(i)];
        c->setEnabled(looks.combos_enabled);
        c->SetDisabledLook(looks.combos_disabled_look);
    }
    disabled_layer_->setVisible(looks.disabled_layer_shown && !prompt_up());
}

void CMapping::SendSwitchesChanged()
{
    // The host is the main screen: it redraws its on/off pairs.
    if (auto* main = dynamic_cast<QObject*>(&host())) {
        (void)SendMessage(main, WM_SWITCHES_CHANGED);
    } else {
        host().RefreshSwitchButtons();
    }
}

void CMapping::OnEditorCommand(int id)
{
    switch (id) {
    case Id::kBack: Back(); break;
    case Id::kSave: Save(); break;
    case Id::kReset:
        if (model_.Reset()) {
            RefreshCells();
            RefreshCombos();
            RefreshLooks();
            SendSwitchesChanged();
        }
        break;
    case Id::kShortcutsOn:
    case Id::kShortcutsOff:
    case Id::kMacroOn:
    case Id::kMacroOff: SetSwitch(id); break;
    case Id::kEditMacros: Follow(model_.Edit()); break;
    default: break;
    }
}

void CMapping::SetSwitch(int id)
{
    const bool on = id == Id::kShortcutsOn || id == Id::kMacroOn;
    const bool done = id == Id::kShortcutsOn || id == Id::kShortcutsOff ? model_.SetShortcuts(on) : model_.SetMacros(on);
    if (!done) return;
    RefreshLooks();
    SendSwitchesChanged();
}

void CMapping::Save()
{
    const MappingSave saved = model_.Save();
    if (!saved.done) return;
    ShowSaveOutcome(SaveOutcomeOf(saved.file));
    RefreshCells();
    RefreshCombos();
}

EditorSaveOutcome CMapping::SaveAll()
{
    const MappingSave saved = model_.Save();
    if (!saved.done) return {};
    RefreshCells();
    RefreshCombos();
    return SaveOutcomeOf(saved.file);
}

bool CMapping::OnEditorMessage(const ControlMessageEvent& message)
{
    if (message.message() != WM_COMBO_CLICKED) return false;
    const int previous = model_.highlighted_cell();
    if (model_.ComboClicked(static_cast<int>(message.wparam()))) MoveHighlight(previous);
    return true;
}

void CMapping::Back()
{
    if (prompt_up() || closing()) return;
    Follow(model_.Back());
}

void CMapping::CloseCapture(bool stream_off)
{
    capture_->Stop();
    if (stream_off) capture_->RequestStreamOff();
}

void CMapping::Follow(const MappingLeave& leave)
{
    if (leave.stream_off) CloseCapture(true);
    switch (leave.exit) {
    case MappingExit::kStay: break;
    case MappingExit::kAsk:
        // The cells go with the question, so there is nothing to capture until it is answered.
        CloseCapture(false);
        save_prompt().Ask();
        disabled_layer_->hide();
        update();
        break;
    case MappingExit::kToMainScreen:
        CloseCapture(false);
        ReturnToMainScreen();
        SendSwitchesChanged();
        break;
    case MappingExit::kToMacroEditor:
        CloseCapture(false);
        ToMacroEditor();
        break;
    }
}

void CMapping::ToMacroEditor()
{
    const int slot = host().image().active_slot();
    tabs().Select(slot);
    SendSwitchesChanged();
    // The host replaces every editor, this one too.
    host().state().main_controls_visible = true;
    host().OpenEditorForSlot(kEditorMacros);
    if (host().state().main_controls_visible) {
        // No macro editor came up: the main screen, rather than a bare window.
        host().ShowSlotSelection(slot);
        host().ShowMainControls();
        if (!closing()) Discard();
    }
}

void CMapping::OnPromptAnswer(bool yes)
{
    const MappingLeave leave = yes ? model_.Yes() : model_.No();
    if (leave.file) {
        const EditorSaveOutcome outcome = SaveOutcomeOf(*leave.file);
        ShowSaveOutcome(outcome);
        if (outcome.fileNotWritten()) {
            // The record holds the values, but leaving now would hide that the file is stale: the
            // question goes, the notice stays, and Back then leaves at once. The slot keeps this
            // editor, which Yes had already let go of.
            host().state().slot_editor[static_cast<std::size_t>(model_.slot())] = SlotEditor::Mapping;
            save_prompt().Dismiss();
            file_notice()->show();
            file_notice()->raise();
            RefreshCells();
            RefreshCombos();
            RefreshLooks();
            highlight_ = LoadPicture(ToQString(model_.OverlayPicture()));
            update();
            StartCapture();
            return;
        }
    }
    Follow(leave);
}

void CMapping::OnDeviceChange(const DeviceChangeEvent& event)
{
    const bool open = host().device_link().device_open();
    if (event.change == DeviceChange::Removal) {
        if (!open) model_.DeviceRemoved();
    } else if (open) {
        model_.DeviceArrived();  // the slot's switches follow the bytes the pad brought back
    }
    EditorScreen::OnDeviceChange(event);
}

void CMapping::OnClose() { capture_->Stop(); }

void CMapping::PaintScreen(QPainter& painter)
{
    if (!prompt_up()) highlight_.draw(painter, rect());
}

}  // namespace halvex
