/*
 * Tests SimFaults::Parse, which turns comma-separated kind:value text into a SimFaults value or an
 * error message. Repeated kinds add up in bitsets, empty text gives no faults, and any entry it
 * cannot read rejects the whole text with a non-empty error.
 */
#include <gtest/gtest.h>

#include "sim/sim_faults.h"

namespace halvex {
namespace {

TEST(SimFaults, ParsesEveryKindAndRepeats) {
    // The no-reply values are hex, with or without 0x, so "7a" sets bit 0x7A. Two no-reply entries
    // add to one bitset of size 2.
    const auto parsed = SimFaults::Parse("no-reply:7a,no-reply:0x71,read-sum-bad:0,reject-write:4,sens-nak:2,unplug-after:120,slow:15");
    ASSERT_TRUE(parsed.faults) << parsed.error;
    const SimFaults& f = *parsed.faults;
    EXPECT_TRUE(f.no_reply.test(0x7A));
    EXPECT_TRUE(f.no_reply.test(0x71));
    EXPECT_EQ(f.no_reply.count(), 2u);
    EXPECT_TRUE(f.read_sum_bad.test(0));
    EXPECT_TRUE(f.reject_write.test(4));
    EXPECT_TRUE(f.sens_nak.test(2));
    EXPECT_EQ(f.unplug_after, 120u);
    EXPECT_EQ(f.slow, std::chrono::milliseconds(15));
}

TEST(SimFaults, ParsesTheBootLoaderFaults) {
    // Page numbers 0 and 127 are both accepted, while 128 is refused in the last test. boot-loader
    // takes a word, not a number.
    const auto parsed = SimFaults::Parse("bad-check:0,bad-check:127,unplug-at-page:40,boot-loader:busy");
    ASSERT_TRUE(parsed.faults) << parsed.error;
    EXPECT_TRUE(parsed.faults->bad_check.test(0));
    EXPECT_TRUE(parsed.faults->bad_check.test(127));
    EXPECT_EQ(parsed.faults->bad_check.count(), 2u);
    EXPECT_EQ(parsed.faults->unplug_at_page, 40u);
    EXPECT_EQ(parsed.faults->boot_loader, SimFaults::BootLoader::kBusy);
    EXPECT_EQ(SimFaults::Parse("boot-loader:absent").faults->boot_loader, SimFaults::BootLoader::kAbsent);
}

TEST(SimFaults, EmptyTextMeansNoFaults) {
    const auto parsed = SimFaults::Parse("");
    ASSERT_TRUE(parsed.faults);
    EXPECT_TRUE(parsed.faults->no_reply.none());
    // With no unplug-after entry, unplug_after tests false rather than holding a count.
    EXPECT_FALSE(parsed.faults->unplug_after);
}

TEST(SimFaults, RefusesWhatItDoesNotUnderstand) {
    // Rejected: an unknown kind, a missing or empty value, a non-hex value, values out of range
    // (0x100 for a no-reply byte, sens-nak slots 0 and 5, page 128), words where numbers belong,
    // and numbers too large for 64 bits or for a signed millisecond count.
    for (const char* text : {"bogus:1", "no-reply", "no-reply:zz", "no-reply:100", "read-sum-bad:5",
                             "reject-write:-1", "sens-nak:0", "sens-nak:5", "slow:fast", "unplug-after:",
                             "bad-check:128", "unplug-at-page:x", "boot-loader:gone", "boot-loader:1",
                             "slow:18446744073709551615", "slow:9223372036854775808", "unplug-after:18446744073709551616"}) {
        const auto parsed = SimFaults::Parse(text);
        EXPECT_FALSE(parsed.faults) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
    }
}

}  // namespace
}  // namespace halvex
