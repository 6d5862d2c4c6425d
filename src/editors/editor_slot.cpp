/*
 * EditorSlot takes the active slot and its maker state at construction and on each Refresh. With
 * an invalid slot its reads fall back to an empty record, a zero byte and an empty name. Save is
 * Store then WriteFile: Store checks the slot and its maker name again before the change edits the
 * image in place, and WriteFile turns the profile file result into an EditorSaveOutcome. Merge
 * folds several outcomes together, keeping the worst file result.
 */
#include "editors/editor_slot.h"

#include "profile/profile_file.h"

namespace halvex {
namespace {

// Editors never save over a maker profile and never create a file without a name.
constexpr SaveRules kEditorSave{true, true};

// Returned by reference for an invalid slot, so the reference stays valid for the whole program.
const ProfileRecord kNoRecord{};

// Ranks for Merge; a value outside the three listed ranks as the worst.
int Severity(EditorFileWrite file) {
    switch (file) {
        case EditorFileWrite::kWritten: return 0;
        case EditorFileWrite::kNoFile: return 1;
        case EditorFileWrite::kNotWritten: return 2;
    }
    return 2;
}

}  // namespace

// An unsaved later outcome is ignored. Otherwise the worse file result wins with its message:
// kNoFile (1) then kNotWritten (2) takes the later one, while kNotWritten then kWritten keeps the
// failure. values_changed is true if either outcome set it.
void EditorSaveOutcome::Merge(const EditorSaveOutcome& later) {
    if (!later.saved) return;
    if (!saved || Severity(later.file) > Severity(file)) {
        file = later.file;
        message = later.message;
    }
    saved = true;
    values_changed = values_changed || later.values_changed;
}

EditorSlot::EditorSlot(ControllerImage& image, PathSource current_profile_path)
    : image_(image), current_profile_path_(std::move(current_profile_path)) {
    Refresh();
}

void EditorSlot::Refresh() {
    slot_ = image_.active_slot();
    valid_ = slot_ >= 0 && slot_ < kSlotCount;
    // Read-only when the slot is out of 0 to kSlotCount - 1 or its name is a maker profile's.
    read_only_ = !valid_ || IsMakerProfile(image_.GetProfileName(slot_));
}

const ProfileRecord& EditorSlot::record() const { return valid_ ? image_.GetProfile(slot_) : kNoRecord; }

uint8_t EditorSlot::stick_sensitivity() const {
    return valid_ ? image_.context.stick_sensitivity[static_cast<std::size_t>(slot_)] : uint8_t{0};
}

QString EditorSlot::profile_name() const { return valid_ ? image_.GetProfileName(slot_) : QString(); }

bool EditorSlot::Store(const std::function<void(EditorSlotValues)>& change) {
    // The slot may have moved since entry only through a path that re-creates the editor; a
    // changed slot here would write someone else's record, so it is refused as well.
    if (read_only_ || image_.active_slot() != slot_ || IsMakerProfile(image_.GetProfileName(slot_))) return false;
    // The change receives references into the image itself, so its edits land there directly.
    change({image_.GetProfile(slot_), image_.context.stick_sensitivity[static_cast<std::size_t>(slot_)]});
    return true;
}

EditorSaveOutcome SaveOutcomeOf(const ProfileFileResult& written) {
    EditorSaveOutcome outcome;
    outcome.saved = true;
    switch (written.status) {
        case ProfileFileStatus::kOk: outcome.file = EditorFileWrite::kWritten; break;
        case ProfileFileStatus::kSkippedNoPath: outcome.file = EditorFileWrite::kNoFile; break;
        // A maker profile skipped by the writer reads as nothing saved, the same as a refusal.
        case ProfileFileStatus::kSkippedMakerProfile: outcome.saved = false; break;
        default:
            outcome.file = EditorFileWrite::kNotWritten;
            outcome.message = written.message;
            break;
    }
    return outcome;
}

EditorSaveOutcome EditorSlot::WriteFile() const {
    // A read-only slot gives the default outcome, saved false, and writes nothing.
    if (read_only_) return {};
    // An empty path source gives an empty path.
    const QString path = current_profile_path_ ? current_profile_path_() : QString();
    return SaveOutcomeOf(SaveActiveProfile(image_, path, kEditorSave));
}

EditorSaveOutcome EditorSlot::Save(const std::function<void(EditorSlotValues)>& change) {
    if (!Store(change)) return {};
    return WriteFile();
}

}  // namespace halvex
