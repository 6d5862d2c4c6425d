// A blocking call with a bound: given up on after it, refused while it still runs, waited for at
// the end so that what it uses outlives it.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "controller/bounded_call_thread.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(BoundedCallThread, CallWithinTheBoundGivesItsResult) {
    BoundedCallThread calls;
    EXPECT_EQ(calls.Run([] { return 42; }, 1000ms), 42);
    EXPECT_EQ(calls.Run([] { return 7; }, 1000ms), 7);
    EXPECT_FALSE(calls.busy());
}

TEST(BoundedCallThread, HangingCallIsGivenUpAfterTheBoundAndBlocksNewCallsUntilItEnds) {
    BoundedCallThread calls;
    std::atomic<bool> release = false;
    const auto started = Clock::now();
    const auto result = calls.Run([&] {
        while (!release) std::this_thread::sleep_for(1ms);
        return 1;
    }, 30ms);
    EXPECT_FALSE(result.has_value());
    EXPECT_LT(Clock::now() - started, 500ms);
    EXPECT_TRUE(calls.busy());
    bool second_ran = false;
    EXPECT_FALSE(calls.Run([&] { second_ran = true; return 2; }, 10ms).has_value());
    EXPECT_FALSE(second_ran);  // never two calls on the device at once

    release = true;
    const auto deadline = Clock::now() + 2s;
    while (calls.busy() && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(calls.Run([] { return 3; }, 1000ms), 3);
}

TEST(BoundedCallThread, DestructionWaitsForACallStillRunning) {
    std::atomic<bool> finished = false;
    {
        BoundedCallThread calls;
        (void)calls.Run([&] {
            std::this_thread::sleep_for(50ms);
            finished = true;
            return 0;
        }, 1ms);
    }
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace halvex
