#pragma once
// The pad's boot loader (update mode): 65-byte raw reports, header 0x00 (report id), 0xA5, command,
// 0x5A, complement of the command, then the command's fields; its flash of 128 pages of 512 bytes,
// written as a page begin, eight raw 64-byte data frames, a page end and a page check.
// BOOT_QUERY and the version bytes of its reply are in command_protocol.h.

#include <cstddef>
#include <cstdint>

#include "controller/command_protocol.h"

namespace halvex {

inline constexpr std::size_t kFirmwareImageSize = 65536;
inline constexpr std::size_t kFlashPageSize = 512;
inline constexpr std::size_t kFlashPageCount = kFirmwareImageSize / kFlashPageSize;  // 128
inline constexpr std::size_t kFlashFrameSize = 64;
inline constexpr std::size_t kFramesPerPage = kFlashPageSize / kFlashFrameSize;      // 8
static_assert(kFlashPageCount == 128 && kFramesPerPage == 8);

inline constexpr uint8_t BOOT_PAGE_BEGIN = 0xE3;
inline constexpr uint8_t BOOT_PAGE_END = 0xE4;
inline constexpr uint8_t BOOT_PAGE_CHECK = 0xE5;
inline constexpr uint8_t BOOT_EXIT = 0xE6;

// BOOT_QUERY reply: state word big-endian in bytes 5 and 6; 0x0031 is "ready".
inline constexpr std::size_t kBootStateHighOffset = 5;
inline constexpr std::size_t kBootStateLowOffset = 6;
inline constexpr uint16_t kBootReadyState = 0x0031;

// BOOT_PAGE_BEGIN and BOOT_PAGE_CHECK: page address (page x 512) as uint32 little-endian in bytes
// 5..8, then byte 9 (the page number in a begin, 1 in a check).
inline constexpr std::size_t kBootAddressOffset = 5;
inline constexpr std::size_t kBootPageByteOffset = 9;
inline constexpr uint8_t kBootCheckFlag = 1;
// BOOT_PAGE_CHECK reply: the page's check value, uint32 little-endian in bytes 5..8.
inline constexpr std::size_t kBootCheckValueOffset = 5;
// A data frame carries 64 image bytes in bytes 1..64.
inline constexpr std::size_t kBootFrameDataOffset = 1;
static_assert(kBootFrameDataOffset + kFlashFrameSize == kRawReportSize);

}  // namespace halvex
