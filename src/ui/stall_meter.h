#pragma once
// Measures how long the thread's event loop is kept from running: a 1 ms precise timer ticks on
// that thread and the largest gap between two ticks is kept. A loop that never blocks shows gaps
// of a few milliseconds; a handler that waits on the pad shows the whole wait. Used by the tests
// (with generous bounds) and the bench (the figures). Qt Core only.
//
// On a shared machine a gap also holds the time the scheduler kept the thread waiting for a CPU
// while it was ready to run. Where the kernel tells (/proc/thread-self/schedstat), that waiting
// is taken out for largest_own_gap(): what the thread spent working or blocked, which is what a
// handler that waits on the pad would show.

#include <chrono>
#include <functional>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace halvex {

class StallMeter : public QObject {
    Q_OBJECT
public:
    explicit StallMeter(QObject* parent = nullptr);

    // Starts (again) from now: the gap before the first tick counts too.
    void Start();
    void Stop();
    [[nodiscard]] std::chrono::microseconds largest_gap() const { return largest_; }
    // The largest gap less the time spent ready but not running; equals largest_gap() where the
    // kernel does not tell.
    [[nodiscard]] std::chrono::microseconds largest_own_gap() const { return largest_own_; }
    [[nodiscard]] long long ticks() const { return ticks_; }

    // Runs the event loop until done() holds or timeout passes; true when done() held.
    [[nodiscard]] static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Runs the event loop for a while.
    static void RunFor(std::chrono::milliseconds duration);

private:
    void Tick();

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ns_ = 0;
    long long last_wait_ns_ = -1;
    std::chrono::microseconds largest_{0};
    std::chrono::microseconds largest_own_{0};
    long long ticks_ = 0;
};

}  // namespace halvex
