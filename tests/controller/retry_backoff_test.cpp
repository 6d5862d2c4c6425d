// How often a silent pad is asked again: at the period while it answers, doubling after each
// silence up to the ceiling, at once again after a device change.
#include <gtest/gtest.h>

#include "controller/retry_backoff.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

TEST(RetryBackoff, DoublesAfterEachSilenceUpToTheCeilingAndStartsOverOnReset) {
    RetryBackoff backoff(10ms);
    const auto t0 = RetryBackoff::Clock::time_point{} + 1h;
    EXPECT_TRUE(backoff.Ready(t0));
    const std::chrono::milliseconds expected[] = {20ms, 40ms, 80ms, 160ms, 320ms, 640ms, 1000ms, 1000ms};
    auto now = t0;
    for (const auto delay : expected) {
        backoff.Failed(now);
        EXPECT_EQ(backoff.delay(), delay);
        EXPECT_FALSE(backoff.Ready(now + delay - 1ms));
        now += delay;
        EXPECT_TRUE(backoff.Ready(now));
    }
    backoff.Reset();
    EXPECT_TRUE(backoff.Ready(t0));
    backoff.Failed(t0);
    EXPECT_EQ(backoff.delay(), 20ms);
}

}  // namespace
}  // namespace halvex
