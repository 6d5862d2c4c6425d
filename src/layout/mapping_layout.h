/*
 * Provides the layout data for the button remapping editor: its control ids, picture names and a
 * table of control rows. The symbol cells have empty picture names because the screen fills them
 * from the input symbols at run time. The M cells and their macro combos are four-row runs reached
 * by adding to kM1Cell and kM1Combo. The save question's answers come from save_prompt at x 530.
 * Two Area rows give only a rectangle: one is the highlight region, and the other is where
 * kDisabledLayer is drawn.
 */
#pragma once
// The button remapping editor (CMapping, template 132). The tab strip is tab_strip_layout.h. The
// cells' pictures come from the input symbols at run time.

#include "layout/layout_row.h"
#include "layout/save_prompt_layout.h"

namespace halvex::layout::mapping {

enum Id : int {
    kBack = 1,
    kSave = 1057,
    kReset = 1058,
    // The on/off ids for the back buttons are not adjacent (1135 and 1183), so nothing may step
    // from one to the other by offset.
    kShortcutsOff = 1135,
    kMacroOn = 1136,
    kMacroOff = 1137,
    kEditMacros = 1138,
    kSquareCell = 1160,
    kCrossCell = 1161,
    kCircleCell = 1162,
    kTriangleCell = 1163,
    kL1Cell = 1164,
    kR1Cell = 1165,
    kL2Cell = 1166,
    kR2Cell = 1167,
    kL3Cell = 1168,
    kR3Cell = 1169,
    kTouchCell = 1170,
    kPovRightCell = 1171,
    kPovLeftCell = 1172,
    kPovUpCell = 1173,
    kPovDownCell = 1174,
    kM1Cell = 1175,  // 1175..1178
    kM1Combo = 1179,  // 1179..1182
    kShortcutsOn = 1183,
    kProfileName = 1198,
    // Hidden, so only its rectangle counts.
    kHighlightArea = 1202,
    // save_prompt::Yes always uses save_prompt::kYesId (1203), so kPromptYes must equal it to name
    // the Yes row. No, by contrast, takes kPromptNo directly.
    kPromptYes = 1203,
    kPromptNo = 1204,
    // Its rectangle runs from 582 to 690 across and from 238 to 502 down. That encloses the four M
    // cells, which span 599 to 676 across and 248 to 471 down.
    kDisabledArea = 1212,
};

inline constexpr std::string_view kBackground = "map\\mapft.jpg";
// The backdrop of the save question whose answers are the kPromptYes and kPromptNo rows.
inline constexpr std::string_view kPromptBackground = "SaveData\\mapsave.jpg";
inline constexpr std::string_view kDisabledLayer = "map\\unenable.png";  // drawn over kDisabledArea

inline constexpr auto kControls = std::to_array<Row>({
    {kCrossCell, {}, {158, 124, 78, 41}, Kind::Picture, {}},
    {kCircleCell, {}, {158, 186, 78, 41}, Kind::Picture, {}},
    {kSquareCell, {}, {158, 248, 78, 40}, Kind::Picture, {}},
    {kTriangleCell, {}, {158, 308, 77, 41}, Kind::Picture, {}},
    {kPovRightCell, {}, {158, 369, 78, 41}, Kind::Picture, {}},
    {kPovUpCell, {}, {158, 429, 77, 41}, Kind::Picture, {}},
    {kPovLeftCell, {}, {158, 492, 77, 40}, Kind::Picture, {}},
    {kPovDownCell, {}, {158, 553, 77, 41}, Kind::Picture, {}},
    {kL1Cell, {}, {376, 124, 78, 41}, Kind::Picture, {}},
    {kR1Cell, {}, {376, 186, 78, 41}, Kind::Picture, {}},
    {kL2Cell, {}, {376, 248, 78, 41}, Kind::Picture, {}},
    {kR2Cell, {}, {376, 308, 78, 41}, Kind::Picture, {}},
    {kL3Cell, {}, {376, 369, 78, 41}, Kind::Picture, {}},
    {kR3Cell, {}, {376, 429, 78, 41}, Kind::Picture, {}},
    {kTouchCell, {}, {376, 492, 78, 40}, Kind::Picture, {}},
    {kM1Cell + 0, {}, {599, 248, 77, 40}, Kind::Picture, {}},
    {kM1Cell + 1, {}, {599, 309, 77, 41}, Kind::Picture, {}},
    {kM1Cell + 2, {}, {599, 370, 77, 40}, Kind::Picture, {}},
    {kM1Cell + 3, {}, {599, 430, 77, 41}, Kind::Picture, {}},
    {kM1Combo + 0, "map\\Macor.png", {697, 250, 63, 30}, Kind::Combo, "Macro for M1"},
    {kM1Combo + 1, "map\\Macor.png", {697, 314, 63, 30}, Kind::Combo, "Macro for M2"},
    {kM1Combo + 2, "map\\Macor.png", {697, 376, 63, 30}, Kind::Combo, "Macro for M3"},
    {kM1Combo + 3, "map\\Macor.png", {697, 434, 63, 30}, Kind::Combo, "Macro for M4"},
    {kShortcutsOn, "map\\ON.png", {597, 125, 45, 45}, Kind::Button, "Back buttons on"},
    {kShortcutsOff, "map\\off.png", {656, 125, 45, 45}, Kind::Button, "Back buttons off"},
    {kMacroOn, "map\\ON.png", {597, 184, 45, 45}, Kind::Button, "Back-button macros on"},
    {kMacroOff, "map\\off.png", {656, 184, 45, 45}, Kind::Button, "Back-button macros off"},
    {kEditMacros, "map\\Edit.png", {715, 184, 45, 44}, Kind::Button, "Edit macros"},
    {kSave, "map\\save.png", {498, 632, 125, 36}, Kind::Button, "Save"},
    {kReset, "map\\reset.png", {654, 632, 124, 36}, Kind::Button, "Reset"},
    {kBack, "map\\quit.png", {1206, 668, 38, 35}, Kind::Button, "Back"},
    save_prompt::Yes(530),
    save_prompt::No(kPromptNo, 530),
    {kProfileName, {}, {1038, 26, 212, 26}, Kind::Label, {}},
    {kHighlightArea, {}, {784, 226, 456, 366}, Kind::Area, {}},
    // Not moved by the screen: the template's 291, 119, 54 x 132 units at two pixels a unit.
    {kDisabledArea, {}, {582, 238, 108, 264}, Kind::Area, {}},
});

// The check also covers the two generated prompt rows, whose rectangles are not written out here.
static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));

}  // namespace halvex::layout::mapping
