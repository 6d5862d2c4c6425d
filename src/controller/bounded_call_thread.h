#pragma once
// Runs a blocking call on a thread of its own so that the caller can stop waiting after a bound.
// Used for transport calls that take no time-out themselves (an input-report ioctl waits as long
// as the pad and the kernel take). A call given up on still runs to its end: until it has, every
// new call is refused, so the device is never used by two calls at once. The destructor waits for
// a call still running (the kernel bounds it) before the device it uses may be closed.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace halvex {

class BoundedCallThread {
public:
    BoundedCallThread() = default;
    ~BoundedCallThread();
    BoundedCallThread(const BoundedCallThread&) = delete;
    BoundedCallThread& operator=(const BoundedCallThread&) = delete;

    // The call's result when it ended within the time-out; empty when it did not (or when an
    // earlier call given up on is still running).
    [[nodiscard]] std::optional<int> Run(std::function<int()> call, std::chrono::milliseconds timeout);
    // True while a call given up on has not ended yet.
    [[nodiscard]] bool busy() const;

private:
    void Loop(std::stop_token stop);

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable done_;
    std::function<int()> call_;   // the call waiting for the thread
    bool running_ = false;        // a call has been handed over and has not ended
    uint64_t started_ = 0;        // calls handed over
    uint64_t finished_ = 0;       // calls ended
    int result_ = -1;
    std::jthread thread_;         // last: stopped and joined before the members above go
};

}  // namespace halvex
