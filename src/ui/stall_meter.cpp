/*
 * Measures event-loop stalls with a 1 ms precise timer on the calling thread: each Tick takes the
 * time since the previous one from a monotonic clock and keeps the largest. It also reads the
 * thread's run-queue wait from the kernel and subtracts its growth for the own figure. Start
 * resets the figures and both baselines; Stop takes one last tick so a stall still running counts.
 * RunUntil and RunFor drive the event loop for the tests.
 */
#include "ui/stall_meter.h"

#include <cstdio>

#include <QCoreApplication>
#include <QEventLoop>

namespace halvex {
namespace {
constexpr std::chrono::milliseconds kTick{1};

// Nanoseconds this thread has spent ready to run but waiting for a CPU; -1 when unknown.
long long RunQueueWaitNs()
{
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    if (file == nullptr) return -1;
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    const int got = std::fscanf(file, "%llu %llu", &running, &waiting);
    std::fclose(file);
    // The file holds the time run on a CPU, then the time spent waiting on a run queue; only the
    // second is used.
    return got == 2 ? static_cast<long long>(waiting) : -1;
}
}  // namespace

StallMeter::StallMeter(QObject* parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &StallMeter::Tick);
}

void StallMeter::Start()
{
    largest_ = std::chrono::microseconds{0};
    largest_own_ = std::chrono::microseconds{0};
    ticks_ = 0;
    last_wait_ns_ = RunQueueWaitNs();
    clock_.start();
    last_ns_ = 0;
    timer_.start(kTick);
}

void StallMeter::Stop()
{
    Tick();  // a stall running up to now counts
    timer_.stop();
}

void StallMeter::Tick()
{
    // Before the first Start the clock is invalid and nothing is recorded.
    if (!clock_.isValid()) return;
    const qint64 now = clock_.nsecsElapsed();
    const auto gap = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(now - last_ns_));
    if (gap > largest_) largest_ = gap;
    const long long wait_ns = RunQueueWaitNs();
    auto own = gap;
    // The wait is only taken out when both this reading and the previous one succeeded; otherwise
    // own equals the gap.
    if (wait_ns >= 0 && last_wait_ns_ >= 0) {
        own -= std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(wait_ns - last_wait_ns_));
    }
    if (own > largest_own_) largest_own_ = own;
    last_wait_ns_ = wait_ns;
    last_ns_ = now;
    ++ticks_;
}

bool StallMeter::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;  // the loop wakes at least every tick to look at done()
    wake.start(kTick);
    QEventLoop loop;
    while (!done()) {
        if (clock.elapsed() >= timeout.count()) return false;
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Objects released with deleteLater are deleted on each pass, so they go while the caller
        // waits.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void StallMeter::RunFor(std::chrono::milliseconds duration)
{
    // The wait ends when this clock reaches duration; RunUntil's own timeout of twice that only
    // bounds it.
    QElapsedTimer clock;
    clock.start();
    (void)RunUntil([&] { return clock.elapsed() >= duration.count(); }, duration + duration);
}

}  // namespace halvex
