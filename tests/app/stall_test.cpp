// The user-interface thread keeps running while the pad is slow, silent or vanishes: from start to
// the main screen, and through an activation, the largest gap between the ticks of a 1 ms timer
// stays far below the time-outs the pad's exchanges wait for. The bounds are generous (200 ms):
// they catch a handler that waits on the pad again, not the noise of a shared machine. The bench
// reports the real figures.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTemporaryDir>

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "editors/general_screen_fixture.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/stall_meter.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kEnterBound = 100ms;

class StallTest : public test::PadStallFixture {
protected:
    void Start(const std::string& faults)
    {
        pad = SimulatedController::Create();
        auto parsed = SimFaults::Parse(faults);
        ASSERT_TRUE(parsed.faults) << parsed.error;
        pad->SetFaults(*parsed.faults);
        AttachPad();
        MainScreenOptions options = RealTimeOptions();
        meter.Start();
        ShowWindow(std::move(options), {.register_editors = false, .settle = false});
    }

    bool MainScreenShown() { return dlg->state().startup_done && Shown(dlg->screen(), IDC_EXIT); }

    // Enter, clicked through the event queue as a user's click arrives; the time until it has
    // taken effect.
    Clock::duration ClickEnter()
    {
        auto* enter = static_cast<QAbstractButton*>(dlg->startup_window()->Control(IDC_ENTER));
        const auto posted = Clock::now();
        QMetaObject::invokeMethod(enter, [enter] { enter->click(); }, Qt::QueuedConnection);
        EXPECT_TRUE(StallMeter::RunUntil([this] { return MainScreenShown(); }, kWaitBound));
        return Clock::now() - posted;
    }

    void ExpectNoStall(const char* what) { StopAndExpectNoStall(std::string("largest_stall_ms_") + what); }
};

struct StartCase {
    const char* name;
    const char* faults;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartToMainScreen : public StallTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartToMainScreen, NeverStallsAndEnterTakesEffectAtOnce)
{
    Start(GetParam().faults);
    ASSERT_TRUE(StallMeter::RunUntil([this] { return Shown(*dlg->startup_window(), IDC_ENTER); }, kWaitBound));
    StallMeter::RunFor(300ms);  // the version timers keep asking the pad meanwhile
    const auto enter = ClickEnter();
    EXPECT_LT(enter, kEnterBound) << "Enter took " << std::chrono::duration_cast<std::chrono::milliseconds>(enter).count()
                                  << " ms to take effect";
    StallMeter::RunFor(300ms);  // timer 1111 goes on alone
    ExpectNoStall(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StartToMainScreen,
    ::testing::Values(StartCase{"SilentSessionOpen", "no-reply:71"}, StartCase{"SilentStreamStart", "no-reply:7d"},
                      StartCase{"SlowPad", "slow:5"}, StartCase{"HealthyPad", ""}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(StallTest, PadVanishingInTheMiddleOfTheImageReadNeverStalls)
{
    // About 520 reports make the image read; the pad goes after 200 of them.
    Start("unplug-after:200");
    ASSERT_TRUE(StallMeter::RunUntil([this] { return dlg->image_read_done(); }, kWaitBound));
    ASSERT_TRUE(StallMeter::RunUntil([this] { return !dlg->link().device_open(); }, kWaitBound));
    StallMeter::RunFor(300ms);
    EXPECT_TRUE(Shown(*dlg->startup_window(), IDC_QUIT));
    EXPECT_FALSE(Shown(*dlg->startup_window(), IDC_ENTER));
    ExpectNoStall("unplug_mid_read");
}

TEST_F(StallTest, ActivationOnASlowPadNeverStalls)
{
    Start("slow:1");
    ASSERT_TRUE(StallMeter::RunUntil([this] { return Shown(*dlg->startup_window(), IDC_ENTER); }, kWaitBound));
    (void)ClickEnter();
    ASSERT_TRUE(StallMeter::RunUntil([this] { return !dlg->version_timer_running(); }, kWaitBound));
    meter.Start();
    QMetaObject::invokeMethod(dlg.get(), [this] { dlg->OnCommand(IDC_ACTIVATE); }, Qt::QueuedConnection);
    ASSERT_TRUE(StallMeter::RunUntil([this] { return Shown(dlg->screen(), IDC_ACTIVATION_OK); }, kWaitBound));
    ExpectNoStall("activation");
}

}  // namespace
}  // namespace halvex
