// The macro editor's capture keeps the user-interface thread running when the pad does not: with
// real timers (timer 10 every 4 ms) and a 1 ms stall meter, capture sessions on a pad that answers
// slowly, leaves STREAM_START or SESSION_OPEN unanswered, and is then pulled out mid-capture, keep
// the largest gap far below the time-outs the pad's exchanges wait for. The bound is generous
// (200 ms): it catches a tick that waits on the pad, not the noise of a shared machine; the figures
// are recorded.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTemporaryDir>

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "editors/editor_screens.h"
#include "editors/general_screen_fixture.h"
#include "editors/input_symbols.h"
#include "editors/macro_screen.h"
#include "layout/macro_layout.h"
#include "layout/main_layout.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/macro_set_display.h"
#include "ui/stall_meter.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

struct StallCase {
    const char* name;
    const char* faults;
    bool streams;  // the step fills from the pad before it is pulled out
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class MacroCaptureStall : public test::PadStallFixture, public ::testing::WithParamInterface<StallCase> {};

TEST_P(MacroCaptureStall, CaptureSessionNeverStallsTheScreen)
{
    pad = SimulatedController::Create();
    auto parsed = SimFaults::Parse(GetParam().faults);
    ASSERT_TRUE(parsed.faults) << parsed.error;
    AttachPad();
    ShowWindow(RealTimeOptions(), {.settle = false});
    dlg->activateWindow();
    EnterWhenShown();
    pad->SetFaults(*parsed.faults);  // from here on the pad misbehaves

    meter.Start();
    dlg->OnCommand(IDC_MACROS);
    CMacro* editor = Open<CMacro>();
    ASSERT_NE(editor, nullptr);
    static_cast<QAbstractButton*>(editor->Control(layout::macro::kFirstModify))->click();
    ASSERT_TRUE(editor->step_display()->hasFocus());
    ASSERT_TRUE(pad->SetInputPressed(kInputCross, true));
    const bool captured = StallMeter::RunUntil([&] { return !editor->model().step_list().empty(); },
                                               GetParam().streams ? kWaitBound : 1500ms);
    EXPECT_EQ(captured, GetParam().streams);
    pad->Unplug();
    ASSERT_TRUE(StallMeter::RunUntil([&] { return !dlg->link().device_open(); }, kWaitBound));
    StallMeter::RunFor(300ms);  // timer 10 goes on with no pad
    EXPECT_FALSE(editor->isVisible());
    StopAndExpectNoStall("largest_stall_ms");

    const auto largest = std::chrono::duration_cast<std::chrono::milliseconds>(meter.largest_gap());
    const auto own = std::chrono::duration_cast<std::chrono::milliseconds>(meter.largest_own_gap());
    RecordProperty("largest_own_stall_ms", static_cast<int>(own.count()));
    std::printf("%s: largest gap %lld ms (%lld ms of it the thread's own), %lld ticks\n", GetParam().name,
                static_cast<long long>(largest.count()), static_cast<long long>(own.count()), meter.ticks());
}

INSTANTIATE_TEST_SUITE_P(Pads, MacroCaptureStall,
                         ::testing::Values(StallCase{"HealthyPad", "", true},
                                           StallCase{"UnansweredStreamStart", "no-reply:7d", true},
                                           StallCase{"SilentSessionOpen", "no-reply:71", false},
                                           StallCase{"SlowPad", "slow:20", true}),
                         [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace halvex
