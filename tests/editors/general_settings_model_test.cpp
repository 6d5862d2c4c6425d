// Rules of the general settings screen: what the sliders, pictures and effect buttons show for
// stored values, what each handler changes and previews, the groups switched off on the main
// screen, Save and Back, the motor test's count, and the wait and check after a flash.
#include <gtest/gtest.h>

#include "editors/general_settings_model.h"
#include "editors/post_update_check.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;
using Verdict = PostUpdateCheck::Verdict;

// Lighting first, vibration second, as the tests below show: with the first switch false the light
// handlers refuse, and with the second false the strength handlers refuse.
constexpr GeneralSwitches kAllOn{true, true};
constexpr GeneralSwitches kLightingOff{false, true};
constexpr GeneralSwitches kVibrationOff{true, false};

// Each test gets a fresh general block and a model built on it, so the tests share no state.
struct Fixture : ::testing::Test {
    Fixture()
    {
        // The slot and the reserved byte are markers. Nothing edits them, so
        // PreviewBlockIsTheWorkingCopyThenZeros and the Save test can check that they pass through
        // unchanged.
        general.active_slot.set(2);
        general.reserved[0] = 0xAB;
        // Every Fixture test starts from a steady light of 200 and strengths 40 and 60, unless it
        // calls Store again before Entered.
        Store(kSteadyLight, 200, 40, 60);
    }
    void Store(uint16_t mode, uint16_t value, uint8_t left, uint8_t right)
    {
        general.light_mode.set(mode);
        general.light_value.set(value);
        general.vibration_left = left;
        general.vibration_right = right;
    }
    // Reading the sliders is only meaningful after Enter. Returning the model lets a test enter
    // and query in one expression.
    GeneralSettingsModel& Entered(GeneralSwitches switches = kAllOn)
    {
        model.Enter(switches);
        return model;
    }
    // A pad whose own block 0 holds other light and strengths than the image.
    void SetPadBlock(uint16_t mode, uint16_t value, uint8_t left, uint8_t right)
    {
        GeneralBlock pad{};
        pad.light_mode.set(mode);
        pad.light_value.set(value);
        pad.vibration_left = left;
        pad.vibration_right = right;
        // Only the first sizeof(GeneralBlock) bytes of the block carry the pad's values; the rest
        // stay zero. The model later uses these values in previews when a group is switched off.
        Block block{};
        CopyToBytes(pad, std::span(block).first<sizeof(GeneralBlock)>());
        model.SetControllerBlock(block);
    }
    // Decodes a preview block so its fields can be compared by name rather than by byte offset.
    static GeneralBlock GeneralOf(const Block& block)
    {
        GeneralBlock out{};
        CopyFromBytes(out, std::span(block).first<sizeof(GeneralBlock)>());
        return out;
    }

    // This is declared before model, so it is built first and outlives nothing the model needs.
    // Save writes the edited values back into it.
    GeneralBlock general{};
    GeneralSettingsModel model{general};
};

// A steady mode gives kSteady whatever its value. A pulsing mode maps periods 3000, 2000 and 1000
// to slow, medium and quick. Any other period, or a mode that is neither, selects no effect
// button.
TEST(GeneralRules, EffectOfStoredModeAndValue)
{
    const struct {
        uint16_t mode;
        uint16_t value;
        std::optional<LightEffect> effect;
    } cases[] = {
        {kSteadyLight, 0, LightEffect::kSteady},   {kSteadyLight, 3000, LightEffect::kSteady},
        {kPulsingLight, 3000, LightEffect::kSlow}, {kPulsingLight, 2000, LightEffect::kMedium},
        {kPulsingLight, 1000, LightEffect::kQuick}, {kPulsingLight, 1500, std::nullopt},
        {kPulsingLight, 255, std::nullopt},         {1, 1000, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EffectOf(c.mode, c.value), c.effect) << c.mode << "/" << c.value;
    }
}

TEST(GeneralRules, StrengthLevels)
{
    // The level boundaries are 0–15 for 1, 16–40 for 2, 41–65 for 3, 66–90 for 4, and 91 or more
    // for 5, up to 255.
    const std::pair<int, int> cases[] = {{0, 1},  {15, 1}, {16, 2},  {40, 2},  {41, 3},  {65, 3},
                                         {66, 4}, {90, 4}, {91, 5}, {100, 5}, {200, 5}, {255, 5}};
    for (const auto& [strength, level] : cases) EXPECT_EQ(StrengthLevel(strength), level) << strength;
}

TEST_F(Fixture, EntryShowsTheStoredValues)
{
    // Left 40 sits at the top of level 2, and right 91 at the bottom of level 5.
    Store(kSteadyLight, 200, 40, 91);
    Entered();
    EXPECT_EQ(model.brightness_slider(), 200);
    EXPECT_EQ(model.selected_effect(), LightEffect::kSteady);
    EXPECT_EQ(model.strength_slider(Motor::kLeft), 40);
    EXPECT_EQ(model.strength_level(Motor::kLeft), 2);
    EXPECT_EQ(model.strength_level(Motor::kRight), 5);
    EXPECT_FALSE(model.HasUnsavedChanges());
}

TEST_F(Fixture, StoredBrightnessZeroIsShownAsOneAndKeptZeroUntilMoved)
{
    Store(kSteadyLight, 0, 40, 60);
    Entered();
    EXPECT_EQ(model.brightness_slider(), 1);
    EXPECT_EQ(model.light_value(), 0);
    // The preview still carries the stored 0, not the 1 the slider shows.
    EXPECT_EQ(model.PreviewBlock()[offsetof(GeneralBlock, light_value)], 0);
    EXPECT_FALSE(model.HasUnsavedChanges());
    // Saving without a move keeps the stored zero rather than the shown 1.
    model.Save();
    EXPECT_EQ(general.light_value.get(), 0);

    (void)model.TrackBrightness(1);  // moved, even onto the shown value
    EXPECT_EQ(model.light_value(), 1);
    EXPECT_TRUE(model.HasUnsavedChanges());
}

TEST_F(Fixture, StoredPulseHoldsTheSliderAt128AndOffThenSets128)
{
    Store(kPulsingLight, 2000, 40, 60);
    Entered();
    // A pulse stores a period, not a brightness, so the slider and the remembered brightness both
    // start at 128.
    EXPECT_EQ(model.brightness_slider(), 128);
    EXPECT_EQ(model.remembered_brightness(), 128);
    EXPECT_EQ(model.selected_effect(), LightEffect::kMedium);

    const GeneralChange moved = model.TrackBrightness(30);
    // The brightness_slider flag tells the view to put the slider back where the model holds it.
    EXPECT_TRUE(moved.brightness_slider);
    EXPECT_EQ(model.brightness_slider(), 128) << "the slider cannot move while pulsing";
    EXPECT_FALSE(model.ReleaseBrightness().preview);
    EXPECT_EQ(model.light_value(), 2000);

    // Leaving the pulse writes the remembered 128 back as the light value and clears the
    // remembered brightness to 0.
    const GeneralChange off = model.ChooseEffect(LightEffect::kSteady);
    EXPECT_TRUE(off.preview);
    EXPECT_EQ(model.light_mode(), kSteadyLight);
    EXPECT_EQ(model.light_value(), 128);
    EXPECT_EQ(model.remembered_brightness(), 0);
    EXPECT_EQ(model.working_copy().light_value.get(), 128);
}

TEST_F(Fixture, StoredPeriodOfNoSpeedSelectsNoEffectButton)
{
    Store(kPulsingLight, 1500, 40, 60);
    Entered();
    EXPECT_EQ(model.selected_effect(), std::nullopt);
    // 1500 is no speed, so no button is selected, but the pulse still holds the slider at 128.
    EXPECT_EQ(model.brightness_slider(), 128);
}

TEST_F(Fixture, APulseRemembersTheBrightnessAndHoldsTheSliderThere)
{
    Entered();
    (void)model.TrackBrightness(90);
    (void)model.ReleaseBrightness();
    // Choosing a speed saves the current brightness of 90, then replaces the light value with the
    // quick period of 1000.
    const GeneralChange quick = model.ChooseEffect(LightEffect::kQuick);
    EXPECT_TRUE(quick.preview);
    EXPECT_TRUE(quick.effect_buttons);
    EXPECT_EQ(model.remembered_brightness(), 90);
    EXPECT_EQ(model.light_mode(), kPulsingLight);
    EXPECT_EQ(model.light_value(), 1000);
    // A second speed keeps the first remembered brightness.
    (void)model.ChooseEffect(LightEffect::kSlow);
    EXPECT_EQ(model.remembered_brightness(), 90);
    EXPECT_EQ(model.working_copy().light_value.get(), 3000);
    (void)model.TrackBrightness(10);
    EXPECT_EQ(model.brightness_slider(), 90);
    (void)model.ChooseEffect(LightEffect::kSteady);
    // Back to steady, the light value returns to the 90 saved before the first speed.
    EXPECT_EQ(model.light_value(), 90);
}

TEST_F(Fixture, BrightnessDragPreviewsOnlyOnRelease)
{
    Entered();
    // A drag writes into the working copy at once, but only the release sends a preview to the
    // pad.
    const GeneralChange track = model.TrackBrightness(77);
    EXPECT_FALSE(track.preview);
    EXPECT_EQ(model.working_copy().light_value.get(), 77);
    EXPECT_TRUE(model.ReleaseBrightness().preview);
}

TEST_F(Fixture, ResetLightingIsSteadyFullBrightness)
{
    Store(kPulsingLight, 3000, 40, 60);
    Entered();
    // Reset works from a pulse too: it sets a steady mode, value 255 and slider 255, and selects
    // the steady button.
    const GeneralChange reset = model.ResetLighting();
    EXPECT_TRUE(reset.preview);
    EXPECT_TRUE(reset.brightness_slider);
    EXPECT_EQ(model.brightness_slider(), 255);
    EXPECT_EQ(model.light_mode(), kSteadyLight);
    EXPECT_EQ(model.light_value(), 255);
    EXPECT_EQ(model.selected_effect(), LightEffect::kSteady);
}

TEST_F(Fixture, LightingSwitchedOffLeavesTheLightAloneAndAStrengthPreviewCarriesThePadsLight)
{
    Store(kPulsingLight, 2000, 40, 60);
    Entered(kLightingOff);
    // These pad values differ from the image so that a preview shows which source it took them
    // from.
    SetPadBlock(kSteadyLight, 33, 1, 2);
    EXPECT_EQ(model.brightness_slider(), 0);
    for (const LightEffect effect : {LightEffect::kSteady, LightEffect::kSlow, LightEffect::kQuick}) {
        EXPECT_FALSE(model.ChooseEffect(effect).accepted);
    }
    EXPECT_FALSE(model.ResetLighting().accepted);
    const GeneralChange track = model.TrackBrightness(120);
    EXPECT_TRUE(track.brightness_slider);
    // The view is told to redraw the slider at 0, undoing the drag.
    EXPECT_EQ(model.brightness_slider(), 0) << "springs back";
    EXPECT_FALSE(model.ReleaseBrightness().preview);
    EXPECT_EQ(model.light_mode(), kPulsingLight);
    EXPECT_EQ(model.light_value(), 2000);
    EXPECT_FALSE(model.HasUnsavedChanges());

    (void)model.TrackStrength(Motor::kLeft, 80);
    const GeneralChange release = model.ReleaseStrength(Motor::kLeft);
    ASSERT_TRUE(release.preview);
    // The preview is the working copy with the light replaced by the pad's own. The pad's steady
    // 33 goes with the edited left 80 and the stored right 60, not the pad's 1 and 2.
    const GeneralBlock sent = GeneralOf(model.PreviewBlock());
    EXPECT_EQ(sent.light_mode.get(), kSteadyLight) << "the pad's own light, read on entry";
    EXPECT_EQ(sent.light_value.get(), 33);
    EXPECT_EQ(sent.vibration_left, 80);
    EXPECT_EQ(sent.vibration_right, 60);
}

TEST_F(Fixture, VibrationSwitchedOffKeepsSlidersAtZeroAndAPreviewCarriesThePadsStrengths)
{
    Entered(kVibrationOff);
    SetPadBlock(kSteadyLight, 33, 7, 9);
    EXPECT_EQ(model.strength_slider(Motor::kLeft), 0);
    // A slider held at 0 falls in level 1.
    EXPECT_EQ(model.strength_level(Motor::kRight), 1);
    const GeneralChange track = model.TrackStrength(Motor::kRight, 90);
    EXPECT_FALSE(track.accepted);
    EXPECT_EQ(model.strength_slider(Motor::kRight), 0);
    EXPECT_EQ(model.strength_level(Motor::kRight), 1);
    EXPECT_FALSE(model.ReleaseStrength(Motor::kRight).preview);
    EXPECT_FALSE(model.ResetVibration().accepted);
    EXPECT_FALSE(model.HasUnsavedChanges());

    (void)model.TrackBrightness(150);
    ASSERT_TRUE(model.ReleaseBrightness().preview);
    // The mirror case: the edited brightness goes with the pad's own strengths, 7 and 9.
    const GeneralBlock sent = GeneralOf(model.PreviewBlock());
    EXPECT_EQ(sent.light_value.get(), 150);
    EXPECT_EQ(sent.vibration_left, 7);
    EXPECT_EQ(sent.vibration_right, 9);
}

TEST_F(Fixture, PreviewBlockIsTheWorkingCopyThenZeros)
{
    Entered();
    (void)model.TrackStrength(Motor::kRight, 33);
    const Block block = model.PreviewBlock();
    const GeneralBlock sent = GeneralOf(block);
    EXPECT_EQ(sent.vibration_right, 33);
    EXPECT_EQ(sent.active_slot.get(), 2);
    EXPECT_EQ(sent.reserved[0], 0xAB) << "the rest of the general block goes as it is";
    // Every byte after the general block is zero.
    EXPECT_TRUE(std::all_of(block.begin() + sizeof(GeneralBlock), block.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(Fixture, StrengthReleasePreviewsAndRestartsTheMotorTest)
{
    Entered();
    // 16 crosses into level 2 during the drag, but the pad only hears of it on release.
    const GeneralChange track = model.TrackStrength(Motor::kLeft, 16);
    EXPECT_FALSE(track.preview);
    EXPECT_EQ(model.strength_level(Motor::kLeft), 2);
    const GeneralChange release = model.ReleaseStrength(Motor::kLeft);
    EXPECT_TRUE(release.preview);
    // The release also asks the view to start the motor test's count over, as
    // MotorTest::RestartCount does.
    EXPECT_TRUE(release.restart_motor_test);
}

TEST_F(Fixture, BackAfterAVibrationResetAsksUnlessTheStoredStrengthsAreAlready70And55)
{
    const struct {
        uint8_t left;
        uint8_t right;
        bool asks;
    } cases[] = {{70, 55, false}, {40, 60, true}, {70, 56, true}, {55, 70, true}};
    for (const auto& c : cases) {
        Store(kSteadyLight, 200, c.left, c.right);
        Entered();
        const GeneralChange reset = model.ResetVibration();
        EXPECT_TRUE(reset.preview);
        EXPECT_EQ(model.strength_slider(Motor::kLeft), 70);
        EXPECT_EQ(model.strength_slider(Motor::kRight), 55);
        EXPECT_EQ(model.HasUnsavedChanges(), c.asks) << int(c.left) << "/" << int(c.right);
    }
}

TEST_F(Fixture, SaveStoresTheEditedValuesInTheImageOnly)
{
    Entered();
    (void)model.ChooseEffect(LightEffect::kMedium);
    (void)model.TrackStrength(Motor::kLeft, 5);
    ASSERT_TRUE(model.HasUnsavedChanges());
    // The names are copied before Save to show that Save leaves them untouched.
    const auto names = general.profile_names;
    model.Save();
    EXPECT_FALSE(model.HasUnsavedChanges());
    EXPECT_EQ(general.light_mode.get(), kPulsingLight);
    EXPECT_EQ(general.light_value.get(), 2000);
    EXPECT_EQ(general.vibration_left, 5);
    // Only the edited left strength changes; the right keeps its stored 60.
    EXPECT_EQ(general.vibration_right, 60);
    EXPECT_EQ(general.active_slot.get(), 2);
    EXPECT_EQ(general.profile_names, names);
}

TEST_F(Fixture, ReenteringCapsAPeriodAt255AndKeepsTheRememberedBrightness)
{
    Store(kPulsingLight, 3000, 40, 60);
    Entered();
    ASSERT_EQ(model.remembered_brightness(), 128);
    (void)model.TrackStrength(Motor::kLeft, 99);  // an unsaved edit the pad's return drops
    // Reentering reads the stored values again. The period of 3000 now shows as 255, not the 128
    // of the first entry, while the remembered brightness keeps its 128 and the unsaved left 99 is
    // dropped.
    model.Reenter(kAllOn);
    EXPECT_EQ(model.brightness_slider(), 255);
    EXPECT_EQ(model.remembered_brightness(), 128);
    EXPECT_EQ(model.strength_slider(Motor::kLeft), 40);
    EXPECT_FALSE(model.HasUnsavedChanges());
}

TEST(MotorTestRules, ThreeHundredRumbleReportsThenTheStopReport)
{
    // Toggle returns true when the motor is now on.
    MotorTest test;
    EXPECT_TRUE(test.Toggle(Motor::kRight));
    int rumbles = 0;
    for (int tick = 1; tick <= MotorTest::kReports; ++tick) {
        const MotorTest::Tick t = test.OnTick();
        ASSERT_TRUE(t.rumble) << tick;
        // With only the right motor on, the pair is true, false. The next test shows the second
        // element follows the left motor.
        EXPECT_EQ(*t.rumble, (std::pair{true, false}));
        ++rumbles;
        // Only the 300th tick, kReports, carries the stop, and after it the test is no longer
        // running.
        EXPECT_EQ(t.stop, tick == MotorTest::kReports) << tick;
    }
    EXPECT_EQ(rumbles, 300);
    EXPECT_FALSE(test.running());
    EXPECT_FALSE(test.on(Motor::kRight));
}

TEST(MotorTestRules, ToggledOffStopsAtTheNextTickAndOneMotorLeftRunsAlone)
{
    MotorTest test;
    (void)test.Toggle(Motor::kLeft);
    (void)test.Toggle(Motor::kRight);
    EXPECT_EQ(*test.OnTick().rumble, (std::pair{true, true}));
    // Toggling the right motor off returns false, and the next tick rumbles the left alone.
    EXPECT_FALSE(test.Toggle(Motor::kRight));
    const MotorTest::Tick one = test.OnTick();
    EXPECT_EQ(*one.rumble, (std::pair{false, true}));
    EXPECT_FALSE(one.stop);
    (void)test.Toggle(Motor::kLeft);
    const MotorTest::Tick last = test.OnTick();
    // With both motors off, the tick sends no rumble and the stop report instead.
    EXPECT_FALSE(last.rumble);
    EXPECT_TRUE(last.stop);
    // Stop returns true only when a stop report is still owed.
    EXPECT_FALSE(test.Stop()) << "already stopped: no second stop report";
}

TEST(MotorTestRules, ToggleAndStrengthReleaseStartTheCountOver)
{
    MotorTest test;
    (void)test.Toggle(Motor::kLeft);
    for (int i = 0; i < 250; ++i) (void)test.OnTick();
    // After 250 ticks, the restart means the stop comes 300 ticks later, not 50.
    test.RestartCount();
    for (int i = 0; i < 299; ++i) ASSERT_FALSE(test.OnTick().stop) << i;
    EXPECT_TRUE(test.OnTick().stop);
}

TEST(MotorTestRules, StopIsDueWhileATestRunsEvenWithBothTogglesOff)
{
    MotorTest test;
    // Nothing is running, so no stop report is owed.
    EXPECT_FALSE(test.Stop());
    (void)test.Toggle(Motor::kLeft);
    (void)test.Toggle(Motor::kLeft);  // off again before any tick: the motor may still turn
    // Toggled on and off before any tick, the test still owes a stop report, because the motor may
    // already be turning.
    EXPECT_TRUE(test.Stop());
    EXPECT_FALSE(test.running());
}

TEST(PostUpdate, VersionTextsOfThePackage)
{
    const struct {
        uint32_t package;
        const char* shown;
        const char* expected;
    } cases[] = {{0x0160, "1.60", "1.60"}, {0x0152, "1.52", "1.52"}, {0x0105, "1.5", "1.5"}, {0x1003, "10.3", "10.3"}};
    for (const auto& c : cases) {
        const PostUpdateCheck check(c.package);
        EXPECT_EQ(check.shown_version(), QString::fromLatin1(c.shown));
        EXPECT_EQ(check.expected_text(), QString::fromLatin1(c.expected));
    }
}

TEST(PostUpdate, PadAlreadyBackSettlesOneSecondThenIsRead)
{
    PostUpdateCheck check(0x0160);
    // A pad that is already back gets one settling wait of 1000 ms. The next poll starts the
    // version read.
    EXPECT_EQ(check.Start(true), 1000ms);
    EXPECT_EQ(check.Poll(true).verdict, Verdict::kReading);
    EXPECT_EQ(check.OnVersionRead(QStringLiteral("1.60")), Verdict::kVerified);
}

TEST(PostUpdate, PollsEvery200msUntilThePadIsBackThenOneSecondMore)
{
    PostUpdateCheck check(0x0160);
    // A pad that is not back yet is polled every 200 ms.
    EXPECT_EQ(check.Start(false), 200ms);
    for (int i = 0; i < 5; ++i) {
        const auto step = check.Poll(false);
        EXPECT_EQ(step.verdict, Verdict::kWaiting);
        EXPECT_EQ(step.next, 200ms);
    }
    const auto back = check.Poll(true);
    EXPECT_EQ(back.verdict, Verdict::kWaiting);
    // The first poll that finds the pad back still waits 1000 ms before reading. Only the poll
    // after that starts the read.
    EXPECT_EQ(back.next, 1000ms);
    EXPECT_EQ(check.Poll(true).verdict, Verdict::kReading);
    EXPECT_EQ(check.OnVersionRead(QStringLiteral("1.52")), Verdict::kOtherVersion);
    // found keeps the version text the pad reported, for the notice.
    EXPECT_EQ(check.found(), "1.52");
}

TEST(PostUpdate, GivesUpAfter101PollsWithoutThePad)
{
    PostUpdateCheck check(0x0160);
    (void)check.Start(false);
    // Polls 1 to 100 keep waiting. The next one gives up, and polls() counts it too, reaching 101.
    for (int i = 1; i < PostUpdateCheck::kMaxPolls; ++i) ASSERT_EQ(check.Poll(false).verdict, Verdict::kWaiting) << i;
    EXPECT_EQ(check.Poll(false).verdict, Verdict::kNotBack);
    EXPECT_EQ(check.polls(), 101);
}

TEST(PostUpdate, APadBackButSilentIsNotConfirmed)
{
    PostUpdateCheck check(0x0160);
    (void)check.Start(true);
    (void)check.Poll(true);
    // An empty version text counts as a failed read. The kMaxFailedReads-th failure gives up even
    // though the pad is present.
    for (int i = 1; i < PostUpdateCheck::kMaxFailedReads; ++i) ASSERT_EQ(check.OnVersionRead({}), Verdict::kReading);
    EXPECT_EQ(check.OnVersionRead({}), Verdict::kNotBack);
}

TEST(PostUpdate, NoticeTextsNameBothVersionsInTheirLanguage)
{
    const QString other = UpdateNotConfirmedText(0, Verdict::kOtherVersion, QStringLiteral("1.52"), QStringLiteral("1.60"));
    EXPECT_TRUE(other.contains(u"1.52") && other.contains(u"1.60")) << other.toStdString();
    // Languages 0 to 10 each have a not-back text and an other-version text naming both versions.
    for (int language = 0; language < 11; ++language) {
        EXPECT_FALSE(UpdateNotConfirmedText(language, Verdict::kNotBack, {}, QStringLiteral("1.60")).isEmpty());
        const QString text = UpdateNotConfirmedText(language, Verdict::kOtherVersion, QStringLiteral("1.52"), QStringLiteral("1.60"));
        EXPECT_TRUE(text.contains(u"1.52") && text.contains(u"1.60")) << language;
    }
    EXPECT_TRUE(UpdateNotConfirmedText(9, Verdict::kNotBack, {}, {}).startsWith(u"Ovladač")) << "Czech";
    // A verified update has no notice text.
    EXPECT_TRUE(UpdateNotConfirmedText(0, Verdict::kVerified, {}, {}).isEmpty());
}

}  // namespace
}  // namespace halvex
