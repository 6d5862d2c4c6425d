// Screens on the host contract: the main screen tracks every hosted screen and closes it before
// its own state goes, device changes reach screens after the host and nested screens after their
// opener, a closed screen hears nothing more, and a screen closed while its job runs gets nothing
// late.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "controller/device_change_event.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/hosted_screen.h"
#include "ui/ui_test_support.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// What the screens saw, in order.
struct Journal {
    std::vector<std::string> lines;
};

// A screen that writes down what happens to it and uses the host's state when it goes.
class ProbeScreen : public HostedScreen {
public:
    ProbeScreen(ScreenHost& host, std::string name, Journal& journal, QWidget* parent = nullptr)
        : HostedScreen(host, parent), name_(std::move(name)), journal_(journal)
    {
        connect(&timer, &QTimer::timeout, this, [this] { ++ticks; });
    }
    ~ProbeScreen() override
    {
        // The host's state must still be there: under ASan a late deletion is a use after free.
        const bool controls = host().state().main_controls_visible;
        const int slot = host().image().active_slot();
        journal_.lines.push_back(name_ + " deleted, slot " + std::to_string(slot) + (controls ? " shown" : " hidden"));
    }

    QTimer timer{this};
    int ticks = 0;
    using HostedScreen::StartTimer;

protected:
    void OnDeviceChange(const DeviceChangeEvent& event) override
    {
        const bool open = host().device_link().device_open();
        journal_.lines.push_back(name_ + (event.change == DeviceChange::Arrival ? " arrival" : " removal") +
                                 (open ? ", pad open" : ", pad closed"));
    }
    void OnClose() override
    {
        journal_.lines.push_back(name_ + " closing");
        host().ShowMainControls();
        host().state().main_controls_visible = true;
    }

private:
    std::string name_;
    Journal& journal_;
};

class HostedScreenTest : public ::testing::Test {
protected:
    HostedScreenTest()
    {
        (void)test::App();
        pad = SimulatedController::Create(SimulatorState::Factory());
        bus.AttachController(pad);
    }

    void Start(FirmwareCheck check = {})
    {
        MainScreenOptions options;
        options.resource_folder = res_.path();
        options.data_folder = data_.path();
        options.arguments = {QStringLiteral("test")};
        options.pause = [](std::chrono::milliseconds) {};
        options.timers_ticked_by_hand = true;
        options.firmware_check = std::move(check);
        dlg = std::make_unique<CqorinDlg>(bus, options);
        Settle();
    }

    // The device link has run what was asked of it and its outcomes have arrived.
    void Settle()
    {
        ASSERT_TRUE(dlg->link().WaitUntilIdle(std::chrono::seconds(10))) << "the device link never became idle";
    }

    // Opens a screen the way the main screen opens its library screens.
    ProbeScreen* OpenProbe(const std::string& name)
    {
        ProbeScreen* made = nullptr;
        dlg->SetScreenFactory(IDC_MY_PROFILES, [&](ScreenHost& host) { return made = new ProbeScreen(host, name, journal); });
        dlg->OnCommand(IDC_MY_PROFILES);
        return made;
    }

    Journal journal;  // outlives the screens, which write into it as they go
    QTemporaryDir res_;
    QTemporaryDir data_;
    SimulatedDeviceBus bus;
    std::shared_ptr<SimulatedController> pad;
    std::unique_ptr<CqorinDlg> dlg;
};

TEST_F(HostedScreenTest, TheHostDeletesItsScreensNestedFirstWhileItsStateIsStillThere)
{
    Start();
    ProbeScreen* outer = OpenProbe("outer");
    ASSERT_NE(outer, nullptr);
    auto* nested = new ProbeScreen(*dlg, "nested", journal, outer);
    const std::vector<HostedScreen*> open = dlg->open_screens();
    EXPECT_EQ(open.size(), 4u);  // the two start-up windows, then these two
    EXPECT_EQ(open[2], outer);
    EXPECT_EQ(open[3], nested);
    dlg->OnCommand(IDC_SLOT_1 + 2);
    dlg.reset();
    // Deleted, not closed: the user did not leave them, the program ended.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"nested deleted, slot 2 hidden", "outer deleted, slot 2 hidden"}));
}

TEST_F(HostedScreenTest, DeviceChangesReachScreensAfterTheHostAndNestedScreensAfterTheirOpener)
{
    Start();
    ProbeScreen* outer = OpenProbe("outer");
    new ProbeScreen(*dlg, "nested", journal, outer);
    pad->Unplug();
    bus.DeliverPendingChanges();
    Settle();
    pad->Plug();
    bus.DeliverPendingChanges();
    Settle();
    // The host closed and reopened the pad before any screen heard of it.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"outer removal, pad closed", "nested removal, pad closed",
                                                       "outer arrival, pad open", "nested arrival, pad open"}));
}

TEST_F(HostedScreenTest, AClosedScreenHearsNothingMoreStopsItsTimersAndLeavesTheRegistry)
{
    Start();
    ProbeScreen* screen = OpenProbe("probe");
    QPointer<ProbeScreen> guard(screen);
    screen->StartTimer(screen->timer, 1ms);
    EXPECT_TRUE(screen->timer.isActive());
    screen->Close();
    EXPECT_FALSE(screen->timer.isActive());
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(dlg->Control(IDC_EXIT)->isVisibleTo(dlg.get()));  // what OnClose gave back
    pad->Unplug();
    bus.DeliverPendingChanges();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(dlg->open_screens().size(), 2u);  // the start-up windows only
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"probe closing", "probe deleted, slot 0 shown"}));
}

TEST_F(HostedScreenTest, ReplacingAnEditorDiscardsTheOldOneWithoutItsCloseSteps)
{
    Start();
    dlg->SetEditorFactory(kEditorCurve, [this](ScreenHost& host) { return new ProbeScreen(host, "curve", journal); });
    dlg->SetEditorFactory(kEditorMacros, [this](ScreenHost& host) { return new ProbeScreen(host, "macros", journal); });
    dlg->OpenEditorForSlot(kEditorCurve);
    dlg->OpenEditorForSlot(kEditorMacros);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"curve deleted, slot 0 hidden"}));
}

// A firmware check that waits until it is asked to stop, then reports a version anyway.
struct StallingCheck {
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
    std::optional<QString> operator()(std::stop_token stop) const
    {
        const auto give_up = std::chrono::steady_clock::now() + 30s;
        while (!stop.stop_requested() && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(1ms);
        stopped->store(stop.stop_requested());
        return QStringLiteral("9.99");
    }
};

TEST_F(HostedScreenTest, GreetingLeftWhileItsCheckRunsStopsTheCheckAndGetsNoLateResult)
{
    StallingCheck check;
    Start(check);
    QPointer<InitializationInterface> greeting = dlg->startup_window();
    dlg->OnVersionTimer();
    greeting->OnVersionTimer();
    greeting->OnVisibilityTimer();
    static_cast<QAbstractButton*>(greeting->Control(IDC_ENTER))->click();  // Enter: the greeting goes
    ASSERT_TRUE(QTest::qWaitFor([&] { return check.stopped->load(); }, 2000)) << "the check was not stopped";
    QTest::qWait(20);  // the check's late outcome is posted and must be dropped
    EXPECT_TRUE(greeting.isNull());
    EXPECT_TRUE(dlg->state().startup_done);
}

TEST_F(HostedScreenTest, ProgramEndWhileTheGreetingsCheckRunsJoinsTheCheckPromptly)
{
    StallingCheck check;
    Start(check);
    const auto start = std::chrono::steady_clock::now();
    dlg.reset();  // its own runner goes with it
    EXPECT_TRUE(check.stopped->load());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace
}  // namespace halvex
