// The command groups the program sends, checked on the simulated pad's trace.
#include <gtest/gtest.h>

#include "controller/command_sequences.h"
#include "controller/trace_helpers.h"
#include "sim/simulated_controller.h"

namespace halvex {
namespace {

using testing::ParseTrace;
using testing::SentCommands;
using namespace std::chrono_literals;

class SequencesTest : public ::testing::Test {
protected:
    // Every pause the protocol asks for is recorded in pauses. A 50 ms read time-out bounds each
    // unanswered reply.
    SequencesTest() {
        pad->SetTraceCapture(true);
        device = pad->Open();
        protocol.set_pause([this](std::chrono::milliseconds ms) { pauses.push_back(ms); });
        protocol.set_read_timeout(50ms);
    }
    // Parses without checking the result. An empty text, as used between rows of the short-groups
    // test, leaves the pad answering normally.
    void Fault(const std::string& text) { pad->SetFaults(*SimFaults::Parse(text).faults); }
    // Takes the trace gathered since the last call, so each check sees only the commands of the
    // step just run.
    std::vector<testing::Sent> Taken() { return SentCommands(ParseTrace(pad->TakeTrace())); }

    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    ControllerImage image;
    DeviceSlot device;
    CommandProtocol protocol{device};
    CommandSequences sequences{protocol};
    std::vector<std::chrono::milliseconds> pauses;
};

// One block read is READ_BEGIN, then READ_CHUNK 0 to 47, then READ_SUM, which makes 50 commands.
std::vector<testing::Sent> BlockRead(uint8_t block) {
    std::vector<testing::Sent> s = {{READ_BEGIN, block}};
    for (uint8_t c = 0; c < 48; ++c) s.push_back({READ_CHUNK, c});
    s.push_back({READ_SUM, block});
    return s;
}

TEST_F(SequencesTest, ImageReadOrderPausesAndInvertedSensitivity) {
    SimulatorState state = SimulatorState::Factory();
    state.blocks[3][5] = 0x99;
    state.blocks[0][10] = 'A';  // first name
    state.low_sensitivity = {1, 0, 0, 1};
    pad->SetState(state);
    image.context.stick_sensitivity.fill(1);

    // The pad's low flags {1, 0, 0, 1} come back inverted as sensitivity {0, 1, 1, 0}, overwriting
    // the image's ones.
    const ImageReadResult result = sequences.ReadImage(image);
    EXPECT_TRUE(result.session_opened);
    EXPECT_TRUE(result.last_block_read);
    EXPECT_EQ(image.BlockImage(3)[5], 0x99);
    EXPECT_EQ(image.GetProfileName(0), QStringLiteral("A"));
    EXPECT_EQ(image.context.stick_sensitivity, (std::array<uint8_t, 4>{0, 1, 1, 0}));

    // The general block 0 is read last, after blocks 1 to 4. Each block read is followed by one 20
    // ms pause, so there are 5 in all.
    std::vector<testing::Sent> expected = {{SESSION_OPEN, 0}};
    for (uint8_t block : {1, 2, 3, 4, 0}) {
        const auto b = BlockRead(block);
        expected.insert(expected.end(), b.begin(), b.end());
    }
    for (uint8_t slot = 1; slot <= 4; ++slot) expected.push_back({SENSITIVITY_GET, slot});
    expected.push_back({SESSION_CLOSE, 0});
    EXPECT_EQ(Taken(), expected);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(5, 20ms));
}

TEST_F(SequencesTest, ImageReadWithoutSessionSendsOnlyTheOpen) {
    Fault("no-reply:71");
    image.GetProfile(0).button_map[0] = 77;
    // With the open unanswered nothing else is sent, and the image keeps the 77 set beforehand.
    const ImageReadResult result = sequences.ReadImage(image);
    EXPECT_FALSE(result.session_opened);
    EXPECT_FALSE(result.last_block_read);
    EXPECT_EQ(image.GetProfile(0).button_map[0], 77);
    EXPECT_EQ(Taken(), (std::vector<testing::Sent>{{SESSION_OPEN, 0}}));
}

TEST_F(SequencesTest, ImageReadReportsTheGeneralBlockResultAsTheLastRead) {
    // last_block_read follows block 0, the last block read. A bad sum on block 0 clears it, while
    // a bad sum on block 3 clears only block_read[3].
    Fault("read-sum-bad:0");
    EXPECT_FALSE(sequences.ReadImage(image).last_block_read);
    Fault("read-sum-bad:3");
    const auto result = sequences.ReadImage(image);
    EXPECT_TRUE(result.last_block_read);
    EXPECT_FALSE(result.block_read[3]);
}

TEST_F(SequencesTest, SensitivityAnswerOfTwoOrMoreLeavesTheSlotAlone) {
    SimulatorState state = SimulatorState::Factory();
    state.low_sensitivity = {1, 2, 0xFF, 0};
    pad->SetState(state);
    image.context.stick_sensitivity = {7, 7, 7, 7};
    (void)sequences.ReadImage(image);
    // Only answers 0 and 1 are taken, and they are inverted: slot 1's 1 becomes 0 and slot 4's 0
    // becomes 1. The answers 2 and 0xFF leave 7.
    EXPECT_EQ(image.context.stick_sensitivity, (std::array<uint8_t, 4>{0, 7, 7, 1}));
}

TEST_F(SequencesTest, ChunksThatDoNotArriveKeepTheImageBytes) {
    // When chunk replies do not arrive, those image bytes keep their earlier values.
    Fault("no-reply:73");
    image.GetProfile(1).button_map[4] = 0x42;
    (void)sequences.ReadImage(image);
    EXPECT_EQ(image.GetProfile(1).button_map[4], 0x42);
}

TEST_F(SequencesTest, GeneralBlockReadClosesTheSession) {
    Block buffer{};
    SimulatorState state = SimulatorState::Factory();
    state.blocks[0][4] = 2;
    pad->SetState(state);
    EXPECT_TRUE(sequences.ReadGeneralBlock(buffer));
    EXPECT_EQ(buffer[4], 2);
    const auto sent = Taken();
    EXPECT_EQ(sent.front(), (testing::Sent{SESSION_OPEN, 0}));
    EXPECT_EQ(sent.back(), (testing::Sent{SESSION_CLOSE, 0}));
    // 52 commands make up the read: the open, one 50-command block read and the close. There is a
    // single 20 ms pause.
    EXPECT_EQ(sent.size(), 52u);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{20ms});
}

TEST_F(SequencesTest, GeneralPreviewWritesBlock0ThenAppliesWithoutClosing) {
    Block general{};
    general[8] = 55;
    EXPECT_TRUE(sequences.PreviewGeneral(general));
    ASSERT_TRUE(pad->applied_general());
    EXPECT_EQ((*pad->applied_general())[8], 55);
    // The preview changes what the pad applies, not its stored block 0. It leaves the session open
    // and asks for no pause.
    EXPECT_EQ(pad->state().blocks[0][8], 0);  // previewed, not stored
    const auto sent = Taken();
    EXPECT_EQ(sent.back(), (testing::Sent{APPLY_GENERAL, 0}));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), testing::Sent{SESSION_CLOSE, 0}), 0);
    EXPECT_TRUE(pauses.empty());
}

TEST_F(SequencesTest, GeneralPreviewTriesFiveTimesWithPausesAndReturnsTheApplyResult) {
    Fault("reject-write:0");
    EXPECT_TRUE(sequences.PreviewGeneral(Block{}));
    const auto sent = Taken();
    // A refused write is tried 5 times with a 5 ms pause each. The result is still true because it
    // is the APPLY_GENERAL result, and that command is answered.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), testing::Sent{WRITE_REJECT, 0}), 5);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(5, 5ms));

    // With "no-reply:7b" the preview fails. With the open unanswered, it stops right after
    // SESSION_OPEN.
    Fault("no-reply:7b");
    EXPECT_FALSE(sequences.PreviewGeneral(Block{}));
    Fault("no-reply:71");
    EXPECT_FALSE(sequences.PreviewGeneral(Block{}));
    EXPECT_EQ(Taken().back(), (testing::Sent{SESSION_OPEN, 0}));
}

TEST_F(SequencesTest, VersionReadStreamsOneReportBetweenStartAndStop) {
    pad->SetFirmwareVersion(0x01, 0x05);
    QString version;
    EXPECT_TRUE(sequences.ReadVersion(version));
    EXPECT_EQ(version, QStringLiteral("1.5"));
    const auto trace = ParseTrace(pad->TakeTrace());
    // Nine reports: four commands with their four replies, plus one 64-byte streamed report. It
    // sits at index 4, after STREAM_START's reply and before the second SESSION_OPEN.
    ASSERT_EQ(trace.size(), 9u);
    EXPECT_FALSE(trace[4].out);
    EXPECT_EQ(trace[4].bytes.size(), 64u);
    EXPECT_EQ(trace[4].bytes[61], 0x01);
    const std::vector<testing::Sent> expected = {
        {SESSION_OPEN, 0}, {STREAM_START, 0}, {SESSION_OPEN, 0}, {STREAM_STOP, 0}};
    EXPECT_EQ(SentCommands(trace), expected);
}

TEST_F(SequencesTest, VersionReadSkipsTheReportOnlyInTheTimerForm) {
    Fault("no-reply:71");
    QString version = QStringLiteral("kept");
    // kOnlyAfterOpen skips the streamed read when the open fails, so the earlier text is kept.
    EXPECT_FALSE(sequences.ReadVersion(version, VersionReadMode::kOnlyAfterOpen));
    EXPECT_EQ(version, QStringLiteral("kept"));
    EXPECT_FALSE(sequences.ReadVersion(version, VersionReadMode::kAlways));
    EXPECT_TRUE(version.isEmpty());  // read attempted, nothing streamed, time-out
}

TEST_F(SequencesTest, ShortGroupsSendTheirSecondCommandOnlyAfterAnOpenSession) {
    struct Case {
        const char* name;
        // A member pointer lets one table drive each group; each group returns whether it went
        // through.
        bool (CommandSequences::*run)();
        uint8_t second;
    };
    const Case cases[] = {
        {"live capture on", &CommandSequences::LiveCaptureOn, STREAM_START},
        {"stream off", &CommandSequences::StreamOff, STREAM_STOP},
        {"session reset", &CommandSequences::SessionReset, SESSION_CLOSE},
    };
    for (const auto& c : cases) {
        // An empty fault text makes each row first run its group against a session that opens.
        Fault("");
        EXPECT_TRUE((sequences.*c.run)()) << c.name;
        EXPECT_EQ(Taken(), (std::vector<testing::Sent>{{SESSION_OPEN, 0}, {c.second, 0}})) << c.name;
        Fault("no-reply:71");
        EXPECT_FALSE((sequences.*c.run)()) << c.name;
        EXPECT_EQ(Taken(), (std::vector<testing::Sent>{{SESSION_OPEN, 0}})) << c.name;
    }
    // Quit sends SESSION_CLOSE alone, without opening a session first.
    sequences.Quit();
    EXPECT_EQ(Taken(), (std::vector<testing::Sent>{{SESSION_CLOSE, 0}}));
}

TEST_F(SequencesTest, EnterUpdateModeRestartsThePadAsItsBootLoader) {
    // EnterUpdateMode restarts the pad in boot-loader mode under other ids. A new handle must be
    // opened in the slot before the update-mode query answers with the pad's version.
    EXPECT_TRUE(sequences.EnterUpdateMode());
    EXPECT_EQ(pad->mode(), SimMode::kBootLoader);
    EXPECT_EQ(pad->vendor_id(), 0x0079);
    EXPECT_EQ(pad->product_id(), 0x1836);
    EXPECT_FALSE(protocol.SendCommand(SESSION_OPEN, 0));  // the old handle is gone

    device = pad->Open();
    bool ok = false;
    EXPECT_EQ(protocol.QueryUpdateModeVersion(&ok), QStringLiteral("1.52"));
    EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace halvex
