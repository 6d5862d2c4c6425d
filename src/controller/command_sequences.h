#pragma once
// The groups of commands the rest of the program sends. Each group but "quit" starts with
// SESSION_OPEN, whose failure skips the rest of the group unless noted. No retries except where a
// group has them (the general preview); the fixed pauses go through the protocol's pause.

#include <QString>

#include "controller/command_protocol.h"
#include "profile/controller_image.h"

namespace halvex {

struct ImageReadResult {
    bool session_opened = false;   // false: nothing was read, the image is unchanged
    bool last_block_read = false;  // ReadBlock of block 0 succeeded (decides "image read")
    std::array<bool, kBlockCount> block_read{};  // each ReadBlock's result, by block number
    bool active_slot_replaced = false;  // block 0 named a slot outside 0..3: slot 0 was taken
};

enum class VersionReadMode {
    kAlways,              // read the streamed report even when SESSION_OPEN failed
    kOnlyAfterOpen,       // the main screen's timer: read only when SESSION_OPEN succeeded
};

class CommandSequences {
public:
    explicit CommandSequences(CommandProtocol& protocol) : protocol_(protocol) {}

    // Blocks 1..4 into the records, block 0 into the general block (20 ms after each), then the
    // four sensitivity queries; always SESSION_CLOSE after an open session. The caller sets the
    // sensitivity bytes to 1 beforehand where it should, and fills default names afterwards.
    [[nodiscard]] ImageReadResult ReadImage(ControllerImage& image);
    // Block 0 into destination (read result ignored). True when the session opened.
    [[nodiscard]] bool ReadGeneralBlock(std::span<uint8_t, kBlockSize> destination);
    // Block 0 up to five tries, then APPLY_GENERAL, whose result is returned. No SESSION_CLOSE.
    [[nodiscard]] bool PreviewGeneral(std::span<const uint8_t, kBlockSize> block0);
    // Stream on, one streamed report, stream off. True when a version text was produced.
    [[nodiscard]] bool ReadVersion(QString& version, VersionReadMode mode = VersionReadMode::kAlways);
    // SESSION_OPEN, then STREAM_START when it succeeded. True when the session opened.
    [[nodiscard]] bool LiveCaptureOn();
    // SESSION_OPEN, then STREAM_STOP when it succeeded.
    [[nodiscard]] bool StreamOff();
    // SESSION_OPEN, then SESSION_CLOSE when it succeeded.
    [[nodiscard]] bool SessionReset();
    // SESSION_OPEN, then ENTER_UPDATE_MODE when it succeeded (whose reply nobody relies on).
    [[nodiscard]] bool EnterUpdateMode();
    // SESSION_CLOSE alone.
    void Quit();

    static constexpr std::chrono::milliseconds kBlockReadPause{20};
    static constexpr std::chrono::milliseconds kPreviewRetryPause{5};
    static constexpr int kPreviewTries = 5;

private:
    [[nodiscard]] bool OpenThen(uint8_t code);

    CommandProtocol& protocol_;
};

}  // namespace halvex
