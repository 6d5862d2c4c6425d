/*
 * Saves a profile under a new name for the create and rename screens, and keeps the warnings they
 * show. Save lists "MyProFile/", runs ProfileNameCheck, builds the path, makes the folder and
 * writes the file, and only then changes the image. Each failure goes through Fail, which sets the
 * one matching warning. OnRefusedCharacter and OnTextChanged let the name edit raise or clear
 * those warnings between saves.
 */
#include "profile/profile_name_model.h"

#include <QDir>
#include <QFileInfo>

#include "profile/library_paths.h"
#include "profile/profile_file.h"
#include "profile/profile_folder_model.h"

namespace halvex {

ProfileNameModel::ProfileNameModel(NamingMode mode, QString data_folder)
    : mode_(mode), data_folder_(std::move(data_folder)) {}

QString ProfileNameModel::WarningPicture() const {
    // A taken name has its own picture; every other failure shares the refused picture, and with
    // no warning set the result is an empty string.
    if (warnings_.name_exists) return QLatin1String(kNameExistsPicture);
    if (warnings_.name_refused || warnings_.name_empty || warnings_.write_failed) {
        return QLatin1String(kNameRefusedPicture);
    }
    return {};
}

bool ProfileNameModel::OnRefusedCharacter() {
    warnings_ = {};
    warnings_.name_refused = true;
    return true;
}

bool ProfileNameModel::OnTextChanged() {
    // Returns whether the warning picture must change: typing clears the warnings only when one is
    // shown.
    if (!warnings_.any()) return false;
    warnings_ = {};
    return true;
}

NameSaveOutcome ProfileNameModel::Fail(NameSaveStatus status, NameRefusal refusal, QString message) {
    // Clearing first leaves at most one warning set.
    warnings_ = {};
    switch (status) {
        case NameSaveStatus::kExists: warnings_.name_exists = true; break;
        case NameSaveStatus::kRefused: warnings_.name_refused = true; break;
        case NameSaveStatus::kEmpty: warnings_.name_empty = true; break;
        case NameSaveStatus::kCannotWrite: warnings_.write_failed = true; break;
        case NameSaveStatus::kSaved: break;
    }
    NameSaveOutcome outcome;
    outcome.status = status;
    outcome.refusal = refusal;
    outcome.message = std::move(message);
    return outcome;
}

NameSaveOutcome ProfileNameModel::Save(const QString& text, ControllerImage& image) {
    const QString folder = LibraryFolderPath(data_folder_, ProfileLibrary::kMyProfiles);
    QStringList existing;
    for (const auto& entry : ProfileFolderModel::ReadFolder(folder)) existing.append(entry.name);

    const NameCheckResult check = ProfileNameCheck::Check(text, existing, mode_, image.context.language);
    switch (check.verdict) {
        case NameVerdict::kExists: return Fail(NameSaveStatus::kExists);
        case NameVerdict::kRefused: return Fail(NameSaveStatus::kRefused, check.refusal);
        case NameVerdict::kEmpty: return Fail(NameSaveStatus::kEmpty);
        case NameVerdict::kOk: break;
    }
    const QString path = LibraryFilePath(data_folder_, ProfileLibrary::kMyProfiles, check.name);
    // An empty path means LibraryFilePath refused a name that Check passed; this is reported as a
    // control-character refusal.
    if (path.isEmpty()) return Fail(NameSaveStatus::kRefused, NameRefusal::kControlCharacter);

    const int slot = image.active_slot();
    if (slot < 0 || slot >= kSlotCount) {
        return Fail(NameSaveStatus::kCannotWrite, NameRefusal::kNone, QStringLiteral("no active slot"));
    }
    // A fresh install, or a folder removed while the program runs.
    if (!QDir().mkpath(folder)) {
        return Fail(NameSaveStatus::kCannotWrite, NameRefusal::kNone, QStringLiteral("cannot create %1").arg(folder));
    }
    // The listing saw no such profile, but the file system may still hold the name: one that folds
    // case, or a link or folder under it. Never write over or through it.
    const QFileInfo target(path);
    // isSymLink is checked as well as exists, because a link to nothing does not exist, and the
    // write would otherwise go through it.
    if (target.exists() || target.isSymLink()) return Fail(NameSaveStatus::kExists);

    ProfileFileContent content;
    content.record = image.GetProfile(slot);
    // Rename writes the slot's own record and sensitivity; create replaces both with the defaults
    // below before writing.
    content.stick_sensitivity = image.context.stick_sensitivity[static_cast<std::size_t>(slot)];
    if (mode_ == NamingMode::kCreate) {
        ApplyDefaultProfile(content.record);
        content.stick_sensitivity = kHighSensitivity;
    }
    if (const ProfileFileResult written = WriteProfileFile(path, content); !written.ok()) {
        return Fail(NameSaveStatus::kCannotWrite, NameRefusal::kNone, written.message);
    }

    // The image changes only after the file is written, so a failed write leaves the slot and its
    // name as they were. Create also resets the slot, so that it matches the default file just
    // written.
    if (mode_ == NamingMode::kCreate) image.ResetProfileToDefaults(slot);
    image.SetProfileName(slot, check.name);
    warnings_ = {};
    NameSaveOutcome outcome;
    outcome.name = check.name;
    outcome.path = path;
    return outcome;
}

}  // namespace halvex
