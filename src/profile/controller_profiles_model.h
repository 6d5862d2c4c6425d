#pragma once
// "CONTROLLER PROFILES": the four names stored in the pad's general block, as the pad holds them
// now. It reads nothing itself and never touches the in-memory image: the device link reads
// block 0 in one session and hands its bytes here.

#include <array>
#include <cstdint>
#include <span>

#include <QString>

#include "profile/controller_image.h"

namespace halvex {

class ControllerProfilesModel {
public:
    // language chooses the code page the names are stored in (see AnsiCodePage).
    explicit ControllerProfilesModel(int language);

    // Block 0 as read from the pad. Bytes past the end of a short read count as zero.
    void ShowBlock(std::span<const uint8_t> block0);
    // No pad, or the session or the read failed: "Default0".."Default3".
    void ShowNoController();

    // Slot 0..3 in order; an empty stored name reads "DefaultN".
    [[nodiscard]] const std::array<QString, kSlotCount>& names() const { return names_; }

private:
    int language_;
    std::array<QString, kSlotCount> names_;
};

}  // namespace halvex
