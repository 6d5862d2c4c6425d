// The protocol's own rules, driven by scripted replies: framing, report layouts, the two-byte
// commands, version texts and the results without a device.
#include <gtest/gtest.h>

#include "config/build_constants.h"
#include "controller/command_protocol.h"
#include "controller/scripted_device.h"
#include "controller/version_text.h"

namespace halvex {
namespace {

using testing::ScriptedDevice;

// Builds an input report of kReplyReportSize bytes with the reply id in byte 0 and the given
// offset/value pairs. Every other byte is zero, so such a reply alone carries no framing.
std::vector<uint8_t> ReplyWith(std::initializer_list<std::pair<std::size_t, uint8_t>> bytes) {
    std::vector<uint8_t> reply(kReplyReportSize, 0);
    reply[0] = kReplyReportId;
    for (auto [offset, value] : bytes) reply[offset] = value;
    return reply;
}

// A reply that passes framing: 0xA5 and 0x5A around the code, with the code's complement in byte
// 4.
std::vector<uint8_t> Framed(uint8_t code) {
    return ReplyWith({{1, 0xA5}, {2, code}, {3, 0x5A}, {4, static_cast<uint8_t>(~code)}});
}

class ProtocolTest : public ::testing::Test {
protected:
    // The scripted device is owned by the slot. script keeps a raw pointer to it so tests can
    // queue replies and read what was sent.
    ProtocolTest() {
        auto scripted = std::make_unique<ScriptedDevice>();
        script = scripted.get();
        device = std::move(scripted);
    }
    DeviceSlot device;
    ScriptedDevice* script = nullptr;
    CommandProtocol protocol{device};
};

struct FramingCase {
    const char* name;
    uint8_t b1, b2, b3, b4;
    bool accepted;
};

TEST_F(ProtocolTest, ReplyFramingDecidesSendCommandWithoutComparingTheCode) {
    const FramingCase cases[] = {
        {"echo of the command", 0xA5, 0x72, 0x5A, 0x8D, true},
        {"other code 7F/80", 0xA5, 0x7F, 0x5A, 0x80, true},
        {"00/FF", 0xA5, 0x00, 0x5A, 0xFF, true},
        {"FF/FF adds to 510", 0xA5, 0xFF, 0x5A, 0xFF, false},
        {"complement off by one", 0xA5, 0x72, 0x5A, 0x8C, false},
        {"first sync wrong", 0xA4, 0x72, 0x5A, 0x8D, false},
        {"second sync wrong", 0xA5, 0x72, 0x5B, 0x8D, false},
        {"all zero", 0x00, 0x00, 0x00, 0x00, false},
    };
    // Every row sends READ_BEGIN, so accepted rows with other codes show that the code is never
    // compared. What decides is the two sync bytes and byte 4 being the complement of byte 2, so
    // the two add up to 0xFF.
    for (const auto& c : cases) {
        script->input_reports.push_back({ReplyWith({{1, c.b1}, {2, c.b2}, {3, c.b3}, {4, c.b4}})});
        EXPECT_EQ(protocol.SendCommand(READ_BEGIN, 1), c.accepted) << c.name;
    }
}

TEST_F(ProtocolTest, CommandReportIs33BytesWithComplementArgumentAndZeroPayload) {
    script->input_reports.push_back({Framed(READ_SUM)});
    ASSERT_TRUE(protocol.SendCommand(READ_SUM, 3));
    ASSERT_EQ(script->outputs.size(), 1u);
    const auto& out = script->outputs[0];
    ASSERT_EQ(out.size(), kCommandReportSize);
    // Bytes 2 and 4 hold the code and its complement, 0x74 and 0x8B, which add up to 0xFF. Byte 5
    // holds the argument.
    EXPECT_EQ(out[0], 0x05);
    EXPECT_EQ(out[1], 0xA5);
    EXPECT_EQ(out[2], 0x74);
    EXPECT_EQ(out[3], 0x5A);
    EXPECT_EQ(out[4], 0x8B);
    EXPECT_EQ(out[5], 3);
    for (std::size_t i = 6; i < out.size(); ++i) EXPECT_EQ(out[i], 0) << i;
    EXPECT_EQ(script->first_byte_on_get.at(0), 0x01);  // input report id preset
}

TEST_F(ProtocolTest, SessionOpenCarriesTheMaskedOffsetsAsPayload) {
    script->input_reports.push_back({Framed(SESSION_OPEN)});
    ASSERT_TRUE(protocol.SendCommand(SESSION_OPEN, 0));
    const auto& out = script->outputs.at(0);
    // SESSION_OPEN's payload bytes 6 to 32 are each their own offset XORed with
    // build::kSessionOpenMask. Other commands carry a zero payload.
    for (std::size_t i = 6; i <= 32; ++i) EXPECT_EQ(out[i], static_cast<uint8_t>(i ^ build::kSessionOpenMask)) << i;
}

TEST_F(ProtocolTest, ReplyStaysReadableUntilTheNextCommandWhichClearsIt) {
    // Reply bytes 6 to 37 are marked 0xAB, and the check reads byte 37, the last of them. The
    // second command gets a failed read; byte 37 back at zero shows the buffer was cleared first.
    auto reply = Framed(READ_CHUNK);
    std::fill(reply.begin() + 6, reply.begin() + 38, 0xAB);
    script->input_reports.push_back({reply});
    ASSERT_TRUE(protocol.SendCommand(READ_CHUNK, 0));
    EXPECT_EQ(protocol.reply()[37], 0xAB);
    script->input_reports.push_back({{}, false});
    EXPECT_FALSE(protocol.SendCommand(READ_CHUNK, 1));
    EXPECT_EQ(protocol.reply()[37], 0);  // cleared at the start of the command
}

TEST_F(ProtocolTest, FailedSendSkipsTheReplyRead) {
    script->outputs_fail = true;
    script->input_reports.push_back({Framed(SESSION_OPEN)});
    EXPECT_FALSE(protocol.SendCommand(SESSION_OPEN, 0));
    // The queued reply is still there afterwards, so SendCommand stopped before reading any reply.
    EXPECT_EQ(script->input_reports.size(), 1u);
}

struct PairCase {
    const char* name;
    bool query;
    std::vector<uint8_t> reply;  // empty: no reply
    bool expected;
    uint8_t b6_after;
};

TEST_F(ProtocolTest, TwoByteCommandsJudgeByte6AndIgnoreFraming) {
    // These replies carry only byte 6 and no framing, so byte 6 alone decides. A query succeeds on
    // 0 or 1 and hands byte 6 back through b6 even on failure. A set succeeds only on 0xFF and
    // leaves b6 as sent.
    const PairCase cases[] = {
        {"query 0", true, ReplyWith({{6, 0}}), true, 0},
        {"query 1", true, ReplyWith({{6, 1}}), true, 1},
        {"query 2 fails but is handed back", true, ReplyWith({{6, 2}}), false, 2},
        {"query FF", true, ReplyWith({{6, 0xFF}}), false, 0xFF},
        {"query without reply", true, {}, false, kSensitivityQueryByte},
        {"set FF", false, ReplyWith({{6, 0xFF}}), true, 1},
        {"set 00", false, ReplyWith({{6, 0x00}}), false, 1},
        {"set FE", false, ReplyWith({{6, 0xFE}}), false, 1},
    };
    for (const auto& c : cases) {
        script->outputs.clear();
        // An empty reply is queued as a failed read, which leaves a query's b6 at
        // kSensitivityQueryByte.
        script->input_reports.push_back({c.reply, !c.reply.empty()});
        uint8_t b6 = c.query ? kSensitivityQueryByte : 1;
        EXPECT_EQ(protocol.SendCommandPair(c.query ? SENSITIVITY_GET : SENSITIVITY_SET, 3, b6, c.query), c.expected)
            << c.name;
        EXPECT_EQ(b6, c.b6_after) << c.name;
        // Either way, the outgoing report carries the slot in byte 5 and the caller's b6 in byte
        // 6.
        const auto& out = script->outputs.at(0);
        EXPECT_EQ(out[5], 3) << c.name;
        EXPECT_EQ(out[6], c.query ? kSensitivityQueryByte : 1) << c.name;
    }
}

TEST(ProtocolWithoutDevice, EveryOperationFailsAsTheCallersExpect) {
    DeviceSlot device;
    CommandProtocol protocol(device);
    // With an empty slot, commands fail, but ReadBlock and WriteBlock return true and ReadBlock
    // leaves the destination untouched. The streamed version is emptied, and the update-mode query
    // returns "0.00" with read_ok false.
    EXPECT_FALSE(protocol.SendCommand(SESSION_OPEN, 0));
    uint8_t b6 = 2;
    EXPECT_FALSE(protocol.SendCommandPair(SENSITIVITY_GET, 1, b6, true));

    Block destination;
    destination.fill(0x5C);
    EXPECT_TRUE(protocol.ReadBlock(1, destination));
    EXPECT_TRUE(std::all_of(destination.begin(), destination.end(), [](uint8_t b) { return b == 0x5C; }));

    Block source{};
    EXPECT_TRUE(protocol.WriteBlock(1, source));

    QString version = QStringLiteral("old");
    EXPECT_FALSE(protocol.ReadStreamedVersion(version));
    EXPECT_TRUE(version.isEmpty());

    bool read_ok = true;
    EXPECT_EQ(protocol.QueryUpdateModeVersion(&read_ok), QStringLiteral("0.00"));
    EXPECT_FALSE(read_ok);
}

TEST(VersionText, StreamedFormIsHexWithoutLeadingZeros) {
    const struct {
        uint8_t major, minor;
        const char* text;
    } cases[] = {
        {0x01, 0x52, "1.52"}, {0x01, 0x05, "1.5"}, {0x00, 0x00, ""},    {0xFF, 0xFF, ""},
        {0xFF, 0x00, "ff.0"}, {0x00, 0xFF, "0.ff"}, {0x10, 0x03, "10.3"}, {0x02, 0x02, "2.2"},
    };
    // Both bytes are written in lower-case hex with no leading zeros, so 0x01 0x05 gives "1.5".
    // Both 0x00 0x00 and 0xFF 0xFF give an empty text.
    for (const auto& c : cases) EXPECT_EQ(StreamedVersionText(c.major, c.minor), QString(c.text)) << c.text;
}

TEST(VersionText, UpdateModeFormHasTwoMinorDigits) {
    // The major is in unpadded hex and the minor always has two hex digits: 0x01 0x05 gives
    // "1.05", and 0x10 0x03 gives "10.03".
    EXPECT_EQ(UpdateModeVersionText(0x01, 0x05), QStringLiteral("1.05"));
    EXPECT_EQ(UpdateModeVersionText(0x01, 0x52), QStringLiteral("1.52"));
    EXPECT_EQ(UpdateModeVersionText(0x10, 0x03), QStringLiteral("10.03"));
    EXPECT_EQ(UpdateModeVersionText(0, 0), QStringLiteral("0.00"));
}

TEST_F(ProtocolTest, StreamedVersionComesFromBytes61And62OfOneRead) {
    // One read of kStreamReportSize bytes supplies the version. The major comes from byte 61 and
    // the minor from byte 62.
    std::vector<uint8_t> report(kStreamReportSize, 0);
    report[61] = 0x01;
    report[62] = 0x05;
    script->reads.push_back({report});
    QString version;
    EXPECT_TRUE(protocol.ReadStreamedVersion(version));
    EXPECT_EQ(version, QStringLiteral("1.5"));

    script->reads.push_back({{}, false});  // timed out: zeros, no version
    // On a failed read the version is emptied, not left at "1.5".
    EXPECT_FALSE(protocol.ReadStreamedVersion(version));
    EXPECT_TRUE(version.isEmpty());
}

TEST_F(ProtocolTest, UpdateModeQueryMapsErasedBytesToZero) {
    const struct {
        uint8_t major, minor;
        const char* text;
    } cases[] = {{0x01, 0x05, "1.05"}, {0xFF, 0xFF, "0.00"}, {0xFF, 0x05, "0.05"}, {0x02, 0xFF, "2.00"}};
    for (const auto& c : cases) {
        // Answer bytes 7 and 8 hold the version, and each 0xFF byte is read as zero on its own. So
        // 0xFF 0x05 gives "0.05" and 0x02 0xFF gives "2.00".
        std::vector<uint8_t> answer(kRawReportSize, 0);
        answer[7] = c.major;
        answer[8] = c.minor;
        script->reads.push_back({answer});
        bool ok = false;
        EXPECT_EQ(protocol.QueryUpdateModeVersion(&ok), QString(c.text));
        EXPECT_TRUE(ok);
    }
    // The request is a raw report of kRawReportSize. It holds a zero byte, then 0xA5, 0xE1, 0x5A
    // and the complement 0x1E, then zeros.
    const std::vector<uint8_t> request = {0x00, 0xA5, 0xE1, 0x5A, 0x1E};
    ASSERT_EQ(script->outputs.back().size(), kRawReportSize);
    EXPECT_TRUE(std::equal(request.begin(), request.end(), script->outputs.back().begin()));
    EXPECT_TRUE(std::all_of(script->outputs.back().begin() + 5, script->outputs.back().end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace halvex
