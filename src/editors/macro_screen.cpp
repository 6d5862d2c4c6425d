/*
 * The macro screen's widget side. It builds the displays, buttons, hold time combo and error
 * picture, and redraws them from MacroModel after each button press, capture tick and reload.
 * Capture runs through LiveCapture: StartCapture queues the stream request and starts the pump
 * that calls OnCaptureTick. The model takes a report only while the step display holds this
 * window's focus. stream_on_ keeps the stream-off request to one per start, whether it comes from
 * Back, hiding on close or the destructor. SaveAll and OnPromptAnswer answer the inherited save
 * question.
 */
#include "editors/macro_screen.h"

#include <QHideEvent>
#include <QLabel>

#include "app/main_screen_model.h"
#include "controller/device_link.h"
#include "editors/live_capture.h"
#include "layout/macro_layout.h"
#include "ui/arraw_top_combo_box.h"
#include "ui/hover_button.h"
#include "ui/layout_geometry.h"
#include "ui/macro_set_display.h"
#include "ui/mask_static.h"
#include "ui/screen_host.h"

namespace halvex {

namespace {

namespace table = layout::macro;
using Id = table::Id;

using Layout = ScreenLayout<table::kControls>;

// The edit panel: shown and hidden together, the panel's picture first (below the others).
constexpr std::array<int, 11> kEditPanel{Id::kEditPanel, Id::kAddStep, Id::kDeleteInput, Id::kDeleteStep,
                                         Id::kClear,     Id::kSave,    Id::kHoldTime,    Id::kAddInput,
                                         Id::kStep,      Id::kSequence, Id::kMarks};

// The combo's list rows; the closed combo's edit part is as high as its picture leaves.
constexpr int kHoldTimeItemHeight = 13;

// Beside the profile name, above the rows: the only free band that no state of the screen covers.
constexpr QRect kFileNotice{404, 66, 472, 40};

// While the save question is up, the frame hides the rows, the Modify buttons, the whole edit
// panel, Back and the error picture. It places Yes and No from the layout table.
EditorFrameLayout MacroFrame()
{
    EditorFrameLayout frame;
    frame.background = ToQString(table::kBackground);
    frame.prompt.background = ToQString(table::kPromptBackground);
    // The tabs and the profile name stay up.
    for (int m = 0; m < static_cast<int>(kMacroCount); ++m) {
        frame.prompt.hidden.push_back(Id::kFirstMacro + m);
        frame.prompt.hidden.push_back(Id::kFirstModify + m);
    }
    frame.prompt.hidden.insert(frame.prompt.hidden.end(), kEditPanel.begin(), kEditPanel.end());
    frame.prompt.hidden.push_back(Id::kBack);
    frame.prompt.hidden.push_back(Id::kInputError);
    frame.prompt.yes_id = Id::kPromptYes;
    frame.prompt.no_id = Id::kPromptNo;
    frame.prompt.yes_rect = Layout::RectOf(Id::kPromptYes);
    frame.prompt.no_rect = Layout::RectOf(Id::kPromptNo);
    frame.profile_name = Layout::RectOf(Id::kProfileName);
    frame.file_notice = kFileNotice;
    return frame;
}

// An empty reading, such as an empty step, leaves the plain control name; otherwise the name
// becomes "Name: reading".
QString Labelled(int id, const QString& reading)
{
    return reading.isEmpty() ? Layout::NameOf(id) : Layout::NameOf(id) + QStringLiteral(": ") + reading;
}

}  // namespace

CMacro::CMacro(ScreenHost& host)
    : EditorScreen(host, MacroFrame()),
      slot_(host.image(), [&host] { return host.model().current_profile_path(); }),
      model_(host.model())
{
    // Symbols without a picture keep an empty Picture.
    for (int s = 0; s < kMacroSymbolCount; ++s) {
        const std::string_view picture = MacroSymbolPicture(s);
        if (!picture.empty()) symbols_[static_cast<std::size_t>(s)] = LoadPicture(ToQString(picture));
    }
    BuildControls();
    input_error_timer_.setSingleShot(true);
    connect(&input_error_timer_, &QTimer::timeout, this, &CMacro::OnInputErrorTimer);
    // Each pump tick goes to OnCaptureTick with that tick's report, or null when there is none.
    capture_ = new LiveCapture(*this, host.device_link(), [this](const InputReport* report) { OnCaptureTick(report); });
    Enter();
    // entered_ stays false through Enter(), so a Reload run from it neither reloads the model nor
    // starts capture. The one start is below.
    entered_ = true;
    // The pad streams its reports from now on; timer 10 looks at them while the step has the focus.
    StartCapture();
}

// Sends stream off only if Back or hideEvent has not already done so.
CMacro::~CMacro() { StopCapture(); }

void CMacro::BuildControls()
{
    for (int m = 0; m < static_cast<int>(kMacroCount); ++m) {
        rows_[static_cast<std::size_t>(m)] = AddDisplay(Id::kFirstMacro + m, kMacroRowCells);
        const int modify = Id::kFirstModify + m;
        modify_[static_cast<std::size_t>(m)] =
            AddButton(modify, Layout::PictureOf(modify), Layout::RectOf(modify), Layout::NameOf(modify));
    }

    panel_ = new CMaskStatic(this);
    panel_->setGeometry(Layout::RectOf(Id::kEditPanel));
    panel_->SetPicture(LoadPicture(Layout::PictureOf(Id::kEditPanel)));
    RegisterControl(Id::kEditPanel, panel_);

    step_ = AddDisplay(Id::kStep, kMacroStepCells);
    // The only display that takes focus, which StepHasFocus needs for capture to run.
    step_->setFocusPolicy(Qt::StrongFocus);
    (void)AddButton(Id::kAddInput, Layout::PictureOf(Id::kAddInput), Layout::RectOf(Id::kAddInput),
                    Layout::NameOf(Id::kAddInput));

    hold_time_ = new ArrawTopComboBox(this);
    hold_time_->setGeometry(Layout::RectOf(Id::kHoldTime));
    hold_time_->SetIdValue(Id::kHoldTime);
    hold_time_->SetItemHeight(kHoldTimeItemHeight);
    hold_time_->SetFramePicture(LoadPicture(Layout::PictureOf(Id::kHoldTime)));
    // Items are added in kHoldTimeChoices order, so the combo index is the model's item index.
    for (std::size_t i = 0; i < kHoldTimeChoices.size(); ++i) {
        hold_time_->addItem(HoldTimeName(kHoldTimeChoices[i]));
        hold_time_->SetItemPicture(static_cast<int>(i), LoadPicture(ToQString(table::kHoldTimeItems[i])));
    }
    hold_time_->setAccessibleName(Layout::NameOf(Id::kHoldTime));
    RegisterControl(Id::kHoldTime, hold_time_);
    // Index -1 (no selection) becomes no item. Focus goes back to the step so capture continues
    // after the choice.
    connect(hold_time_, &QComboBox::currentIndexChanged, this, [this](int index) {
        model_.SetHoldTimeItem(index < 0 ? std::nullopt : std::optional<int>(index));
        FocusStep();
    });

    sequence_ = AddDisplay(Id::kSequence, kMacroRowCells);
    marks_ = AddDisplay(Id::kMarks, kMacroRowCells);
    for (int id : {int{Id::kAddStep}, int{Id::kDeleteInput}, int{Id::kDeleteStep}, int{Id::kClear}, int{Id::kSave},
                   int{Id::kBack}}) {
        (void)AddButton(id, Layout::PictureOf(id), Layout::RectOf(id), Layout::NameOf(id));
    }

    input_error_ = new CMaskStatic(this);
    input_error_->setGeometry(Layout::RectOf(Id::kInputError));
    input_error_->SetPicture(LoadPicture(Layout::PictureOf(Id::kInputError)));
    input_error_->setAccessibleName(Layout::NameOf(Id::kInputError));
    input_error_->hide();
    RegisterControl(Id::kInputError, input_error_);
}

CMacroSetDisplay* CMacro::AddDisplay(int id, int cells)
{
    auto* display = new CMacroSetDisplay(this);
    display->setGeometry(Layout::RectOf(id));
    display->SetBackground(LoadPicture(Layout::PictureOf(id)));
    display->SetCellCount(cells);
    display->setFocusPolicy(Qt::NoFocus);
    display->setAccessibleName(Layout::NameOf(id));
    RegisterControl(id, display);
    return display;
}

CMacroSetDisplay* CMacro::row(int macro) const
{
    if (macro < 0 || macro >= static_cast<int>(kMacroCount)) return nullptr;
    return rows_[static_cast<std::size_t>(macro)];
}

bool CMacro::edit_panel_shown() const { return !panel_->isHidden(); }

const Picture& CMacro::SymbolPicture(MacroSymbol symbol) const
{
    static const Picture kNone;
    // kMacroEnd and any other out-of-range symbol draw as the shared empty picture.
    if (symbol < 0 || symbol >= kMacroSymbolCount) return kNone;
    return symbols_[static_cast<std::size_t>(symbol)];
}

// ---- what the model holds, onto the controls ----

void CMacro::Reload()
{
    slot_.Refresh();
    if (entered_ && model_.DeviceArrived()) StartCapture();  // the pad forgot its stream while away
    {
        // Blocked so that setting the index does not call SetHoldTimeItem and FocusStep in turn.
        // value_or(-1) clears the selection when the model has no item.
        const QSignalBlocker quiet(hold_time_);
        hold_time_->setCurrentIndex(model_.hold_time_item().value_or(-1));
    }
    input_error_timer_.stop();
    ShowAll();
}

void CMacro::ShowAll()
{
    ShowRows();
    ShowEditPanel();
    update();
}

void CMacro::Show(CMacroSetDisplay& display, const DisplayCells& cells)
{
    // Cleared first so cells the new list no longer fills go blank. Only symbols >= 0 get a
    // picture.
    display.ClearCells();
    display.SetCellCount(cells.count);
    for (int i = 0; i < cells.count; ++i) {
        const MacroSymbol symbol = cells.cells[static_cast<std::size_t>(i)];
        if (symbol >= 0) display.SetCell(i, SymbolPicture(symbol));
    }
    display.update();
}

void CMacro::ShowRows()
{
    const std::optional<int> edited = model_.edited_macro();
    for (int m = 0; m < static_cast<int>(kMacroCount); ++m) {
        CMacroSetDisplay& display = *rows_[static_cast<std::size_t>(m)];
        Show(display, model_.RowCells(m));
        // The row being edited is selected with its Modify button active; every other row loses
        // both.
        display.SetSelected(edited == m);
        display.setAccessibleName(Labelled(Id::kFirstMacro + m, model_.RowAccessibleText(m)));
        modify_[static_cast<std::size_t>(m)]->SetActive(edited == m);
    }
}

void CMacro::ShowEditPanel()
{
    const bool shown = model_.editing();
    for (int id : kEditPanel) Control(id)->setVisible(shown);
    // The error picture is not in kEditPanel, so hiding the panel must also stop its timer and
    // hide it.
    if (!shown) {
        input_error_timer_.stop();
        input_error_->hide();
        return;
    }
    step_->SetSelected(true);
    ShowStep();
    ShowSequenceAndMarks();
}

void CMacro::ShowStep()
{
    Show(*step_, model_.StepCells());
    step_->setAccessibleName(Labelled(Id::kStep, model_.StepAccessibleText()));
}

void CMacro::ShowSequenceAndMarks()
{
    Show(*sequence_, model_.SequenceCells());
    sequence_->setAccessibleName(Labelled(Id::kSequence, model_.SequenceAccessibleText()));
    Show(*marks_, model_.MarksCells());
}

void CMacro::ShowInputError()
{
    input_error_->show();
    input_error_->raise();
    // When kInputErrorShown runs out, OnInputErrorTimer hides the picture and clears the model's
    // flag too.
    StartTimer(input_error_timer_, kInputErrorShown);
}

void CMacro::OnInputErrorTimer()
{
    input_error_timer_.stop();
    model_.HideInputError();
    input_error_->hide();
}

void CMacro::FocusStep()
{
    // Focus is set only while the panel is up, since the step display is hidden otherwise.
    if (model_.editing()) step_->setFocus(Qt::OtherFocusReason);
    step_->update();
}

// ---- capture ----

bool CMacro::StepHasFocus() const
{
    // The window's focus, not the application's: another window taking the activation (the
    // virtual pad window, say) leaves the step display the focus of this one, and capture goes on.
    return window()->focusWidget() == step_ && step_->isVisible() && step_->isEnabled();
}

void CMacro::OnCaptureTick(const InputReport* report)
{
    if (closing()) return;
    // device_open stands for the pad being present. The model skips the tick for a maker profile,
    // no pad, no open macro or an unfocused step.
    const MacroTick tick = model_.CaptureTick(host().device_link().device_open(), StepHasFocus(), report);
    if (tick.skipped) return;
    if (tick.step_changed) ShowStep();
    if (tick.refused) {
        ShowInputError();
    } else if (!model_.input_error_shown() && !input_error_->isHidden()) {
        // Taken back by the next input the step accepts.
        input_error_timer_.stop();
        input_error_->hide();
    }
}

void CMacro::StartCapture()
{
    // Queued on the link: SESSION_OPEN and STREAM_START first, then the pump that reads the stream.
    stream_on_ = true;
    // stream_on_ is set first so that the next StopCapture sends stream off exactly once.
    capture_->RequestCaptureOn({});
    capture_->Start();  // nothing when it runs already
}

void CMacro::StopCapture()
{
    // The pump stops every time. Stream off goes only after a start, so a second stop sends
    // nothing.
    capture_->Stop();
    if (!stream_on_) return;
    stream_on_ = false;
    capture_->RequestStreamOff();
}

void CMacro::hideEvent(QHideEvent* event)
{
    // Closed or replaced (a tab, the host opening another editor): the stream goes off now, before
    // the next screen asks for it, not when this one is finally deleted.
    if (closing()) StopCapture();
    EditorScreen::hideEvent(event);
}

// ---- buttons ----

void CMacro::Modify(int macro)
{
    if (!model_.Modify(macro)) return;
    // Clears any error picture and flag left over from the previous macro.
    OnInputErrorTimer();
    ShowRows();
    ShowEditPanel();
    FocusStep();
}

void CMacro::Save()
{
    if (Refused()) return;
    const MacroSave saved = model_.Save();
    // Not done means a maker profile or no macro open, and nothing is redrawn.
    if (!saved.done) return;
    ShowRows();
    // Hides the panel after a good save, or keeps it when the write failed and editing() stays
    // true.
    ShowEditPanel();
    ShowSaveOutcome(SaveOutcomeOf(saved.file));
}

void CMacro::OnEditorCommand(int id)
{
    if (id >= Id::kFirstModify && id < Id::kFirstModify + static_cast<int>(kMacroCount)) {
        Modify(id - Id::kFirstModify);
        return;
    }
    switch (id) {
    case Id::kAddInput:
        // Each button first hands focus back to the step display so capture keeps running after
        // the click. Only the displays the model changed are redrawn.
        FocusStep();
        if (model_.Plus()) ShowStep();
        break;
    case Id::kDeleteInput:
        FocusStep();
        if (model_.DeleteInput()) ShowStep();
        break;
    case Id::kAddStep:
        FocusStep();
        // AddStep empties the step, so the step and the sequence are both redrawn.
        if (model_.AddStep()) {
            ShowStep();
            ShowSequenceAndMarks();
        }
        break;
    case Id::kDeleteStep:
        FocusStep();
        if (model_.DeleteStep()) ShowSequenceAndMarks();
        break;
    case Id::kClear:
        FocusStep();
        if (model_.ResetMacro()) ShowSequenceAndMarks();
        break;
    case Id::kSave: Save(); break;
    default: break;
    }
}

bool CMacro::OnEditorMessage(const ControlMessageEvent& message)
{
    // Answered, and nothing else: the list opens as usual.
    return message.message() == WM_ARROW_COMBO_CLICKED && message.wparam() == Id::kHoldTime;
}

// ---- leaving ----

bool CMacro::NeedsSavePrompt() const { return !(model_.stored() == StoreOfRecord(slot_.record())); }

void CMacro::Back()
{
    if (prompt_up() || closing()) return;
    const MacroLeave leave = model_.Back();
    // Capture stops before either exit, the question included; OnPromptAnswer restarts it if the
    // screen stays.
    if (leave.stream_off) StopCapture();
    switch (leave.exit) {
    case MacroExit::kToMainScreen: Leave(); break;
    case MacroExit::kAsk:
        ShowEditPanel();  // the question takes the panel down
        save_prompt().Ask();
        break;
    case MacroExit::kStay: break;
    }
}

EditorSaveOutcome CMacro::SaveAll()
{
    const MacroLeave leave = model_.Yes();
    // No file result means the model was not asking, and the outcome stays empty.
    return leave.file ? SaveOutcomeOf(*leave.file) : EditorSaveOutcome{};
}

void CMacro::OnPromptAnswer(bool yes)
{
    if (!yes) {
        (void)model_.No();
        Leave();
        return;
    }
    EditorScreen::OnPromptAnswer(true);
    if (closing()) return;
    // The file could not be written: the record has the macros, the screen stays with the notice
    // and its slot keeps this editor; capture comes back for the next Modify.
    host().state().slot_editor[static_cast<std::size_t>(model_.slot())] = SlotEditor::Macros;
    ShowAll();
    // Restarts the stream that Back stopped.
    StartCapture();
}

}  // namespace halvex
