#include "profile/profile_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "profile/profile_scrambler.h"

namespace halvex {
namespace {

ProfileFileResult Failure(ProfileFileStatus status, const QString& message) { return {status, message}; }

bool ValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

ProfileFileResult NoActiveSlot(int slot) {
    return Failure(ProfileFileStatus::kNoActiveSlot, QStringLiteral("active slot %1 is not 0..3").arg(slot));
}

}  // namespace

bool IsSafeProfileName(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1String(".."))) return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) return false;
    }
    return true;
}

QString ProfileFilePath(const QString& data_folder, const char* folder, const QString& name) {
    if (!IsSafeProfileName(name)) return {};
    return QDir(data_folder).filePath(QLatin1String(folder) + u'/' + name + QLatin1String(kProfileFileExtension));
}

QString MyProfilePath(const QString& data_folder, const QString& name) {
    return ProfileFilePath(data_folder, kMyProfileFolder, name);
}

QString ProfileNameOfFile(const QString& path) {
    const QString file = QFileInfo(path).fileName();
    const QLatin1String extension(kProfileFileExtension);
    return file.endsWith(extension) ? file.chopped(extension.size()) : file;
}

ProfileFileResult ReadProfileFile(const QString& path, ProfileFileContent& content) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failure(ProfileFileStatus::kCannotRead, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    }
    // One byte over the limit is enough to refuse; a pipe or device node reports no size, so the
    // read itself is bounded rather than trusting size().
    const QByteArray stored = file.read(kMaxProfileFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        return Failure(ProfileFileStatus::kCannotRead, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    if (stored.size() > kMaxProfileFileSize) {
        return Failure(ProfileFileStatus::kNotProfileFile, QStringLiteral("%1 is not a profile file (too big)").arg(path));
    }
    const auto plain = UnscrambleProfileFile(
        std::span(reinterpret_cast<const uint8_t*>(stored.constData()), static_cast<std::size_t>(stored.size())));
    if (!plain) return Failure(ProfileFileStatus::kNotProfileFile, QStringLiteral("%1 is not a profile file").arg(path));
    auto decoded = ProfileFileContent::FromPlain(*plain);
    if (!decoded) {
        return Failure(ProfileFileStatus::kTooShort,
                       QStringLiteral("%1 holds %2 bytes, less than a profile").arg(path).arg(plain->size()));
    }
    content = std::move(*decoded);
    return {};
}

ProfileFileResult WriteProfileFile(const QString& path, const ProfileFileContent& content) {
    if (path.isEmpty()) return Failure(ProfileFileStatus::kCannotWrite, QStringLiteral("the profile has no file name"));
    const auto stored = ScrambleProfileFile(content.ToPlain());
    QSaveFile file(path);
    const auto size = static_cast<qint64>(stored.size());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(stored.data()), size) != size || !file.commit()) {
        return Failure(ProfileFileStatus::kCannotWrite, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    return {};
}

ProfileFileResult SaveActiveProfile(const ControllerImage& image, const QString& path, SaveRules rules) {
    const int slot = image.active_slot();
    if (!ValidSlot(slot)) return NoActiveSlot(slot);
    if (rules.skip_maker_profile && IsMakerProfile(image.GetProfileName(slot))) {
        return {ProfileFileStatus::kSkippedMakerProfile, {}};
    }
    if (rules.skip_empty_path && path.isEmpty()) return {ProfileFileStatus::kSkippedNoPath, {}};
    ProfileFileContent content;
    content.record = image.GetProfile(slot);
    content.stick_sensitivity = image.context.stick_sensitivity[static_cast<std::size_t>(slot)];
    return WriteProfileFile(path, content);
}

ProfileFileResult LoadProfileFile(ControllerImage& image, const QString& path) {
    const int slot = image.active_slot();
    if (!ValidSlot(slot)) return NoActiveSlot(slot);
    ProfileFileContent content;
    if (auto result = ReadProfileFile(path, content); !result.ok()) return result;
    image.GetProfile(slot) = content.record;
    // A file that ends after the record block leaves the flag as it was.
    if (content.stick_sensitivity) image.context.stick_sensitivity[static_cast<std::size_t>(slot)] = *content.stick_sensitivity;
    return {};
}

}  // namespace halvex
