#pragma once
// How often a polling screen asks a silent pad again: at its own period while the pad answers,
// then twice as long after each read that gave nothing, up to a ceiling; a device change starts
// over at once. Keeps a pad that never answers from filling the device link with reads.

#include <algorithm>
#include <chrono>

namespace halvex {

class RetryBackoff {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kCeiling{1000};

    explicit RetryBackoff(std::chrono::milliseconds period) : period_(period) {}

    [[nodiscard]] bool Ready(Clock::time_point now) const { return now >= next_; }
    void Failed(Clock::time_point now) {
        delay_ = std::min(delay_ == std::chrono::milliseconds{0} ? period_ * 2 : delay_ * 2, kCeiling);
        next_ = now + delay_;
    }
    // Asked again only to notice a change (a boot loader that keeps answering): the slowest rate.
    void Rest(Clock::time_point now) {
        delay_ = kCeiling;
        next_ = now + delay_;
    }
    void Reset() {
        delay_ = std::chrono::milliseconds{0};
        next_ = {};
    }
    [[nodiscard]] std::chrono::milliseconds delay() const { return delay_; }

private:
    std::chrono::milliseconds period_;
    std::chrono::milliseconds delay_{0};
    Clock::time_point next_{};
};

}  // namespace halvex
