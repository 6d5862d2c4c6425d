// "MY PROFILES" and "ZELVO PROFILES" on the real main screen: the list, loading by double-click, a
// refused file, the delete question with Yes and No, the keys that never close them, the
// back-button state and the main controls when they close, and the pad leaving and coming back.
#include <QListWidgetItem>
#include <QTest>

#include <cstring>

#include "library_screen_fixture.h"
#include "profile/delete_question.h"
#include "profile/library_notice.h"
#include "profile/maker_profiles_screen.h"
#include "profile/my_profiles_screen.h"
#include "ui/fitted_label.h"
#include "ui/transparent_list_box.h"

namespace halvex {
namespace {

// One parameter set per library: the main-screen button that opens the library screen, and the ids
// of that screen's own controls, which differ between the two screens.
struct LibraryCase {
    const char* name;
    ProfileLibrary library;
    int button;  // on the main screen
    int close, list, question, yes, no;
};

// Both libraries run every test below; only the folder and the control ids change.
const LibraryCase kCases[] = {
    {"MyProfiles", ProfileLibrary::kMyProfiles, IDC_MY_PROFILES, 2, 1011, 1138, 1139, 1140},
    {"MakerProfiles", ProfileLibrary::kMakerProfiles, IDC_MAKER_PROFILES, 1, 1156, 1154, 1152, 1153},
};

class LibraryScreenTest : public test::LibraryScreenFixture, public ::testing::WithParamInterface<LibraryCase> {
protected:
    // Unlike the fixture's Open, this does not settle the device link after the command and looks
    // only for library screens. It returns the first one not already closing, or null if the
    // command opened none.
    ProfileLibraryScreen* OpenScreen()
    {
        dlg->OnCommand(GetParam().button);
        for (HostedScreen* screen : dlg->open_screens()) {
            if (auto* s = qobject_cast<ProfileLibraryScreen*>(screen); s != nullptr && !s->closing()) return s;
        }
        return nullptr;
    }
    QString File(const QString& name) { return FileIn(GetParam().library, name); }
    // Reads the row texts in display order, so tests can check both the sorting and how file names
    // are shown.
    QStringList Rows(const ProfileLibraryScreen& screen)
    {
        QStringList rows;
        for (int i = 0; i < screen.list().count(); ++i) rows << screen.list().item(i)->text();
        return rows;
    }
    void DoubleClick(ProfileLibraryScreen& screen, int row)
    {
        CTransparentListBox& list = screen.list();
        // Selecting the row first makes the double-click act on a known item even if the mouse
        // press alone would not change the current row.
        list.setCurrentRow(row);
        const QPoint at = list.visualItemRect(list.item(row)).center();
        // What the platform sends for a double-click: press, release, then the double-click press.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }
    // Visibility is judged relative to the screen itself, so this still answers while the main
    // window is hidden or the screen has not been shown yet.
    static bool Shown(SkinScreen& screen, int id) { return screen.Control(id)->isVisibleTo(&screen); }
    bool QuestionShown(ProfileLibraryScreen& screen)
    {
        const LibraryCase& c = GetParam();
        return Shown(screen, c.question) && Shown(screen, c.yes) && Shown(screen, c.no);
    }
    // Not the negation of QuestionShown: a notice shows the question label without Yes and No,
    // which is neither shown nor hidden here.
    bool QuestionHidden(ProfileLibraryScreen& screen)
    {
        const LibraryCase& c = GetParam();
        return !Shown(screen, c.question) && !Shown(screen, c.yes) && !Shown(screen, c.no);
    }
};

// Three files are written in an order that differs from the expected rows. Only the last ".zlvs"
// is stripped, so "a.zlvs.zlvs" lists as "a.zlvs". "Alpha" sorts before "beta" despite its
// capital, so the order ignores case.
TEST_P(LibraryScreenTest, OpensOverTheHiddenMainControlsListingTheFolderSortedAndClosesBackToThem)
{
    Start();
    WriteProfile(File("beta.zlvs"), 1);
    WriteProfile(File("Alpha.zlvs"), 2);
    WriteProfile(File("a.zlvs.zlvs"), 3);
    auto* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(VisibleMainControls().empty());
    EXPECT_FALSE(dlg->state().main_controls_visible);
    EXPECT_EQ(Rows(*screen), (QStringList{"a.zlvs", "Alpha", "beta"}));
    EXPECT_TRUE(QuestionHidden(*screen));
    // The library screen covers the whole 1280x720 main window.
    EXPECT_EQ(screen->geometry(), QRect(0, 0, 1280, 720));

    Click(*screen, GetParam().close);
    EXPECT_TRUE(ScreenGone(screen));
    // Closing brings back the normal set, without the quit question and activation controls.
    EXPECT_EQ(VisibleMainControls(), test::kNormalMainControls);
    EXPECT_TRUE(dlg->state().main_controls_visible);
}

TEST_P(LibraryScreenTest, AMissingFolderListsNothingAndDeleteAsksNothing)
{
    Start();
    // Start created the folder, so removing it here tests a folder that disappears between
    // start-up and opening.
    ASSERT_TRUE(QDir(Folder(GetParam().library)).removeRecursively());
    auto* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->list().count(), 0);
    // With no rows there is nothing to select, so Delete must not raise the question.
    Press(&screen->list(), Qt::Key_Delete);
    EXPECT_TRUE(QuestionHidden(*screen));
}

TEST_P(LibraryScreenTest, DoubleClickLoadsTheItemIntoTheActiveSlotAndCloses)
{
    Start();
    // "a.zlvs.zlvs" sorts before "other.zlvs", so row 0 is the 0x5A file. The fixture writes a
    // sensitivity of 0, which the slot's flag must pick up.
    WriteProfile(File("a.zlvs.zlvs"), 0x5A);
    WriteProfile(File("other.zlvs"), 0x11);
    dlg->ChooseSlot(2);
    auto* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    DoubleClick(*screen, 0);

    EXPECT_TRUE(ScreenGone(screen));
    EXPECT_EQ(dlg->image().GetProfile(2).button_map[0], 0x5A);
    // Only slot 2, the slot chosen above, is expected to receive the record and the flag.
    EXPECT_EQ(dlg->image().context.stick_sensitivity[2], 0);
    EXPECT_EQ(dlg->image().GetProfileName(2), "a.zlvs");
    EXPECT_EQ(dlg->state().current_profile_name, "a.zlvs");
    EXPECT_EQ(dlg->model().current_profile_path(), File("a.zlvs.zlvs"));
    EXPECT_EQ(Caption(), "a.zlvs");
    EXPECT_EQ(VisibleMainControls(), test::kNormalMainControls);
}

TEST_P(LibraryScreenTest, ARefusedFileChangesNothingAndTheScreenSaysSoAndStaysOpen)
{
    Start();
    QFile junk(File("junk.zlvs"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Two thousand identical bytes carry no valid trailer, so the loader refuses them.
    junk.write(QByteArray(2000, '\x42'));
    junk.close();
    // Snapshots of the image, name and path taken before opening prove the refused load touched
    // none of them.
    const QByteArray before = test::ImageBytes(dlg->image());
    const QString name = dlg->state().current_profile_name;
    const QString path = dlg->model().current_profile_path();
    auto* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    DoubleClick(*screen, 0);

    EXPECT_FALSE(ScreenGone(screen));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(test::ImageBytes(dlg->image()), before);
    EXPECT_EQ(dlg->state().current_profile_name, name);
    EXPECT_EQ(dlg->model().current_profile_path(), path);
    EXPECT_EQ(Caption(), name);
    ASSERT_EQ(screen->notice(), LibraryNotice::kLoadRefused);
    // The refusal reuses the question label to show the notice, while Yes stays hidden, so nothing
    // can be answered.
    EXPECT_TRUE(Shown(*screen, GetParam().question));
    EXPECT_FALSE(Shown(*screen, GetParam().yes));
    EXPECT_EQ(screen->question().text().toStdU16String(), LibraryNoticeText(LibraryNotice::kLoadRefused, kEnglish));
    EXPECT_TRUE(VisibleMainControls().empty());
}

TEST_P(LibraryScreenTest, DeleteAsksAndYesDeletesTheFileButLeavesTheLoadedSlotAlone)
{
    Start();
    WriteProfile(File("keep.zlvs"), 1);
    WriteProfile(File("gone.zlvs"), 2);
    auto* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    // "gone" sorts before "keep", so row 0 loads "gone". The screen then closes, hence the reopen
    // below.
    DoubleClick(*screen, 0);  // "gone" into the active slot
    ASSERT_EQ(dlg->state().current_profile_name, "gone");
    const QByteArray loaded = test::ImageBytes(dlg->image());

    screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    // A freshly opened screen has no current row, so this first Delete must ask nothing.
    Press(&screen->list(), Qt::Key_Delete);
    EXPECT_TRUE(QuestionHidden(*screen)) << "nothing selected, nothing asked";
    screen->list().setCurrentRow(0);
    Press(&screen->list(), Qt::Key_Delete);
    ASSERT_TRUE(QuestionShown(*screen));
    EXPECT_EQ(screen->question().text().toStdU16String(),
              DeleteQuestionFor(kEnglish, GetParam().library).text);

    Click(*screen, GetParam().yes);
    EXPECT_TRUE(QuestionHidden(*screen));
    EXPECT_FALSE(QFile::exists(File("gone.zlvs")));
    EXPECT_TRUE(QFile::exists(File("keep.zlvs")));
    EXPECT_EQ(Rows(*screen), QStringList{"keep"});
    // Deleting a file leaves what was already loaded from it in the image and the caption name.
    EXPECT_EQ(test::ImageBytes(dlg->image()), loaded);
    EXPECT_EQ(dlg->state().current_profile_name, "gone");
    EXPECT_FALSE(ScreenGone(screen));
}

TEST_P(LibraryScreenTest, NoHidesTheQuestionAndKeepsTheFile)
{
    Start();
    WriteProfile(File("stay.zlvs"), 1);
    auto* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    screen->list().setCurrentRow(0);
    Press(&screen->list(), Qt::Key_Delete);
    ASSERT_TRUE(QuestionShown(*screen));
    Click(*screen, GetParam().no);
    EXPECT_TRUE(QuestionHidden(*screen));
    EXPECT_TRUE(QFile::exists(File("stay.zlvs")));
    EXPECT_EQ(Rows(*screen), QStringList{"stay"});
}

TEST_P(LibraryScreenTest, ALinkIsNeverDeletedThroughStaysListedAndTheScreenSaysSo)
{
    Start();
    WriteProfile(File("real.zlvs"), 1);
    // The link sorts first, so row 0 below targets the link, not the real file.
    ASSERT_TRUE(QFile::link(File("real.zlvs"), File("link.zlvs")));
    auto* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Rows(*screen), (QStringList{"link", "real"}));
    screen->list().setCurrentRow(0);
    Press(&screen->list(), Qt::Key_Delete);
    Click(*screen, GetParam().yes);
    // The delete is refused for the link: the notice replaces the question, and both entries stay
    // on disk and in the list.
    EXPECT_EQ(screen->notice(), LibraryNotice::kDeleteFailed);
    EXPECT_TRUE(Shown(*screen, GetParam().question));
    EXPECT_FALSE(Shown(*screen, GetParam().yes));
    EXPECT_EQ(Rows(*screen), (QStringList{"link", "real"}));
    EXPECT_TRUE(QFileInfo(File("link.zlvs")).isSymLink());
    EXPECT_TRUE(QFile::exists(File("real.zlvs")));
}

TEST_P(LibraryScreenTest, EnterEscapeAndSpaceNeverCloseItNorAnswerTheQuestion)
{
    Start();
    WriteProfile(File("one.zlvs"), 1);
    auto* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    screen->list().setCurrentRow(0);
    Press(&screen->list(), Qt::Key_Delete);
    ASSERT_TRUE(QuestionShown(*screen));
    // The keys go to the list, the Yes button and the screen itself, each given focus first,
    // covering each place a key could be handled.
    for (QWidget* target : {static_cast<QWidget*>(&screen->list()), screen->Control(GetParam().yes),
                            static_cast<QWidget*>(screen)}) {
        target->setFocus();
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) Press(target, key);
    }
    EXPECT_FALSE(ScreenGone(screen));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(QuestionShown(*screen));
    EXPECT_TRUE(QFile::exists(File("one.zlvs")));
}

TEST_P(LibraryScreenTest, ClosingDerivesTheMacroSwitchesOfAllFourSlotsFromTheirRecords)
{
    Start();
    // The back-button bytes written here differ from the fixture's default, which is what makes
    // slot 1 count as playing macros.
    WriteProfile(File("macros.zlvs"), 1, {26, 27, 28, 29});
    dlg->ChooseSlot(1);
    // macro_on is seeded to disagree with the expected result in every slot, so each slot's value
    // must be recomputed on close rather than kept.
    dlg->state().macro_on = {1, 0, 1, 1};
    dlg->state().shortcuts_on = {0, 1, 1, 1};
    auto* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    DoubleClick(*screen, 0);
    ASSERT_TRUE(ScreenGone(screen));
    // Slot 1 now plays macros; the factory slots' shortcut bytes mean no macros; shortcuts stay.
    EXPECT_EQ(dlg->state().macro_on, (std::array<uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(dlg->state().shortcuts_on, (std::array<uint8_t, 4>{0, 1, 1, 1}));
}

TEST_P(LibraryScreenTest, HidesWhenThePadLeavesAndComesBackWithIt)
{
    Start();
    auto* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    // Unplug and Plug only queue changes on the simulated bus; Deliver passes them to the screens
    // and waits for the link.
    pad->Unplug();
    Deliver();
    EXPECT_FALSE(screen->isVisible());
    pad->Plug();
    Deliver();
    EXPECT_TRUE(screen->isVisible());
    // When the pad returns, the library screen is back on top, and the main controls stay hidden
    // behind it.
    EXPECT_TRUE(VisibleMainControls().empty());
}

// Test instances are named after LibraryCase::name, giving MyProfiles and MakerProfiles suffixes.
INSTANTIATE_TEST_SUITE_P(Libraries, LibraryScreenTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// From the main screen's button to the pad: a file chosen in "MY PROFILES" is what the pad holds
// in the active slot after "ACTIVATE PROFILES".
class LibraryToPadTest : public test::LibraryScreenFixture {};

TEST_F(LibraryToPadTest, ALoadedFileIsWhatThePadHoldsAfterActivation)
{
    Start();
    const QString path = FileIn(ProfileLibrary::kMyProfiles, "Sniper.zlvs");
    // The file is read back so the pad's block can be compared with exactly what the file holds,
    // not with what was written.
    WriteProfile(path, 0xA7, {26, 27, 28, 29});
    ProfileFileContent file;
    ASSERT_TRUE(ReadProfileFile(path, file).ok());
    // Control 1099 selects the third slot, whose index is 2.
    Click(dlg->screen(), 1099);  // slot 3
    ASSERT_EQ(dlg->image().active_slot(), 2);

    Click(dlg->screen(), IDC_MY_PROFILES);
    // This screen is opened by a real click rather than OnCommand, and is taken as the most
    // recently opened screen.
    auto* screen = qobject_cast<CMyprofiles*>(dlg->open_screens().back());
    ASSERT_NE(screen, nullptr);
    CTransparentListBox& list = screen->list();
    const QPoint at = list.visualItemRect(list.item(0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    ASSERT_TRUE(ScreenGone(screen));
    ASSERT_EQ(VisibleMainControls(), test::kNormalMainControls);
    EXPECT_EQ(Caption(), "Sniper");

    Click(dlg->screen(), IDC_ACTIVATE);
    ASSERT_TRUE(Visible(IDC_ACTIVATION_OK));
    const SimulatorState held = pad->state();
    // For slot index 2 the record is expected in block 3, while block 0 is the general block
    // holding the names.
    const Block& slot_block = held.blocks[3];
    EXPECT_EQ(slot_block[offsetof(ProfileRecord, button_map)], 0xA7);
    EXPECT_EQ(std::memcmp(slot_block.data(), &file.record, kProfileRecordSize), 0);
    // The name travels in the general block.
    const auto* names = held.blocks[0].data() + offsetof(GeneralBlock, profile_names);
    // Slot 2's name starts two name fields into the names area.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(names + 2 * kProfileNameSize)), "Sniper");
}

}  // namespace
}  // namespace halvex
