// The simulated pad as an instrument: trace, faults, session rules, pad reports, plugging.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <QFile>
#include <QTemporaryDir>

#include "config/build_constants.h"
#include "controller/command_protocol.h"
#include "controller/command_sequences.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class PadTest : public ::testing::Test {
protected:
    // Trace capture lets tests read back every report through TakeTrace. The no-op pause keeps
    // command sequences from sleeping, and the 30ms read bound makes failed exchanges end quickly.
    PadTest() {
        pad->SetTraceCapture(true);
        device = pad->Open();
        protocol.set_pause([](std::chrono::milliseconds) {});
        protocol.set_read_timeout(30ms);
    }
    // Parses and installs a fault, failing the test with the parser's message if the text is
    // refused.
    void Fault(const std::string& text) {
        auto parsed = SimFaults::Parse(text);
        ASSERT_TRUE(parsed.faults) << parsed.error;
        pad->SetFaults(*parsed.faults);
    }
    // Reads one pad report and expects all 64 bytes within 30ms.
    NormalModeFirmware::PadReport Stream() {
        NormalModeFirmware::PadReport report{};
        EXPECT_EQ(device->Read(report, 30ms), 64);
        return report;
    }

    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    DeviceSlot device;
    // protocol is declared after device and built on it. Tests that reassign device
    // (UnplugAfter...) rely on the protocol then using the new handle.
    CommandProtocol protocol{device};
};

TEST_F(PadTest, TraceFileGetsOneLinePerReportInLowerCaseHex) {
    QTemporaryDir dir;
    const QString path = dir.filePath("trace.txt");
    // FromEnvironment reads the trace path and fault text at creation, so both variables are set
    // or cleared before the call. The trace variable is removed right after, so it cannot reach
    // later tests.
    qputenv("HALVEX_SIM_TRACE", path.toUtf8());
    qunsetenv("HALVEX_SIM_FAULTS");
    auto setup = SimulatedController::FromEnvironment({});
    qunsetenv("HALVEX_SIM_TRACE");
    ASSERT_TRUE(setup.controller) << setup.error;
    DeviceSlot dev;
    dev = setup.controller->Open();
    CommandProtocol p(dev);
    // SESSION_CLOSE succeeds without an open session. Two of them give two OUT and two IN lines.
    // Each OUT is 5 header bytes plus 28 zero bytes (33 in all), and each IN is 5 plus 60 (65 in
    // all), written in lower-case hex.
    ASSERT_TRUE(p.SendCommand(SESSION_CLOSE, 0));
    ASSERT_TRUE(p.SendCommand(SESSION_CLOSE, 0));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5);  // four reports and the empty rest after the last newline
    EXPECT_EQ(lines[0], "OUT 05a5795a86" + QByteArray(28 * 2, '0'));
    EXPECT_EQ(lines[1], "IN 01a5795a86" + QByteArray(60 * 2, '0'));
    EXPECT_EQ(lines[2], lines[0]);
}

TEST_F(PadTest, FaultsFromTheEnvironmentAreCheckedAndApplied) {
    // An out-of-range slot makes FromEnvironment refuse to build a controller. The valid
    // no-reply:79 then silences the code 0x79 that SESSION_CLOSE carries in its header (see the
    // trace above), while SESSION_OPEN still answers.
    qputenv("HALVEX_SIM_FAULTS", "sens-nak:9");
    EXPECT_FALSE(SimulatedController::FromEnvironment({}).controller);
    qputenv("HALVEX_SIM_FAULTS", "no-reply:79");
    auto setup = SimulatedController::FromEnvironment({});
    qunsetenv("HALVEX_SIM_FAULTS");
    ASSERT_TRUE(setup.controller) << setup.error;
    DeviceSlot dev;
    dev = setup.controller->Open();
    CommandProtocol p(dev);
    EXPECT_FALSE(p.SendCommand(SESSION_CLOSE, 0));
    EXPECT_TRUE(p.SendCommand(SESSION_OPEN, 0));
}

TEST_F(PadTest, SessionNeedsTheOpeningPatternAndGuardsOtherCommands) {
    // Without a session, both a plain command and a sensitivity query are refused.
    EXPECT_FALSE(protocol.SendCommand(READ_BEGIN, 0));  // no session yet
    uint8_t b6 = kSensitivityQueryByte;
    EXPECT_FALSE(protocol.SendCommandPair(SENSITIVITY_GET, 1, b6, true));

    std::array<uint8_t, 33> wrong_mask{0x05, 0xA5, SESSION_OPEN, 0x5A, Complement(SESSION_OPEN)};
    // Bytes 6–32 are filled with i ^ (kSessionOpenMask + 1), a pattern other than the one the
    // protocol sends. The pad answers, but not with a framed report, and no session opens.
    for (std::size_t i = 6; i < 33; ++i) wrong_mask[i] = static_cast<uint8_t>(i ^ (build::kSessionOpenMask + 1));
    ASSERT_TRUE(device->SetOutputReport(wrong_mask));
    Reply reply{kReplyReportId};
    ASSERT_TRUE(device->GetInputReport(reply, 1000ms));
    EXPECT_FALSE(IsFramedReport(reply));

    EXPECT_TRUE(protocol.SendCommand(SESSION_OPEN, 0));
    EXPECT_TRUE(protocol.SendCommand(READ_BEGIN, 0));
    EXPECT_TRUE(protocol.SendCommand(SESSION_CLOSE, 0));
    // Closing the session guards READ_BEGIN again.
    EXPECT_FALSE(protocol.SendCommand(READ_BEGIN, 0));
}

TEST_F(PadTest, SensitivityIsHeldAsLowFlagAndSensNakRefusesOneSlot) {
    ASSERT_TRUE(protocol.SendCommand(SESSION_OPEN, 0));
    // Only slot 2 is refused. Its reply byte 6 is 0x00 instead of 0xFF and its low flag stays 0,
    // so the stored flags end as {1, 0, 1, 1}.
    Fault("sens-nak:2");
    for (uint8_t slot = 1; slot <= 4; ++slot) {
        uint8_t low = 1;
        EXPECT_EQ(protocol.SendCommandPair(SENSITIVITY_SET, slot, low, false), slot != 2) << int(slot);
        EXPECT_EQ(protocol.reply()[6], slot == 2 ? 0x00 : 0xFF);
    }
    EXPECT_EQ(pad->state().low_sensitivity, (std::array<uint8_t, 4>{1, 0, 1, 1}));
    uint8_t answer = kSensitivityQueryByte;
    // The query byte goes in and the stored flag comes back in the same variable, here 1 for slot
    // 3.
    ASSERT_TRUE(protocol.SendCommandPair(SENSITIVITY_GET, 3, answer, true));
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(protocol.SendCommandPair(SENSITIVITY_GET, 5, answer, true));  // no such slot
}

TEST_F(PadTest, UnplugAfterCountsReportsThenEveryCallFailsUntilReplugged) {
    int changes = 0;
    pad->SetChangeListener([&] { ++changes; });
    // Reports in both directions count. The first SESSION_OPEN uses out and in (2), the second's
    // out is report 3, and then the pad unplugs, so the trace holds 3 lines. The listener fires
    // once on the unplug and once more on Plug.
    Fault("unplug-after:3");
    EXPECT_TRUE(protocol.SendCommand(SESSION_OPEN, 0));   // reports 1, 2
    EXPECT_FALSE(protocol.SendCommand(SESSION_OPEN, 0));  // report 3 goes out, the answer never comes
    EXPECT_EQ(pad->TakeTrace().size(), 3u);
    EXPECT_FALSE(pad->plugged());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(pad->Open());
    std::array<uint8_t, 64> buffer{};
    // A handle opened before the unplug reads -1 (an error), not 0 (a timeout).
    EXPECT_EQ(device->Read(buffer, 1ms), -1);

    pad->Plug();
    EXPECT_EQ(changes, 2);
    // Replugging does not revive an old handle; only a new Open works, and the fault does not fire
    // again.
    EXPECT_FALSE(protocol.SendCommand(SESSION_OPEN, 0));  // the old handle stays dead
    device = pad->Open();
    EXPECT_TRUE(protocol.SendCommand(SESSION_OPEN, 0));   // the fault fired once
}

TEST_F(PadTest, SlowRepliesTakeTheirTimeAndReadsTimeOut) {
    // Each reply is held back 40ms. A 10ms stream read gives up with 0 before the report is due,
    // and a 100ms read then gets it.
    Fault("slow:40");
    protocol.set_read_timeout(200ms);
    const auto start = Clock::now();
    EXPECT_TRUE(protocol.SendCommand(SESSION_OPEN, 0));
    EXPECT_GE(Clock::now() - start, 40ms);
    ASSERT_TRUE(protocol.SendCommand(STREAM_START, 0));

    std::array<uint8_t, 64> buffer{};
    const auto read_start = Clock::now();
    EXPECT_EQ(device->Read(buffer, 10ms), 0);  // slower than the bound: timed out
    EXPECT_LT(Clock::now() - read_start, 40ms);
    EXPECT_EQ(device->Read(buffer, 100ms), 64);
}

// The reply to a command is bounded like every other read: a pad slower than the bound fails the
// exchange once the bound has passed, instead of holding the caller for as long as it takes.
TEST_F(PadTest, CommandReplySlowerThanTheReadBoundFailsWithinTheBound) {
    // A 1500ms delay against a 30ms bound: the exchange must fail after at least 30ms and well
    // before 500ms. The trace then holds no IN line, because the delayed reply is dropped.
    Fault("slow:1500");
    protocol.set_read_timeout(30ms);
    const auto start = Clock::now();
    EXPECT_FALSE(protocol.SendCommand(SESSION_OPEN, 0));
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 30ms);
    EXPECT_LT(took, 500ms);
    const auto trace = pad->TakeTrace();
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const std::string& line) { return line.starts_with("IN"); }),
              0);  // the late reply never reached the host
}

// With no stream started, a read ends with 0 and the streamed version read fails.
TEST_F(PadTest, ReadsWithoutStreamTimeOut) {
    std::array<uint8_t, 64> buffer{};
    EXPECT_EQ(device->Read(buffer, 5ms), 0);
    QString version;
    EXPECT_FALSE(protocol.ReadStreamedVersion(version));
}

TEST_F(PadTest, StreamRunsFromStreamStartToStreamStop) {
    CommandSequences sequences(protocol);
    std::array<uint8_t, 64> buffer{};
    ASSERT_TRUE(protocol.SendCommand(SESSION_CLOSE, 0));
    // STREAM_START needs a session. LiveCaptureOn opens one and starts the stream, and each read
    // then returns a full report, not only when inputs change.
    EXPECT_FALSE(protocol.SendCommand(STREAM_START, 0)) << "no session, no stream";
    EXPECT_EQ(device->Read(buffer, 5ms), 0);
    ASSERT_TRUE(sequences.LiveCaptureOn());
    pad->SetInputPressed(5, true);
    EXPECT_EQ(device->Read(buffer, 5ms), 64);
    EXPECT_EQ(buffer[5], 0x28);
    EXPECT_EQ(device->Read(buffer, 5ms), 64) << "every read gets the live report";
    ASSERT_TRUE(sequences.StreamOff());
    EXPECT_EQ(device->Read(buffer, 5ms), 0);
}

// Each case gives the whole expected byte. Codes 0–3 are hat directions in byte 5's low nibble,
// where 8 means released. Other byte-5 bits add to that 8: code 4 gives 0x10 | 0x08 = 0x18. Each
// release must restore the idle report exactly, so no press leaves a bit behind.
TEST_F(PadTest, PadReportCarriesPressedInputsWhereLiveCaptureLooksForThem) {
    struct Case {
        int code;
        std::size_t byte;
        uint8_t value;  // whole byte (byte 5 low nibble: hat)
    } const cases[] = {
        {0, 5, 0x02}, {1, 5, 0x06}, {2, 5, 0x00}, {3, 5, 0x04}, {4, 5, 0x18}, {5, 5, 0x28},
        {6, 5, 0x48}, {7, 5, 0x88}, {8, 6, 0x01}, {9, 6, 0x02}, {10, 6, 0x04}, {11, 6, 0x08},
        {14, 6, 0x40}, {15, 6, 0x80}, {17, 7, 0x02},
    };
    ASSERT_TRUE(CommandSequences(protocol).LiveCaptureOn());
    const auto idle = Stream();
    EXPECT_EQ(idle[0], 0x01);
    EXPECT_EQ(idle[1], 0x80);
    EXPECT_EQ(idle[4], 0x80);
    EXPECT_EQ(idle[5], 0x08);  // hat released
    EXPECT_EQ(idle[61], 0x01);
    EXPECT_EQ(idle[62], 0x52);
    for (const auto& c : cases) {
        ASSERT_TRUE(pad->SetInputPressed(c.code, true)) << c.code;
        EXPECT_EQ(Stream()[c.byte], c.value) << c.code;
        pad->SetInputPressed(c.code, false);
        EXPECT_EQ(Stream(), idle) << c.code;
    }
    pad->SetInputPressed(2, true);  // up
    pad->SetInputPressed(0, true);  // right
    // Up and right together give hat value 1.
    EXPECT_EQ(Stream()[5] & 0x0F, 1);  // diagonal
    EXPECT_FALSE(pad->SetInputPressed(21, true));  // M4 has no bit in the pad report
}

TEST_F(PadTest, RumbleReportIsRecorded) {
    // Byte 4 is recorded as right and byte 5 as left. Each rumble report adds 1 to the count, and
    // the pad sends no input report in reply.
    std::array<uint8_t, 32> rumble{0x05, 0x01, 0, 0, 0xFF, 0x00};
    ASSERT_TRUE(device->SetOutputReport(rumble));
    EXPECT_EQ(pad->rumble().right, 0xFF);
    EXPECT_EQ(pad->rumble().left, 0x00);
    rumble[4] = 0;
    ASSERT_TRUE(device->SetOutputReport(rumble));
    EXPECT_EQ(pad->rumble().right, 0);
    EXPECT_EQ(pad->rumble().reports, 2);
    Reply reply{kReplyReportId};
    EXPECT_FALSE(device->GetInputReport(reply, 1000ms));  // rumble has no answer
}

TEST_F(PadTest, ProtocolRumbleReportIs32BytesWithOneByteAMotor) {
    ASSERT_TRUE(protocol.SendRumble(true, false));
    ASSERT_TRUE(protocol.SendRumble(false, true));
    ASSERT_TRUE(protocol.SendRumble(false, false));
    // Each rumble report is 6 shown bytes plus 26 zero bytes (52 hex digits), 32 in all. The first
    // argument sets byte 4 and the second byte 5, each 0xFF when true and 0 when false.
    const std::string zeros26(52, '0');
    EXPECT_EQ(pad->TakeTrace(), (std::vector<std::string>{"OUT 05010000ff00" + zeros26, "OUT 0501000000ff" + zeros26,
                                                          "OUT 050100000000" + zeros26}));
    EXPECT_EQ(pad->rumble().reports, 3);
    EXPECT_EQ(pad->rumble().left, 0);
}

TEST_F(PadTest, APreviewIsLiveUntilItsSessionClosesOrBlockZeroIsCommitted) {
    SimulatorState state = SimulatorState::Factory();
    state.blocks[0][offsetof(GeneralBlock, light_value)] = 200;
    state.blocks[0][offsetof(GeneralBlock, vibration_left)] = 40;
    pad->SetState(state);
    EXPECT_FALSE(pad->live_general().previewing);
    EXPECT_EQ(pad->live_general().light_value, 200);

    Block preview = state.blocks[0];
    preview[offsetof(GeneralBlock, light_mode)] = 2;
    // light_value is stored little-endian over two bytes: 0xE8 + 0x03 * 256 = 1000.
    preview[offsetof(GeneralBlock, light_value)] = 0xE8;  // 1000
    preview[offsetof(GeneralBlock, light_value) + 1] = 0x03;
    preview[offsetof(GeneralBlock, vibration_left)] = 90;
    CommandSequences sequences(protocol);
    ASSERT_TRUE(sequences.PreviewGeneral(preview));
    LiveGeneral live = pad->live_general();
    EXPECT_TRUE(live.previewing);
    EXPECT_EQ(live.light_mode, 2);
    EXPECT_EQ(live.light_value, 1000);
    EXPECT_EQ(live.vibration_left, 90);
    EXPECT_EQ(pad->state().blocks[0], state.blocks[0]) << "a preview is not stored";

    // Resetting the session ends the preview, and the live values fall back to the stored block's
    // light_value of 200.
    ASSERT_TRUE(sequences.SessionReset());
    EXPECT_FALSE(pad->live_general().previewing);
    EXPECT_EQ(pad->live_general().light_value, 200);

    // Previewed, then the same block written and committed, as an activation does: stored and live.
    ASSERT_TRUE(sequences.PreviewGeneral(preview));
    // Writing and committing block 0 after a preview stores it and ends the previewing flag while
    // keeping its values live.
    ASSERT_TRUE(protocol.WriteBlock(0, preview));
    ASSERT_TRUE(protocol.SendCommand(COMMIT_BLOCK, 0));
    live = pad->live_general();
    EXPECT_FALSE(live.previewing);
    EXPECT_EQ(live.light_value, 1000);
    EXPECT_EQ(pad->state().blocks[0], preview);
}

TEST_F(PadTest, HandlesBelongToOneModeAndIdentityFollowsTheMode) {
    EXPECT_EQ(pad->vendor_id(), build::NormalModeVendorId);
    EXPECT_EQ(pad->product_id(), build::NormalModeProductId);
    std::array<uint8_t, 65> raw{};
    // In normal mode a raw 65-byte write is refused. After EnterBootLoader the normal-mode handle
    // behind protocol fails.
    EXPECT_FALSE(device->Write(raw));  // normal mode takes no raw reports
    pad->EnterBootLoader();
    EXPECT_FALSE(protocol.SendCommand(SESSION_OPEN, 0));
    auto boot = pad->Open();
    std::array<uint8_t, 33> command{0x05, 0xA5, SESSION_OPEN, 0x5A, Complement(SESSION_OPEN)};
    EXPECT_FALSE(boot->SetOutputReport(command));  // the boot loader takes no framed commands
    pad->ExitBootLoader();
    // After ExitBootLoader the boot handle is refused as well, so a handle never crosses a mode
    // change.
    EXPECT_FALSE(boot->Write(raw));
}

// The flashing worker changes the pad while the UI thread may drop the bus the pad sits on: the
// pad's listener must never reach a bus that is being destroyed (the sanitizer build catches it).
TEST(PadOnABus, BusMayGoAwayWhileAnotherThreadChangesThePad) {
    const auto pad = SimulatedController::Create();
    std::atomic<bool> done = false;
    // The worker loop always ends right after Plug, so the pad is plugged once it is joined.
    std::thread worker([&] {
        while (!done) {
            pad->Unplug();
            pad->Plug();
        }
    });
    // Each round attaches the pad to a new bus and destroys that bus while the worker keeps
    // changing the pad's plug state.
    for (int round = 0; round < 300; ++round) {
        auto bus = std::make_unique<SimulatedDeviceBus>();
        bus->AttachController(pad);
        (void)bus->Enumerate();
    }
    done = true;
    worker.join();
    auto bus = std::make_unique<SimulatedDeviceBus>();
    bus->AttachController(pad);
    // A fresh bus must still find exactly one device once the worker has stopped.
    EXPECT_EQ(bus->Enumerate().size(), 1u);
}

}  // namespace
}  // namespace halvex
