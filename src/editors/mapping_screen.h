#pragma once
// The button remapping editor: a cell per remappable input and per back button, filled from the
// pad's live input while a cell holds the focus; the back-button switches with their looks, the
// macro combo per back button, Save, Reset, Back with the save question and Edit leading to the
// macro editor. The rules are MappingModel's; this screen places the controls, draws the
// highlight and disabled-area layers, and carries out what a rule's outcome asks for.

#include <array>

#include <QPointer>

#include "editors/editor_screen.h"
#include "editors/mapping_model.h"

namespace halvex {

class CHoverButton;
class CMaskStatic;
class CWEComboBox;
class LiveCapture;

class CMapping : public EditorScreen {
    Q_OBJECT
public:
    explicit CMapping(ScreenHost& host);
    ~CMapping() override;

    // The report the remapping capture compares with: one for the whole run of the program, so it
    // outlives the screen (a button held while the screen reopens is not taken again).
    [[nodiscard]] static InputReport& previous_report();

    [[nodiscard]] const MappingModel& model() const { return model_; }
    [[nodiscard]] CMaskStatic* cell(int id) const;
    [[nodiscard]] CWEComboBox* combo(int back_button) const;
    [[nodiscard]] CHoverButton* button(int id) const;
    [[nodiscard]] LiveCapture& capture() const { return *capture_; }
    [[nodiscard]] bool disabled_layer_shown() const;
    [[nodiscard]] const Picture& highlight_layer() const { return highlight_; }

    void Back() override;

protected:
    void Reload() override;
    // Back decides with the model (it normalises the back buttons first); this answers whether the
    // question is up.
    [[nodiscard]] bool NeedsSavePrompt() const override { return model_.asking(); }
    EditorSaveOutcome SaveAll() override;
    [[nodiscard]] const EditorSlot& editor_slot() const override { return slot_; }
    void OnEditorCommand(int id) override;
    bool OnEditorMessage(const ControlMessageEvent& message) override;
    void OnPromptAnswer(bool yes) override;
    void OnDeviceChange(const DeviceChangeEvent& event) override;
    void OnClose() override;
    void PaintScreen(QPainter& painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void OnCaptureTick(const InputReport* report);
    [[nodiscard]] int FocusedCell() const;
    void Pick(int cell);
    void MoveHighlight(int previous);
    void RefreshCell(int id);
    void RefreshCells();
    void RefreshCombos();
    void RefreshLooks();
    void SendSwitchesChanged();
    void Follow(const MappingLeave& leave);
    void CloseCapture(bool stream_off);
    void ToMacroEditor();
    void Save();
    void SetSwitch(int id);
    void StartCapture();

    EditorSlot slot_;
    MappingModel model_;
    LiveCapture* capture_ = nullptr;
    std::array<CMaskStatic*, kMappingCellCount> cells_{};
    std::array<CWEComboBox*, kBackButtonCount> combos_{};
    QWidget* disabled_layer_ = nullptr;
    Picture highlight_;
    int silent_ticks_ = 0;
};

}  // namespace halvex
