#pragma once
// The save question of the editor screens: its two answers and the prompt picture. The answers sit
// one pixel apart on some screens, so each screen names its own pair.

#include "layout/layout_row.h"

namespace halvex::layout::save_prompt {

inline constexpr int kYesId = 1203;
inline constexpr std::string_view kYesPicture = "savedata\\SAVEDATA-YES.png";
inline constexpr std::string_view kNoPicture = "savedata\\SAVEDATA-NO.png";
inline constexpr std::string_view kOverlay = "SaveData\\SaveData.png";
inline constexpr Rect kAnswerSize{0, 0, 125, 36};

// Yes at x, No at x + 154, both at y 370.
[[nodiscard]] constexpr Row Yes(int x) { return {kYesId, kYesPicture, {x, 370, 125, 36}, Kind::Button, {}}; }
[[nodiscard]] constexpr Row No(int id, int x) { return {id, kNoPicture, {x + 154, 370, 125, 36}, Kind::Button, {}}; }

}  // namespace halvex::layout::save_prompt
