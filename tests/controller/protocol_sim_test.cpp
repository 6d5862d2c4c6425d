// The block transfers and their result rules against the simulated pad, checked on its trace.
#include <gtest/gtest.h>

#include "controller/command_protocol.h"
#include "controller/trace_helpers.h"
#include "sim/simulated_controller.h"

namespace halvex {
namespace {

using testing::ParseTrace;
using testing::SentCommands;
using testing::TracedReport;

// Each byte is i * 7 + seed cut to a byte, so neighbouring bytes differ and a shifted chunk is
// detected. For example, seed 3 gives 3, 10, 17, and byte 37 is 262 mod 256 = 6.
Block Pattern(uint8_t seed) {
    Block b{};
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7 + seed);
    return b;
}

class SimProtocolTest : public ::testing::Test {
protected:
    // Each test starts with the trace captured, a session already open and the trace emptied, so
    // it holds only the transfer under test.
    void SetUp() override {
        pad->SetTraceCapture(true);
        device = pad->Open();
        ASSERT_TRUE(protocol.SendCommand(SESSION_OPEN, 0));
        (void)pad->TakeTrace();
    }
    void Fault(const std::string& text) {
        auto parsed = SimFaults::Parse(text);
        ASSERT_TRUE(parsed.faults) << parsed.error;
        pad->SetFaults(*parsed.faults);
    }
    std::vector<TracedReport> Trace() { return ParseTrace(pad->TakeTrace()); }

    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    DeviceSlot device;
    CommandProtocol protocol{device};
};

TEST_F(SimProtocolTest, ReadBlockAsksForChunks0To47ThenTheSum) {
    Block destination{};
    ASSERT_TRUE(protocol.ReadBlock(2, destination));
    EXPECT_EQ(destination, pad->state().blocks[2]);

    const auto trace = Trace();
    const auto sent = SentCommands(trace);
    // READ_BEGIN, then 48 chunk requests of 32 bytes each (48 * 32 = 1536, one block), then
    // READ_SUM gives 50 commands.
    ASSERT_EQ(sent.size(), 50u);
    EXPECT_EQ(sent.front(), (testing::Sent{READ_BEGIN, 2}));
    for (uint8_t chunk = 0; chunk < 48; ++chunk) EXPECT_EQ(sent[chunk + 1u], (testing::Sent{READ_CHUNK, chunk}));
    EXPECT_EQ(sent.back(), (testing::Sent{READ_SUM, 2}));
    EXPECT_EQ(trace.size(), 100u);  // every command answered
}

TEST_F(SimProtocolTest, WriteBlockSendsFrames0To95WithoutReadingAndTheSumMatches) {
    const Block source = Pattern(3);
    ASSERT_TRUE(protocol.WriteBlock(4, source));
    ASSERT_TRUE(protocol.SendCommand(COMMIT_BLOCK, 4));
    EXPECT_EQ(pad->state().blocks[4], source);

    const auto trace = Trace();
    // WRITE_BEGIN and its reply, then 96 frames with no reply between them.
    ASSERT_GE(trace.size(), 2u + 96u);
    for (std::size_t chunk = 0; chunk < 96; ++chunk) {
        const auto& frame = trace[2 + chunk];
        ASSERT_TRUE(frame.out) << chunk;
        ASSERT_EQ(frame.bytes.size(), 33u);
        EXPECT_EQ(frame.bytes[2], WRITE_BEGIN);
        EXPECT_EQ(frame.bytes[4], 0x8A);
        EXPECT_EQ(frame.bytes[5], chunk);
        EXPECT_TRUE(std::equal(frame.bytes.begin() + 6, frame.bytes.begin() + 22, source.begin() + chunk * 16));
        EXPECT_TRUE(std::all_of(frame.bytes.begin() + 22, frame.bytes.end(), [](uint8_t b) { return b == 0; }));
    }
    const auto sent = SentCommands(trace);
    const std::vector<testing::Sent> tail = {{WRITE_SUM, 4}, {WRITE_ACCEPT, 4}, {COMMIT_BLOCK, 4}};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), sent.end() - 3));
    // The last six reports are WRITE_SUM, its reply, WRITE_ACCEPT, its reply, COMMIT_BLOCK and its
    // reply, so the fifth from the end is the WRITE_SUM reply, whose bytes 5 to 8 hold the pad's
    // sum.
    EXPECT_EQ(ReadLe32(trace[trace.size() - 5].bytes, 5), ByteSum(source));  // the WRITE_SUM reply
}

TEST_F(SimProtocolTest, MaximalBlockSumsAreCarriedInFourBytes) {
    Block ones;
    ones.fill(0xFF);
    ASSERT_TRUE(protocol.WriteBlock(1, ones));
    ASSERT_TRUE(protocol.SendCommand(COMMIT_BLOCK, 1));
    Block back{};
    EXPECT_TRUE(protocol.ReadBlock(1, back));
    EXPECT_EQ(back, ones);
    // 1536 * 255 = 391680 = 0x5FA00, which needs more than two bytes, so the round trip only
    // succeeds if the sum is carried in four.
    EXPECT_EQ(ByteSum(ones), 1536u * 255u);
}

// One row per fault script: the kind of transfer, its expected return and, for writes, whether the
// pad then stores the block.
struct ResultCase {
    const char* faults;
    bool write;     // WriteBlock, else ReadBlock
    bool expected;
    bool committed; // write: whether COMMIT_BLOCK then stores the block
};

TEST_F(SimProtocolTest, BlockTransferResultRules) {
    const ResultCase cases[] = {
        {"", false, true, false},
        {"read-sum-bad:1", false, false, false},
        {"read-sum-bad:2", false, true, false},          // other block unaffected
        {"no-reply:74", false, true, false},              // missing READ_SUM counts as success
        {"no-reply:73", false, false, false},             // chunks lost, the pad's sum differs
        {"", true, true, true},
        {"no-reply:76", true, true, false},               // missing WRITE_SUM counts as success
        {"reject-write:1", true, false, false},           // sums differ, WRITE_REJECT acknowledged
        {"reject-write:1,no-reply:78", true, true, false},// sums differ, WRITE_REJECT unanswered
        {"no-reply:75", true, true, false},               // WRITE_BEGIN unanswered: no frames
    };
    // Every row moves block 1 and ends by emptying the trace. For writes, faults are cleared
    // before COMMIT_BLOCK so that only the transfer sees them, and block 1 is restored so the next
    // row starts from the same contents.
    for (const auto& c : cases) {
        Fault(c.faults);
        const Block before = pad->state().blocks[1];
        const Block source = Pattern(0x40);
        Block destination{};
        const bool result = c.write ? protocol.WriteBlock(1, source) : protocol.ReadBlock(1, destination);
        EXPECT_EQ(result, c.expected) << c.faults;
        if (c.write) {
            Fault("");
            EXPECT_EQ(protocol.SendCommand(COMMIT_BLOCK, 1), c.committed) << c.faults;
            EXPECT_EQ(pad->state().blocks[1] == source, c.committed) << c.faults;
            SimulatorState restore = pad->state();
            restore.blocks[1] = before;
            pad->SetState(restore);
        }
        (void)pad->TakeTrace();
    }
}

TEST_F(SimProtocolTest, WriteBeginUnansweredSendsNoFramesAndThePadStoresNothing) {
    Fault("no-reply:75");
    const Block before = pad->state().blocks[0];
    EXPECT_TRUE(protocol.WriteBlock(0, Pattern(1)));
    // Both sums are zero, so the host accepts; the pad refuses a transfer without frames.
    EXPECT_FALSE(protocol.SendCommand(COMMIT_BLOCK, 0));
    EXPECT_EQ(pad->state().blocks[0], before);
    const auto sent = SentCommands(Trace());
    const std::vector<testing::Sent> expected = {{WRITE_BEGIN, 0}, {WRITE_SUM, 0}, {WRITE_ACCEPT, 0}, {COMMIT_BLOCK, 0}};
    EXPECT_EQ(sent, expected);
}

TEST_F(SimProtocolTest, FailedChunkLeavesItsBytesAndIsNotSummed) {
    Fault("no-reply:73");
    Block destination;
    destination.fill(0x11);
    EXPECT_FALSE(protocol.ReadBlock(1, destination));
    // After the failed read every byte is still 0x11: nothing from the chunks reached the caller's
    // buffer.
    EXPECT_TRUE(std::all_of(destination.begin(), destination.end(), [](uint8_t b) { return b == 0x11; }));
}

TEST_F(SimProtocolTest, UnplugDuringFramesFailsTheWriteAtOnce) {
    Fault("unplug-after:12");  // WRITE_BEGIN and its reply, then ten frames
    EXPECT_FALSE(protocol.WriteBlock(2, Pattern(9)));
    // Twelve reports and no more: the write stops sending frames as soon as the pad is gone.
    EXPECT_EQ(Trace().size(), 12u);
    EXPECT_FALSE(pad->plugged());
}

TEST_F(SimProtocolTest, WithThePadGoneBlockCallsKeepTheirNoLinkResults) {
    pad->Unplug();
    Block destination;
    destination.fill(0x22);
    // With no pad, both block calls return true and send nothing, and destination keeps its 0x22
    // fill; SendCommand alone reports the failure.
    EXPECT_TRUE(protocol.ReadBlock(0, destination));
    EXPECT_EQ(destination[100], 0x22);
    EXPECT_TRUE(protocol.WriteBlock(0, Pattern(2)));
    EXPECT_FALSE(protocol.SendCommand(SESSION_OPEN, 0));
    EXPECT_TRUE(Trace().empty());
}

}  // namespace
}  // namespace halvex
