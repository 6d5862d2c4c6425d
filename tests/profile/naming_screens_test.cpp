// The create ("New") and rename (caption) screens on the real main screen: a refused name then
// Back leaves the slot byte for byte, a good name saves and names the slot, typed refused
// characters show the warning, Enter and Escape never act while Space reaches the name, and the
// warning strip lines up with the name edit.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "library_screen_fixture.h"
#include "layout/naming_layout.h"
#include "profile/create_profile_screen.h"
#include "profile/rename_profile_screen.h"
#include "ui/layout_geometry.h"
#include "ui/limit_edit.h"
#include "ui/mask_static.h"

namespace halvex {
namespace {

namespace create = layout::naming::create;
namespace rename = layout::naming::rename;

// Naming screens are opened through the fixture's Open, and names map to files in the My Profiles
// folder with ".zlvs" added.
class NamingScreenTest : public test::LibraryScreenFixture {
protected:
    QString My(const QString& name) { return FileIn(ProfileLibrary::kMyProfiles, name + ".zlvs"); }
    void Type(ProfileNameScreen& screen, const QString& text)
    {
        screen.edit().setFocus();
        // keyClicks sends real key events, so the edit's character filter and warning logic run as
        // they would for a user.
        QTest::keyClicks(&screen.edit(), text);
        QCoreApplication::processEvents();
    }
    static bool WarningShows(ProfileNameScreen& screen, const char* picture)
    {
        // The strip must be visible and the model must name the expected picture. A visible strip
        // showing the other warning fails.
        return screen.warning_area().isVisibleTo(&screen) && screen.model().WarningPicture() == picture;
    }
    // The active slot as the user would lose it: its record, name, path and caption.
    struct Slot {
        // ImageBytes covers the whole image, so an edit anywhere counts as a change, not only in
        // the active slot.
        QByteArray image;
        QString name, path, caption;
        bool operator==(const Slot&) const = default;
    };
    // Comparing the whole struct with the defaulted operator== checks all four parts at once.
    Slot ActiveSlot()
    {
        return {test::ImageBytes(dlg->image()), dlg->state().current_profile_name, dlg->model().current_profile_path(),
                Caption()};
    }
};

TEST_F(NamingScreenTest, CreateWithARefusedOrExistingNameThenBackLeavesTheSlotByteForByte)
{
    Start();
    WriteProfile(My("Taken"), 1);
    // This unsaved change must survive the failed attempts and Back, which proves the create
    // screen never wrote over the slot.
    dlg->image().GetProfile(0).button_map[3] = 0x77;  // an edit not yet saved anywhere
    const Slot before = ActiveSlot();
    auto* screen = Open<CCreateNewProfile>(IDC_NEW_PROFILE);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(VisibleMainControls().empty());

    Type(*screen, "my Zelvo copy");
    // Save is called directly here and through the Save button later, so both paths reach the same
    // refusal.
    screen->Save();
    EXPECT_TRUE(WarningShows(*screen, kNameRefusedPicture));
    screen->edit().clear();
    EXPECT_FALSE(screen->warning_area().isVisibleTo(screen)) << "an edit clears the warning";
    Type(*screen, "Taken");
    // "Taken.zlvs" already exists, so this name gets the exists picture rather than the refused
    // one.
    Click(*screen, create::kSave);
    EXPECT_TRUE(WarningShows(*screen, kNameExistsPicture));
    screen->edit().clear();
    Click(*screen, create::kSave);
    EXPECT_TRUE(WarningShows(*screen, kNameRefusedPicture)) << "an empty name";
    EXPECT_FALSE(ScreenGone(screen));

    Click(*screen, create::kBack);
    EXPECT_TRUE(ScreenGone(screen));
    EXPECT_TRUE(ActiveSlot() == before);
    // No file was created by any of the refused attempts.
    EXPECT_EQ(QDir(Folder(ProfileLibrary::kMyProfiles)).entryList(QDir::Files), QStringList{"Taken.zlvs"});
    EXPECT_EQ(VisibleMainControls(), test::kNormalMainControls);
    EXPECT_TRUE(dlg->state().main_controls_visible);
}

TEST_F(NamingScreenTest, CreateSavesTheDefaultProfileUnderTheNameWithUnderscoresAndShowsIt)
{
    Start();
    dlg->ChooseSlot(1);
    // This edit must be gone after Create: the new profile starts from the default record, not
    // from the slot's current record.
    dlg->image().GetProfile(1).button_map[3] = 0x77;
    // All macros are switched on first, so the all-zero result shows the switches were derived
    // again.
    dlg->state().macro_on = {1, 1, 1, 1};
    auto* screen = Open<CCreateNewProfile>(IDC_NEW_PROFILE);
    ASSERT_NE(screen, nullptr);
    Type(*screen, "Fast aim");
    Click(*screen, create::kSave);

    EXPECT_TRUE(ScreenGone(screen));
    // The space in "Fast aim" becomes an underscore in the slot name, the caption and the file
    // name.
    EXPECT_EQ(dlg->image().GetProfileName(1), "Fast_aim");
    EXPECT_EQ(Caption(), "Fast_aim");
    EXPECT_EQ(dlg->state().current_profile_name, "Fast_aim");
    EXPECT_EQ(dlg->model().current_profile_path(), My("Fast_aim"));
    ProfileFileContent saved;
    ASSERT_TRUE(ReadProfileFile(My("Fast_aim"), saved).ok());
    EXPECT_EQ(std::memcmp(&saved.record, &dlg->image().GetProfile(1), sizeof(ProfileRecord)), 0);
    EXPECT_NE(dlg->image().GetProfile(1).button_map[3], 0x77) << "the slot holds the default profile";
    EXPECT_EQ(saved.stick_sensitivity, kHighSensitivity);
    // The default profile's back-button bytes are the shortcuts: no macros on any factory slot.
    EXPECT_EQ(dlg->state().macro_on, (std::array<uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(VisibleMainControls(), test::kNormalMainControls);
}

TEST_F(NamingScreenTest, TypedRefusedCharactersAreDroppedAndShowTheRefusedWarning)
{
    Start();
    auto* screen = Open<CCreateNewProfile>(IDC_NEW_PROFILE);
    ASSERT_NE(screen, nullptr);
    // The slash is dropped as it is typed, and the warning appears even though the text stays
    // valid.
    Type(*screen, "a/");
    EXPECT_EQ(screen->edit().text(), "a");
    EXPECT_TRUE(WarningShows(*screen, kNameRefusedPicture));
    Type(*screen, "b");
    EXPECT_FALSE(screen->warning_area().isVisibleTo(screen)) << "typing on clears it";
    screen->edit().clear();
    // A pasted text is filtered the same way. ':' and '|' are removed, leaving "pasted", and the
    // warning is shown.
    QGuiApplication::clipboard()->setText(QStringLiteral("pa:st|ed"));
    QTest::keyClick(&screen->edit(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->edit().text(), "pasted");
    EXPECT_TRUE(WarningShows(*screen, kNameRefusedPicture));
}

TEST_F(NamingScreenTest, EnterAndEscapeNeverActButSpaceReachesTheName)
{
    Start();
    // Both screens are reached through their shared ProfileNameScreen type. The rename screen
    // starts with the caption's text, hence the clear.
    for (int id : {IDC_NEW_PROFILE, IDC_PROFILE_NAME}) {
        auto* screen = Open<ProfileNameScreen>(id);
        ASSERT_NE(screen, nullptr) << id;
        screen->edit().clear();
        Type(*screen, "ab");
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) Press(&screen->edit(), key);
        // Space is sent with keyClick, which supplies the space character, so it is inserted
        // between "ab" and "c".
        QTest::keyClick(&screen->edit(), Qt::Key_Space);
        Type(*screen, "c");
        EXPECT_FALSE(ScreenGone(screen)) << id;
        EXPECT_EQ(screen->edit().text(), "ab c") << id;
        // Enter must not have saved: a save would have created "ab_c.zlvs".
        EXPECT_FALSE(QFile::exists(My("ab_c"))) << id;
        // Back is clicked through create::kBack on both screens.
        Click(*screen, create::kBack);
        ASSERT_TRUE(ScreenGone(screen));
    }
}

TEST_F(NamingScreenTest, RenameStartsFromTheCaptionSavesTheRecordUnderTheNewNameAndKeepsTheOldFile)
{
    Start();
    WriteProfile(My("Loaded"), 0x33);
    // The file's record goes into the image's active slot, and the name and slot are then set so
    // the caption reads "Loaded".
    ASSERT_TRUE(LoadProfileFile(dlg->image(), My("Loaded")).ok());
    dlg->image().SetProfileName(0, QStringLiteral("Loaded"));
    dlg->ChooseSlot(0);
    ASSERT_EQ(Caption(), "Loaded");
    const QByteArray old_file = test::FileBytes(My("Loaded"));

    dlg->OnCommand(IDC_PROFILE_NAME);
    auto* screen = Open<CModifyProfileName>(IDC_PROFILE_NAME);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->edit().text(), "Loaded");
    // The cursor starts after the sixth character, the end of "Loaded".
    EXPECT_EQ(screen->edit().cursorPosition(), 6);
    EXPECT_TRUE(VisibleMainControls().empty());
    // Saving under the unchanged name is refused, because "Loaded.zlvs" already exists.
    Click(*screen, rename::kSave);
    EXPECT_TRUE(WarningShows(*screen, kNameExistsPicture)) << "its own file is there";

    screen->edit().clear();
    Click(*screen, rename::kSave);
    EXPECT_TRUE(WarningShows(*screen, kNameRefusedPicture)) << "an empty name is refused";

    // The first kBlockSize bytes of the image are skipped, leaving the active slot's record, which
    // the rename must not change.
    const QByteArray record = test::ImageBytes(dlg->image()).mid(kBlockSize, kProfileRecordSize);
    Type(*screen, "Renamed one");
    Click(*screen, rename::kSave);
    EXPECT_TRUE(ScreenGone(screen));
    EXPECT_EQ(Caption(), "Renamed_one");
    EXPECT_EQ(dlg->model().current_profile_path(), My("Renamed_one"));
    EXPECT_EQ(test::ImageBytes(dlg->image()).mid(kBlockSize, kProfileRecordSize), record);
    ProfileFileContent saved;
    ASSERT_TRUE(ReadProfileFile(My("Renamed_one"), saved).ok());
    EXPECT_EQ(saved.record.button_map[0], 0x33);
    // Renaming writes a new file and leaves the old one byte for byte.
    EXPECT_EQ(test::FileBytes(My("Loaded")), old_file);
    EXPECT_EQ(VisibleMainControls(), test::kNormalMainControls);
}

TEST_F(NamingScreenTest, TheWarningStripLinesUpWithTheNameEdit)
{
    Start();
    for (int id : {IDC_NEW_PROFILE, IDC_PROFILE_NAME}) {
        auto* screen = Open<ProfileNameScreen>(id);
        ASSERT_NE(screen, nullptr);
        const QRect edit = screen->edit().geometry();
        const QRect strip = screen->warning_area().geometry();
        // Left and right edges match exactly, and the strip ends above the edit's top, never
        // overlapping it.
        EXPECT_EQ(strip.left(), edit.left()) << id;
        EXPECT_EQ(strip.right(), edit.right()) << id;
        EXPECT_LT(strip.bottom(), edit.top()) << id;
        Click(*screen, create::kBack);
    }
}

TEST_F(NamingScreenTest, HidesWhenThePadLeavesAndComesBackWithIt)
{
    Start();
    auto* screen = Open<CCreateNewProfile>(IDC_NEW_PROFILE);
    ASSERT_NE(screen, nullptr);
    pad->Unplug();
    Deliver();
    EXPECT_FALSE(screen->isVisible());
    pad->Plug();
    Deliver();
    EXPECT_TRUE(screen->isVisible());
}

}  // namespace
}  // namespace halvex
