/*
 * Each group is a short run of protocol calls, most starting with SESSION_OPEN either directly or
 * through OpenThen. ReadImage copies each block through a buffer seeded from the image and stores
 * it back, then reads the four sensitivity switches into the image's context.
 */
#include "controller/command_sequences.h"

namespace halvex {
namespace {
constexpr int kGeneralBlock = 0;
}  // namespace

ImageReadResult CommandSequences::ReadImage(ControllerImage& image) {
    ImageReadResult result;
    result.session_opened = protocol_.SendCommand(SESSION_OPEN, 0);
    if (!result.session_opened) return result;

    // Each buffer starts from what the image holds, so a chunk that does not arrive keeps the
    // image's bytes instead of turning them into zeros.
    for (int block = 1; block < kBlockCount; ++block) {
        Block buffer = image.BlockImage(block);
        result.block_read[static_cast<std::size_t>(block)] = protocol_.ReadBlock(block, buffer);
        // The block is stored back even when its read failed, so the chunks that did arrive still
        // reach the image.
        image.StoreBlock(block, buffer);
        protocol_.pause(kBlockReadPause);
    }
    Block general = image.BlockImage(kGeneralBlock);
    result.last_block_read = protocol_.ReadBlock(kGeneralBlock, general);
    result.block_read[kGeneralBlock] = result.last_block_read;
    result.active_slot_replaced = !image.StoreBlock(kGeneralBlock, general);
    protocol_.pause(kBlockReadPause);

    for (int slot = 0; slot < kSlotCount; ++slot) {
        uint8_t answer = kSensitivityQueryByte;
        // Slots are asked as 1..4. A failed query leaves that slot's byte as the caller set it; an
        // answer of 0 stores 1, and an answer of 1 stores 0.
        if (protocol_.SendCommandPair(SENSITIVITY_GET, static_cast<uint8_t>(slot + 1), answer, true)) {
            // The pad holds "low"; the image holds "high".
            image.context.stick_sensitivity[static_cast<std::size_t>(slot)] = answer == 0 ? 1 : 0;
        }
    }
    (void)protocol_.SendCommand(SESSION_CLOSE, 0);
    return result;
}

bool CommandSequences::ReadGeneralBlock(std::span<uint8_t, kBlockSize> destination) {
    if (!protocol_.SendCommand(SESSION_OPEN, 0)) return false;
    (void)protocol_.ReadBlock(kGeneralBlock, destination);
    protocol_.pause(kBlockReadPause);
    (void)protocol_.SendCommand(SESSION_CLOSE, 0);
    return true;
}

bool CommandSequences::PreviewGeneral(std::span<const uint8_t, kBlockSize> block0) {
    if (!protocol_.SendCommand(SESSION_OPEN, 0)) return false;
    for (int attempt = 0; attempt < kPreviewTries; ++attempt) {
        // WriteBlock also returns true when no sum reply came. The 5 ms pause follows each failed
        // try, the fifth included.
        if (protocol_.WriteBlock(kGeneralBlock, block0)) break;
        protocol_.pause(kPreviewRetryPause);
    }
    // APPLY_GENERAL is sent even when all five tries failed.
    return protocol_.SendCommand(APPLY_GENERAL, 0);
}

bool CommandSequences::ReadVersion(QString& version, VersionReadMode mode) {
    const bool opened = OpenThen(STREAM_START);
    bool produced = false;
    // In kOnlyAfterOpen mode, a failed open skips the read, so version stays unchanged and the
    // result is false. STREAM_STOP is tried either way.
    if (opened || mode == VersionReadMode::kAlways) produced = protocol_.ReadStreamedVersion(version);
    (void)OpenThen(STREAM_STOP);
    return produced;
}

bool CommandSequences::LiveCaptureOn() { return OpenThen(STREAM_START); }
bool CommandSequences::StreamOff() { return OpenThen(STREAM_STOP); }
bool CommandSequences::SessionReset() { return OpenThen(SESSION_CLOSE); }
bool CommandSequences::EnterUpdateMode() { return OpenThen(ENTER_UPDATE_MODE); }
void CommandSequences::Quit() { (void)protocol_.SendCommand(SESSION_CLOSE, 0); }

bool CommandSequences::OpenThen(uint8_t code) {
    if (!protocol_.SendCommand(SESSION_OPEN, 0)) return false;
    (void)protocol_.SendCommand(code, 0);
    return true;
}

}  // namespace halvex
