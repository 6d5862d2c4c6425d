#pragma once
// The tab strip on the left edge of the editor screens: four profile slots and the general
// settings (the main screen has the same five buttons at slightly different places).

#include "layout/layout_row.h"

namespace halvex::layout::tab_strip {

inline constexpr int kGeneralTabId = 1009;

inline constexpr auto kControls = std::to_array<Row>({
    {1097, "main\\profile1.png", {0, 0, 47, 134}, Kind::Button, {}},
    {1098, "main\\profile2.png", {0, 134, 47, 134}, Kind::Button, {}},
    {1099, "main\\profile3.png", {0, 268, 47, 134}, Kind::Button, {}},
    {1100, "main\\profile4.png", {0, 402, 47, 134}, Kind::Button, {}},
    {kGeneralTabId, "main\\General.png", {0, 537, 47, 181}, Kind::Button, {}},
});

static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));

}  // namespace halvex::layout::tab_strip
