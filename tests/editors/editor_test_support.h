#pragma once
// A slot of a controller image with a name, a data folder in a temporary directory and the main
// screen's state around it, as the editor models find them when their screen opens.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/main_screen_model.h"
#include "editors/live_input_report.h"
#include "profile/profile_file.h"

namespace halvex::test {

// A report of the simulated pad: sticks centred, hat released unless given.
inline InputReport PadReport(uint8_t byte5, uint8_t byte6 = 0, uint8_t byte7 = 0) {
    InputReport r = NoInputReport();
    r[kInputByte5] = byte5;
    r[kInputByte6] = byte6;
    r[kInputByte7] = byte7;
    return r;
}
inline constexpr uint8_t kHatReleased = 0x08;

struct EditorSlot {
    explicit EditorSlot(const QString& name = QStringLiteral("Racing"), int slot = 1) {
        image.context.general.active_slot.set(slot);
        image.SetProfileName(slot, name);
        QDir(dir.path()).mkpath(QString::fromLatin1(kMyProfileFolder));
        main.RefreshCurrentProfile();
    }
    ProfileRecord& record() { return image.GetProfile(image.active_slot()); }
    uint8_t& shortcuts() { return main.state().shortcuts_on[static_cast<std::size_t>(image.active_slot())]; }
    uint8_t& macro() { return main.state().macro_on[static_cast<std::size_t>(image.active_slot())]; }
    [[nodiscard]] ProfileFileContent ReadFile() const {
        ProfileFileContent content;
        const ProfileFileResult r = ReadProfileFile(main.current_profile_path(), content);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return content;
    }

    QTemporaryDir dir;
    ControllerImage image;
    MainScreenModel main{image, dir.path() + QLatin1Char('/')};
};

}  // namespace halvex::test
