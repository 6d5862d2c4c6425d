// "CONTROLLER PROFILES" on the real main screen and the simulated pad: the names the pad holds now,
// read in one session through the device link, defaults for empty names and without a pad, the
// image left alone, the keys that never close it and the main controls when it closes.
#include "controller/trace_helpers.h"
#include "layout/library_layout.h"
#include "library_screen_fixture.h"
#include "profile/controller_profiles_screen.h"
#include "ui/fitted_label.h"

namespace halvex {
namespace {

using halvex::testing::ParseTrace;
using halvex::testing::SentCommands;

constexpr int kFrench = 1;
constexpr std::size_t kNamesOffset = offsetof(GeneralBlock, profile_names);

class ControllerProfilesTest : public test::LibraryScreenFixture {
protected:
    // The pad's memory now holds these names (the image read at start-up does not know them).
    void PadNames(const std::vector<std::string>& names)
    {
        SimulatorState state = pad->state();
        std::fill_n(state.blocks[0].begin() + kNamesOffset, kSlotCount * kProfileNameSize, 0);
        for (std::size_t s = 0; s < names.size(); ++s) {
            std::copy(names[s].begin(), names[s].end(), state.blocks[0].begin() + kNamesOffset + s * kProfileNameSize);
        }
        pad->SetState(state);
    }
    std::vector<QString> Shown(CControllerProfiles& screen)
    {
        std::vector<QString> names;
        for (int s = 0; s < kSlotCount; ++s) names.push_back(screen.name_label(s).text());
        return names;
    }
};

TEST_F(ControllerProfilesTest, ShowsThePadsOwnNamesReadInOneSessionAndLeavesTheImageAlone)
{
    Start(kFrench);
    PadNames({"Course", "", "D\xE9rapage"});  // the French code page: "é" is one byte
    const QByteArray image = test::ImageBytes(dlg->image());
    (void)pad->TakeTrace();

    auto* screen = Open<CControllerProfiles>(IDC_CONTROLLER_PROFILES);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(VisibleMainControls().empty());
    EXPECT_FALSE(screen->reading());
    EXPECT_EQ(Shown(*screen), (std::vector<QString>{"Course", "Default1", QString::fromUtf8("Dérapage"), "Default3"}));

    std::vector<uint8_t> codes;
    for (const auto& sent : SentCommands(ParseTrace(pad->TakeTrace()))) {
        if (codes.empty() || codes.back() != sent.code) codes.push_back(sent.code);
    }
    EXPECT_EQ(codes, (std::vector<uint8_t>{SESSION_OPEN, READ_BEGIN, READ_CHUNK, READ_SUM, SESSION_CLOSE}));
    EXPECT_EQ(test::ImageBytes(dlg->image()), image);

    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) Press(screen, key);
    EXPECT_FALSE(ScreenGone(screen));
    Click(*screen, layout::library::controller::kClose);
    EXPECT_TRUE(ScreenGone(screen));
    EXPECT_EQ(VisibleMainControls(), test::kNormalMainControls);
    EXPECT_TRUE(dlg->state().main_controls_visible);
}

TEST_F(ControllerProfilesTest, WithoutAPadTheFourDefaultsAreShown)
{
    Start(kEnglish, false);
    auto* screen = Open<CControllerProfiles>(IDC_CONTROLLER_PROFILES);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Shown(*screen), (std::vector<QString>{"Default0", "Default1", "Default2", "Default3"}));
}

TEST_F(ControllerProfilesTest, APadNameThatLooksLikeAPathIsShownAsTextAndTheLongestFitsItsBox)
{
    Start();
    const std::string longest(32, 'W');
    PadNames({"../../etc/passwd", longest});
    auto* screen = Open<CControllerProfiles>(IDC_CONTROLLER_PROFILES);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->name_label(0).text(), "../../etc/passwd");
    EXPECT_EQ(screen->name_label(1).text(), QString::fromStdString(longest));
    EXPECT_FALSE(screen->name_label(1).fitted().below_floor);
    EXPECT_EQ(screen->name_label(1).fitted().lines, QStringList{QString::fromStdString(longest)});
}

TEST_F(ControllerProfilesTest, HidesWhenThePadLeavesAndReadsTheNamesAgainWhenItComesBack)
{
    Start();
    auto* screen = Open<CControllerProfiles>(IDC_CONTROLLER_PROFILES);
    ASSERT_NE(screen, nullptr);
    pad->Unplug();
    Deliver();
    EXPECT_FALSE(screen->isVisible());
    PadNames({"Back again"});
    pad->Plug();
    Deliver();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->name_label(0).text(), "Back again");
}

}  // namespace
}  // namespace halvex
