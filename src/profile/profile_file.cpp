/*
 * Reads and writes scrambled profile files and moves a profile between such a file and the active
 * slot of a controller image. Reading goes through a size-capped read, then unscrambling, then
 * decoding into ProfileFileContent; writing runs the reverse way and hands the bytes to an atomic
 * file write. Each function reports through ProfileFileResult, where a default-constructed value
 * means success. Reading and loading change their target only after every check has passed.
 */
#include "profile/profile_file.h"

#include <QDir>
#include <QFileInfo>

#include "files/atomic_file.h"
#include "files/regular_file_reader.h"
#include "profile/profile_scrambler.h"

namespace halvex {
namespace {

ProfileFileResult Failure(ProfileFileStatus status, const QString& message) { return {status, message}; }

// A slot outside 0..kSlotCount-1 is refused before it can index the stick_sensitivity array.
bool ValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

ProfileFileResult NoActiveSlot(int slot) {
    return Failure(ProfileFileStatus::kNoActiveSlot, QStringLiteral("active slot %1 is not 0..3").arg(slot));
}

}  // namespace

bool IsSafeProfileName(const QString& name) {
    // ".zlvs" is always appended inside the folder, so dots ("v1..2", "..") cannot leave it; only
    // separators, NUL and control characters are refused.
    if (name.isEmpty()) return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) return false;
    }
    return true;
}

// Returns an empty string for an unsafe name. Otherwise folder, name and extension are joined with
// '/' and then resolved against the data folder.
QString ProfileFilePath(const QString& data_folder, const char* folder, const QString& name) {
    if (!IsSafeProfileName(name)) return {};
    return QDir(data_folder).filePath(QLatin1String(folder) + u'/' + name + QLatin1String(kProfileFileExtension));
}

QString MyProfilePath(const QString& data_folder, const QString& name) {
    return ProfileFilePath(data_folder, kMyProfileFolder, name);
}

// Any directory part is dropped first. The extension is removed only when the name ends with it,
// so "Race.zlvs" gives "Race" and "Race.txt" stays whole.
QString ProfileNameOfFile(const QString& path) {
    const QString file = QFileInfo(path).fileName();
    const QLatin1String extension(kProfileFileExtension);
    return file.endsWith(extension) ? file.chopped(extension.size()) : file;
}

ProfileFileResult ReadProfileFile(const std::filesystem::path& path, ProfileFileContent& content) {
    const QString shown = files::DisplayPath(path);
    // One byte over the limit is enough to refuse.
    const files::FileRead read = files::ReadRegularFile(path, kMaxProfileFileSize);
    // kTooBig is tested before the general failure, so an oversized file is reported as not a
    // profile rather than as unreadable.
    if (read.status == files::ReadStatus::kTooBig) {
        return Failure(ProfileFileStatus::kNotProfileFile, QStringLiteral("%1 is not a profile file (too big)").arg(shown));
    }
    if (!read.ok()) return Failure(ProfileFileStatus::kCannotRead, QString::fromStdString(read.error));
    const QByteArray& stored = read.bytes;
    // Unscrambling refuses bytes that are not a scrambled profile file. Decoding then refuses a
    // plain block too short to hold a record.
    const auto plain = UnscrambleProfileFile(
        std::span(reinterpret_cast<const uint8_t*>(stored.constData()), static_cast<std::size_t>(stored.size())));
    if (!plain) return Failure(ProfileFileStatus::kNotProfileFile, QStringLiteral("%1 is not a profile file").arg(shown));
    auto decoded = ProfileFileContent::FromPlain(*plain);
    if (!decoded) {
        return Failure(ProfileFileStatus::kTooShort,
                       QStringLiteral("%1 holds %2 bytes, less than a profile").arg(shown).arg(plain->size()));
    }
    // content is assigned only here, after every step has succeeded.
    content = std::move(*decoded);
    return {};
}

// Converts the QString with files::PathOf and runs the same checks as the filesystem-path
// overload.
ProfileFileResult ReadProfileFile(const QString& path, ProfileFileContent& content) {
    return ReadProfileFile(files::PathOf(path), content);
}

ProfileFileResult WriteProfileFile(const std::filesystem::path& path, const ProfileFileContent& content) {
    if (path.empty()) return Failure(ProfileFileStatus::kCannotWrite, QStringLiteral("the profile has no file name"));
    const auto stored = ScrambleProfileFile(content.ToPlain());
    // Never write a file that reading would refuse.
    if (stored.size() > static_cast<std::size_t>(kMaxProfileFileSize)) {
        return Failure(ProfileFileStatus::kCannotWrite,
                       QStringLiteral("%1 would be %2 bytes, more than a profile file may have (%3)")
                           .arg(files::DisplayPath(path))
                           .arg(stored.size())
                           .arg(kMaxProfileFileSize));
    }
    // An empty error text means the write succeeded.
    if (const std::string error = files::WriteFileAtomically(path, stored); !error.empty()) {
        return Failure(ProfileFileStatus::kCannotWrite, QString::fromStdString(error));
    }
    return {};
}

ProfileFileResult WriteProfileFile(const QString& path, const ProfileFileContent& content) {
    return WriteProfileFile(files::PathOf(path), content);
}

ProfileFileResult SaveActiveProfile(const ControllerImage& image, const QString& path, SaveRules rules) {
    const int slot = image.active_slot();
    if (!ValidSlot(slot)) return NoActiveSlot(slot);
    // The maker check runs before the path check, so a maker profile reports kSkippedMakerProfile
    // even when the path is empty.
    if (rules.skip_maker_profile && IsMakerProfile(image.GetProfileName(slot))) {
        return {ProfileFileStatus::kSkippedMakerProfile, {}};
    }
    if (rules.skip_empty_path && path.isEmpty()) return {ProfileFileStatus::kSkippedNoPath, {}};
    ProfileFileContent content;
    content.record = image.GetProfile(slot);
    // The slot's sensitivity flag is always set here, so a saved file carries it next to the
    // record.
    content.stick_sensitivity = image.context.stick_sensitivity[static_cast<std::size_t>(slot)];
    return WriteProfileFile(path, content);
}

ProfileFileResult LoadProfileFile(ControllerImage& image, const QString& path) {
    const int slot = image.active_slot();
    if (!ValidSlot(slot)) return NoActiveSlot(slot);
    ProfileFileContent content;
    if (auto result = ReadProfileFile(path, content); !result.ok()) return result;
    // The slot is overwritten only after the whole file has been read and decoded, so a refused
    // file leaves the image unchanged.
    image.GetProfile(slot) = content.record;
    // A file that ends after the record block leaves the flag as it was.
    if (content.stick_sensitivity) image.context.stick_sensitivity[static_cast<std::size_t>(slot)] = *content.stick_sensitivity;
    return {};
}

}  // namespace halvex
