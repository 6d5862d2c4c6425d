#pragma once
// The macro editor: the four macros as rows of symbols, Modify to open one in the edit panel, the
// step being entered from the pad's live input while its display holds the focus, "+", both
// Deletes, Add with a hold time, Reset and Save, and Back with the save question. The rules are
// MacroModel's; this screen places the controls, shows what an outcome names, and sends the
// stream commands through the device link, one exchange after the other.

#include <array>

#include <QTimer>

#include "editors/editor_screen.h"
#include "editors/editor_slot.h"
#include "editors/live_input_report.h"
#include "editors/macro_model.h"
#include "ui/picture.h"

namespace halvex {

class ArrawTopComboBox;
class CHoverButton;
class CMacroSetDisplay;
class CMaskStatic;
class LiveCapture;

// How long a refused input shows the input error picture.
inline constexpr std::chrono::milliseconds kInputErrorShown{1000};

class CMacro : public EditorScreen {
    Q_OBJECT
public:
    explicit CMacro(ScreenHost& host);
    ~CMacro() override;

    [[nodiscard]] const MacroModel& model() const { return model_; }
    [[nodiscard]] CMacroSetDisplay* row(int macro) const;
    [[nodiscard]] CMacroSetDisplay* step_display() const { return step_; }
    [[nodiscard]] CMacroSetDisplay* sequence_display() const { return sequence_; }
    [[nodiscard]] CMacroSetDisplay* marks_display() const { return marks_; }
    [[nodiscard]] ArrawTopComboBox* hold_time_combo() const { return hold_time_; }
    [[nodiscard]] CMaskStatic* input_error() const { return input_error_; }
    [[nodiscard]] bool edit_panel_shown() const;
    // The picture a symbol is drawn with (empty for symbols without one).
    [[nodiscard]] const Picture& SymbolPicture(MacroSymbol symbol) const;

    // Timer 10 and the input error's timer, for tests that tick by hand.
    [[nodiscard]] LiveCapture& capture() const { return *capture_; }
    [[nodiscard]] bool stream_requested() const { return stream_on_; }
    void OnInputErrorTimer();
    [[nodiscard]] bool input_error_timing() const { return input_error_timer_.isActive(); }

    void Back() override;

protected:
    void Reload() override;
    [[nodiscard]] bool NeedsSavePrompt() const override;
    EditorSaveOutcome SaveAll() override;
    [[nodiscard]] const EditorSlot& editor_slot() const override { return slot_; }
    void OnEditorCommand(int id) override;
    bool OnEditorMessage(const ControlMessageEvent& message) override;
    void OnPromptAnswer(bool yes) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    CMacroSetDisplay* AddDisplay(int id, int cells);
    void OnCaptureTick(const InputReport* report);
    void Modify(int macro);
    void Save();
    void AfterSequenceEdit();
    void FocusStep();
    // Capture listens while the step display holds the focus of the main window.
    [[nodiscard]] bool StepHasFocus() const;

    // What the model holds, onto the controls.
    void ShowAll();
    void ShowRows();
    void ShowEditPanel();
    void ShowStep();
    void ShowSequenceAndMarks();
    void ShowInputError();
    void Show(CMacroSetDisplay& display, const DisplayCells& cells);

    // The pad's stream and timer 10, through the device link in submission order. The screen
    // stops them as it goes, before any next screen starts its own.
    void StartCapture();
    void StopCapture();

    EditorSlot slot_;
    MacroModel model_;
    std::array<Picture, kMacroSymbolCount> symbols_;
    std::array<CMacroSetDisplay*, kMacroCount> rows_{};
    std::array<CHoverButton*, kMacroCount> modify_{};
    CMaskStatic* panel_ = nullptr;
    CMacroSetDisplay* step_ = nullptr;
    CMacroSetDisplay* sequence_ = nullptr;
    CMacroSetDisplay* marks_ = nullptr;
    ArrawTopComboBox* hold_time_ = nullptr;
    CMaskStatic* input_error_ = nullptr;
    QTimer input_error_timer_{this};
    LiveCapture* capture_ = nullptr;  // a child of the screen
    bool stream_on_ = false;
    bool entered_ = false;
};

}  // namespace halvex
