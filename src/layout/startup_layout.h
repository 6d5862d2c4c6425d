#pragma once
// The start-up screen (template 166): the greeting and the controller-not-detected display.

#include "layout/layout_row.h"

namespace halvex {

enum StartupControl : int { IDC_ENTER = 1, IDC_QUIT = 2, IDC_FIRMWARE_NOTICE = 1232 };

namespace layout::startup {

inline constexpr std::string_view kBackground = "init\\Initbackg.jpg";
inline constexpr std::string_view kNotDetected = "init\\Notdetected.png";

inline constexpr auto kControls = std::to_array<Row>({
    {IDC_ENTER, "init\\next.png", {1214, 664, 38, 35}, Kind::Button, "Enter"},
    {IDC_QUIT, "init\\NOTQuit.png", {612, 420, 125, 36}, Kind::Button, "Quit"},
    // Centred below the pad drawing of the background, clear of its wording.
    {IDC_FIRMWARE_NOTICE, {}, {240, 618, 800, 40}, Kind::Label, {}},
});

static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));

}  // namespace layout::startup
}  // namespace halvex
