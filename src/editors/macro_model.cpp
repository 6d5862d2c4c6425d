/*
 * Holds the macro screen's state between entry and Save or the save question, working on copies of
 * the active slot's record. Load fills stored_ (plain words and times) and decoded_ (symbol
 * lists). Modify copies one macro into sequence_ and hold_times_; capture and the buttons then
 * build step_ around cursor_, and every sequence edit re-encodes into stored_. Save writes one
 * macro to the record and file. Back compares stored_ with the record to choose between leaving
 * and asking, and Yes writes every macro. Editing needs Modify first, because CanEdit stays false
 * until edited_ is set.
 */
#include "editors/macro_model.h"

#include <algorithm>

namespace halvex {
namespace {

constexpr std::string_view kMacroBackground = "macro\\macrobkg.jpg";
constexpr std::string_view kQuestionBackground = "SaveData\\macrosave.jpg";
constexpr std::string_view kQuestionOverlay = "SaveData\\SaveData.png";

// Hat nibble of the macro capture: all eight directions, up first and then clockwise.
constexpr std::array<MacroSymbol, kHatDirectionCount> kHatSymbols = {
    kMacroUp, kMacroUpRight, kMacroRight, kMacroDownRight, kMacroDown, kMacroDownLeft, kMacroLeft, kMacroUpLeft,
};

// Read in place of a missing report. Hat nibble 0x0F is no direction and no button bit is set, so
// such a tick enters nothing.
constexpr InputReport kNoInput = NoInputReport();

bool IsDiagonal(MacroSymbol s) { return s >= kMacroUpRight && s <= kMacroUpLeft; }
bool IsVertical(MacroSymbol s) { return s == kMacroUp || s == kMacroDown; }
bool IsHorizontal(MacroSymbol s) { return s == kMacroRight || s == kMacroLeft; }

}  // namespace

// Used at load and by Back, whose comparison of the result with stored_ tells whether anything is
// unsaved.
MacroStore StoreOfRecord(const ProfileRecord& record) {
    MacroStore store;
    for (std::size_t m = 0; m < kMacroCount; ++m) {
        store.buttons[m] = StoredWords(record.macro_buttons[m]);
        store.times[m] = StoredTimes(record.macro_times[m]);
    }
    return store;
}

MacroModel::MacroModel(MainScreenModel& main) : main_(main) { Load(); }

ProfileRecord& MacroModel::Record() { return main_.image().GetProfile(slot_); }

void MacroModel::Load() {
    // A slot outside 0..3 never reaches here from a checked image; keep the record access in range.
    slot_ = std::clamp(main_.active_slot(), 0, kSlotCount - 1);
    // maker_ blocks every edit through CanEdit and makes every capture tick skip.
    maker_ = IsMakerProfile(main_.image().GetProfileName(slot_));
    stored_ = StoreOfRecord(Record());
    for (std::size_t m = 0; m < kMacroCount; ++m) decoded_[m] = DecodeMacro(stored_.buttons[m]);
    hold_item_ = kDefaultHoldTimeItem;
    // Clearing edited_ closes any open macro. sequence_, step_ and cursor_ keep their old values
    // until the next Modify overwrites them.
    edited_.reset();
    editing_ = false;
    asking_ = false;
    input_error_ = false;
}

bool MacroModel::DeviceArrived() {
    Load();
    return true;
}

const MacroSymbolList& MacroModel::decoded(int macro) const {
    return decoded_.at(static_cast<std::size_t>(std::clamp(macro, 0, static_cast<int>(kMacroCount) - 1)));
}

void MacroModel::SetHoldTimeItem(std::optional<int> item) {
    // An index outside the combo's choices becomes no item, and AddStep then leaves the step's
    // hold time as it was.
    if (item && (*item < 0 || *item >= static_cast<int>(kHoldTimeChoices.size()))) item.reset();
    hold_item_ = item;
}

DisplayCells MacroModel::RowCells(int macro) const { return ShowInDisplay(decoded(macro), kMacroRowCells); }
DisplayCells MacroModel::SequenceCells() const { return ShowInDisplay(sequence_, kMacroRowCells); }
DisplayCells MacroModel::MarksCells() const { return ShowInDisplay(marks_, kMacroRowCells); }
DisplayCells MacroModel::StepCells() const { return ShowInDisplay(step_, kMacroStepCells); }

std::string_view MacroModel::BackgroundPicture() const { return asking_ ? kQuestionBackground : kMacroBackground; }
std::string_view MacroModel::OverlayPicture() const { return asking_ ? kQuestionOverlay : std::string_view(); }

QString MacroModel::RowAccessibleText(int macro) const {
    return halvex::SequenceAccessibleText(decoded(macro), stored_.times[static_cast<std::size_t>(std::clamp(macro, 0, 3))]);
}
QString MacroModel::SequenceAccessibleText() const { return halvex::SequenceAccessibleText(sequence_, hold_times_); }
QString MacroModel::StepAccessibleText() const { return halvex::StepAccessibleText(step_.symbols(), nullptr); }

bool MacroModel::Modify(int macro) {
    if (asking_ || macro < 0 || macro >= static_cast<int>(kMacroCount)) return false;
    const auto m = static_cast<std::size_t>(macro);
    edited_ = macro;
    editing_ = true;
    // Only macro 1 is taken from the record again; the others keep their stored copy.
    if (m == 0) stored_.buttons[0] = StoredWords(Record().macro_buttons[0]);
    step_.Clear();
    cursor_ = 0;
    // The sequence comes from decoded_, the copy made at load or the last Save, while the hold
    // times come from stored_, which sequence edits update.
    sequence_ = decoded_[m];
    hold_times_ = stored_.times[m];
    marks_ = MarksRow(sequence_, hold_times_);
    return true;
}

bool MacroModel::HeldBeforeCursor(MacroSymbol symbol) const {
    // Only positions before the cursor count. The input at the cursor is still pending and may yet
    // be replaced.
    for (std::size_t i = 0; i < cursor_; ++i) {
        if (step_.at(i) == symbol) return true;
    }
    return false;
}

// Example: with Up already in the step, Down is refused because it shares the axis, while Right is
// accepted. Once Up-right is in, every direction is refused, and a diagonal is refused after any
// cardinal.
bool MacroModel::DirectionRefused(MacroSymbol direction) const {
    for (std::size_t i = 0; i < cursor_; ++i) {
        const MacroSymbol s = step_.at(i);
        if (IsDiagonal(s)) return true;  // a diagonal excludes every other direction
        if (IsDiagonal(direction) && (IsVertical(s) || IsHorizontal(s))) return true;
        if (IsVertical(direction) && IsVertical(s)) return true;
        if (IsHorizontal(direction) && IsHorizontal(s)) return true;
    }
    return false;
}

bool MacroModel::Enter(MacroSymbol symbol) {
    // Cleared on every call, even one that changes nothing, so an accepted input takes back an
    // earlier refusal.
    input_error_ = false;
    if (step_.at(cursor_) == symbol) return false;
    // Overwrites the pending input: until "+" commits it, the latest press replaces it.
    step_.set(cursor_, symbol);
    return true;
}

MacroTick MacroModel::CaptureTick(bool pad_present, bool step_display_focused, const InputReport* report) {
    MacroTick out;
    if (maker_ || !pad_present || !step_display_focused || !editing_) {
        out.skipped = true;
        return out;
    }
    const InputReport& now = report != nullptr ? *report : kNoInput;
    bool refused = false;
    // Every tick looks at the whole state; the last input accepted stays pending.
    const uint8_t hat = HatNibble(now);
    // The hat is examined before the buttons. When both are pressed in one tick, each Enter writes
    // the same cursor position, so the last button examined is what stays pending.
    if (hat < kHatDirectionCount) {
        const MacroSymbol direction = kHatSymbols[hat];
        if (DirectionRefused(direction)) {
            refused = true;
            input_error_ = true;
        } else {
            out.step_changed |= Enter(direction);
        }
    }
    for (const InputButtonBit& bit : kInputButtonBits) {
        if ((now[bit.byte] & bit.mask) == 0) continue;
        if (HeldBeforeCursor(bit.code)) {  // already in this step: the rest of the tick is skipped
            refused = true;
            input_error_ = true;
            break;
        }
        out.step_changed |= Enter(bit.code);
    }
    // A hat refusal followed by an accepted button in the same tick is not reported, because Enter
    // has cleared input_error_. For example, a refused Down followed by Square gives refused
    // false.
    out.refused = refused && input_error_;
    return out;
}

bool MacroModel::Plus() {
    if (!CanEdit()) return false;
    const MacroSymbol pending = step_.at(cursor_);
    // Needs a real pending input. kMaxStepCursor 62 allows inputs at 0, 2, ..., 62, which is 32 of
    // them. Example: Square pending at cursor 0 puts "+" at 1 and moves the cursor to 2.
    if (cursor_ >= kMaxStepCursor || pending == kMacroPlus || pending < 0) return false;
    step_.set(++cursor_, kMacroPlus);
    ++cursor_;  // the next input goes after the "+"
    return true;
}

// Example with Square + Cross and Cross pending at 2. The first press clears Cross and leaves the
// cursor at 2, behind the "+". The second finds 2 empty, steps back, clears the "+", then moves to
// 0, so Square is pending again.
bool MacroModel::DeleteInput() {
    if (!CanEdit()) return false;
    if (cursor_ == 0) {
        step_.set(0, kMacroEnd);
        return true;
    }
    if (step_.at(cursor_) == kMacroEnd) --cursor_;
    if (step_.at(cursor_) >= 0) {
        step_.set(cursor_, kMacroEnd);
        // After removing a "+", the input before it is pending again.
        if (cursor_ > 0 && step_.at(cursor_ - 1) != kMacroPlus) --cursor_;
    }
    return true;
}

int MacroModel::Separators() const {
    const auto s = sequence_.symbols();
    return static_cast<int>(std::count(s.begin(), s.end(), kMacroSeparator));
}

void MacroModel::AfterSequenceEdit() {
    // Needs edited_, which every caller has checked through CanEdit. Re-encoding into stored_ is
    // what lets Back see unsaved edits.
    const auto m = static_cast<std::size_t>(*edited_);
    marks_ = MarksRow(sequence_, hold_times_);
    stored_.buttons[m] = EncodeMacro(sequence_);
    stored_.times[m] = hold_times_;
}

bool MacroModel::AddStep() {
    if (!CanEdit() || step_.empty()) return false;
    const int s = Separators();
    if (s >= kMaxMacroSeparators) return false;
    std::size_t step_size = step_.size();
    if (step_.at(step_size - 1) == kMacroPlus) --step_size;  // a "+" with nothing after it
    // Example: 10 symbols plus Square + Cross + (4 symbols, trimmed to 3) need 10 + 1 + 3 = 14
    // slots.
    const std::size_t needed = sequence_.size() + (sequence_.empty() ? 0 : 1) + step_size;
    if (step_size == 0 || needed > kMacroListCapacity) return false;
    // The time goes to index s, the step that the new separator closes, and shows under that
    // separator. On an empty sequence it goes to 0, which the next Add writes again.
    if (hold_item_) hold_times_[static_cast<std::size_t>(s)] = kHoldTimeChoices[static_cast<std::size_t>(*hold_item_)];
    if (!sequence_.empty()) sequence_.push_back(kMacroSeparator);
    for (std::size_t i = 0; i < step_size; ++i) sequence_.push_back(step_.at(i));
    step_.Clear();
    cursor_ = 0;
    AfterSequenceEdit();
    return true;
}

bool MacroModel::DeleteStep() {
    if (!CanEdit()) return false;
    const int s = Separators();
    // Index s-1 is the time under the separator removed with the last step. Example: A sep B sep C
    // sets time 1 to 32 and truncates at index 3, leaving A sep B. Without a separator the whole
    // sequence goes.
    if (s >= 1) hold_times_[static_cast<std::size_t>(s - 1)] = kStepBecameLastHoldTime;
    const auto symbols = sequence_.symbols();
    const auto last = std::find(symbols.rbegin(), symbols.rend(), kMacroSeparator);
    sequence_.truncate(last == symbols.rend() ? 0 : static_cast<std::size_t>(symbols.rend() - last - 1));
    AfterSequenceEdit();
    return true;
}

bool MacroModel::ResetMacro() {
    if (!CanEdit()) return false;
    sequence_.Clear();
    hold_times_.fill(0);
    AfterSequenceEdit();  // 32 zero words and zero times in the stored copy, an empty marks row
    return true;
}

MacroSave MacroModel::Save() {
    MacroSave out;
    if (!CanEdit() || asking_) return out;
    const auto m = static_cast<std::size_t>(*edited_);
    editing_ = false;
    const MacroWords words = EncodeMacro(sequence_);
    ProfileRecord& record = Record();
    // Only macro m reaches the record. Edits left in other macros stay in stored_ alone, so Back
    // still asks about them.
    StoreWords(record.macro_buttons[m], words);
    decoded_[m] = sequence_;
    if (words[1] == 0) hold_times_[0] = 0;  // a one-step macro is played without a hold time
    stored_.times[m][0] = hold_times_[0];
    StoreTimes(record.macro_times[m], hold_times_);
    out.done = true;
    // A slot without a name has no file: only the record changes. A failed write keeps the old
    // file, and the panel stays open so the edits stay in view and Save can be tried again.
    out.file = SaveActiveProfile(main_.image(), main_.current_profile_path(), kCurveOrMappingSave);
    if (!out.file.ok() && !out.file.skipped()) editing_ = true;
    return out;
}

MacroLeave MacroModel::Leave(MacroLeave out) {
    // CMacro::OnPromptAnswer sets this entry back when the file write after Yes fails.
    main_.state().slot_editor[static_cast<std::size_t>(slot_)] = SlotEditor::None;
    out.exit = MacroExit::kToMainScreen;
    return out;
}

MacroLeave MacroModel::Back() {
    MacroLeave out;
    if (asking_) return out;
    out.stream_off = true;
    // An unchanged copy leaves at once, without the question.
    if (stored_ == StoreOfRecord(Record())) return Leave(out);
    asking_ = true;
    // editing_ false takes the edit panel down while the question is shown.
    editing_ = false;
    out.exit = MacroExit::kAsk;
    return out;
}

MacroLeave MacroModel::Yes() {
    MacroLeave out;
    if (!asking_) return out;
    asking_ = false;
    ProfileRecord& record = Record();
    // Writes every macro of stored_, including edited macros that were never saved with Save.
    for (std::size_t m = 0; m < kMacroCount; ++m) {
        StoreWords(record.macro_buttons[m], stored_.buttons[m]);
        StoreTimes(record.macro_times[m], stored_.times[m]);
    }
    out.file = SaveActiveProfile(main_.image(), main_.current_profile_path(), kCurveOrMappingSave);
    return Leave(out);
}

MacroLeave MacroModel::No() {
    // The copy is dropped and the record left as it was.
    if (!asking_) return {};
    asking_ = false;
    return Leave({});
}

}  // namespace halvex
