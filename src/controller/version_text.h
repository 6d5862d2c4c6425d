#pragma once
// The two forms of the pad's firmware version text. Both are compared as plain strings.

#include <cstdint>

#include <QString>

namespace halvex {

// Normal mode, bytes 61/62 of a streamed report: "%x." then "%x" (0x01/0x05 gives "1.5");
// empty when both bytes are 0x00 or both are 0xFF.
[[nodiscard]] QString StreamedVersionText(uint8_t major, uint8_t minor);

// Update mode: "%x.%02x" (0x01/0x05 gives "1.05"); the caller maps 0xFF bytes to 0 where it should.
[[nodiscard]] QString UpdateModeVersionText(uint8_t major, uint8_t minor);

}  // namespace halvex
