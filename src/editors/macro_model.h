#pragma once
// The rules of the macro screen (CMacro) without a widget: the stored copy of the slot's macros,
// the decoded rows, the macro being edited with its marks and hold times, the step being entered
// and its cursor, live capture of inputs from the pad's report, "+", both Deletes, Add, Reset,
// Save, and Back with the save question. Every handler returns what the screen must do; the
// model never talks to the pad itself.
//
// The pad's stream: once at entry and after every arrival the screen submits "live capture on";
// Back and the screen's destruction always submit "stream off". These go through the one owner
// of the pad, one after the other, so no second thread touches the report buffers.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/main_screen_model.h"
#include "editors/live_input_report.h"
#include "editors/macro_codec.h"
#include "profile/profile_file.h"

namespace halvex {

// Control ids of the screen that the model speaks of.
enum MacroControl : int {
    IDC_MACRO_MODIFY_1 = 1016,  // 1016..1019: Modify macro 1..4
    IDC_MACRO_ROW_1 = 1090,     // 1090..1093: rows of macros 1..4
    IDC_MACRO_SEQUENCE = 1094,
    IDC_MACRO_MARKS = 1095,
    IDC_MACRO_STEP = 1096,
    IDC_MACRO_INPUT_ERROR = 1158,
};
inline constexpr int kMacroRowCells = 18;  // rows, sequence and marks
inline constexpr int kMacroStepCells = 11;

// Hold time combo 1210: the value each item writes.
inline constexpr std::array<uint16_t, 5> kHoldTimeChoices = {0, 32, 128, 2048, 3072};
inline constexpr int kDefaultHoldTimeItem = 1;
inline constexpr uint16_t kStepBecameLastHoldTime = 32;  // Delete step: the new last step's time
inline constexpr std::size_t kMaxStepCursor = 62;        // 32 inputs per step
inline constexpr int kMaxMacroSeparators = kMacroSteps - 1;

// The slot's macros as the screen keeps them between entry and Save/Yes.
struct MacroStore {
    std::array<MacroWords, kMacroCount> buttons{};
    std::array<MacroTimes, kMacroCount> times{};
    bool operator==(const MacroStore&) const = default;
};
[[nodiscard]] MacroStore StoreOfRecord(const ProfileRecord& record);

struct MacroTick {
    bool skipped = false;       // maker profile, no pad, no macro open or 1096 without focus
    bool step_changed = false;  // redraw 1096
    bool refused = false;       // an input was refused: show 1158 (again) for about a second
};

enum class MacroExit {
    kStay,          // nothing to do
    kAsk,           // show the save question (asking() is now true)
    kToMainScreen,  // stop timer 10, ShowSlotSelection, ShowMainControls, the slot choice, close;
                    // slot_editor is already 0
};

struct MacroLeave {
    bool stream_off = false;  // submit "stream off" (Back always does)
    MacroExit exit = MacroExit::kStay;
    std::optional<ProfileFileResult> file;  // Yes: the file's fate
};

struct MacroSave {
    bool done = false;  // false: maker profile, or no macro opened yet
    ProfileFileResult file;  // kSkippedNoPath when the slot has no file: only the record changed;
                             // a failed write keeps the macro open (editing() stays true)
};

class MacroModel {
public:
    explicit MacroModel(MainScreenModel& main);

    // State.
    [[nodiscard]] int slot() const { return slot_; }
    [[nodiscard]] bool maker_profile() const { return maker_; }
    [[nodiscard]] const MacroStore& stored() const { return stored_; }
    [[nodiscard]] const MacroSymbolList& decoded(int macro) const;
    [[nodiscard]] std::optional<int> edited_macro() const { return edited_; }  // row selected, Modify active
    [[nodiscard]] bool editing() const { return editing_; }  // the edit panel is shown
    [[nodiscard]] bool asking() const { return asking_; }
    [[nodiscard]] const MacroSymbolList& sequence() const { return sequence_; }
    [[nodiscard]] const MacroSymbolList& marks() const { return marks_; }
    [[nodiscard]] const MacroSymbolList& step_list() const { return step_; }
    [[nodiscard]] std::size_t cursor() const { return cursor_; }
    [[nodiscard]] const MacroTimes& hold_times() const { return hold_times_; }
    [[nodiscard]] std::optional<int> hold_time_item() const { return hold_item_; }
    void SetHoldTimeItem(std::optional<int> item);
    [[nodiscard]] bool input_error_shown() const { return input_error_; }
    void HideInputError() { input_error_ = false; }  // the screen's one-second timer

    // What the displays show (symbols; MacroSymbolPicture gives each cell's picture).
    [[nodiscard]] DisplayCells RowCells(int macro) const;
    [[nodiscard]] DisplayCells SequenceCells() const;
    [[nodiscard]] DisplayCells MarksCells() const;
    [[nodiscard]] DisplayCells StepCells() const;
    [[nodiscard]] std::string_view BackgroundPicture() const;
    [[nodiscard]] std::string_view OverlayPicture() const;  // empty when none

    // Accessible texts: a row ("Square + Cross, short; Up, long"), and the step being entered.
    [[nodiscard]] QString RowAccessibleText(int macro) const;
    [[nodiscard]] QString SequenceAccessibleText() const;
    [[nodiscard]] QString StepAccessibleText() const;

    // Buttons. false: nothing happened (maker profile, no macro open, or a limit reached).
    bool Modify(int macro);  // 1016..1019 as 0..3
    bool Plus();             // 1087
    bool DeleteInput();      // 1216
    bool AddStep();          // 1215
    bool DeleteStep();       // 1217
    bool ResetMacro();       // 4
    MacroSave Save();        // 1
    MacroLeave Back();       // 2
    MacroLeave Yes();        // 1203
    MacroLeave No();         // 1204

    // Timer 10. step_display_focused: 1096 holds the focus; report: this tick's report, or null
    // when there is none (failed read or nothing new), which reads as nothing pressed.
    MacroTick CaptureTick(bool pad_present, bool step_display_focused, const InputReport* report);

    // Device arrival: the main screen has re-read the image; reload as at entry. Returns true:
    // submit "live capture on" again (the pad forgot its stream when it went away).
    [[nodiscard]] bool DeviceArrived();

private:
    void Load();
    [[nodiscard]] ProfileRecord& Record();
    [[nodiscard]] bool CanEdit() const { return !maker_ && edited_.has_value(); }
    [[nodiscard]] bool HeldBeforeCursor(MacroSymbol symbol) const;
    [[nodiscard]] bool DirectionRefused(MacroSymbol direction) const;
    [[nodiscard]] int Separators() const;
    bool Enter(MacroSymbol symbol);  // writes the pending input; true when it changed
    void AfterSequenceEdit();
    MacroLeave Leave(MacroLeave out);

    MainScreenModel& main_;
    int slot_ = 0;
    bool maker_ = false;
    MacroStore stored_;
    std::array<MacroSymbolList, kMacroCount> decoded_;
    std::optional<int> edited_;
    bool editing_ = false;
    bool asking_ = false;
    MacroSymbolList sequence_;
    MacroTimes hold_times_{};
    MacroSymbolList marks_;
    MacroSymbolList step_;
    std::size_t cursor_ = 0;
    std::optional<int> hold_item_ = kDefaultHoldTimeItem;
    bool input_error_ = false;
};

}  // namespace halvex
