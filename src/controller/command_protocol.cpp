/*
 * Each command is built in a 64-byte buffer whose first 33 bytes go out as an output report, and
 * its reply is read into the shared 65-byte reply buffer. The block transfers chain these
 * exchanges and compare a running byte sum with the sum the pad reports. Every exchange first
 * checks the slot for a device and the stop token, so a missing pad or a stop ends a sequence with
 * a plain false.
 */
#include "controller/command_protocol.h"

#include <algorithm>
#include <numeric>
#include <thread>

#include "config/build_constants.h"
#include "controller/report_device.h"
#include "controller/version_text.h"

namespace halvex {
namespace {

constexpr unsigned kFramedCodeSum = 0xFF;
constexpr uint8_t kErasedVersionByte = 0xFF;

void SleepFor(std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }

}  // namespace

bool IsFramedReport(std::span<const uint8_t> reply) {
    // Replies too short to hold byte 4 fail. For example, code 0x71 and complement 0x8E add up to
    // 255 and pass.
    if (reply.size() <= kComplementOffset) return false;
    return reply[1] == kSyncByte1 && reply[3] == kSyncByte3 &&
           static_cast<unsigned>(reply[kCodeOffset]) + reply[kComplementOffset] == kFramedCodeSum;
}

uint32_t ByteSum(std::span<const uint8_t> bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), uint32_t{0},
                           [](uint32_t sum, uint8_t b) { return sum + b; });
}

CommandProtocol::CommandProtocol(DeviceSlot& device) : device_(device), pause_(SleepFor) {}

void CommandProtocol::StartCommand(uint8_t code, uint8_t argument) {
    // Clearing both buffers makes unused payload bytes go out as zeros, and a reply that never
    // arrives leaves zeros, which IsFramedReport rejects.
    out_.fill(0);
    reply_.fill(0);
    WriteFrameHeader(out_, kCommandReportId, code);
    out_[kArgumentOffset] = argument;
}

bool CommandProtocol::Exchange() {
    ReportDevice* device = device_.get();
    if (!device || stop_.stop_requested()) return false;
    if (!device->SetOutputReport(std::span(out_).first<kCommandReportSize>())) return false;
    reply_[0] = kReplyReportId;
    return device->GetInputReport(reply_, read_timeout_);
}

bool CommandProtocol::SendCommand(uint8_t code, uint8_t argument) {
    StartCommand(code, argument);
    if (code == SESSION_OPEN) {
        // SESSION_OPEN fills bytes 6..32 with each byte's own index XORed with the build mask, so
        // byte 6 gets 6 ^ mask.
        for (std::size_t i = kPayloadOffset; i < kPayloadEnd; ++i) {
            out_[i] = static_cast<uint8_t>(i ^ build::kSessionOpenMask);
        }
    }
    return Exchange() && IsFramedReport(reply_);
}

bool CommandProtocol::SendCommandPair(uint8_t code, uint8_t b5, uint8_t& b6, bool query) {
    StartCommand(code, b5);
    out_[kSecondArgumentOffset] = b6;
    // When the exchange fails, b6 keeps the value the caller sent.
    if (!Exchange()) return false;
    const uint8_t result = reply_[kSecondArgumentOffset];
    if (query) {
        b6 = result;
        return result <= 1;
    }
    return result == kSensitivitySetOk;
}

bool CommandProtocol::ReadBlock(int block, std::span<uint8_t, kBlockSize> destination, BlockReadReport* report) {
    const auto block_arg = static_cast<uint8_t>(block);
    BlockReadReport arrived;
    uint32_t sum = 0;
    arrived.begun = SendCommand(READ_BEGIN, block_arg);
    if (arrived.begun) {
        for (std::size_t chunk = 0; chunk < kReadChunkCount; ++chunk) {
            if (!SendCommand(READ_CHUNK, static_cast<uint8_t>(chunk))) continue;
            arrived.chunks.set(chunk);
            const auto data = std::span(reply_).subspan(kChunkDataOffset, kReadChunkSize);
            // Chunk n lands at n x 32. For example, chunk 3 fills destination bytes 96..127 from
            // reply bytes 6..37.
            std::copy(data.begin(), data.end(), destination.begin() + chunk * kReadChunkSize);
            sum += ByteSum(data);
        }
    }
    arrived.sum_answered = SendCommand(READ_SUM, block_arg);
    if (report) *report = arrived;
    // READ_SUM is sent even when READ_BEGIN went unanswered. A sum that did not arrive counts as
    // read, even with chunks missing.
    return !(arrived.sum_answered && ReadLe32(reply_, kSumOffset) != sum);
}

bool CommandProtocol::WriteBlock(int block, std::span<const uint8_t, kBlockSize> source) {
    const auto block_arg = static_cast<uint8_t>(block);
    uint32_t sum = 0;
    // Data frames are built in their own buffer, each repeating the WRITE_BEGIN header with the
    // chunk index in byte 5 and 16 source bytes from byte 6. For example, chunk 95 carries source
    // bytes 1520..1535.
    std::array<uint8_t, kCommandBufferSize> frame{};
    if (SendCommand(WRITE_BEGIN, block_arg)) {
        WriteFrameHeader(frame, kCommandReportId, WRITE_BEGIN);
        for (std::size_t chunk = 0; chunk < kWriteChunkCount; ++chunk) {
            frame[kArgumentOffset] = static_cast<uint8_t>(chunk);
            const auto data = source.subspan(chunk * kWriteChunkSize, kWriteChunkSize);
            std::copy(data.begin(), data.end(), frame.begin() + kChunkDataOffset);
            sum += ByteSum(data);
            ReportDevice* device = device_.get();
            // Frames get no reply read; a frame that cannot be sent, or a stop, fails the whole
            // write at once.
            if (!device || stop_.stop_requested() ||
                !device->SetOutputReport(std::span(frame).first<kCommandReportSize>())) {
                return false;
            }
        }
    }
    // A missing WRITE_SUM reply counts as written. After an unanswered WRITE_BEGIN no frame went
    // out and sum is still 0, which is what the pad's sum is compared with.
    if (!SendCommand(WRITE_SUM, block_arg)) return true;
    if (ReadLe32(reply_, kSumOffset) == sum) {
        (void)SendCommand(WRITE_ACCEPT, block_arg);
        return true;
    }
    // On a mismatch the block fails only when the pad answers WRITE_REJECT.
    return !SendCommand(WRITE_REJECT, block_arg);
}

bool CommandProtocol::ReadStreamedVersion(QString& destination) {
    std::array<uint8_t, kStreamReportSize> report{};
    if (ReportDevice* device = device_.get(); device && !stop_.stop_requested()) {
        // A failed or timed-out read leaves zeros, which give no version.
        (void)device->Read(report, read_timeout_);
    }
    destination = StreamedVersionText(report[kStreamMajorOffset], report[kStreamMinorOffset]);
    return !destination.isEmpty();
}

QString CommandProtocol::QueryUpdateModeVersion(bool* read_ok) {
    std::array<uint8_t, kRawReportSize> request{};
    // The boot loader gets a raw 65-byte report with report id 0, not the 33-byte command report.
    WriteFrameHeader(request, kRawReportId, BOOT_QUERY);
    std::array<uint8_t, kRawReportSize> answer{};
    bool ok = false;
    // A request that could not be written is not followed by a read: nothing would answer it.
    if (ReportDevice* device = device_.get(); device && !stop_.stop_requested() && device->Write(request)) {
        ok = device->Read(answer, read_timeout_) > 0;
    }
    uint8_t major = 0;
    uint8_t minor = 0;
    if (ok) {
        // Version bytes of 0xFF become 0. With no answer both bytes stay 0 and the text is still
        // built.
        major = answer[kBootVersionMajorOffset] == kErasedVersionByte ? 0 : answer[kBootVersionMajorOffset];
        minor = answer[kBootVersionMinorOffset] == kErasedVersionByte ? 0 : answer[kBootVersionMinorOffset];
    }
    if (read_ok) *read_ok = ok;
    return UpdateModeVersionText(major, minor);
}

bool CommandProtocol::SendRumble(bool right_on, bool left_on) {
    const RumbleReport report = MakeRumbleReport(right_on, left_on);
    ReportDevice* device = device_.get();
    return device != nullptr && !stop_.stop_requested() && device->SetOutputReport(report);
}

}  // namespace halvex
