// The application's job runner: results reach a live receiver on the user-interface thread,
// never a receiver that is gone; a receiver's going asks its jobs to stop; the runner's end stops
// and joins every job without waiting out what the job was waiting for.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>

#include "online/job_runner.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "job_runner_test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

// Processes events until done() or the bound passes.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds bound = 5000ms)
{
    const QDeadlineTimer deadline(bound);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class Receiver : public QObject {
public:
    std::vector<int> results;
    std::vector<QThread*> threads;
};

TEST(JobRunner, ResultsReachTheReceiverOnItsOwnThreadInTheOrderPosted)
{
    App();
    JobRunner runner;
    Receiver receiver;
    std::thread::id job_thread;
    runner.Start(receiver, [&job_thread](std::stop_token, JobPost<Receiver> post) {
        job_thread = std::this_thread::get_id();
        for (int i = 1; i <= 3; ++i) {
            post([i](Receiver& r) {
                r.results.push_back(i);
                r.threads.push_back(QThread::currentThread());
            });
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return receiver.results.size() == 3; }));
    EXPECT_EQ(receiver.results, (std::vector<int>{1, 2, 3}));
    for (QThread* t : receiver.threads) EXPECT_EQ(t, QCoreApplication::instance()->thread());
    EXPECT_NE(job_thread, std::this_thread::get_id());
    // A finished job's thread is joined without waiting for the runner's end.
    EXPECT_TRUE(PumpUntil([&] { return runner.running() == 0; }));
}

TEST(JobRunner, AReceiverThatGoesStopsItsJobAndGetsNothingLate)
{
    App();
    JobRunner runner;
    auto* receiver = new Receiver;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::atomic<bool> saw_stop = false;
    std::atomic<bool> posted = false;
    runner.Start(*receiver, [&](std::stop_token stop, JobPost<Receiver> post) {
        std::unique_lock lock(mutex);
        // Waits for nothing but a stop request (like a transfer polling its token).
        (void)wake.wait_for(lock, stop, 30s, [] { return false; });
        saw_stop = stop.stop_requested();
        post([](Receiver& r) { r.results.push_back(99); });  // late: the receiver is gone by now
        posted = true;
    });
    delete receiver;
    ASSERT_TRUE(PumpUntil([&] { return posted.load(); }, 2000ms)) << "the job was not asked to stop";
    EXPECT_TRUE(saw_stop);
    QCoreApplication::sendPostedEvents();  // the late result is dropped, not delivered to freed memory
    EXPECT_TRUE(PumpUntil([&] { return runner.running() == 0; }));
}

TEST(JobRunner, EndOfTheRunnerStopsAndJoinsAWaitingJobPromptly)
{
    App();
    std::atomic<bool> started = false;
    std::atomic<bool> returned = false;
    std::chrono::steady_clock::time_point stopped_at;
    {
        JobRunner runner;
        runner.Start([&](std::stop_token stop) {
            std::mutex mutex;
            std::condition_variable_any wake;
            std::unique_lock lock(mutex);
            started = true;
            (void)wake.wait_for(lock, stop, 30s, [] { return false; });
            returned = true;
        });
        while (!started) std::this_thread::yield();
        EXPECT_EQ(runner.running(), 1u);
        stopped_at = std::chrono::steady_clock::now();
    }  // the runner goes: stop, join
    const auto took = std::chrono::steady_clock::now() - stopped_at;
    EXPECT_TRUE(returned);
    EXPECT_LT(took, 500ms) << "the runner's end waited for the job's own time-out";
}

TEST(JobRunner, AHandleStopsItsJobWithoutWaiting)
{
    App();
    JobRunner runner;
    std::atomic<bool> returned = false;
    JobHandle handle = runner.Start([&](std::stop_token stop) {
        while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
        returned = true;
    });
    EXPECT_FALSE(handle.stop_requested());
    handle.RequestStop();
    EXPECT_TRUE(handle.stop_requested());
    EXPECT_TRUE(PumpUntil([&] { return returned.load() && runner.running() == 0; }, 2000ms));
    JobHandle empty;
    empty.RequestStop();  // a handle of no job does nothing
    EXPECT_FALSE(empty.stop_requested());
}

}  // namespace
}  // namespace halvex
