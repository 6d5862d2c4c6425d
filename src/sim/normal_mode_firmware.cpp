/*
 * Simulates the pad's normal-mode command handling and its input report. OnOutputReport filters
 * reports, routes rumble reports and write data frames, and passes every other command to
 * OnCommand, which needs an open session for everything except opening and closing one. A block is
 * written in stages: WRITE_BEGIN, the data frames, a sum, WRITE_ACCEPT, and finally COMMIT_BLOCK,
 * which stores the accepted buffer in the shared SimulatorState. APPLY_GENERAL can make an
 * accepted, uncommitted block 0 live as a preview. Button state set through SetButtonBytes or
 * SetInputPressed is turned into bytes by MakePadReport.
 */
#include "sim/normal_mode_firmware.h"

#include <algorithm>

#include "config/build_constants.h"
#include "profile/little_endian.h"

namespace halvex {
namespace {

constexpr uint8_t kRefusedResult = 0xFE;         // byte 6 of a refusal: neither a flag nor 0xFF
constexpr uint8_t kSensitivityNak = 0x00;
constexpr uint8_t kPadReportId = 0x01;
constexpr uint8_t kStickCentre = 0x80;
constexpr std::size_t kFirstStickByte = 1;
constexpr std::size_t kStickBytes = 4;
constexpr std::size_t kButtonByte5 = 5;
constexpr std::size_t kButtonByte6 = 6;
constexpr std::size_t kButtonByte7 = 7;
constexpr uint8_t kHatMask = 0x0F;

// Hat values of the pad report, by direction (0 up, then clockwise; 8 released).
constexpr uint8_t kHatUp = 0, kHatUpRight = 1, kHatRight = 2, kHatDownRight = 3, kHatDown = 4,
                  kHatDownLeft = 5, kHatLeft = 6, kHatUpLeft = 7;

// Input codes 0 to 3 index hat_pressed_ in this order: 0 right, 1 left, 2 up, 3 down.
enum HatDirection { kRight, kLeft, kUp, kDown };

struct InputBit {
    int code;
    std::size_t byte;
    uint8_t mask;
};
// Where the live capture finds each input code (hat codes 0..3 are handled apart).
constexpr std::array kInputBits = {
    InputBit{4, kButtonByte5, 0x10}, InputBit{5, kButtonByte5, 0x20}, InputBit{6, kButtonByte5, 0x40},
    InputBit{7, kButtonByte5, 0x80}, InputBit{8, kButtonByte6, 0x01}, InputBit{9, kButtonByte6, 0x02},
    InputBit{10, kButtonByte6, 0x04}, InputBit{11, kButtonByte6, 0x08}, InputBit{14, kButtonByte6, 0x40},
    InputBit{15, kButtonByte6, 0x80}, InputBit{17, kButtonByte7, 0x02},
};

// Blocks are numbered from 0, while slots are numbered from 1, so slot 1 is index 0 in
// low_sensitivity.
bool ValidBlock(uint8_t block) { return block < kBlockCount; }
bool ValidSlot(uint8_t slot) { return slot >= 1 && slot <= kSlotCount; }

// Diagonals are checked first, so up plus right gives 1. Opposite pairs resolve by order: up plus
// down gives up, and all four pressed give up-right.
uint8_t HatValue(const std::array<bool, 4>& p) {
    if (p[kUp] && p[kRight]) return kHatUpRight;
    if (p[kDown] && p[kRight]) return kHatDownRight;
    if (p[kDown] && p[kLeft]) return kHatDownLeft;
    if (p[kUp] && p[kLeft]) return kHatUpLeft;
    if (p[kUp]) return kHatUp;
    if (p[kRight]) return kHatRight;
    if (p[kDown]) return kHatDown;
    if (p[kLeft]) return kHatLeft;
    return NormalModeFirmware::kHatReleased;
}

}  // namespace

// Only session and transfer state is cleared; the stored blocks, the buttons and the rumble
// counters stay.
void NormalModeFirmware::Restart() {
    session_open_ = false;
    applied_general_.reset();
    streaming_ = false;
    read_block_.reset();
    write_block_.reset();
    receiving_ = false;
    frames_received_ = 0;
    accepted_block_.reset();
}

Reply NormalModeFirmware::Framed(uint8_t code) const {
    Reply reply{};
    WriteFrameHeader(reply, kReplyReportId, code);
    return reply;
}

// Carries no frame header, only the report id and the refused result byte.
Reply NormalModeFirmware::Refused() {
    Reply reply{};
    reply[0] = kReplyReportId;
    reply[kSecondArgumentOffset] = kRefusedResult;
    return reply;
}

Reply NormalModeFirmware::SumReply(uint8_t code, uint32_t sum) const {
    Reply reply = Framed(code);
    WriteLe32(reply, kSumOffset, sum);
    return reply;
}

// Every payload byte must equal its own index XOR the build's session mask; a report too short to
// hold the payload fails.
bool NormalModeFirmware::HasOpeningPattern(std::span<const uint8_t> report) {
    if (report.size() < kPayloadEnd) return false;
    for (std::size_t i = kPayloadOffset; i < kPayloadEnd; ++i) {
        if (report[i] != static_cast<uint8_t>(i ^ build::kSessionOpenMask)) return false;
    }
    return true;
}

NormalModeOutcome NormalModeFirmware::OnOutputReport(std::span<const uint8_t> report) {
    // Short reports and reports with another id produce no reply at all.
    if (report.size() <= kArgumentOffset || report[0] != kCommandReportId) return {};
    // Rumble is recognised by byte 1 before any framing check.
    if (report[1] == kRumbleMarker) {
        OnRumble(report);
        return {};
    }
    const uint8_t code = report[kCodeOffset];
    if (!IsFramedReport(report)) return {};  // noise: a real pad ignores what it cannot parse
    // Between WRITE_BEGIN and the 96th frame, reports with its code are data frames.
    if (code == WRITE_BEGIN && receiving_) {
        OnDataFrame(report);
        return {};
    }
    // Any other command ends reception. If frames were still missing, frames_received_ stays short
    // and WRITE_ACCEPT will be refused.
    receiving_ = false;
    // A report too short for the second argument passes 0.
    const uint8_t arg2 = report.size() > kSecondArgumentOffset ? report[kSecondArgumentOffset] : 0;
    return OnCommand(code, report[kArgumentOffset], arg2, report);
}

NormalModeOutcome NormalModeFirmware::OnCommand(uint8_t code, uint8_t arg, uint8_t arg2,
                                                std::span<const uint8_t> report) {
    NormalModeOutcome out;
    if (code == SESSION_OPEN) {
        // A SESSION_OPEN with the wrong pattern also closes a session that was already open.
        session_open_ = HasOpeningPattern(report);
        out.reply = session_open_ ? Framed(code) : Refused();
        return out;
    }
    if (code == SESSION_CLOSE) {
        // The end of the session ends a preview: the stored general settings are live again.
        session_open_ = false;
        applied_general_.reset();
        out.reply = Framed(code);
        return out;
    }
    if (!session_open_) {
        out.reply = Refused();
        return out;
    }
    switch (code) {
        case STREAM_START:
        case STREAM_STOP:
            streaming_ = code == STREAM_START;
            out.reply = Framed(code);
            return out;
        case ENTER_UPDATE_MODE:
            out.reply = Framed(code);
            out.enter_update_mode = true;
            return out;
        case APPLY_GENERAL:
            // The preview needs an accepted block 0 that has not been committed yet; an empty
            // accepted_block_ never equals 0. The reply is framed either way.
            if (accepted_block_ == 0) applied_general_ = accepted_buffer_;
            out.reply = Framed(code);
            return out;
        case SENSITIVITY_GET:
        case SENSITIVITY_SET:
            return OnSensitivity(code, arg, arg2);
        default:
            return OnBlockCommand(code, arg);
    }
}

NormalModeOutcome NormalModeFirmware::OnBlockCommand(uint8_t code, uint8_t arg) {
    NormalModeOutcome out;
    // Each branch below replaces the refusal only when its checks pass.
    out.reply = Refused();
    const bool block_ok = ValidBlock(arg);
    switch (code) {
        case READ_BEGIN:
            if (block_ok) {
                read_block_ = arg;
                out.reply = Framed(code);
            }
            break;
        case READ_CHUNK:
            // Needs an earlier READ_BEGIN. Chunk n is copied from offset n × kReadChunkSize of
            // that block.
            if (read_block_ && arg < kReadChunkCount) {
                out.reply = Framed(code);
                const auto& block = state_.blocks[static_cast<std::size_t>(*read_block_)];
                const auto src = std::span(block).subspan(arg * kReadChunkSize, kReadChunkSize);
                std::copy(src.begin(), src.end(), out.reply->begin() + kChunkDataOffset);
            }
            break;
        case READ_SUM:
            if (block_ok) {
                // A block flagged in read_sum_bad reports a sum one too high, so it never matches
                // the host's own sum.
                const uint32_t sum = ByteSum(state_.blocks[arg]) + (faults_.read_sum_bad.test(arg) ? 1 : 0);
                out.reply = SumReply(code, sum);
            }
            break;
        case WRITE_BEGIN:
            if (block_ok) {
                write_block_ = arg;
                write_buffer_.fill(0);
                frames_received_ = 0;
                // From here until the frame count is reached, reports with this code are data
                // frames.
                receiving_ = true;
                out.reply = Framed(code);
            }
            break;
        case WRITE_SUM:
            if (block_ok && write_block_ == arg) {
                // A block flagged in reject_write reports its sum one too high.
                const uint32_t sum = ByteSum(write_buffer_) + (faults_.reject_write.test(arg) ? 1 : 0);
                out.reply = SumReply(code, sum);
            }
            break;
        case WRITE_ACCEPT:
            // A transfer that lost frames is never accepted, even when both sums say zero.
            if (block_ok && write_block_ == arg && frames_received_ == kWriteChunkCount) {
                accepted_block_ = arg;
                // write_block_ stays set, so WRITE_SUM and WRITE_REJECT still apply to this block.
                accepted_buffer_ = write_buffer_;
                out.reply = Framed(code);
            }
            break;
        case WRITE_REJECT:
            if (block_ok) {
                // Rejecting leaves any earlier accepted buffer in place.
                if (write_block_ == arg) write_block_.reset();
                out.reply = Framed(code);
            }
            break;
        case COMMIT_BLOCK:
            // Only a write whose sum the host accepted is stored.
            if (block_ok && accepted_block_ == arg) {
                state_.blocks[arg] = accepted_buffer_;
                accepted_block_.reset();
                if (arg == 0) applied_general_.reset();  // what is stored is live now
                out.state_changed = true;
                out.reply = Framed(code);
            }
            break;
        default:
            break;
    }
    return out;
}

// The result byte sits at the second argument's offset. An invalid slot gets the refused byte
// inside a framed reply. SET takes only 0 or 1, and a slot flagged in sens_nak answers 0x00
// without storing anything.
NormalModeOutcome NormalModeFirmware::OnSensitivity(uint8_t code, uint8_t slot, uint8_t value) {
    NormalModeOutcome out;
    out.reply = Framed(code);
    auto& result = (*out.reply)[kSecondArgumentOffset];
    if (!ValidSlot(slot)) {
        result = kRefusedResult;
    } else if (code == SENSITIVITY_GET) {
        result = state_.low_sensitivity[slot - 1u];
    } else if (faults_.sens_nak.test(slot) || value > 1) {
        result = kSensitivityNak;
    } else {
        state_.low_sensitivity[slot - 1u] = value;
        result = kSensitivitySetOk;
        out.state_changed = true;
    }
    return out;
}

void NormalModeFirmware::OnDataFrame(std::span<const uint8_t> report) {
    // A frame whose index is out of range or that is too short is still counted but copies
    // nothing.
    const std::size_t chunk = report[kArgumentOffset];
    if (chunk < kWriteChunkCount && report.size() >= kChunkDataOffset + kWriteChunkSize) {
        const auto data = report.subspan(kChunkDataOffset, kWriteChunkSize);
        std::copy(data.begin(), data.end(), write_buffer_.begin() + chunk * kWriteChunkSize);
    }
    if (++frames_received_ == kWriteChunkCount) receiving_ = false;
}

void NormalModeFirmware::OnRumble(std::span<const uint8_t> report) {
    // Both rumble offsets must be present, otherwise the report is ignored.
    if (report.size() <= kRumbleLeftOffset) return;
    rumble_.right = report[kRumbleRightOffset];
    rumble_.left = report[kRumbleLeftOffset];
    ++rumble_.reports;
}

LiveGeneral NormalModeFirmware::live_general() const {
    // During a preview the applied buffer is live; otherwise stored block 0 is.
    const Block& block = applied_general_ ? *applied_general_ : state_.blocks[0];
    GeneralBlock general{};
    CopyFromBytes(general, std::span(block).first<sizeof(GeneralBlock)>());
    LiveGeneral live;
    live.light_mode = general.light_mode.get();
    live.light_value = general.light_value.get();
    live.vibration_left = general.vibration_left;
    live.vibration_right = general.vibration_right;
    live.previewing = applied_general_.has_value();
    return live;
}

// Sticks read as centred, the hat sits in the low four bits of byte 5 beside that byte's buttons,
// and the version comes from the shared state.
NormalModeFirmware::PadReport NormalModeFirmware::MakePadReport() const {
    PadReport report{};
    report[0] = kPadReportId;
    std::fill_n(report.begin() + kFirstStickByte, kStickBytes, kStickCentre);
    report[kButtonByte5] = static_cast<uint8_t>(hat_buttons_ | (hat_ & kHatMask));
    report[kButtonByte6] = byte6_;
    report[kButtonByte7] = byte7_;
    report[kStreamMajorOffset] = state_.firmware_major;
    report[kStreamMinorOffset] = state_.firmware_minor;
    return report;
}

void NormalModeFirmware::SetButtonBytes(uint8_t byte5, uint8_t byte6, uint8_t byte7) {
    // hat_pressed_ is cleared, so a later SetInputPressed on a hat code starts from all directions
    // released, whatever hat value byte5 held.
    hat_buttons_ = static_cast<uint8_t>(byte5 & ~kHatMask);
    hat_ = byte5 & kHatMask;
    hat_pressed_ = {};
    byte6_ = byte6;
    byte7_ = byte7;
}

bool NormalModeFirmware::SetInputPressed(int code, bool pressed) {
    if (code >= 0 && code < static_cast<int>(hat_pressed_.size())) {
        hat_pressed_[static_cast<std::size_t>(code)] = pressed;
        hat_ = HatValue(hat_pressed_);
        return true;
    }
    const auto it = std::find_if(kInputBits.begin(), kInputBits.end(), [code](const InputBit& b) { return b.code == code; });
    // Unknown codes change nothing and return false.
    if (it == kInputBits.end()) return false;
    uint8_t& byte = it->byte == kButtonByte5 ? hat_buttons_ : it->byte == kButtonByte6 ? byte6_ : byte7_;
    // Sets or clears only this input's bit, leaving the other buttons in the same byte as they
    // were.
    byte = pressed ? static_cast<uint8_t>(byte | it->mask) : static_cast<uint8_t>(byte & ~it->mask);
    return true;
}

}  // namespace halvex
