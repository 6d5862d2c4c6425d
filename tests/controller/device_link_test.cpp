// The device link: sequences in submission order on its own thread, outcomes only to receivers
// that still exist, the input pump's snapshot, exclusive jobs, and closing.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QThread>

#include "controller/command_sequences.h"
#include "controller/device_link.h"
#include "controller/link_test_support.h"
#include "controller/trace_helpers.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;
using testing::CoreApp;
using testing::ParseTrace;
using testing::QuickLinkOptions;
using testing::SentCommands;

// Each test gets a simulated pad on a simulated bus and a started link whose start result is kept
// in started. The constructor settles the link and discards the start-up trace, so Sent() shows
// only what the test itself caused.
class DeviceLinkTest : public ::testing::Test {
protected:
    DeviceLinkTest() {
        (void)CoreApp();
        // Capture must be on before Start so that TakeTrace has the exchanges to parse.
        pad->SetTraceCapture(true);
        bus.AttachController(pad);
        // Only image_read_ok is kept from the start outcome.
        link.Start(ControllerImage{}, &receiver, [this](LinkStartOutcome outcome) { started = outcome.image_read_ok; });
        Settle();
        (void)pad->TakeTrace();
    }
    void Settle() { testing::Settle(link); }
    std::vector<testing::Sent> Sent() { return SentCommands(ParseTrace(pad->TakeTrace())); }
    // The fault text is parsed and its faults dereferenced, so it must be a valid list.
    void Fault(const std::string& text) { pad->SetFaults(*SimFaults::Parse(text).faults); }

    // Members are built in declaration order. pad and bus exist before link, which is built on
    // bus, and receiver exists before Start names it.
    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    SimulatedDeviceBus bus;
    QObject receiver;
    DeviceLink link{bus, QuickLinkOptions()};
    bool started = false;
};

TEST_F(DeviceLinkTest, StartOpensThePadAndReadsTheImageOffTheCallersThread) {
    // The constructor already settled, so the start outcome has been delivered.
    EXPECT_TRUE(started);
    EXPECT_TRUE(link.status().known);
    EXPECT_TRUE(link.device_open());
    EXPECT_FALSE(link.update_mode());

    const QThread* caller = QThread::currentThread();
    const QThread* ran_on = nullptr;
    const QThread* delivered_on = nullptr;
    // The sequence runs on the link's thread, while its outcome comes back on the thread that
    // submitted it.
    link.Submit(&receiver, [&](CommandProtocol&) { ran_on = QThread::currentThread(); },
                [&] { delivered_on = QThread::currentThread(); });
    Settle();
    EXPECT_NE(ran_on, caller);
    EXPECT_EQ(delivered_on, caller);
}

TEST_F(DeviceLinkTest, SequencesRunOneAtATimeInTheOrderSubmittedAndOutcomesArriveInThatOrder) {
    std::vector<int> outcomes;
    for (int i = 0; i < 3; ++i) {
        link.Submit(&receiver,
                    [i](CommandProtocol& protocol) {
                        (void)protocol.SendCommand(SESSION_OPEN, 0);
                        (void)protocol.SendCommand(READ_SUM, static_cast<uint8_t>(i));
                        // The returned index is what the outcome callback receives.
                        return i;
                    },
                    [&](int i) { outcomes.push_back(i); });
    }
    EXPECT_TRUE(outcomes.empty());  // nothing is delivered from inside Submit
    Settle();
    EXPECT_EQ(outcomes, (std::vector<int>{0, 1, 2}));
    // Each sequence's two commands sit together, so sequences never interleaved on the wire.
    EXPECT_EQ(Sent(), (std::vector<testing::Sent>{{SESSION_OPEN, 0}, {READ_SUM, 0}, {SESSION_OPEN, 0}, {READ_SUM, 1},
                                                  {SESSION_OPEN, 0}, {READ_SUM, 2}}));
}

TEST_F(DeviceLinkTest, ReceiverDestroyedWhileItsSequenceRunsGetsNoLateDelivery) {
    // Slowing each exchange keeps the sequence running while the screen is destroyed.
    Fault("slow:20");
    bool delivered = false;
    bool ran = false;
    auto screen = std::make_unique<QObject>();
    link.Submit(screen.get(),
                [&](CommandProtocol& protocol) {
                    ran = true;
                    return CommandSequences(protocol).SessionReset();
                },
                [&](bool) { delivered = true; });
    screen.reset();  // the screen closes while its exchange is on the wire
    Settle();
    EXPECT_TRUE(ran);  // the pad still gets the whole sequence
    EXPECT_FALSE(delivered);
    // SessionReset sends SESSION_OPEN then SESSION_CLOSE, and both still reach the pad.
    EXPECT_EQ(Sent(), (std::vector<testing::Sent>{{SESSION_OPEN, 0}, {SESSION_CLOSE, 0}}));
}

TEST_F(DeviceLinkTest, ProgressPostedFromASequenceArrivesBeforeItsOutcome) {
    std::vector<std::string> heard;
    link.Submit(&receiver,
                [&](LinkSession& session) {
                    // Posts made from the link's thread reach this thread in the order posted, all
                    // before the sequence's outcome.
                    for (int step = 0; step < 3; ++step) session.Post([&heard, step] { heard.push_back(std::to_string(step)); });
                    return 7;
                },
                [&](int result) { heard.push_back("done " + std::to_string(result)); });
    Settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"0", "1", "2", "done 7"}));
}

// With every exchange slowed, stopping early must end the loop long before its 100 sends.
TEST_F(DeviceLinkTest, StoppedSequenceEndsWithinOneExchange) {
    Fault("slow:30");
    std::atomic<bool> first_sent = false;
    // Submit returns a stop_source for the job. No receiver and no outcome callback are given, so
    // only the sent commands are observed.
    std::stop_source stop = link.Submit(nullptr, [&](CommandProtocol& protocol) {
        for (int i = 0; i < 100; ++i) {
            (void)protocol.SendCommand(SESSION_OPEN, 0);
            first_sent = true;
        }
    });
    while (!first_sent) std::this_thread::yield();
    const auto started = std::chrono::steady_clock::now();
    stop.request_stop();
    Settle();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);  // 100 exchanges would take 3 s
    // Fewer than ten commands shows the loop was cut short, allowing for the exchange already
    // under way.
    EXPECT_LT(Sent().size(), 10u);
}

TEST_F(DeviceLinkTest, InputPumpPublishesTheLatestReportWhileStreamingIsOn) {
    // Sequence 0 means no report has been published yet.
    EXPECT_EQ(link.LatestInput().sequence, 0u);
    // Live capture is turned on by an ordinary job. The pump then reads the reports it produces.
    link.Submit(nullptr, [](CommandProtocol& protocol) { (void)CommandSequences(protocol).LiveCaptureOn(); });
    link.SetInputPump(true);
    ASSERT_TRUE(pad->SetInputPressed(0, true));
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    InputSnapshot first;
    // Poll for the first published report; the two-second deadline is shared with the next loop.
    while ((first = link.LatestInput()).sequence == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_GT(first.sequence, 0u) << "no report was published";
    EXPECT_NE(first.report, (std::array<uint8_t, kStreamReportSize>{}));  // a pad report, not zeros
    InputSnapshot later = first;
    // A higher sequence shows the pump keeps replacing the snapshot with newer reports.
    while ((later = link.LatestInput()).sequence == first.sequence && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_GT(later.sequence, first.sequence);

    // Jobs still run while the pump is on, and after it is off nothing more is read.
    link.SetInputPump(false);
    link.Submit(nullptr, [](CommandProtocol& protocol) { (void)CommandSequences(protocol).StreamOff(); });
    Settle();
    // Once the link has settled with the pump off, the sequence must not move for 30 ms.
    const uint64_t stopped_at = link.LatestInput().sequence;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(link.LatestInput().sequence, stopped_at);
}

TEST_F(DeviceLinkTest, DeviceChangesArrivingDuringAnExclusiveJobAreHandledAfterIt) {
    std::vector<std::string> order;
    // heard must live until after Settle, since dropping the subscription would unregister the
    // handler.
    auto heard = link.RegisterForDeviceChanges(DeviceChangeOrder::OtherScreen, [&](const DeviceChangeEvent& e) {
        order.push_back(e.change == DeviceChange::Arrival ? "arrival" : "removal");
    });
    JobOptions exclusive;
    // An exclusive job gets the presence, and device changes reported while it runs are held back
    // until it ends.
    exclusive.exclusive = true;
    link.Submit(&receiver,
                [&](LinkSession& session) {
                    EXPECT_NE(session.presence(), nullptr);
                    // The pad restarts as its boot loader; the job reopens it itself.
                    session.presence()->set_update_mode(true);
                    (void)CommandSequences(session.protocol()).EnterUpdateMode();
                    bus.DeliverPendingChanges();  // the bus reports meanwhile, from this thread
                    EXPECT_TRUE(session.presence()->OpenUpdateModeDevice());
                    bool answered = false;
                    (void)session.protocol().QueryUpdateModeVersion(&answered);
                    EXPECT_TRUE(answered);  // nobody reset the device under the job
                    return true;
                },
                [&](bool) { order.push_back("job"); }, exclusive);
    Settle();
    // The job's outcome comes first, then the removal and arrival the bus reported during the job,
    // in that order.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], "job");
    EXPECT_EQ(order[1], "removal");
    EXPECT_EQ(order[2], "arrival");
    EXPECT_TRUE(link.update_mode());
    EXPECT_TRUE(link.device_open());
}

// The default JobOptions is not exclusive, so the session offers no presence.
TEST_F(DeviceLinkTest, OrdinaryJobsCannotReachThePresence) {
    bool had_presence = true;
    link.Submit(nullptr, [&](LinkSession& session) { had_presence = session.presence() != nullptr; });
    Settle();
    EXPECT_FALSE(had_presence);
}

TEST_F(DeviceLinkTest, CloseDropsWaitingJobsButRunsThoseMarkedAndTheLastSequence) {
    Fault("slow:20");
    JobOptions must_run;
    // AtClose::kRun keeps a waiting job from being dropped by Close.
    must_run.at_close = AtClose::kRun;
    bool delivered = false;
    link.Submit(nullptr, [](CommandProtocol& protocol) { (void)protocol.SendCommand(READ_SUM, 1); });
    link.Submit(nullptr, [](CommandProtocol& protocol) { (void)protocol.SendCommand(READ_SUM, 2); }, nullptr, must_run);
    link.Submit(&receiver, [](CommandProtocol& protocol) { return protocol.SendCommand(READ_SUM, 3); },
                [&](bool) { delivered = true; }, must_run);
    // Close takes a final sequence, here Quit, which runs after the kept jobs. The device counts
    // as closed as soon as Close returns.
    link.Close([](CommandProtocol& protocol) { CommandSequences(protocol).Quit(); });
    EXPECT_FALSE(link.device_open());
    Settle();
    const auto sent = Sent();
    // The first job may already have been on the wire when Close came; it is stopped, not repeated.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(std::vector<testing::Sent>(sent.end() - 3, sent.end()),
              (std::vector<testing::Sent>{{READ_SUM, 2}, {READ_SUM, 3}, {SESSION_CLOSE, 0}}));
    EXPECT_FALSE(delivered);  // a closed link delivers nothing
    link.Submit(nullptr, [](CommandProtocol& protocol) { (void)protocol.SendCommand(SESSION_OPEN, 0); });
    Settle();
    // A job submitted after Close is never run, so nothing is sent.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DeviceLinkTest, ChangeFromAnotherThreadIsHandledOnTheLinksOwnThread) {
    const QThread* heard_on = nullptr;
    auto heard = link.RegisterForDeviceChanges(DeviceChangeOrder::OtherScreen,
                                               [&](const DeviceChangeEvent&) { heard_on = QThread::currentThread(); });
    // The unplug and its report both come from another thread, joined before the link is settled.
    std::thread([this] { pad->Unplug(); bus.DeliverPendingChanges(); }).join();
    QCoreApplication::processEvents();  // the notice is handed over to the link's thread
    Settle();
    EXPECT_EQ(heard_on, QThread::currentThread());
    EXPECT_FALSE(link.device_open());
}

}  // namespace
}  // namespace halvex
