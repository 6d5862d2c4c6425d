#pragma once
// Profile files on disk: one scrambled ProfileFileContent per file, named after the profile.
// A save writes a temporary file in the same folder and renames it over the old one, so a file is
// never left half-written; a load decodes in memory and never writes the file. Failures come back
// as values with a message; a refused load changes nothing in the image.

#include <filesystem>

#include <QString>

#include "profile/controller_image.h"
#include "profile/profile_file_content.h"

namespace halvex {

// Folders below the data folder, and the extension of every profile file.
inline constexpr char kMyProfileFolder[] = "MyProFile";
inline constexpr char kMakerProfileFolder[] = "Zelvoprofile";
inline constexpr char kDownloadProfileFolder[] = "Downloadprofile";
inline constexpr char kProfileFileExtension[] = ".zlvs";
// Far above any profile file; bigger files are refused before they are read.
inline constexpr qint64 kMaxProfileFileSize = 64 * 1024;

enum class ProfileFileStatus {
    kOk,
    kSkippedMakerProfile,  // editors never save over a maker profile
    kSkippedNoPath,        // the slot has no name, so it has no file
    kNoActiveSlot,         // active_slot is not 0..3
    kCannotRead,
    kNotProfileFile,       // the trailer is not ours (or the file is far too big)
    kTooShort,             // less than one record block of plain content
    kCannotWrite,
};

struct ProfileFileResult {
    ProfileFileStatus status = ProfileFileStatus::kOk;
    QString message;  // empty on success

    [[nodiscard]] bool ok() const { return status == ProfileFileStatus::kOk; }
    [[nodiscard]] bool skipped() const {
        return status == ProfileFileStatus::kSkippedMakerProfile || status == ProfileFileStatus::kSkippedNoPath;
    }
};

// Which of the editors' rules a save applies. Create and rename save unconditionally; the curve
// and mapping editors skip maker profiles and slots without a file; the trigger and macro editors
// skip maker profiles and report a missing file name as a failed write.
struct SaveRules {
    bool skip_maker_profile = false;
    bool skip_empty_path = false;
};
inline constexpr SaveRules kCreateOrRenameSave{false, false};
inline constexpr SaveRules kCurveOrMappingSave{true, true};
inline constexpr SaveRules kTriggerOrMacroSave{true, false};

// data_folder + "MyProFile/" + name + ".zlvs": the current_profile_path of a slot. Empty for an
// empty name and for a name with a path separator, NUL or a control character, since names also
// come from the pad's memory. Dots are harmless: the extension keeps the name inside the folder.
[[nodiscard]] QString MyProfilePath(const QString& data_folder, const QString& name);
[[nodiscard]] QString ProfileFilePath(const QString& data_folder, const char* folder, const QString& name);
[[nodiscard]] bool IsSafeProfileName(const QString& name);
// The profile name a file stands for: its file name without ".zlvs".
[[nodiscard]] QString ProfileNameOfFile(const QString& path);

// Reads and decodes a file without writing it; content is set only on success. Only a regular
// file is read.
[[nodiscard]] ProfileFileResult ReadProfileFile(const std::filesystem::path& path, ProfileFileContent& content);
[[nodiscard]] ProfileFileResult ReadProfileFile(const QString& path, ProfileFileContent& content);
// Scrambles content and replaces the file atomically; a failure leaves any old file as it was and
// no temporary file behind. Only a regular file is replaced (see files::AtomicFile).
[[nodiscard]] ProfileFileResult WriteProfileFile(const std::filesystem::path& path, const ProfileFileContent& content);
[[nodiscard]] ProfileFileResult WriteProfileFile(const QString& path, const ProfileFileContent& content);

// Writes the active slot's record and stick_sensitivity to path, under the given rules.
[[nodiscard]] ProfileFileResult SaveActiveProfile(const ControllerImage& image, const QString& path, SaveRules rules);

// Reads path into the active slot: the record, and the sensitivity flag when the file has one.
// On success the caller names the slot after the file (ProfileNameOfFile) and makes path the
// current_profile_path; on failure the image is untouched and the caller keeps its name and path.
[[nodiscard]] ProfileFileResult LoadProfileFile(ControllerImage& image, const QString& path);

}  // namespace halvex
