#pragma once
// State of the main screen that every screen shares: per-slot editor choice and back-button
// switches, the lighting and vibration switches, the firmware version, and the overlay flags.

#include <array>
#include <cstdint>

#include <QString>

#include "profile/controller_image.h"

namespace halvex {

enum class SlotEditor : int32_t { None = 0, Curve = 1, Mapping = 2, Triggers = 3, Macros = 4, General = 5 };

struct MainScreenState {
    std::array<SlotEditor, kSlotCount> slot_editor{};
    std::array<uint8_t, kSlotCount> shortcuts_on{1, 1, 1, 1};
    std::array<uint8_t, kSlotCount> macro_on{1, 1, 1, 1};
    uint8_t lighting_on = 1;
    uint8_t vibration_on = 1;
    QString firmware_version;
    QString current_profile_name;
    bool main_controls_visible = false;
    bool activation_result_shown = false;
    bool quit_confirm_shown = false;
    bool image_read_ok = false;
    bool startup_done = false;
};

}  // namespace halvex
