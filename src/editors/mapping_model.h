#pragma once
// The rules of the button remapping screen (CMapping) without a widget: the working map and its
// snapshot, live capture from the pad's input report, the back-button switches and their looks,
// normalisation, Save, Reset, Back/Edit with the save question, and the pictures of every cell.
// Every handler returns what the screen must do; the model never talks to the pad itself.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/main_screen_model.h"
#include "editors/live_input_report.h"
#include "profile/profile_file.h"

namespace halvex {

using ButtonMap = std::array<uint8_t, kButtonMapEntries>;

// Control ids of the screen that the model speaks of.
enum MappingControl : int {
    IDC_MAP_SQUARE = 1160,
    IDC_MAP_CROSS = 1161,
    IDC_MAP_CIRCLE = 1162,
    IDC_MAP_TRIANGLE = 1163,
    IDC_MAP_L1 = 1164,
    IDC_MAP_R2 = 1167,
    IDC_MAP_L3 = 1168,
    IDC_MAP_R3 = 1169,
    IDC_MAP_TOUCH = 1170,
    IDC_MAP_POV_RIGHT = 1171,
    IDC_MAP_POV_DOWN = 1174,
    IDC_MAP_M1 = 1175,
    IDC_MAP_M4 = 1178,
    IDC_MAP_COMBO_M1 = 1179,
    IDC_MAP_COMBO_M4 = 1182,
};
inline constexpr int kMappingCellCount = IDC_MAP_M4 - IDC_MAP_SQUARE + 1;  // 19
inline constexpr int kBackButtonCount = 4;
inline constexpr int kMacroComboItems = 4;  // "M1".."M4"

// Position in button_map of a cell (1160..1178); nothing for any other control.
[[nodiscard]] std::optional<std::size_t> MapPositionOfCell(int control_id);

// The remapping decoding of one changed report byte: the codes found in it, in examination order.
struct CapturedCodes {
    std::array<uint8_t, 6> codes{};  // byte 6 holds six inputs
    int count = 0;
};
[[nodiscard]] CapturedCodes DecodeChangedByte(std::size_t byte_index, uint8_t value);

// Enable state and looks of the switch area, all following from the slot's two switches.
struct MappingLooks {
    bool shortcuts_on_active = false;  // ON (1183) in its active look; otherwise OFF (1135)
    bool macro_on_active = false;      // ON (1136) in its active look; otherwise OFF (1137)
    bool back_cells_enabled = false;   // 1175..1178
    bool combos_enabled = false;       // 1179..1182
    bool combos_disabled_look = false;
    bool disabled_layer_shown = false; // "map\unenable.png"
    bool edit_disabled_look = false;   // first third of Edit's picture (Edit itself stays enabled)
    bool operator==(const MappingLooks&) const = default;
};

struct MappingTick {
    bool skipped = false;             // maker profile or no pad: the tick did nothing
    bool request_capture_on = false;  // submit "live capture on"; report its result to CaptureOnFinished
    int assigned_cell = 0;            // cell whose code (and picture) changed; 0 for none
    uint8_t assigned_code = 0;
};

enum class MappingExit {
    kStay,            // nothing to do (Edit refused, or an answer without a question)
    kAsk,             // show the save question (asking() is now true)
    kToMainScreen,    // stop the timer, ShowSlotSelection, ShowMainControls, the slot choice,
                      // WM_SWITCHES_CHANGED, close; slot_editor and the switches are already set
    kToMacroEditor,   // slot_editor is Macros and current_profile_path recomputed: open the macros
};

struct MappingLeave {
    bool stream_off = false;  // capture was open: submit "stream off" first
    MappingExit exit = MappingExit::kStay;
    // Set when the answer saved: the file's fate (kSkippedNoPath when the slot has no file).
    std::optional<ProfileFileResult> file;
};

struct MappingSave {
    bool done = false;  // false for a maker profile: nothing changed
    ProfileFileResult file;
};

class MappingModel {
public:
    // previous_report is the program-wide previous input report (it outlives the screen and starts
    // zeroed). The model works on the active slot of main's image.
    MappingModel(MainScreenModel& main, InputReport& previous_report);

    // Entry and device arrival: working map from the record, cells, combos and snapshot as at entry.
    void Load();

    // State.
    [[nodiscard]] int slot() const { return slot_; }
    [[nodiscard]] bool maker_profile() const { return maker_; }
    [[nodiscard]] const ButtonMap& working_map() const { return working_; }
    [[nodiscard]] bool shortcuts_on() const;
    [[nodiscard]] bool macro_on() const;
    [[nodiscard]] bool asking() const { return asking_; }
    [[nodiscard]] bool macro_editor_pending() const { return macro_editor_pending_; }
    [[nodiscard]] bool capture_open() const { return capture_ == Capture::kOpen; }
    [[nodiscard]] MappingLooks looks() const;

    // Pictures (relative names; empty: nothing drawn).
    [[nodiscard]] std::string_view CellPicture(int cell) const;
    [[nodiscard]] std::string_view BackgroundPicture() const;
    [[nodiscard]] std::string_view OverlayPicture() const;
    [[nodiscard]] int highlighted_cell() const { return highlighted_; }

    // Combo boxes 1179..1182 by back button 0..3: selected item 0..3 or none.
    [[nodiscard]] std::optional<int> ComboSelection(int back_button) const;
    void SetComboSelection(int back_button, std::optional<int> item);

    // A click on a cell: its highlight layer becomes the overlay. Returns the previously highlighted
    // cell (to redraw with the new one and group box 1202), or 0 when id is not a cell.
    int PickCell(int cell);
    // WM_COMBO_CLICKED: 1179..1182 highlight M1..M4 and their cells; true when the highlight moved.
    bool ComboClicked(int combo_id);

    // Timer 1. focused_control: the control holding the focus; report: this tick's report, or null
    // when there is none (failed read or nothing new), which reads as nothing pressed.
    MappingTick CaptureTick(bool pad_present, int focused_control, const InputReport* report);
    // The result of a "live capture on" the tick asked for: open when its SESSION_OPEN succeeded,
    // otherwise the next tick asks again.
    void CaptureOnFinished(bool session_opened);

    // Buttons. Each returns false when it did nothing (maker profile, or refused); the switch
    // buttons and Reset then need WM_SWITCHES_CHANGED sent to the main screen.
    MappingSave Save();
    bool Reset();
    bool SetShortcuts(bool on);  // 1183 / 1135
    bool SetMacros(bool on);     // 1136 / 1137
    MappingLeave Back();
    MappingLeave Edit();
    MappingLeave Yes();
    MappingLeave No();

    // Device notifications and destruction.
    void DeviceRemoved();  // open capture is forgotten; the screen hides
    void DeviceArrived();  // the main screen has re-read the image: reload as at entry
    [[nodiscard]] bool Destroying();  // true: capture was open, submit "stream off"

private:
    enum class Capture { kClosed, kOpening, kOpen };
    static constexpr int kShowsNothing = -1;
    static constexpr int kShowsNull = -2;

    struct Snapshot {
        ButtonMap map{};
        uint8_t shortcuts_on = 0;
        uint8_t macro_on = 0;
    };

    [[nodiscard]] uint8_t& SwitchShortcuts();
    [[nodiscard]] uint8_t& SwitchMacro();
    [[nodiscard]] ProfileRecord& Record();
    void TakeSnapshot();
    [[nodiscard]] bool Unchanged() const;
    void NormaliseBackButtons();
    void ShowCellsFromMap(bool back_cells_too);
    void Assign(std::size_t position, int cell, uint8_t code);
    [[nodiscard]] bool CloseCapture();
    void LeaveToMainScreen();
    MappingLeave ToMacroEditor(MappingLeave out);

    MainScreenModel& main_;
    InputReport& previous_;
    int slot_ = 0;
    bool maker_ = false;
    ButtonMap working_{};
    Snapshot snapshot_;
    std::array<int, kMappingCellCount> shown_{};  // by cell id - 1160: value shown, or kShows*
    std::array<std::optional<int>, kBackButtonCount> combo_{};
    int highlighted_ = IDC_MAP_CROSS;
    Capture capture_ = Capture::kClosed;
    bool asking_ = false;
    bool macro_editor_pending_ = false;
};

}  // namespace halvex
