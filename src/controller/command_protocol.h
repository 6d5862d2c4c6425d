#pragma once
// The pad's normal-mode request/reply protocol: framed commands in 33-byte output reports, framed
// replies in 65-byte input reports, and the two 1536-byte block transfers with byte-sum checks.
// Works on whatever device the slot holds at call time; with none, every exchange fails.
// Not reentrant: one exchange at a time shares the two report buffers.

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>

#include <QString>

#include "controller/report_device.h"
#include "profile/controller_image.h"

namespace halvex {

enum CommandCode : uint8_t {
    SESSION_OPEN = 0x71,
    READ_BEGIN = 0x72,
    READ_CHUNK = 0x73,
    READ_SUM = 0x74,
    WRITE_BEGIN = 0x75,
    WRITE_SUM = 0x76,
    WRITE_ACCEPT = 0x77,
    WRITE_REJECT = 0x78,
    SESSION_CLOSE = 0x79,
    ENTER_UPDATE_MODE = 0x7A,
    APPLY_GENERAL = 0x7B,
    COMMIT_BLOCK = 0x7C,
    STREAM_START = 0x7D,
    STREAM_STOP = 0x7E,
    SENSITIVITY_GET = 0x81,
    SENSITIVITY_SET = 0x82,
};

// Report layouts shared by the protocol and the simulated pad.
inline constexpr std::size_t kCommandReportSize = 33;
inline constexpr std::size_t kCommandBufferSize = 64;
inline constexpr std::size_t kReplyReportSize = 65;
inline constexpr std::size_t kStreamReportSize = 64;
inline constexpr std::size_t kRawReportSize = 65;

inline constexpr uint8_t kCommandReportId = 0x05;
inline constexpr uint8_t kReplyReportId = 0x01;
inline constexpr uint8_t kSyncByte1 = 0xA5;
inline constexpr uint8_t kSyncByte3 = 0x5A;
inline constexpr std::size_t kCodeOffset = 2;
inline constexpr std::size_t kComplementOffset = 4;
inline constexpr std::size_t kArgumentOffset = 5;
inline constexpr std::size_t kSecondArgumentOffset = 6;  // two-byte commands; also their result
inline constexpr std::size_t kPayloadOffset = 6;
inline constexpr std::size_t kPayloadEnd = 33;           // opening pattern covers 6..32
inline constexpr std::size_t kSumOffset = 5;             // little-endian uint32 in sum replies

inline constexpr std::size_t kReadChunkSize = 32;
inline constexpr std::size_t kReadChunkCount = kBlockSize / kReadChunkSize;   // 48
inline constexpr std::size_t kWriteChunkSize = 16;
inline constexpr std::size_t kWriteChunkCount = kBlockSize / kWriteChunkSize; // 96
inline constexpr std::size_t kChunkDataOffset = 6;

inline constexpr std::size_t kStreamMajorOffset = 61;
inline constexpr std::size_t kStreamMinorOffset = 62;

// Update-mode (boot loader) version query and its reply.
inline constexpr uint8_t kRawReportId = 0x00;
inline constexpr uint8_t BOOT_QUERY = 0xE1;
inline constexpr std::size_t kBootVersionMajorOffset = 7;
inline constexpr std::size_t kBootVersionMinorOffset = 8;

// The motor test's rumble report: an output report of 32 bytes; a motor byte of 0xFF runs that
// motor at full strength, both bytes 0 stop them.
inline constexpr std::size_t kRumbleReportSize = 32;
inline constexpr uint8_t kRumbleMarker = 0x01;           // byte 1
inline constexpr std::size_t kRumbleRightOffset = 4;
inline constexpr std::size_t kRumbleLeftOffset = 5;
inline constexpr uint8_t kRumbleFull = 0xFF;

using RumbleReport = std::array<uint8_t, kRumbleReportSize>;
[[nodiscard]] constexpr RumbleReport MakeRumbleReport(bool right_on, bool left_on) {
    RumbleReport report{};
    report[0] = kCommandReportId;
    report[1] = kRumbleMarker;
    report[kRumbleRightOffset] = right_on ? kRumbleFull : 0;
    report[kRumbleLeftOffset] = left_on ? kRumbleFull : 0;
    return report;
}

inline constexpr uint8_t kSensitivityQueryByte = 2;     // second byte of SENSITIVITY_GET
inline constexpr uint8_t kSensitivitySetOk = 0xFF;      // SENSITIVITY_SET acknowledgement

using Reply = std::array<uint8_t, kReplyReportSize>;

// Which replies of one block read arrived. ReadBlock's result follows the pad's rule (a missing
// sum counts as read); a caller that must know the block is whole asks complete().
struct BlockReadReport {
    bool begun = false;                        // READ_BEGIN answered
    std::bitset<kReadChunkCount> chunks;       // READ_CHUNK answered, by chunk
    bool sum_answered = false;                 // READ_SUM answered

    [[nodiscard]] bool complete() const { return begun && chunks.all() && sum_answered; }
};

[[nodiscard]] constexpr uint8_t Complement(uint8_t code) { return static_cast<uint8_t>(~code); }

// The head of every framed report: report id, 0xA5, code, 0x5A, complement of the code.
constexpr void WriteFrameHeader(std::span<uint8_t> report, uint8_t report_id, uint8_t code) {
    report[0] = report_id;
    report[1] = kSyncByte1;
    report[kCodeOffset] = code;
    report[3] = kSyncByte3;
    report[kComplementOffset] = Complement(code);
}

// Byte 1 0xA5, byte 3 0x5A, bytes 2 and 4 adding up to exactly 255; the code itself is not compared.
[[nodiscard]] bool IsFramedReport(std::span<const uint8_t> reply);

// Unsigned byte sum, wrapping modulo 2^32.
[[nodiscard]] uint32_t ByteSum(std::span<const uint8_t> bytes);

class CommandProtocol {
public:
    using Pause = std::function<void(std::chrono::milliseconds)>;

    explicit CommandProtocol(DeviceSlot& device);

    [[nodiscard]] bool SendCommand(uint8_t code, uint8_t argument);
    // Query form: b6 receives reply byte 6, true when it is 0 or 1. Set form: true when it is 0xFF.
    // Reply framing is not checked here; the caller acts on byte 6 alone.
    [[nodiscard]] bool SendCommandPair(uint8_t code, uint8_t b5, uint8_t& b6, bool query);
    // True unless the pad's sum arrived and differs; failed chunks leave the destination untouched.
    // report, when given, receives which replies arrived.
    [[nodiscard]] bool ReadBlock(int block, std::span<uint8_t, kBlockSize> destination,
                                 BlockReadReport* report = nullptr);
    // False only when a data frame cannot be sent or the pad acknowledges WRITE_REJECT.
    [[nodiscard]] bool WriteBlock(int block, std::span<const uint8_t, kBlockSize> source);
    // One streamed report; the text of bytes 61/62 ("1.52"), true when not empty.
    [[nodiscard]] bool ReadStreamedVersion(QString& destination);
    // The boot loader's version text ("%x.%02x"); read_ok tells whether it answered.
    [[nodiscard]] QString QueryUpdateModeVersion(bool* read_ok = nullptr);
    // The rumble report, sent without a reply; both false is the stop report. True when sent.
    [[nodiscard]] bool SendRumble(bool right_on, bool left_on);

    // The last reply, readable until the next command.
    [[nodiscard]] const Reply& reply() const { return reply_; }
    [[nodiscard]] DeviceSlot& device() { return device_; }

    // Fixed pauses of the sequences (a real sleep by default); tests and benches may replace it.
    void set_pause(Pause pause) { pause_ = std::move(pause); }
    void pause(std::chrono::milliseconds ms) const {
        if (pause_ && !stop_.stop_requested()) pause_(ms);
    }
    // Bound of every blocking read; a read that times out counts as failed.
    void set_read_timeout(std::chrono::milliseconds timeout) { read_timeout_ = timeout; }
    [[nodiscard]] std::chrono::milliseconds read_timeout() const { return read_timeout_; }
    // Once stop is requested every exchange fails at once and no pause is taken: a sequence the
    // program no longer waits for ends within one exchange.
    void set_stop_token(std::stop_token stop) { stop_ = std::move(stop); }

private:
    void StartCommand(uint8_t code, uint8_t argument);
    [[nodiscard]] bool Exchange();

    DeviceSlot& device_;
    std::array<uint8_t, kCommandBufferSize> out_{};
    Reply reply_{};
    Pause pause_;
    std::chrono::milliseconds read_timeout_{1000};
    std::stop_token stop_;
};

}  // namespace halvex
