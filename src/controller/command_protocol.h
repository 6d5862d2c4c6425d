#pragma once
// The pad's normal-mode request/reply protocol: framed commands in 33-byte output reports, framed
// replies in 65-byte input reports, and the two 1536-byte block transfers with byte-sum checks.
// Works on whatever device the context holds at call time; with none, every exchange fails.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

#include <QString>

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

inline constexpr std::size_t kCommandReportSize = 33;
inline constexpr std::size_t kReplyReportSize = 65;
inline constexpr std::size_t kStreamReportSize = 64;
inline constexpr std::size_t kRawReportSize = 65;

using Reply = std::array<uint8_t, kReplyReportSize>;

class CommandProtocol {
public:
    using Pause = std::function<void(std::chrono::milliseconds)>;

    explicit CommandProtocol(ControllerContext& context);

    [[nodiscard]] bool SendCommand(uint8_t code, uint8_t argument);
    // Query form: b6 receives reply byte 6, true when it is 0 or 1. Set form: true when it is 0xFF.
    [[nodiscard]] bool SendCommandPair(uint8_t code, uint8_t b5, uint8_t& b6, bool query);
    [[nodiscard]] bool ReadBlock(int block, std::span<uint8_t, kBlockSize> destination);
    [[nodiscard]] bool WriteBlock(int block, std::span<const uint8_t, kBlockSize> source);
    [[nodiscard]] bool ReadStreamedVersion(QString& destination);
    // The version text; read_ok tells whether the boot loader answered.
    [[nodiscard]] QString QueryUpdateModeVersion(bool* read_ok = nullptr);

    // The last reply, readable until the next command.
    [[nodiscard]] const Reply& reply() const { return reply_; }

    // Fixed pauses of the sequences; tests and benches may replace the sleeper.
    void set_pause(Pause pause) { pause_ = std::move(pause); }
    void pause(std::chrono::milliseconds ms) const { if (pause_) pause_(ms); }
    void set_read_timeout(std::chrono::milliseconds timeout) { read_timeout_ = timeout; }

private:
    ControllerContext& context_;
    std::array<uint8_t, kCommandReportSize> out_{};
    Reply reply_{};
    Pause pause_;
    std::chrono::milliseconds read_timeout_{1000};
};

}  // namespace halvex
