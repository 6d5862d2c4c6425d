// The general settings screen on the offscreen platform against the simulated pad and its trace:
// what entry reads and shows, a preview's exact reports, the preview staying off the pad's memory
// until an activation, the motor test's reports and its stop, leaving with and without a pad, the
// version read with a silent pad, the server notice, the wait and check after a flash, and the
// roads in and out of update mode.
#include <algorithm>
#include <chrono>
#include <thread>

#include <QLabel>
#include <QElapsedTimer>

#include "config/build_constants.h"
#include "editors/general_screen_fixture.h"
#include "l10n/localized_texts.h"
#include "ui/fitted_label.h"
#include "ui/hover_button.h"
#include "ui/my_slider_ctrl.h"
#include "ui/stall_meter.h"
#include "ui/tab_strip.h"
#include "ui/vib_color_change.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;
using test::GeneralScreenFixture;
using test::kStoredBrightness;
using testing::TracedReport;
namespace general = layout::general;

// The 33-byte command report of a code and argument, as the pad receives it.
std::vector<uint8_t> Command(uint8_t code, uint8_t arg = 0)
{
    // The report starts zero-filled, so every byte that the header, the argument and the optional
    // payload do not set stays 0. The tests compare traced reports byte for byte, so this padding
    // is part of what they check.
    std::vector<uint8_t> r(kCommandReportSize, 0);
    WriteFrameHeader(r, kCommandReportId, code);
    r[kArgumentOffset] = arg;
    // Only SESSION_OPEN carries a payload. Each byte at index i in [kPayloadOffset, kPayloadEnd)
    // is i XORed with build::kSessionOpenMask and cut to eight bits, so the payload depends only
    // on positions and the mask.
    if (code == SESSION_OPEN) {
        for (std::size_t i = kPayloadOffset; i < kPayloadEnd; ++i) r[i] = static_cast<uint8_t>(i ^ build::kSessionOpenMask);
    }
    return r;
}

// Every report of a preview of block: open, the block write (begin, 96 frames, sum, accept), apply.
std::vector<std::vector<uint8_t>> PreviewReports(const Block& block)
{
    // The leading WRITE_BEGIN has argument 0 and no data. The chunk frames that follow reuse the
    // same code, but their argument is the chunk index.
    std::vector<std::vector<uint8_t>> out{Command(SESSION_OPEN), Command(WRITE_BEGIN, 0)};
    // Chunk i carries block bytes [i*kWriteChunkSize, (i+1)*kWriteChunkSize) at kChunkDataOffset.
    // The block must therefore hold at least kWriteChunkCount*kWriteChunkSize bytes, and the whole
    // preview is 2 + kWriteChunkCount + 3 reports long.
    for (std::size_t chunk = 0; chunk < kWriteChunkCount; ++chunk) {
        std::vector<uint8_t> frame = Command(WRITE_BEGIN, static_cast<uint8_t>(chunk));
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(chunk * kWriteChunkSize), kWriteChunkSize,
                    frame.begin() + kChunkDataOffset);
        out.push_back(frame);
    }
    out.push_back(Command(WRITE_SUM, 0));
    out.push_back(Command(WRITE_ACCEPT, 0));
    // APPLY_GENERAL comes last, after the write is accepted. The preview test below shows this
    // makes the pad run the block live without storing it.
    out.push_back(Command(APPLY_GENERAL));
    return out;
}

// The arguments go right motor first, then left, so Rumble(false, true) is a report with only the
// left motor on. The result is a vector so that it compares directly with TracedReport::bytes.
std::vector<uint8_t> Rumble(bool right, bool left)
{
    const RumbleReport r = MakeRumbleReport(right, left);
    return {r.begin(), r.end()};
}

// Drops everything but the bytes of each traced report, so that whole report sequences can be
// compared with one EXPECT_EQ.
std::vector<std::vector<uint8_t>> Bytes(const std::vector<TracedReport>& reports)
{
    std::vector<std::vector<uint8_t>> out;
    for (const auto& r : reports) out.push_back(r.bytes);
    return out;
}

// The command codes of the reports that are commands (the rumble reports are not).
std::vector<uint8_t> Codes(const std::vector<TracedReport>& reports)
{
    std::vector<uint8_t> out;
    for (const auto& r : reports) {
        // Commands are recognised by their size alone. Reports of any other length, such as rumble
        // reports, add no code.
        if (r.bytes.size() == kCommandReportSize) out.push_back(r.bytes[kCodeOffset]);
    }
    return out;
}

// The command codes that leaving the screen sends: a session open and close, then another open and
// a stream stop. The leaving test and the save test both expect exactly this sequence, whether the
// changes were dropped or saved.
const std::vector<uint8_t> kLeaving{SESSION_OPEN, SESSION_CLOSE, SESSION_OPEN, STREAM_STOP};

// Reads the general settings that the simulated pad keeps in its memory, meaning block 0 of its
// state, not its live settings. Only the first sizeof(GeneralBlock) bytes of that block are used.
GeneralBlock StoredGeneral(const SimulatedController& pad)
{
    GeneralBlock out{};
    // The state is held in a local, so the span below points into an object that lives for the
    // whole copy.
    const SimulatorState state = pad.state();
    CopyFromBytes(out, std::span(state.blocks[0]).first<sizeof(GeneralBlock)>());
    return out;
}

// Adds nothing to the fixture; it gives these tests, and the flash and update-mode fixtures
// derived from it, one common base.
class GeneralScreenTest : public GeneralScreenFixture {};

TEST_F(GeneralScreenTest, EntryReadsBlockZeroAndShowsTheStoredValuesAndThePadsVersion)
{
    Start();
    (void)Sent();
    // Sent() drains the trace, so the discarded call before it has dropped the start-up traffic,
    // and the codes below hold only what entering the screen sent.
    CGeneralSeting* screen = OpenGeneral();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(MainControlsShown());
    // Only the first two codes, the last code and the number of READ_CHUNK reports are pinned. Any
    // other codes in between are allowed.
    const std::vector<uint8_t> codes = Codes(Sent());
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), SESSION_OPEN);
    EXPECT_EQ(codes[1], READ_BEGIN);
    EXPECT_EQ(codes.back(), SESSION_CLOSE);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), READ_CHUNK), 48);

    // These values come from the block the screen read from the pad. In the stored block, the left
    // strength of 40 shows as picture level 2, and the right motor shows level 3.
    EXPECT_EQ(screen->brightness_slider()->value(), 200);
    EXPECT_TRUE(screen->effect_button(LightEffect::kSteady)->state().active);
    EXPECT_FALSE(screen->effect_button(LightEffect::kQuick)->state().active);
    EXPECT_EQ(screen->strength_slider(Motor::kLeft)->value(), 40);
    EXPECT_EQ(screen->strength_picture(Motor::kLeft)->level(), 2);
    EXPECT_EQ(screen->strength_picture(Motor::kRight)->level(), 3);
    EXPECT_TRUE(screen->tabs().button(kGeneralTab)->state().active);
    // The model keeps the raw block, so the brightness is read at offsetof(GeneralBlock,
    // light_value) and must match the slider.
    EXPECT_EQ(screen->model().controller_block()[offsetof(GeneralBlock, light_value)], 200);

    // The version label stays empty until the version timer ticks. Timers are driven by hand here,
    // so the test calls the tick itself, and Settle lets the pad's reply arrive. Once the version
    // is known, the timer stops.
    EXPECT_TRUE(screen->version_label()->text().isEmpty());
    screen->OnVersionTimer();
    Settle();
    EXPECT_EQ(screen->version_label()->text(), "1.52");
    EXPECT_FALSE(screen->version_timer_running());
    EXPECT_FALSE(screen->firmware_notice_shown()) << "no server configured";
}

TEST_F(GeneralScreenTest, APreviewWritesBlockZeroThenAppliesItAndChangesOnlyThePadsLiveSettings)
{
    Start();
    CGeneralSeting* screen = OpenGeneral();
    ASSERT_NE(screen, nullptr);
    (void)Sent();
    // The click alone starts the preview. The expected block is taken from the model afterwards,
    // so the comparison covers every byte of the block that the preview carries.
    Click(*screen, general::kPulseQuick);
    const Block expected = screen->model().PreviewBlock();
    EXPECT_EQ(expected[offsetof(GeneralBlock, light_mode)], kPulsingLight);
    EXPECT_EQ(Bytes(Sent()), PreviewReports(expected));

    // live_general is what the pad runs right now. A value of 1000 is what the quick pulse puts
    // into the light value here.
    const LiveGeneral live = pad->live_general();
    EXPECT_TRUE(live.previewing);
    EXPECT_EQ(live.light_mode, kPulsingLight);
    EXPECT_EQ(live.light_value, 1000);
    // The pad's memory and the dialog's image both keep the steady light and the stored
    // brightness, which shows the preview lives only in the pad's live state.
    EXPECT_EQ(StoredGeneral(*pad).light_mode.get(), kSteadyLight) << "a preview is not stored";
    EXPECT_EQ(StoredGeneral(*pad).light_value.get(), kStoredBrightness);
    EXPECT_EQ(dlg->image().context.general.light_mode.get(), kSteadyLight) << "nor saved in the image";
}

TEST_F(GeneralScreenTest, LeavingEndsThePreviewSessionSoThePadReturnsToItsStoredSettings)
{
    Start();
    CGeneralSeting* screen = OpenGeneral();
    ASSERT_NE(screen, nullptr);
    // Changing the effect makes Back ask a question before leaving.
    Click(*screen, general::kPulseSlow);
    ASSERT_TRUE(pad->live_general().previewing);
    (void)Sent();
    Click(*screen, general::kBack);
    ASSERT_TRUE(screen->prompt_up()) << "a changed light asks before leaving";
    // Answering No drops the change. The leave still ends the preview session, so the pad's live
    // light falls back to its stored brightness, and the image keeps the steady mode.
    Click(*screen, general::kPromptNo);
    EXPECT_EQ(Open<CGeneralSeting>(), nullptr);
    EXPECT_TRUE(MainControlsShown());
    EXPECT_EQ(Codes(Sent()), kLeaving);
    EXPECT_FALSE(pad->live_general().previewing);
    EXPECT_EQ(pad->live_general().light_value, kStoredBrightness);
    EXPECT_EQ(dlg->image().context.general.light_mode.get(), kSteadyLight);
}

TEST_F(GeneralScreenTest, SavedSettingsReachThePadsMemoryOnlyWithTheNextActivation)
{
    Start();
    CGeneralSeting* screen = OpenGeneral();
    ASSERT_NE(screen, nullptr);
    // Reset vibration sets the strengths to 70 and 55, not the 40 read at entry. The save puts
    // those values into the image together with the medium pulse and its light value of 2000.
    Click(*screen, general::kPulseMedium);
    Click(*screen, general::kResetVibration);
    Click(*screen, general::kSaveLighting);
    EXPECT_EQ(dlg->image().context.general.light_mode.get(), kPulsingLight);
    EXPECT_EQ(dlg->image().context.general.light_value.get(), 2000);
    EXPECT_EQ(dlg->image().context.general.vibration_left, 70);
    EXPECT_EQ(dlg->image().context.general.vibration_right, 55);
    (void)Sent();
    // Because everything was saved, Back leaves without a question. The pad's memory still holds
    // the steady light, and its live state returns to that.
    Click(*screen, general::kBack);
    EXPECT_EQ(Open<CGeneralSeting>(), nullptr) << "saved: no question";
    EXPECT_EQ(Codes(Sent()), kLeaving);
    EXPECT_EQ(StoredGeneral(*pad).light_mode.get(), kSteadyLight);
    EXPECT_EQ(pad->live_general().light_mode, kSteadyLight) << "back to the stored settings";

    // Only the activation command writes the image into the pad's memory. After it, both the
    // stored block and the live state carry the pulse at 2000, and no preview is active.
    dlg->OnCommand(IDC_ACTIVATE);
    Settle();
    EXPECT_EQ(StoredGeneral(*pad).light_mode.get(), kPulsingLight);
    EXPECT_EQ(StoredGeneral(*pad).light_value.get(), 2000);
    EXPECT_EQ(StoredGeneral(*pad).vibration_left, 70);
    const LiveGeneral live = pad->live_general();
    EXPECT_FALSE(live.previewing);
    EXPECT_EQ(live.light_value, 2000);
}

TEST_F(GeneralScreenTest, YesOfTheSaveQuestionStoresAndLeaves)
{
    Start();
    CGeneralSeting* screen = OpenGeneral();
    ASSERT_NE(screen, nullptr);
    // SetValue alone moves the slider. The track and release messages that follow are what the
    // screen handles as a drag, and after them the pad previews a right strength of 10, shown as
    // picture level 1.
    screen->strength_slider(Motor::kRight)->SetValue(10);
    SendMessage(screen, WM_SLIDER_TRACK, general::kRightMotor);
    SendMessage(screen, WM_SLIDER_RELEASE, general::kRightMotor);
    Settle();
    EXPECT_EQ(pad->live_general().vibration_right, 10);
    EXPECT_EQ(screen->strength_picture(Motor::kRight)->level(), 1);
    // The changed strength makes Back ask. While the question is up, the motor slider and tab 1009
    // are hidden, and Yes stores the new strength in the image before leaving.
    Click(*screen, general::kBack);
    ASSERT_TRUE(screen->prompt_up());
    EXPECT_FALSE(Shown(*screen, general::kRightMotor));
    EXPECT_FALSE(Shown(*screen, 1009)) << "the tabs go with the question";
    Click(*screen, general::kPromptYes);
    EXPECT_EQ(Open<CGeneralSeting>(), nullptr);
    EXPECT_EQ(dlg->image().context.general.vibration_right, 10);
}

TEST_F(GeneralScreenTest, SwitchedOffLightingPreviewsThePadsOwnLightWithAStrengthChange)
{
    Start();
    // With the lighting off, the brightness slider shows 0 and the effect buttons start no
    // preview. The image's brightness of 17 is set on purpose to differ from the pad's stored
    // value.
    dlg->OnCommand(IDC_LIGHTING_OFF);
    // The image's light differs from the pad's: what a preview sends must be the pad's.
    dlg->image().context.general.light_value.set(17);
    CGeneralSeting* screen = OpenGeneral();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->brightness_slider()->value(), 0);
    Click(*screen, general::kPulseQuick);
    EXPECT_FALSE(pad->live_general().previewing) << "the effect buttons do nothing";
    (void)Sent();
    // A strength change still previews. The preview carries the pad's steady mode and stored
    // brightness, not the image's 17, together with the new left strength of 90.
    screen->strength_slider(Motor::kLeft)->SetValue(90);
    SendMessage(screen, WM_SLIDER_TRACK, general::kLeftMotor);
    SendMessage(screen, WM_SLIDER_RELEASE, general::kLeftMotor);
    Settle();
    const LiveGeneral live = pad->live_general();
    ASSERT_TRUE(live.previewing);
    EXPECT_EQ(live.light_mode, kSteadyLight);
    EXPECT_EQ(live.light_value, kStoredBrightness);
    EXPECT_EQ(live.vibration_left, 90);
}

TEST_F(GeneralScreenTest, MotorTestSends300RumbleReportsThenTheStopReport)
{
    Start();
    CGeneralSeting* screen = OpenGeneral();
    ASSERT_NE(screen, nullptr);
    (void)Sent();
    // Clicking starts the motor timer and latches the button on. The loop allows at most 300 ticks
    // and leaves early if the timer stops. Halfway through, at tick 150, the left motor must be
    // running at full 0xFF.
    Click(*screen, general::kTestLeft);
    EXPECT_TRUE(screen->motor_timer_running());
    EXPECT_TRUE(screen->test_button(Motor::kLeft)->state().toggle_on);
    for (int tick = 0; tick < 300 && screen->motor_timer_running(); ++tick) {
        screen->OnMotorTimer();
        Settle();
        if (tick == 150) EXPECT_EQ(pad->rumble().left, 0xFF);
    }
    EXPECT_FALSE(screen->motor_timer_running());
    EXPECT_FALSE(screen->test_button(Motor::kLeft)->state().toggle_on);
    // The trace must hold exactly 300 left-only reports and then one report with both motors off.
    // That makes 301, which is also the count the simulated pad received.
    std::vector<std::vector<uint8_t>> expected(300, Rumble(false, true));
    expected.push_back(Rumble(false, false));
    EXPECT_EQ(Bytes(Sent()), expected);
    EXPECT_EQ(pad->rumble().left, 0);
    EXPECT_EQ(pad->rumble().reports, 301);
}

TEST_F(GeneralScreenTest, MotorTestTogglesOffWithTheStopReportAtTheNextTick)
{
    Start();
    CGeneralSeting* screen = OpenGeneral();
    ASSERT_NE(screen, nullptr);
    (void)Sent();
    // Right then left gives three ticks with both motors on. Turning left off leaves one tick of
    // right only, and turning right off sends the stop on the following tick. Five ticks give five
    // reports, so the clicks themselves send nothing.
    Click(*screen, general::kTestRight);
    Click(*screen, general::kTestLeft);
    for (int i = 0; i < 3; ++i) {
        screen->OnMotorTimer();
        Settle();
    }
    Click(*screen, general::kTestLeft);
    screen->OnMotorTimer();
    Settle();
    Click(*screen, general::kTestRight);
    EXPECT_TRUE(screen->motor_timer_running()) << "the stop goes out at the next tick";
    screen->OnMotorTimer();
    Settle();
    EXPECT_FALSE(screen->motor_timer_running());
    EXPECT_EQ(Bytes(Sent()), (std::vector<std::vector<uint8_t>>{Rumble(true, true), Rumble(true, true), Rumble(true, true),
                                                                 Rumble(true, false), Rumble(false, false)}));
}

TEST_F(GeneralScreenTest, LeavingMidTestAlwaysStopsTheMotors)
{
    // Back without changes, Back then No, a slot tab, the general tab again.
    const std::vector<std::vector<int>> ways = {
        {general::kBack}, {general::kResetLighting, general::kBack, general::kPromptNo}, {1098}, {1009}};
    // Each round starts a fresh dialog, runs one tick of the left test so the motor is confirmed
    // running, and then plays its clicks.
    for (const auto& clicks : ways) {
        // Failures are labelled with the first control id of the round.
        SCOPED_TRACE(clicks.front());
        Start();
        CGeneralSeting* screen = OpenGeneral();
        ASSERT_NE(screen, nullptr);
        Click(*screen, general::kTestLeft);
        screen->OnMotorTimer();
        Settle();
        ASSERT_EQ(pad->rumble().left, 0xFF);
        (void)Sent();
        for (int id : clicks) {
            // Clicks go only to a screen that is still the open one. Once a click has left the
            // screen, for example Back in the first round, the remaining ids are skipped.
            if (CGeneralSeting* still = Open<CGeneralSeting>(); still == screen) Click(*screen, id);
        }
        Settle();
        EXPECT_EQ(pad->rumble().left, 0) << "the motor still runs";
        const auto sent = Sent();
        // The stop report may come anywhere among what leaving sends, so it is searched for rather
        // than expected at a fixed place.
        const auto stop = std::find_if(sent.begin(), sent.end(), [](const TracedReport& r) { return r.bytes == Rumble(false, false); });
        EXPECT_NE(stop, sent.end());
        // The dialog is destroyed and trace capture is switched on again before the next Start.
        dlg.reset();
        pad->SetTraceCapture(true);
    }
}

TEST_F(GeneralScreenTest, MotorTestRunsItsThreeHundredTicksTenMillisecondsApartOnRealTimers)
{
    // With real timers, the wait for the test to end is capped at 20 s. The lower bound on elapsed
    // time is 300 × 10 ms less a twentieth: 3000 − 150 = 2850 ms.
    Start({.timers_by_hand = false});
    CGeneralSeting* screen = OpenGeneral();
    ASSERT_NE(screen, nullptr);
    (void)Sent();
    QElapsedTimer clock;
    clock.start();
    Click(*screen, general::kTestRight);
    ASSERT_TRUE(StallMeter::RunUntil([&] { return !screen->motor_timer_running(); }, 20s)) << "the test never ended";
    const qint64 elapsed = clock.elapsed();
    Settle();
    // 300 ticks of 10 ms; a timer may fire up to a twentieth early.
    EXPECT_GE(elapsed, 2850);
    EXPECT_LT(elapsed, 20000);
    std::vector<TracedReport> rumbles;
    for (auto& r : Sent()) {
        // Only reports of the rumble size are kept, moved out of the drained trace. Any command
        // reports are ignored.
        if (r.bytes.size() == kRumbleReportSize) rumbles.push_back(std::move(r));
    }
    ASSERT_FALSE(rumbles.empty());
    EXPECT_EQ(rumbles.back().bytes, Rumble(false, false));
    // A tick whose report has not gone out yet sends none: never more than one a tick.
    EXPECT_LE(rumbles.size(), 301u);
    // Anywhere from 150 to 301 rumble reports is accepted, so ticks that send nothing do not fail
    // the test, as long as the last report stops the motors.
    EXPECT_GE(rumbles.size(), 150u);
    EXPECT_EQ(pad->rumble().right, 0);
}

TEST_F(GeneralScreenTest, WebSiteButtonOpensTheSiteOrSaysWhereItIsOverThisScreen)
{
    Start();
    CGeneralSeting* screen = OpenGeneral();
    ASSERT_NE(screen, nullptr);
    // When the browser starts, one address is recorded and no notice appears. When browser_starts
    // is false, the dialog shows a notice instead. The childAt probe at the notice's centre proves
    // the notice is on top of the screen, not under it.
    Click(*screen, general::kWebSite);
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl(QStringLiteral("https://example.invalid/"))}));
    EXPECT_EQ(dlg->web_site_notice(), nullptr);
    browser_starts = false;
    Click(*screen, general::kWebSite);
    ASSERT_NE(dlg->web_site_notice(), nullptr);
    EXPECT_TRUE(dlg->web_site_notice()->isVisible()) << "seen over the general settings, not under them";
    const QWidget* at = dlg->childAt(dlg->web_site_notice()->geometry().center());
    EXPECT_TRUE(at == dlg->web_site_notice() || dlg->web_site_notice()->isAncestorOf(at));
}

TEST_F(GeneralScreenTest, BackWithoutAPadStillLeavesAndSendsNothing)
{
    Start();
    CGeneralSeting* screen = OpenGeneral();
    ASSERT_NE(screen, nullptr);
    // The vibration change is made before the unplug, so Back still asks. Back is called directly
    // on the screen, which the unplug has hidden.
    Click(*screen, general::kResetVibration);
    pad->Unplug();
    Deliver();
    EXPECT_FALSE(screen->isVisible());
    (void)Sent();
    screen->Back();
    ASSERT_TRUE(screen->prompt_up());
    // Yes stores the reset strength of 70 in the image and leaves. The trace stays empty because
    // there is no pad to send to.
    Click(*screen, general::kPromptYes);
    EXPECT_EQ(Open<CGeneralSeting>(), nullptr) << "left although the pad is gone";
    EXPECT_EQ(dlg->image().context.general.vibration_left, 70);
    EXPECT_TRUE(dlg->state().main_controls_visible);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GeneralScreenTest, SilentPadNeitherBlocksTheVersionReadNorIsAskedAtEveryTick)
{
    // Two no-reply faults are parsed. They are set only after the screen is open, so the entry
    // read is unaffected and only the version reads meet a silent pad.
    auto parsed = SimFaults::Parse("no-reply:71,no-reply:7d");
    ASSERT_TRUE(parsed.faults);
    Start({.read_timeout = 50ms});
    CGeneralSeting* screen = OpenGeneral();
    ASSERT_NE(screen, nullptr);
    pad->SetFaults(*parsed.faults);
    (void)Sent();
    // Three silent reads, each after the back-off of the one before (20, 40 ms).
    for (const auto wait : {0ms, 30ms, 50ms}) {
        std::this_thread::sleep_for(wait);
        QElapsedTimer clock;
        clock.start();
        screen->OnVersionTimer();
        EXPECT_LT(clock.elapsed(), 20) << "a tick only asks the link";
        Settle();
        EXPECT_FALSE(Sent().empty()) << "asked after " << wait.count() << " ms";
    }
    EXPECT_FALSE(screen->controller_version_known());
    // Now 80 ms pass before the next question, however often the timer ticks.
    for (int i = 0; i < 5; ++i) screen->OnVersionTimer();
    Settle();
    EXPECT_TRUE(Sent().empty()) << "asked again before the back-off ran out";
    std::this_thread::sleep_for(100ms);
    screen->OnVersionTimer();
    Settle();
    EXPECT_FALSE(Sent().empty()) << "still asked while the screen is up";
    EXPECT_TRUE(screen->version_timer_running());
}

// Real timers and the default read bound: every tick of the screen only asks the link. The bound
// (200 ms) catches a handler that waits on the pad again; the bench reports the real figures.
TEST_F(GeneralScreenTest, ASilentPadNeverStallsTheUserInterface)
{
    // Each fault is tried alone with real timers and a 1 s read bound. StallMeter measures the
    // largest gap in the event loop while the screen is opened, previewed, motor-tested and left.
    for (const char* faults : {"no-reply:71", "no-reply:7d"}) {
        SCOPED_TRACE(faults);
        Start({.read_timeout = 1000ms, .timers_by_hand = false});
        auto parsed = SimFaults::Parse(faults);
        ASSERT_TRUE(parsed.faults);
        pad->SetFaults(*parsed.faults);
        StallMeter meter;
        meter.Start();
        dlg->OnCommand(IDC_GENERAL);
        CGeneralSeting* screen = Open<CGeneralSeting>();
        ASSERT_NE(screen, nullptr);
        StallMeter::RunFor(1s);
        for (const int id : {int{general::kPulseQuick}, int{general::kTestLeft}}) {
            static_cast<QAbstractButton*>(screen->Control(id))->click();
        }
        StallMeter::RunFor(1500ms);
        screen->Back();
        static_cast<QAbstractButton*>(screen->Control(general::kPromptNo))->click();
        StallMeter::RunFor(300ms);
        meter.Stop();
        EXPECT_LT(meter.largest_gap(), 200ms) << "the user-interface thread stalled "
                                              << meter.largest_gap().count() / 1000 << " ms";
        EXPECT_EQ(Open<CGeneralSeting>(), nullptr);
        // Faults are cleared and the dialog is destroyed, so the next round starts from a fresh
        // Start.
        pad->SetFaults(SimFaults{});
        dlg.reset();
    }
}

TEST_F(GeneralScreenTest, NewerFirmwareOnTheServerShowsTheNoticeInTheScreensLanguage)
{
    // Each case gives the screen language, the version the server reports and whether the notice
    // should show. Against the pad's 1.52, 1.60 shows the notice, 1.52 does not, and the last case
    // expects 1.100 not to count as newer.
    const struct {
        int language;
        const char* server;
        bool shown;
    } cases[] = {{0, "1.60", true}, {0, "1.52", false}, {9, "1.60", true}, {0, "1.100", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        const QString server = QString::fromLatin1(c.server);
        // The settings check returns the case's server string and ignores its stop token. The test
        // waits for the check to finish, then ticks the notice timer once to decide whether the
        // notice shows.
        Start({.language = c.language,
               .settings_check = [server](std::stop_token) -> std::optional<QString> { return server; }});
        CGeneralSeting* screen = OpenGeneralWithVersion();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(StallMeter::RunUntil([&] { return screen->firmware_check().check_finished; }, 5s));
        screen->OnNoticeTimer();
        EXPECT_EQ(screen->firmware_notice_shown(), c.shown);
        // Only language 9 has its notice text pinned.
        if (c.language == 9) EXPECT_EQ(screen->firmware_notice()->text(), QStringLiteral("K dispozici je nový firmware!"));
        dlg.reset();
    }
}

// A firmware update screen that does nothing but close when told.
class StubUpdateScreen : public HostedScreen {
public:
    using HostedScreen::HostedScreen;
};

// Adds a stub for the firmware update screen and helpers that play the end of a flash.
class GeneralFlashTest : public GeneralScreenTest {
protected:
    CGeneralSeting* OpenWithStubUpdate()
    {
        Start();
        // The factory counts every update screen it builds and keeps a QPointer to the last stub.
        // A QPointer becomes null once its object is destroyed, which the test at 515 relies on.
        dlg->SetScreenFactory(general::kFirmwareUpdate, [this](ScreenHost& host) {
            ++update_screens;
            stub = new StubUpdateScreen(host);
            return static_cast<HostedScreen*>(stub.data());
        });
        return OpenGeneralWithVersion();
    }
    // As the firmware update screen ends a flash: the pad restarts into its new firmware (off the
    // bus, then back in normal mode), the screen tells its opener and goes.
    void FinishFlash(CGeneralSeting* screen, uint32_t version)
    {
        // Update mode is set before the unplug, and the stub then reports the flashed version to
        // its opener. The label must show what PostUpdateCheck displays for that version: 0x0160
        // shows as 1.60.
        dlg->link().SetUpdateMode(true);  // as the flash does before it switches the pad
        Settle();
        pad->Unplug();
        Deliver();
        SendMessage(stub->opener(), WM_FIRMWARE_UPDATED, static_cast<intptr_t>(version));
        stub->Close();
        Settle();
        EXPECT_EQ(screen->version_label()->text(), PostUpdateCheck(version).shown_version());
    }
    void PlugBack(uint8_t major, uint8_t minor)
    {
        // The version is set before the plug, so the pad answers with it on its first read.
        // PlugBack(0x01, 0x60) matches a flash of 0x0160.
        pad->SetFirmwareVersion(major, minor);
        pad->Plug();
        Deliver();
    }
    // Ticks the wait's timer until it has handed over to the version read, then reads.
    void RunCheck(CGeneralSeting* screen)
    {
        // The 200-tick cap ends the loop even if the wait never hands over. The version tick then
        // runs the read, and Settle delivers the reply.
        for (int i = 0; i < 200 && screen->post_update_timer_running(); ++i) screen->OnPostUpdateTimer();
        screen->OnVersionTimer();
        Settle();
    }

    // Counts factory calls, so a test can tell whether a click opened a new update screen.
    int update_screens = 0;
    QPointer<StubUpdateScreen> stub;
};

TEST_F(GeneralFlashTest, FirmwareUpdateOpensOnceWithThisScreenAsOpenerAndItsControlsComeBack)
{
    CGeneralSeting* screen = OpenWithStubUpdate();
    ASSERT_NE(screen, nullptr);
    // The first click opens the stub with this screen as its opener and hides the screen's own
    // controls and tab 1009. A second click while the stub lives builds nothing.
    Click(*screen, general::kFirmwareUpdate);
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->opener(), screen);
    EXPECT_TRUE(screen->update_screen_opened());
    EXPECT_FALSE(Shown(*screen, general::kBrightness));
    EXPECT_FALSE(Shown(*screen, 1009));
    Click(*screen, general::kFirmwareUpdate);
    EXPECT_EQ(update_screens, 1) << "ignored while opened in this visit";
    // Closing the stub brings the controls back without the firmware OK control, and the next
    // click builds a second update screen.
    stub->Close();
    Settle();
    EXPECT_FALSE(screen->update_screen_opened());
    EXPECT_TRUE(Shown(*screen, general::kBrightness));
    EXPECT_FALSE(Shown(*screen, general::kFirmwareOk));
    Click(*screen, general::kFirmwareUpdate);
    EXPECT_EQ(update_screens, 2);
}

TEST_F(GeneralFlashTest, AFlashedPadBackWithTheNewVersionIsVerified)
{
    CGeneralSeting* screen = OpenWithStubUpdate();
    ASSERT_NE(screen, nullptr);
    Click(*screen, general::kFirmwareUpdate);
    FinishFlash(screen, 0x0160);
    // With the pad gone, the wait polls at kPoll. Five polls keep the timer running and the update
    // screen counted as open.
    EXPECT_EQ(screen->post_update_delay(), PostUpdateCheck::kPoll);
    for (int i = 0; i < 5; ++i) screen->OnPostUpdateTimer();
    EXPECT_TRUE(screen->post_update_timer_running());
    EXPECT_TRUE(screen->update_screen_opened()) << "kept until the pad is back";
    PlugBack(0x01, 0x60);
    EXPECT_EQ(Open<CGeneralSeting>(), screen) << "the flash's end keeps the screen up";
    // After the pad is back, one tick switches the wait to kSettle before the check reads the
    // version. A matching 1.60 gives kVerified, shows no notice and ends update mode.
    screen->OnPostUpdateTimer();
    EXPECT_EQ(screen->post_update_delay(), PostUpdateCheck::kSettle);
    RunCheck(screen);
    ASSERT_TRUE(screen->post_update());
    EXPECT_EQ(screen->post_update()->verdict(), PostUpdateCheck::Verdict::kVerified);
    EXPECT_EQ(screen->version_label()->text(), "1.60");
    EXPECT_FALSE(screen->update_notice_shown());
    EXPECT_FALSE(screen->update_screen_opened());
    EXPECT_FALSE(dlg->link().update_mode());
}

TEST_F(GeneralFlashTest, AnotherVersionOrNoReturnIsSaidAndTheUpdateIsOfferedAgain)
{
    {
        CGeneralSeting* screen = OpenWithStubUpdate();
        ASSERT_NE(screen, nullptr);
        Click(*screen, general::kFirmwareUpdate);
        FinishFlash(screen, 0x0160);
        // The pad returns with 1.52 although 1.60 was flashed. The verdict is kOtherVersion, the
        // notice names both versions, the label shows what the pad reports, and the update is
        // offered again.
        PlugBack(0x01, 0x52);
        RunCheck(screen);
        ASSERT_TRUE(screen->post_update());
        EXPECT_EQ(screen->post_update()->verdict(), PostUpdateCheck::Verdict::kOtherVersion);
        ASSERT_TRUE(screen->update_notice_shown());
        EXPECT_TRUE(screen->update_notice()->text().contains(u"1.52"));
        EXPECT_TRUE(screen->update_notice()->text().contains(u"1.60"));
        EXPECT_EQ(screen->version_label()->text(), "1.52");
        Click(*screen, general::kFirmwareUpdate);
        EXPECT_EQ(update_screens, 2) << "offered again";
        dlg.reset();
    }
    {
        // The pad outlives dlg.reset, so its version is set back to 1.52 before the second Start.
        pad->SetFirmwareVersion(0x01, 0x52);
        CGeneralSeting* screen = OpenWithStubUpdate();
        ASSERT_NE(screen, nullptr);
        Click(*screen, general::kFirmwareUpdate);
        FinishFlash(screen, 0x0160);
        // Here the pad is never plugged back. After kMaxPolls ticks the timer stops with kNotBack,
        // the notice shows and the update screen no longer counts as open.
        for (int i = 0; i < PostUpdateCheck::kMaxPolls; ++i) screen->OnPostUpdateTimer();
        EXPECT_FALSE(screen->post_update_timer_running());
        EXPECT_EQ(screen->post_update()->verdict(), PostUpdateCheck::Verdict::kNotBack);
        EXPECT_TRUE(screen->update_notice_shown());
        EXPECT_FALSE(screen->update_screen_opened());
    }
}

// ---- update mode ----

class GeneralUpdateModeTest : public GeneralScreenTest {
protected:
    // Each Deliver lets the dialog handle the removal and the arrival as separate events, with the
    // mode switched while the pad is off the bus.
    void PlugInUpdateMode()
    {
        pad->Unplug();
        Deliver();
        pad->EnterBootLoader();
        pad->Plug();
        Deliver();
    }
    void PlugInNormalMode()
    {
        pad->Unplug();
        Deliver();
        pad->ExitBootLoader();
        pad->Plug();
        Deliver();
    }
};

TEST_F(GeneralUpdateModeTest, APadTurningUpInUpdateModeAfterStartUpLeadsToTheGeneralSettings)
{
    Start();
    // The curve editor is open when the boot loader appears and must give way to the general
    // settings.
    dlg->OnCommand(IDC_CURVE);  // whatever is open gives way
    Settle();
    PlugInUpdateMode();
    ASSERT_TRUE(dlg->link().update_mode());
    CGeneralSeting* screen = Open<CGeneralSeting>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->shows_update_mode());
    EXPECT_FALSE(dlg->not_detected_window()->isVisible());
    EXPECT_TRUE(Shown(*screen, general::kFirmwareUpdate));
    // Only the boot loader's version query goes to the pad.
    (void)Sent();
    // In update mode, a version tick sends exactly one report, the boot loader query, and the
    // label still shows 1.52.
    screen->OnVersionTimer();
    Settle();
    EXPECT_EQ(screen->version_label()->text(), "1.52");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes[kCodeOffset], BOOT_QUERY);
    // The preview and motor test clicks send nothing to a boot loader. The tab click leaves the
    // same screen open, Back raises the quit question, and No keeps the screen with its update
    // button.
    Click(*screen, general::kPulseQuick);
    Click(*screen, general::kTestLeft);
    EXPECT_TRUE(Sent().empty()) << "no preview and no rumble to a boot loader";
    // The slot tabs do nothing; Back asks whether to quit.
    Click(*screen, 1097);
    EXPECT_EQ(Open<CGeneralSeting>(), screen);
    Click(*screen, general::kBack);
    EXPECT_TRUE(screen->quit_prompt_up());
    Click(*screen, general::kPromptNo);
    EXPECT_FALSE(screen->prompt_up());
    EXPECT_TRUE(Shown(*screen, general::kFirmwareUpdate));
}

TEST_F(GeneralUpdateModeTest, APadBackInNormalModeBringsBackTheMainScreen)
{
    Start();
    PlugInUpdateMode();
    ASSERT_NE(Open<CGeneralSeting>(), nullptr);
    // Leaving the boot loader ends update mode, closes the general screen and restores the main
    // controls. The profile name shows the image was read again from the pad.
    PlugInNormalMode();
    EXPECT_FALSE(dlg->link().update_mode());
    EXPECT_EQ(Open<CGeneralSeting>(), nullptr);
    EXPECT_TRUE(MainControlsShown());
    EXPECT_FALSE(dlg->not_detected_window()->isVisible());
    EXPECT_EQ(dlg->image().GetProfileName(0), "Race") << "the pad's image was read again";
}

TEST_F(GeneralUpdateModeTest, StartInUpdateModeEnterOpensTheGeneralSettingsWhoseQuitEndsTheProgram)
{
    pad->EnterBootLoader();
    Start();
    CGeneralSeting* screen = Open<CGeneralSeting>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->shows_update_mode());
    // When the program starts with the pad already in the boot loader, Back asks whether to quit,
    // and Yes hides the dialog.
    Click(*screen, general::kBack);
    ASSERT_TRUE(screen->quit_prompt_up());
    Click(*screen, general::kPromptYes);
    EXPECT_FALSE(dlg->isVisible()) << "the program ends";
}

TEST_F(GeneralUpdateModeTest, StartUpWindowsAskTheBootLoaderAtTheBackedOffRate)
{
    pad->EnterBootLoader();
    // With enter off, the start-up window and the not-detected window both stay up. Twenty ticks
    // of each send exactly two queries, one per window, and the version becomes known.
    Start({.enter = false});
    (void)Sent();
    for (int i = 0; i < 20; ++i) {
        dlg->startup_window()->OnVersionTimer();
        dlg->not_detected_window()->OnVersionTimer();
        Settle();
    }
    EXPECT_TRUE(dlg->startup_window()->controller_version_known());
    EXPECT_EQ(Sent().size(), 2u) << "one query per window, then not again within the second";
}

TEST_F(GeneralUpdateModeTest, ActivationInUpdateModeSaysWhereTheUpdateIs)
{
    // In update mode, activation sends nothing to the pad. It shows a notice that mentions
    // firmware-update mode and not USB, together with an OK control, and OK hides the notice.
    Start({.register_editors = false});
    PlugInUpdateMode();
    (void)Sent();
    dlg->OnCommand(IDC_ACTIVATE);
    Settle();
    EXPECT_TRUE(Sent().empty());
    ASSERT_NE(dlg->update_mode_notice(), nullptr);
    EXPECT_TRUE(dlg->update_mode_notice()->isVisible());
    EXPECT_TRUE(dlg->update_mode_notice()->text().contains(u"firmware-update mode"));
    EXPECT_FALSE(dlg->update_mode_notice()->text().contains(u"USB"));
    EXPECT_TRUE(dlg->Control(IDC_ACTIVATION_OK)->isVisible());
    dlg->OnCommand(IDC_ACTIVATION_OK);
    EXPECT_FALSE(dlg->update_mode_notice()->isVisible());
}

}  // namespace
}  // namespace halvex
