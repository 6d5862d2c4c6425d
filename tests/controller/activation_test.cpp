// "ACTIVATE PROFILES" against the simulated pad, checked report by report on its trace.
#include <numeric>

#include <gtest/gtest.h>

#include "controller/activation.h"
#include "controller/trace_helpers.h"
#include "sim/simulated_controller.h"

namespace halvex {
namespace {

using testing::ParseTrace;
using testing::Sent;
using testing::SentCommands;
using testing::TracedReport;

// These are the offsets of the lighting and vibration fields in the general block. The switch test
// zeroes everything from kLightOffset up to kVibrationOffset + 2.
constexpr std::size_t kLightOffset = offsetof(GeneralBlock, light_mode);      // 4..7
constexpr std::size_t kVibrationOffset = offsetof(GeneralBlock, vibration_left);  // 8..9

// Byte sum of a block in 32 bits; the pad's WRITE_SUM answer is checked against this figure.
uint32_t Sum(const Block& b) { return std::accumulate(b.begin(), b.end(), uint32_t{0}); }

// The protocol is built on the device slot, so assigning device later, in SetUp or for each
// failure row, changes which handle it talks to. device must be declared before protocol for that
// construction.
class ActivationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each block gets its own pattern, i*13 + block*29 + 1, so block 1 starts at 30 and block
        // 2 at 59. A block written to the wrong place, or chunks sent out of order, then show up
        // as mismatches.
        for (int block = 0; block < kBlockCount; ++block) {
            Block bytes{};
            for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + block * 29 + 1);
            image.StoreBlock(block, bytes);
        }
        // Alternate slots differ, so a flag sent for the wrong slot or left uninverted shows up.
        image.context.stick_sensitivity = {1, 0, 1, 0};
        pad->SetTraceCapture(true);
        device = pad->Open();
        // The hook counts only pauses of kBlockWritePause length; the failure rows compare that
        // count with the number of block write attempts.
        protocol.set_pause([this](std::chrono::milliseconds ms) {
            if (ms == kBlockWritePause) ++write_pauses;
        });
    }
    // Parses a fault text and applies it to the current pad. A text that fails to parse stops the
    // test and reports the parser's error.
    void Fault(const std::string& text) {
        auto parsed = SimFaults::Parse(text);
        ASSERT_TRUE(parsed.faults) << parsed.error;
        pad->SetFaults(*parsed.faults);
    }
    // Defaults to firmware "1.52", the lowest version for which the switches test expects
    // sensitivity to be written.
    ActivationOutcome Activate(const QString& firmware = "1.52", ActivationSwitches switches = {}) {
        return ActivateProfiles(protocol, image, switches, firmware);
    }
    // Keeps only the reports sent to the pad, dropping its answers, out of the trace taken since
    // the last call.
    std::vector<TracedReport> Outs() {
        std::vector<TracedReport> outs;
        for (auto& r : ParseTrace(pad->TakeTrace())) {
            if (r.out) outs.push_back(std::move(r));
        }
        return outs;
    }
    // Counts sent commands with the given code; an arg of -1, the default, matches any argument.
    static std::size_t Count(const std::vector<Sent>& sent, uint8_t code, int arg = -1) {
        return static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) {
            return s.code == code && (arg < 0 || s.arg == arg);
        }));
    }

    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    ControllerImage image;
    DeviceSlot device;
    CommandProtocol protocol{device};
    int write_pauses = 0;
};

TEST_F(ActivationTest, WritesFiveVerifiedBlocksInOrderThenTheSwitchesThenCloses) {
    const auto blocks = BuildActivationBlocks(image, {});
    const auto outcome = Activate();
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(outcome.committed_count, kBlockCount);
    // One write pause per block, since no block is retried.
    EXPECT_EQ(write_pauses, kBlockCount);

    const auto trace = ParseTrace(pad->TakeTrace());
    // For each block the expected order is: a WRITE_BEGIN header, kWriteChunkCount data frames
    // that also carry WRITE_BEGIN, the sum check, acceptance and commit. After all blocks come one
    // SENSITIVITY_SET per slot and the close.
    std::vector<Sent> expected{{SESSION_OPEN, 0}};
    for (uint8_t b = 0; b < kBlockCount; ++b) {
        expected.push_back({WRITE_BEGIN, b});
        for (uint8_t chunk = 0; chunk < kWriteChunkCount; ++chunk) expected.push_back({WRITE_BEGIN, chunk});
        expected.push_back({WRITE_SUM, b});
        expected.push_back({WRITE_ACCEPT, b});
        expected.push_back({COMMIT_BLOCK, b});
    }
    for (uint8_t slot = 1; slot <= kSlotCount; ++slot) expected.push_back({SENSITIVITY_SET, slot});
    expected.push_back({SESSION_CLOSE, 0});
    ASSERT_EQ(SentCommands(trace), expected);

    // Frames carry the block's bytes; the pad's WRITE_SUM answer is the block's byte sum.
    int block = -1;
    // frame tracks the walk within a block. 0 means the next WRITE_BEGIN is a header, and 1 to
    // kWriteChunkCount are data frames. kWriteChunkCount + 1 means the block's frames are done.
    std::size_t frame = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const auto& r = trace[i];
        if (!r.out) continue;
        ASSERT_EQ(r.bytes.size(), kCommandReportSize);
        // Data frames share WRITE_BEGIN with the header, so only the counter tells them apart.
        // After the last chunk it is reset, so the next WRITE_BEGIN is read as a header, whose
        // byte 5 is the block number.
        if (r.bytes[2] == WRITE_BEGIN && frame == kWriteChunkCount + 1) frame = 0;
        if (r.bytes[2] == WRITE_BEGIN && frame == 0) {
            block = r.bytes[5];
            frame = 1;
        } else if (r.bytes[2] == WRITE_BEGIN) {
            const auto& source = blocks[static_cast<std::size_t>(block)];
            const std::size_t chunk = frame - 1;
            // Data frame for chunk c carries the source bytes from c*kWriteChunkSize onward in
            // report bytes 6 to 21; the rest of the report must be zero.
            EXPECT_TRUE(std::equal(r.bytes.begin() + 6, r.bytes.begin() + 22, source.begin() + chunk * kWriteChunkSize))
                << "block " << block << " chunk " << chunk;
            EXPECT_TRUE(std::all_of(r.bytes.begin() + 22, r.bytes.end(), [](uint8_t x) { return x == 0; }));
            ++frame;
        } else if (r.bytes[2] == WRITE_SUM) {
            // The pad's answer follows its command directly in the trace. Its bytes 5 to 8 hold
            // the sum, least significant first, so 0x10, 0x02, 0, 0 reads as 0x210.
            ASSERT_FALSE(trace[i + 1].out);
            const auto& in = trace[i + 1].bytes;
            // The top byte is cast to uint32_t because a uint8_t promotes to int. A value of 0x80
            // or more shifted left by 24 does not fit in int.
            const uint32_t sum = in[5] | in[6] << 8 | in[7] << 16 | static_cast<uint32_t>(in[8]) << 24;
            EXPECT_EQ(sum, Sum(blocks[static_cast<std::size_t>(block)])) << "block " << block;
        } else if (r.bytes[2] == SENSITIVITY_SET) {
            // Tool sense {1, 0, 1, 0} goes out as the pad's low flags {0, 1, 0, 1}.
            EXPECT_EQ(r.bytes[6], r.bytes[5] % 2 == 0 ? 1 : 0) << "slot " << int(r.bytes[5]);
        }
    }
    // Besides the trace, the pad's stored blocks must equal what BuildActivationBlocks produced.
    // Its low flags must also be the inverse of the image's sensitivity.
    const auto state = pad->state();
    for (std::size_t b = 0; b < kBlockCount; ++b) EXPECT_EQ(state.blocks[b], blocks[b]) << "block " << b;
    EXPECT_EQ(state.low_sensitivity, (std::array<uint8_t, kSlotCount>{0, 1, 0, 1}));
}

TEST_F(ActivationTest, SwitchesAreWrittenOnlyForFirmwareFrom152InCodeUnitOrder) {
    struct Case {
        const char* version;
        bool written;
    };
    // The pad is not recreated between cases, and Outs takes only each case's own reports. Five
    // commits are expected in every case, whether or not the switches go out.
    for (const Case& c : {Case{"1.52", true}, Case{"1.6", true}, Case{"2.0", true}, Case{"1.5", false},
                          Case{"1.100", false}, Case{"1.05", false}, Case{"", false}}) {
        const auto outcome = Activate(c.version);
        const auto sent = SentCommands(Outs());
        EXPECT_TRUE(outcome.success) << c.version;
        EXPECT_EQ(outcome.sensitivity_written, c.written) << c.version;
        EXPECT_EQ(Count(sent, SENSITIVITY_SET), c.written ? 4u : 0u) << c.version;
        EXPECT_EQ(Count(sent, COMMIT_BLOCK), 5u) << c.version;
    }
}

TEST_F(ActivationTest, SwitchedOffLightingAndVibrationGoOutAsZerosButStayInTheImage) {
    const Block before = image.BlockImage(0);
    const auto outcome = Activate("1.52", {.lighting_on = false, .vibration_on = false});
    ASSERT_TRUE(outcome.success);
    Block sent = pad->state().blocks[0];
    // With both switches off, every byte from the light field through the vibration field goes out
    // as zero.
    for (std::size_t i = kLightOffset; i < kVibrationOffset + 2; ++i) EXPECT_EQ(sent[i], 0) << "byte " << i;
    // Copying the original bytes back over that range must give the whole original block, which
    // shows the zeros are the only change. The image itself must stay as it was.
    std::copy(before.begin() + kLightOffset, before.begin() + kVibrationOffset + 2, sent.begin() + kLightOffset);
    EXPECT_EQ(sent, before);  // nothing else differs
    EXPECT_EQ(image.BlockImage(0), before);

    // With lighting back on, the light bytes go out as in the image while the two vibration bytes
    // stay zero.
    ASSERT_TRUE(Activate("1.52", {.lighting_on = true, .vibration_on = false}).success);
    sent = pad->state().blocks[0];
    EXPECT_TRUE(std::equal(sent.begin() + kLightOffset, sent.begin() + kVibrationOffset, before.begin() + kLightOffset));
    EXPECT_EQ(sent[kVibrationOffset], 0);
    EXPECT_EQ(sent[kVibrationOffset + 1], 0);
}

TEST_F(ActivationTest, EachFailureRowFailsAsItShould) {
    struct Case {
        const char* faults;
        bool session_opened;
        std::array<bool, kBlockCount> committed;
        std::size_t sensitivity_sets;
        bool close_sent;
        int write_pauses;
    };
    const std::array<bool, kBlockCount> all{true, true, true, true, true};
    const std::array<bool, kBlockCount> none{};
    // The pause column counts block write attempts. With block 2 refused, 4 blocks once plus 5
    // tries of block 2 make 9. With commits unanswered, 5 tries for each of 5 blocks make 25. With
    // the slot-2 NAK all 5 blocks go once.
    const Case cases[] = {
        {"no-reply:71", false, none, 0, false, 0},                      // session not answered
        {"reject-write:2", true, {true, true, false, true, true}, 4, true, 9},  // block 2 refused 5 times
        {"no-reply:7c", true, none, 4, true, 25},                       // commits not answered
        {"sens-nak:2", true, all, 2, true, 5},                          // slots 3 and 4 skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        // Each row gets a fresh pad, a new handle in the shared slot and a reset pause count, so
        // no row sees another's faults or trace.
        pad = SimulatedController::Create();
        pad->SetTraceCapture(true);
        device = pad->Open();
        Fault(c.faults);
        write_pauses = 0;
        const auto outcome = Activate();
        const auto sent = SentCommands(Outs());
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.session_opened, c.session_opened);
        EXPECT_EQ(outcome.committed, c.committed);
        EXPECT_EQ(Count(sent, SENSITIVITY_SET), c.sensitivity_sets);
        EXPECT_EQ(Count(sent, SESSION_CLOSE), c.close_sent ? 1u : 0u);
        EXPECT_EQ(write_pauses, c.write_pauses);
        if (!c.session_opened) {
            EXPECT_EQ(sent.size(), 1u);  // nothing but the failing SESSION_OPEN
        }
    }
}

TEST_F(ActivationTest, RejectedBlockIsTriedFiveTimesAndTheNextBlockIsStillWritten) {
    Fault("reject-write:2");
    (void)Activate();
    const auto sent = SentCommands(Outs());
    // Each of the 5 tries of block 2 sends its sum and is refused. Block 2 is never committed, yet
    // the run still commits blocks 3 and 4.
    EXPECT_EQ(Count(sent, WRITE_SUM, 2), 5u);
    EXPECT_EQ(Count(sent, WRITE_REJECT, 2), 5u);
    EXPECT_EQ(Count(sent, COMMIT_BLOCK, 2), 0u);
    EXPECT_EQ(Count(sent, COMMIT_BLOCK, 3), 1u);
    EXPECT_EQ(Count(sent, COMMIT_BLOCK, 4), 1u);
}

TEST_F(ActivationTest, WithoutAPadNothingIsCommitted) {
    // Emptying the slot leaves no pad to talk to. The outcome reports no session and no commits,
    // and the pad's trace stays empty.
    device.reset();
    const auto outcome = Activate();
    EXPECT_FALSE(outcome.session_opened);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.committed_count, 0);
    EXPECT_TRUE(pad->TakeTrace().empty());
}

TEST_F(ActivationTest, PadUnpluggedMidActivationFailsWithoutHanging) {
    Fault("unplug-after:150");
    const auto started = std::chrono::steady_clock::now();
    const auto outcome = Activate();
    // Unplugged after 150 reports, the activation must still return within a second and leave at
    // least one block uncommitted.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_FALSE(outcome.success);
    EXPECT_LT(outcome.committed_count, kBlockCount);
}

}  // namespace
}  // namespace halvex
