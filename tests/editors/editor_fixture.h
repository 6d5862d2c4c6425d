#pragma once
// An image with the active slot on slot 2 (index 1), a named profile and its file path in a
// temporary folder, as the editors find them when opened from the main screen.

#include <cstring>
#include <functional>
#include <optional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "editors/editor_slot.h"
#include "profile/controller_image.h"
#include "profile/profile_file.h"

namespace halvex {

struct EditorFixture : ::testing::Test {
    static constexpr int kSlot = 1;

    EditorFixture() {
        image.context.general.active_slot.set(kSlot);
        SetName(QStringLiteral("Racing"));
    }

    ProfileRecord& Record() { return image.GetProfile(kSlot); }
    uint8_t& Sensitivity() { return image.context.stick_sensitivity[kSlot]; }
    void ResetProfileToDefaults() { image.ResetProfileToDefaults(kSlot); }

    void SetName(const QString& name) {
        image.SetProfileName(kSlot, name);
        path = dir.filePath(name + QStringLiteral(".zlvs"));
    }

    // What the editor asks for at each save; path_hook, when set, answers instead.
    EditorSlot::PathSource PathSource() {
        return [this] { return path_hook ? path_hook() : path; };
    }

    std::optional<ProfileFileContent> ReadFile() const {
        ProfileFileContent content;
        if (!ReadProfileFile(path, content).ok()) return std::nullopt;
        return content;
    }
    QByteArray FileBytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void WriteFile() { ASSERT_TRUE(SaveActiveProfile(image, path, kCreateOrRenameSave).ok()); }
    void RemoveFile() { QFile::remove(path); }

    // Bytes of the record outside [from, to) are unchanged.
    static void ExpectOnlyChanged(const ProfileRecord& before, const ProfileRecord& after, std::size_t from,
                                  std::size_t to) {
        const auto* a = reinterpret_cast<const uint8_t*>(&before);
        const auto* b = reinterpret_cast<const uint8_t*>(&after);
        for (std::size_t i = 0; i < sizeof(ProfileRecord); ++i) {
            if (i >= from && i < to) continue;
            ASSERT_EQ(a[i], b[i]) << "record byte " << i << " changed outside " << from << ".." << to;
        }
    }

    QTemporaryDir dir;
    ControllerImage image;
    QString path;
    std::function<QString()> path_hook;
};

}  // namespace halvex
