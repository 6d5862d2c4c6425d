#pragma once
// The create ("New") and rename (click on the caption) screens without their widgets: the warning
// flags and the picture they show, and Save. Save writes the file first and changes the image only
// when the file is written, so a refused name, a cancelled screen or a failed write leaves the
// active slot, its name and its path exactly as they were.

#include <QString>

#include "profile/controller_image.h"
#include "profile/profile_name_check.h"

namespace halvex {

inline constexpr char kNameExistsPicture[] = "editPf\\warning.png";
inline constexpr char kNameRefusedPicture[] = "editPf\\warning2.png";

struct NameWarnings {
    bool name_exists = false;
    bool name_refused = false;
    bool name_empty = false;     // create only
    bool write_failed = false;   // the file could not be written; shown with the refused picture

    [[nodiscard]] bool any() const { return name_exists || name_refused || name_empty || write_failed; }
};

enum class NameSaveStatus { kSaved, kExists, kRefused, kEmpty, kCannotWrite };

struct NameSaveOutcome {
    NameSaveStatus status = NameSaveStatus::kSaved;
    NameRefusal refusal = NameRefusal::kNone;
    QString name;     // after a save: the slot's name, current_profile_name and the caption
    QString path;     // after a save: current_profile_path
    QString message;  // why the file could not be written

    [[nodiscard]] bool saved() const { return status == NameSaveStatus::kSaved; }
};

class ProfileNameModel {
public:
    ProfileNameModel(NamingMode mode, QString data_folder);

    [[nodiscard]] NamingMode mode() const { return mode_; }
    [[nodiscard]] const NameWarnings& warnings() const { return warnings_; }
    // The picture for the warning area, or empty when it shows nothing.
    [[nodiscard]] QString WarningPicture() const;

    // The name edit dropped a refused character: the refused warning replaces any other. Returns
    // true: the warning area needs redrawing.
    bool OnRefusedCharacter();
    // The text changed: every warning goes. True when one was shown (redraw).
    bool OnTextChanged();

    // Save with the edit's text. Create: when the name passes, a file holding the default profile
    // (stick sensitivity high) is written under it, and only then is the active slot reset to that
    // profile and named. Rename: the slot's record is written under the new name, then the slot is
    // renamed; the old file stays. Any failure sets its warning and changes nothing else. On
    // success the caller takes outcome.name and outcome.path into the main screen, shows the name
    // in the caption and closes the screen.
    [[nodiscard]] NameSaveOutcome Save(const QString& text, ControllerImage& image);

private:
    NameSaveOutcome Fail(NameSaveStatus status, NameRefusal refusal = NameRefusal::kNone, QString message = {});

    NamingMode mode_;
    QString data_folder_;
    NameWarnings warnings_;
};

}  // namespace halvex
