#pragma once
// The active profile slot as every editor sees it: its record and sensitivity byte, its name,
// whether it is a maker profile (then nothing may change), and the save that changes the image
// and rewrites the slot's profile file.
//
// A save always updates the image first; the file is a second step whose result the screen shows:
// a slot without a name has no file (nothing is written, nothing to report), and a failed write
// leaves the old file as it was and says so, so the screen can show that the file was not written.

#include <cstdint>
#include <functional>

#include <QString>

#include "profile/controller_image.h"
#include "profile/profile_file.h"

namespace halvex {

enum class EditorFileWrite {
    kWritten,
    kNoFile,      // the slot has no name, hence no file; only the image changed
    kNotWritten,  // the write failed; the old file is intact
};

struct EditorSaveOutcome {
    bool saved = false;  // the image changed; false for a maker profile (then nothing happened)
    EditorFileWrite file = EditorFileWrite::kNoFile;
    bool values_changed = false;  // out-of-range values were clamped: refresh the controls
    QString message;              // why the file was not written, for the log

    [[nodiscard]] bool fileNotWritten() const { return saved && file == EditorFileWrite::kNotWritten; }
    // Two saves in a row (the save prompt's Yes): the worst file result wins.
    void Merge(const EditorSaveOutcome& later);
};

// What a save that changed the image made of the profile file. A maker profile's file is never
// saved over: nothing was saved then.
[[nodiscard]] EditorSaveOutcome SaveOutcomeOf(const ProfileFileResult& written);

// Values as a save stores them: the editor's changes to the active record and the slot's byte.
struct EditorSlotValues {
    ProfileRecord& record;
    uint8_t& stick_sensitivity;
};

class EditorSlot {
public:
    // current_profile_path is asked at every save, so the slot follows the host's path.
    using PathSource = std::function<QString()>;

    EditorSlot(ControllerImage& image, PathSource current_profile_path);

    // Entry and controller arrival: the slot and its maker state are taken again.
    void Refresh();

    // False when active_slot is not 0..3 (a pad's memory can say anything); such a slot reads as
    // zeros and refuses every change.
    [[nodiscard]] bool valid() const { return valid_; }
    [[nodiscard]] int slot() const { return slot_; }
    // Maker profile (or no valid slot): handlers that change values return at once.
    [[nodiscard]] bool read_only() const { return read_only_; }
    [[nodiscard]] const ProfileRecord& record() const;
    [[nodiscard]] uint8_t stick_sensitivity() const;
    [[nodiscard]] QString profile_name() const;
    [[nodiscard]] const ControllerImage& image() const { return image_; }

    // Refused (saved = false, nothing changed) for a read-only slot; otherwise change() edits the
    // image and the file at current_profile_path is rewritten from the whole slot.
    EditorSaveOutcome Save(const std::function<void(EditorSlotValues)>& change);
    // The two halves of Save, for a screen whose Yes stores everything before writing: Store is
    // false (nothing changed) for a read-only slot; WriteFile rewrites the file from the slot.
    [[nodiscard]] bool Store(const std::function<void(EditorSlotValues)>& change);
    [[nodiscard]] EditorSaveOutcome WriteFile() const;

private:
    ControllerImage& image_;
    PathSource current_profile_path_;
    int slot_ = 0;
    bool valid_ = false;
    bool read_only_ = true;
};

}  // namespace halvex
