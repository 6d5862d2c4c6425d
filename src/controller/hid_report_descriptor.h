#pragma once
// What the tool needs from a HID report descriptor: whether the device numbers its reports.
// hidraw hands an unnumbered input report over without the leading report-id byte, where the
// report layouts we use (and Windows' ReadFile) have a 0 there.

#include <cstdint>
#include <span>
#include <string>

namespace halvex {

// True when any Report ID item appears among the descriptor's short items.
[[nodiscard]] bool DescriptorUsesReportIds(std::span<const uint8_t> descriptor);

// Reads the descriptor of a hidraw node; true (numbered, the layout read() already gives) when
// it cannot be read.
[[nodiscard]] bool NodeUsesReportIds(const std::string& path);

}  // namespace halvex
