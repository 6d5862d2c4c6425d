/*
 * Simulates the pad's boot loader over a flash image that starts erased to 0xFF and answers framed
 * boot commands through OnWrite. A page begin records the page address and arms a count of raw
 * data frames. Those frames bypass command parsing and fill a page buffer, which is copied into
 * flash after the last one. Page checks report a CRC-32 of that flash page. Writing the page that
 * holds the version bytes updates the shared SimulatorState. Restart clears any page in progress
 * and writes the state's version into the image.
 */
#include "sim/boot_loader_firmware.h"

#include <algorithm>

#include <zlib.h>

#include "controller/command_protocol.h"

namespace halvex {
namespace {
constexpr uint8_t kErased = 0xFF;
constexpr uint16_t kBusyState = 0x0030;
constexpr unsigned kByteBits = 8;
constexpr uint8_t kByteMask = 0xFF;
}  // namespace

BootLoaderFirmware::BootLoaderFirmware(SimulatorState& state, const SimFaults& faults)
    : state_(state), faults_(faults), flash_(kFirmwareImageSize, kErased) {
    // Places the state's version into the erased image.
    Restart();
}

void BootLoaderFirmware::Restart() {
    page_address_.reset();
    frames_pending_ = 0;
    flash_[kFirmwareVersionOffset] = state_.firmware_major;
    flash_[kFirmwareVersionOffset + 1] = state_.firmware_minor;
}

RawReport BootLoaderFirmware::Header(uint8_t code) const {
    RawReport reply{};
    WriteFrameHeader(reply, kRawReportId, code);
    return reply;
}

std::optional<std::size_t> BootLoaderFirmware::PageAddress(std::span<const uint8_t> report) {
    // The address must be page-aligned and inside the image: with 512-byte pages, 0x400 is page 2
    // and 0x401 is refused.
    if (report.size() < kBootAddressOffset + 4) return std::nullopt;
    const std::size_t address = ReadLe32(report, kBootAddressOffset);
    if (address % kFlashPageSize != 0 || address >= kFirmwareImageSize) return std::nullopt;
    return address;
}

BootOutcome BootLoaderFirmware::OnWrite(std::span<const uint8_t> report) {
    BootOutcome out;
    // After a page begin the next eight reports are raw image bytes, whatever they look like.
    if (frames_pending_ > 0) {
        out.version_changed = OnDataFrame(report);
        return out;
    }
    if (!IsFramedReport(report)) return out;
    const uint8_t code = report[kCodeOffset];
    switch (code) {
        case BOOT_QUERY: {
            out.reply = Header(code);
            // The loader reports busy when set_ready(false) was called or the simulated busy mode
            // is on.
            const bool ready = ready_ && faults_.boot_loader != SimFaults::BootLoader::kBusy;
            const uint16_t word = ready ? kBootReadyState : kBusyState;
            (*out.reply)[kBootStateHighOffset] = static_cast<uint8_t>(word >> kByteBits);
            (*out.reply)[kBootStateLowOffset] = static_cast<uint8_t>(word & kByteMask);
            (*out.reply)[kBootVersionMajorOffset] = flash_[kFirmwareVersionOffset];
            (*out.reply)[kBootVersionMinorOffset] = flash_[kFirmwareVersionOffset + 1];
            break;
        }
        case BOOT_PAGE_BEGIN:
            // A refused address still arms the eight frames, which are consumed and then dropped
            // because no address is held.
            page_address_ = PageAddress(report);
            if (page_address_) out.page_begun = *page_address_ / kFlashPageSize;
            page_.fill(0);
            frames_pending_ = kFramesPerPage;
            out.reply = Header(code);
            break;
        case BOOT_PAGE_END:
            out.reply = Header(code);
            break;
        case BOOT_PAGE_CHECK: {
            out.reply = Header(code);
            uint32_t check = 0;
            if (const auto address = PageAddress(report)) {
                check = static_cast<uint32_t>(crc32(0L, flash_.data() + *address, static_cast<uInt>(kFlashPageSize)));
                // A page flagged in bad_check replies with the inverted CRC.
                if (faults_.bad_check.test(*address / kFlashPageSize)) check = ~check;
            }
            WriteLe32(*out.reply, kBootCheckValueOffset, check);
            break;
        }
        case BOOT_EXIT:
            out.exit = true;
            break;
        default:
            break;
    }
    return out;
}

bool BootLoaderFirmware::OnDataFrame(std::span<const uint8_t> report) {
    // Right after a page begin frames_pending_ is 8, so this is frame 0, and the frame that brings
    // the count to zero is frame 7.
    const std::size_t frame = kFramesPerPage - frames_pending_;
    // Skips the report id byte and takes at most one frame's worth. Because page_ was zeroed at
    // page begin, short frames leave zeros.
    const auto data = report.empty() ? report : report.subspan(1, std::min(report.size() - 1, kFlashFrameSize));
    std::copy(data.begin(), data.end(), page_.begin() + frame * kFlashFrameSize);
    if (--frames_pending_ > 0 || !page_address_) return false;
    std::copy(page_.begin(), page_.end(), flash_.begin() + static_cast<std::ptrdiff_t>(*page_address_));
    // Only the page that reaches the version bytes changes the version. With a 0x10000-byte image
    // the last page starts at 0xFE00, and its end at 0x10000 passes 0xFFFE.
    if (*page_address_ + kFlashPageSize <= kFirmwareVersionOffset) return false;
    state_.firmware_major = flash_[kFirmwareVersionOffset];
    state_.firmware_minor = flash_[kFirmwareVersionOffset + 1];
    return true;
}

}  // namespace halvex
