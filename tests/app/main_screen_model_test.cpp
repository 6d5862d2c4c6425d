/*
 * Exercises MainScreenModel on its own, over a ControllerImage and the data folder "/data/", with
 * no screen or device. The fixture's SetBack and Back write and read the four back-button bytes of
 * a slot's button map, starting at kFirstBackButton. The tests check how DeriveSlotSwitches reads
 * the macro and shortcut switches from those bytes and how SetMacros and SetShortcuts write them
 * for the active slot. They also check what ChooseSlot and AfterImageRead do to names, paths and
 * remembered editors.
 */
#include <gtest/gtest.h>

#include "app/main_screen_model.h"

namespace halvex {
namespace {

class MainScreenModelTest : public ::testing::Test {
protected:
    void SetBack(int slot, std::array<uint8_t, 4> b) {
        std::copy(b.begin(), b.end(), image.GetProfile(slot).button_map.begin() + kFirstBackButton);
    }
    std::array<uint8_t, 4> Back(int slot) {
        std::array<uint8_t, 4> b{};
        std::copy_n(image.GetProfile(slot).button_map.begin() + kFirstBackButton, 4, b.begin());
        return b;
    }
    ControllerImage image;
    // This is declared after image, so the image is already constructed when the model is built
    // from it.
    MainScreenModel model{image, QStringLiteral("/data/")};
};

TEST_F(MainScreenModelTest, DerivationFollowsTheBackButtonBytes) {
    struct Case { std::array<uint8_t, 4> bytes; uint8_t macro_before, macro_after, shortcuts_after; };
    // Rows five and six hold the same bytes: a mix of 30 and 31 leaves macro_on as it was, whether
    // it was 1 or 0. Only all-32 bytes clear shortcuts_on, and even then macro_on is left alone.
    const Case cases[] = {
        {{9, 8, 11, 10}, 1, 0, 1},     // any ordinary button: no macros
        {{26, 30, 30, 30}, 0, 1, 1},   // a macro chosen
        {{30, 30, 30, 30}, 0, 1, 1},   // macro mode, nothing chosen
        {{31, 31, 31, 31}, 1, 0, 1},   // shortcut mode, nothing assigned
        {{30, 31, 30, 31}, 1, 1, 1},   // a mix keeps macro_on
        {{30, 31, 30, 31}, 0, 0, 1},
        {{32, 32, 32, 32}, 1, 1, 0},   // all off lowers shortcuts_on
    };
    for (const auto& c : cases) {
        SetBack(1, c.bytes);
        // Both switches are set before each derivation, so each row shows which switches the bytes
        // change and which they leave as found.
        model.state().macro_on[1] = c.macro_before;
        model.state().shortcuts_on[1] = 1;
        model.DeriveSlotSwitches(1);
        EXPECT_EQ(model.state().macro_on[1], c.macro_after) << int(c.bytes[0]) << "," << int(c.bytes[1]);
        EXPECT_EQ(model.state().shortcuts_on[1], c.shortcuts_after) << int(c.bytes[0]);
    }
}

TEST_F(MainScreenModelTest, SwitchButtonsWriteTheBackButtonBytesOfTheActiveSlot) {
    (void)model.ChooseSlot(2);
    model.SetShortcuts(false);
    EXPECT_EQ(Back(2), (std::array<uint8_t, 4>{32, 32, 32, 32}));
    EXPECT_EQ(model.state().shortcuts_on[2], 0);

    model.state().macro_on[2] = 0;
    model.SetMacros(true);  // shortcuts off: only the switch changes
    EXPECT_EQ(Back(2), (std::array<uint8_t, 4>{32, 32, 32, 32}));
    EXPECT_EQ(model.state().macro_on[2], 1);

    model.SetShortcuts(true);
    // Turning the shortcuts back on writes 9, 8, 11, 10, not the macro bytes, even though macro_on
    // is already 1 at this point.
    EXPECT_EQ(Back(2), (std::array<uint8_t, 4>{9, 8, 11, 10}));
    model.SetMacros(true);
    EXPECT_EQ(Back(2), (std::array<uint8_t, 4>{30, 30, 30, 30}));
    model.SetMacros(false);
    EXPECT_EQ(Back(2), (std::array<uint8_t, 4>{31, 31, 31, 31}));
    EXPECT_EQ(Back(0), (std::array<uint8_t, 4>{0, 0, 0, 0}));  // other slots untouched
}

TEST_F(MainScreenModelTest, ChoosingASlotSetsNameAndPathAndRemembersTheEditor) {
    image.SetProfileName(1, QStringLiteral("Race"));
    model.state().slot_editor[1] = SlotEditor::Macros;
    EXPECT_EQ(model.ChooseSlot(1), SlotEditor::Macros);
    EXPECT_EQ(image.active_slot(), 1);
    EXPECT_EQ(model.state().current_profile_name, QStringLiteral("Race"));
    // The path is the data folder, then MyProFile/, the name and .zlvs. The name "Race" gives
    // /data/MyProFile/Race.zlvs.
    EXPECT_EQ(model.current_profile_path(), QStringLiteral("/data/MyProFile/Race.zlvs"));

    EXPECT_EQ(model.ChooseSlot(3), std::nullopt);  // empty name, no editor
    EXPECT_TRUE(model.state().current_profile_name.isEmpty());
    EXPECT_TRUE(model.current_profile_path().isEmpty());
}

TEST_F(MainScreenModelTest, ImageReadOutcomeDecidesTheNames) {
    image.SetProfileName(2, QStringLiteral("Mine"));
    // After a good read, names that were read are kept. A slot with an empty name gets "Default"
    // followed by its index, so slot 0 becomes Default0.
    model.AfterImageRead(true, true);
    EXPECT_EQ(image.GetProfileName(2), QStringLiteral("Mine"));
    EXPECT_EQ(image.GetProfileName(0), QStringLiteral("Default0"));
    EXPECT_EQ(model.current_profile_path(), QStringLiteral("/data/MyProFile/Default0.zlvs"));

    // When the read failed, every name is replaced by its default, even one that was set.
    // image_read_ok drops to false.
    model.AfterImageRead(false, true);
    EXPECT_EQ(image.GetProfileName(2), QStringLiteral("Default2"));
    EXPECT_FALSE(model.state().image_read_ok);
}

}  // namespace
}  // namespace halvex
