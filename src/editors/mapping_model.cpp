/*
 * Edits the button map of the active profile slot. Load copies the record's button_map into a
 * working copy, fills the shown cells and the back-button macro combos from it, and takes a
 * snapshot for change detection. CaptureTick assigns input codes decoded from changed report bytes
 * to the focused cell, while Back and Edit either leave at once or raise the save question that
 * Yes and No answer. The shortcut and macro switches live in the main model's shared state and
 * change immediately. The map reaches the record only through Save, which normalises the back
 * buttons first.
 */
#include "editors/mapping_model.h"

#include <algorithm>

#include "editors/input_symbols.h"

namespace halvex {
namespace {

constexpr std::string_view kMappingBackground = "map\\mapft.jpg";
constexpr std::string_view kQuestionBackground = "SaveData\\mapsave.jpg";
constexpr std::string_view kQuestionOverlay = "SaveData\\SaveData.png";

// button_map position of each cell, by id - IDC_MAP_SQUARE.
constexpr std::array<uint8_t, kMappingCellCount> kCellPositions = {
    4, 5, 6, 7,        // square, cross, circle, triangle
    8, 9, 10, 11,      // L1, R1, L2, R2
    14, 15, 17,        // L3, R3, touch
    0, 1, 2, 3,        // POV right, left, up, down
    26, 27, 28, 29,    // M1..M4
};

// Hat nibble of the remapping capture: the four straight directions only, diagonals give nothing.
constexpr std::array<int, kHatDirectionCount> kHatCodes = {
    kInputPovUp, -1, kInputPovRight, -1, kInputPovDown, -1, kInputPovLeft, -1,
};

// The report bytes CaptureTick compares with the previous report; DecodeChangedByte reads the hat
// nibble only from kInputByte5.
constexpr std::array<std::size_t, 3> kCaptureBytes = {kInputByte5, kInputByte6, kInputByte7};

// CaptureTick compares a null report as this one.
constexpr InputReport kNoInput = NoInputReport();

bool IsBackButtonCell(int cell) { return cell >= IDC_MAP_M1 && cell <= IDC_MAP_M4; }

}  // namespace

// Offset from IDC_MAP_SQUARE indexes kCellPositions, e.g. offset 0 gives position 4 and offset 15
// gives 26; ids outside the cell range give nullopt.
std::optional<std::size_t> MapPositionOfCell(int control_id) {
    if (control_id < IDC_MAP_SQUARE || control_id > IDC_MAP_M4) return std::nullopt;
    return kCellPositions[static_cast<std::size_t>(control_id - IDC_MAP_SQUARE)];
}

// One byte can yield several codes, the hat direction first and then every set button bit
// belonging to that byte.
CapturedCodes DecodeChangedByte(std::size_t byte_index, uint8_t value) {
    CapturedCodes found;
    const auto add = [&found](int code) { found.codes[static_cast<std::size_t>(found.count++)] = static_cast<uint8_t>(code); };
    if (byte_index == kInputByte5) {
        // The nibble indexes kHatCodes; diagonal slots hold -1 and values at or beyond
        // kHatDirectionCount are ignored, so both add nothing.
        const uint8_t hat = value & kHatNibbleMask;
        if (hat < kHatDirectionCount && kHatCodes[hat] >= 0) add(kHatCodes[hat]);
    }
    for (const InputButtonBit& bit : kInputButtonBits) {
        if (bit.byte == byte_index && (value & bit.mask) != 0) add(bit.code);
    }
    return found;
}

// Both references must outlive the model; the shared previous report is what CaptureTick diffs
// against.
MappingModel::MappingModel(MainScreenModel& main, InputReport& previous_report)
    : main_(main), previous_(previous_report) {
    Load();
}

ProfileRecord& MappingModel::Record() { return main_.image().GetProfile(slot_); }
uint8_t& MappingModel::SwitchShortcuts() { return main_.state().shortcuts_on[static_cast<std::size_t>(slot_)]; }
uint8_t& MappingModel::SwitchMacro() { return main_.state().macro_on[static_cast<std::size_t>(slot_)]; }
bool MappingModel::shortcuts_on() const { return main_.state().shortcuts_on[static_cast<std::size_t>(slot_)] == 1; }
bool MappingModel::macro_on() const { return main_.state().macro_on[static_cast<std::size_t>(slot_)] == 1; }

void MappingModel::Load() {
    // A slot outside 0..3 never reaches here from a checked image; keep the record access in range.
    slot_ = std::clamp(main_.active_slot(), 0, kSlotCount - 1);
    // A maker profile blocks every edit: Save, Reset and the switch setters return early, and
    // capture is skipped.
    maker_ = IsMakerProfile(main_.image().GetProfileName(slot_));
    working_ = Record().button_map;
    // Cells start empty; only the front cells come from the map here, because the back cells
    // depend on the macro switch below.
    shown_.fill(kShowsNothing);
    ShowCellsFromMap(false);
    combo_.fill(std::nullopt);
    for (int i = 0; i < kBackButtonCount; ++i) {
        // Macros off: a plain code (below MAP_MACRO_1) is shown in its cell. Macros on: a macro
        // code selects combo item v - MAP_MACRO_1, so MAP_MACRO_1 + 2 selects item 2. Any other
        // value leaves the cell blank or the combo unselected.
        const uint8_t v = working_[kFirstBackButton + static_cast<std::size_t>(i)];
        if (!macro_on() && v < MAP_MACRO_1) shown_[static_cast<std::size_t>(IDC_MAP_M1 - IDC_MAP_SQUARE + i)] = v;
        if (macro_on() && v >= MAP_MACRO_1 && v <= MAP_MACRO_4) combo_[static_cast<std::size_t>(i)] = v - MAP_MACRO_1;
    }
    highlighted_ = IDC_MAP_CROSS;
    asking_ = false;
    macro_editor_pending_ = false;
    // Taken last so Unchanged is true until the user edits something.
    TakeSnapshot();
}

void MappingModel::ShowCellsFromMap(bool back_cells_too) {
    for (int cell = IDC_MAP_SQUARE; cell <= IDC_MAP_M4; ++cell) {
        if (IsBackButtonCell(cell) && !back_cells_too) continue;
        shown_[static_cast<std::size_t>(cell - IDC_MAP_SQUARE)] = working_[*MapPositionOfCell(cell)];
    }
}

void MappingModel::TakeSnapshot() {
    snapshot_.map = working_;
    // The switches are snapshotted as well as the map, because No restores them and Unchanged
    // compares them.
    snapshot_.shortcuts_on = SwitchShortcuts();
    snapshot_.macro_on = SwitchMacro();
}

bool MappingModel::Unchanged() const {
    const auto s = static_cast<std::size_t>(slot_);
    return working_ == snapshot_.map && main_.state().shortcuts_on[s] == snapshot_.shortcuts_on &&
           main_.state().macro_on[s] == snapshot_.macro_on;
}

// Three states: shortcuts off disables everything, macros on enables only the combos, and
// otherwise only the back cells are enabled.
MappingLooks MappingModel::looks() const {
    MappingLooks l;
    l.shortcuts_on_active = shortcuts_on();
    l.macro_on_active = macro_on();
    if (!l.shortcuts_on_active) {
        l.combos_disabled_look = true;
        l.disabled_layer_shown = true;
        l.edit_disabled_look = true;
    } else if (l.macro_on_active) {
        l.combos_enabled = true;
        l.disabled_layer_shown = true;
    } else {
        l.back_cells_enabled = true;
        l.combos_disabled_look = true;
        l.edit_disabled_look = true;
    }
    if (asking_) l.disabled_layer_shown = false;  // the question drops the layer
    return l;
}

// kShowsNull draws the null cell picture, and any other shown value goes through InputCellPicture.
std::string_view MappingModel::CellPicture(int cell) const {
    if (cell < IDC_MAP_SQUARE || cell > IDC_MAP_M4) return {};
    const int shown = shown_[static_cast<std::size_t>(cell - IDC_MAP_SQUARE)];
    if (shown == kShowsNull) return kNullCellPicture;
    return InputCellPicture(shown);
}

std::string_view MappingModel::BackgroundPicture() const {
    return asking_ ? kQuestionBackground : kMappingBackground;
}

// Back-button cells take their highlight from the input_symbols entry at kInputM1 plus the cell's
// offset from IDC_MAP_M1; other cells use their map position.
std::string_view MappingModel::OverlayPicture() const {
    if (asking_) return kQuestionOverlay;
    if (IsBackButtonCell(highlighted_)) {
        return input_symbols[static_cast<std::size_t>(kInputM1 + highlighted_ - IDC_MAP_M1)].highlight_layer;
    }
    return input_symbols[*MapPositionOfCell(highlighted_)].highlight_layer;
}

std::optional<int> MappingModel::ComboSelection(int back_button) const {
    if (back_button < 0 || back_button >= kBackButtonCount) return std::nullopt;
    return combo_[static_cast<std::size_t>(back_button)];
}

void MappingModel::SetComboSelection(int back_button, std::optional<int> item) {
    if (back_button < 0 || back_button >= kBackButtonCount) return;
    // An item outside 0..kMacroComboItems-1 is stored as no selection rather than rejected.
    if (item && (*item < 0 || *item >= kMacroComboItems)) item.reset();
    combo_[static_cast<std::size_t>(back_button)] = item;
}

// Returns the previously highlighted id so the caller can redraw it, or 0 with the highlight
// unchanged when the id is not a cell.
int MappingModel::PickCell(int cell) {
    if (!MapPositionOfCell(cell)) return 0;
    const int previous = highlighted_;
    highlighted_ = cell;
    return previous;
}

bool MappingModel::ComboClicked(int combo_id) {
    if (combo_id < IDC_MAP_COMBO_M1 || combo_id > IDC_MAP_COMBO_M4) return false;
    // The Nth combo highlights the Nth back-button cell, e.g. IDC_MAP_COMBO_M1 + 1 gives
    // IDC_MAP_M1 + 1.
    highlighted_ = IDC_MAP_M1 + (combo_id - IDC_MAP_COMBO_M1);
    return true;
}

// Keeps the working map and the shown cell in step.
void MappingModel::Assign(std::size_t position, int cell, uint8_t code) {
    working_[position] = code;
    shown_[static_cast<std::size_t>(cell - IDC_MAP_SQUARE)] = code;
}

MappingTick MappingModel::CaptureTick(bool pad_present, int focused_control, const InputReport* report) {
    MappingTick out;
    if (maker_ || !pad_present) {
        out.skipped = true;
        return out;
    }
    // The request goes out once; kOpening stops later ticks from asking again until capture is
    // closed.
    if (capture_ == Capture::kClosed) {
        capture_ = Capture::kOpening;
        out.request_capture_on = true;
    }
    const std::optional<std::size_t> position = MapPositionOfCell(focused_control);
    if (!position) return out;
    const InputReport& now = report != nullptr ? *report : kNoInput;
    // Only bytes that changed since the previous report count, so a held button is taken once.
    for (const std::size_t byte : kCaptureBytes) {
        if (now[byte] == previous_[byte]) continue;
        const CapturedCodes found = DecodeChangedByte(byte, now[byte]);
        // Each code found is assigned in turn, so when several arrive in one tick the last one
        // stays in the map and in the result.
        for (int i = 0; i < found.count; ++i) {
            const uint8_t code = found.codes[static_cast<std::size_t>(i)];
            Assign(*position, focused_control, code);
            out.assigned_cell = focused_control;
            out.assigned_code = code;
        }
    }
    // Only reached when a cell has focus, so a press made while focus was elsewhere is still seen
    // as a change once a cell gains focus.
    previous_ = now;
    return out;
}

void MappingModel::CaptureOnFinished(bool session_opened) {
    // A late answer after Back or a removal closed capture is stale: the next tick asks again.
    if (capture_ == Capture::kOpening) capture_ = session_opened ? Capture::kOpen : Capture::kClosed;
}

bool MappingModel::CloseCapture() {
    // Also while the opening exchange is still queued: the stop then runs after it.
    const bool was_open = capture_ != Capture::kClosed;
    capture_ = Capture::kClosed;
    return was_open;
}

// Macros on writes the combo choice as MAP_MACRO_1 + item, or MAP_MACRO_NONE when there is none.
// Macros off turns stale macro codes into MAP_UNASSIGNED. Shortcuts off then overrides all four
// with MAP_OFF.
void MappingModel::NormaliseBackButtons() {
    for (int i = 0; i < kBackButtonCount; ++i) {
        uint8_t& b = working_[kFirstBackButton + static_cast<std::size_t>(i)];
        if (macro_on()) {
            const std::optional<int> item = combo_[static_cast<std::size_t>(i)];
            b = item ? static_cast<uint8_t>(MAP_MACRO_1 + *item) : MAP_MACRO_NONE;
        } else if (b >= MAP_MACRO_1) {
            b = MAP_UNASSIGNED;
        }
    }
    if (!shortcuts_on()) std::fill_n(working_.begin() + kFirstBackButton, kBackButtonCount, MAP_OFF);
}

MappingSave MappingModel::Save() {
    MappingSave out;
    if (maker_) return out;
    NormaliseBackButtons();
    // Back buttons that do not hold a plain code now show the null picture.
    if (macro_on() || !shortcuts_on()) {
        std::fill_n(shown_.begin() + (IDC_MAP_M1 - IDC_MAP_SQUARE), kBackButtonCount, kShowsNull);
    }
    if (!macro_on() || !shortcuts_on()) combo_.fill(std::nullopt);
    Record().button_map = working_;
    // The snapshot comes before the file write, so Unchanged is true afterwards even if the write
    // fails.
    TakeSnapshot();
    out.done = true;
    // The record is updated whatever happens to the file; a failed write keeps the old file.
    out.file = SaveActiveProfile(main_.image(), main_.current_profile_path(), kCurveOrMappingSave);
    return out;
}

// The snapshot is not retaken, so a later Back asks whether to save the defaults.
bool MappingModel::Reset() {
    if (maker_) return false;
    SwitchMacro() = 0;
    SwitchShortcuts() = 1;
    working_ = DefaultProfileRecord().button_map;
    ShowCellsFromMap(true);
    combo_.fill(std::nullopt);
    return true;
}

bool MappingModel::SetShortcuts(bool on) {
    if (maker_) return false;
    SwitchShortcuts() = on ? 1 : 0;
    return true;
}

bool MappingModel::SetMacros(bool on) {
    if (maker_) return false;
    SwitchMacro() = on ? 1 : 0;
    return true;
}

// The macro switch is re-derived for every slot, not only the edited one.
void MappingModel::LeaveToMainScreen() {
    main_.state().slot_editor[static_cast<std::size_t>(slot_)] = SlotEditor::None;
    for (int s = 0; s < kSlotCount; ++s) main_.DeriveMacroSwitch(s);
}

MappingLeave MappingModel::ToMacroEditor(MappingLeave out) {
    main_.state().slot_editor[static_cast<std::size_t>(slot_)] = SlotEditor::Macros;
    main_.RefreshCurrentProfile();
    out.exit = MappingExit::kToMacroEditor;
    return out;
}

// Ignored while the question is up. Back-button normalising runs before the comparison, so a
// changed combo choice counts as an edit.
MappingLeave MappingModel::Back() {
    MappingLeave out;
    if (asking_) return out;
    out.stream_off = CloseCapture();
    if (!maker_) NormaliseBackButtons();
    if (maker_ || Unchanged()) {
        LeaveToMainScreen();
        out.exit = MappingExit::kToMainScreen;
    } else {
        asking_ = true;
        out.exit = MappingExit::kAsk;
    }
    return out;
}

MappingLeave MappingModel::Edit() {
    MappingLeave out;
    // The macro editor is reachable only while both switches are on; the pending flag makes the
    // answer lead there instead of the main screen.
    if (asking_ || !shortcuts_on() || !macro_on()) return out;
    out.stream_off = CloseCapture();
    if (!maker_) NormaliseBackButtons();
    if (maker_ || Unchanged()) return ToMacroEditor(out);
    macro_editor_pending_ = true;
    asking_ = true;
    out.exit = MappingExit::kAsk;
    return out;
}

MappingLeave MappingModel::Yes() {
    MappingLeave out;
    if (!asking_) return out;
    asking_ = false;
    const MappingSave saved = Save();
    if (saved.done) out.file = saved.file;
    if (macro_editor_pending_) {
        macro_editor_pending_ = false;
        return ToMacroEditor(out);
    }
    LeaveToMainScreen();
    out.exit = MappingExit::kToMainScreen;
    return out;
}

MappingLeave MappingModel::No() {
    MappingLeave out;
    if (!asking_) return out;
    asking_ = false;
    if (macro_editor_pending_) {
        macro_editor_pending_ = false;
        return ToMacroEditor(out);
    }
    // The switches were written straight into shared state, so they are undone here. The map edits
    // are dropped simply because working_ never reached the record.
    SwitchShortcuts() = snapshot_.shortcuts_on;
    SwitchMacro() = snapshot_.macro_on;
    LeaveToMainScreen();
    out.exit = MappingExit::kToMainScreen;
    return out;
}

// Marks capture closed without asking for a stop, so the next tick requests the stream again.
void MappingModel::DeviceRemoved() { capture_ = Capture::kClosed; }

// Re-derives the active slot's switches, then reloads, which drops unsaved edits.
void MappingModel::DeviceArrived() {
    main_.DeriveSlotSwitches(std::clamp(main_.active_slot(), 0, kSlotCount - 1));
    Load();
}

// True when a capture stop still has to be sent.
bool MappingModel::Destroying() { return CloseCapture(); }

}  // namespace halvex
