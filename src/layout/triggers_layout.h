/*
 * Describes the trigger dead-zone editor as constant data: control ids, picture paths, and a table
 * of rows giving each control's id, picture, rectangle, kind and accessible name. The L2 controls
 * sit on the left half and the R2 controls on the right: a range slider, a low and a high value
 * label, save and reset buttons, and four info buttons for each trigger. A help picture area, the
 * profile name label and the save prompt's Yes and No rows complete the table, and a compile-time
 * check guards it.
 */
#pragma once
// The trigger dead-zone editor (CDeadZoneL2R2, template 136). The tab strip is tab_strip_layout.h.

#include "layout/layout_row.h"
#include "layout/save_prompt_layout.h"

namespace halvex::layout::triggers {

enum Id : int {
    kSaveR2 = 1,
    kBack = 2,
    kL2LowValue = 1103,
    kL2HighValue = 1104,
    kR2LowValue = 1106,
    kR2HighValue = 1107,
    kResetR2 = 1135,
    kHelpPicture = 1149,
    kL2Slider = 1186,
    kR2Slider = 1187,
    kSaveL2 = 1191,
    kResetL2 = 1192,
    kProfileName = 1198,
    kPromptYes = 1203,
    kPromptNo = 1204,
    // Eight consecutive info button ids, 1230 to 1237; no other id in the enum may fall in that
    // range, and IdsAreUnique would reject the table at compile time if one did.
    kFirstInfo = 1230,  // 1230..1237
};

inline constexpr std::string_view kBackground = "Triggers\\triggers.jpg";
inline constexpr std::string_view kPromptBackground = "SaveData\\triggerssave.jpg";
inline constexpr std::string_view kThumb = "Triggers\\thumb.png";
inline constexpr std::string_view kL2Fill = "Triggers\\channelforeground.jpg";
inline constexpr std::string_view kR2Fill = "Triggers\\Rchannelforeground.jpg";
// Four pictures: the two L2 ones first, then the two R2 ones.
inline constexpr std::string_view kHelpPictures[] = {"Triggers\\l-help3.png", "Triggers\\l-help4.png",
                                                     "Triggers\\r-help3.png", "Triggers\\r-help4.png"};

// Info buttons +0 to +3 lie on the L2 half and +4 to +7 on the R2 half; for example +0 at x 204
// pairs with +4 at x 822. Both save buttons share one picture, and so do both reset buttons.
inline constexpr auto kControls = std::to_array<Row>({
    {kL2Slider, "Triggers\\channel.jpg", {170, 184, 376, 46}, Kind::RangeSlider, "L2 dead zones"},
    {kR2Slider, "Triggers\\Rchannel.jpg", {788, 184, 376, 46}, Kind::RangeSlider, "R2 dead zones"},
    {kL2LowValue, {}, {224, 408, 70, 24}, Kind::Label, {}},
    {kL2HighValue, {}, {426, 572, 70, 24}, Kind::Label, {}},
    {kR2LowValue, {}, {1038, 408, 70, 24}, Kind::Label, {}},
    {kR2HighValue, {}, {834, 572, 70, 24}, Kind::Label, {}},
    {kSaveL2, "Triggers\\save.png", {216, 632, 125, 36}, Kind::Button, "Save L2"},
    {kResetL2, "Triggers\\reset.png", {372, 632, 124, 36}, Kind::Button, "Reset L2"},
    {kSaveR2, "Triggers\\save.png", {830, 632, 125, 36}, Kind::Button, "Save R2"},
    {kResetR2, "Triggers\\reset.png", {988, 632, 124, 36}, Kind::Button, "Reset R2"},
    {kBack, "map\\quit.png", {1206, 668, 38, 35}, Kind::Button, "Back"},
    {kFirstInfo + 0, "Triggers\\info.png", {204, 166, 17, 18}, Kind::Button, {}},
    {kFirstInfo + 1, "Triggers\\info.png", {569, 166, 17, 18}, Kind::Button, {}},
    {kFirstInfo + 2, "Triggers\\info.png", {300, 410, 17, 18}, Kind::Button, {}},
    {kFirstInfo + 3, "Triggers\\info.png", {502, 574, 17, 18}, Kind::Button, {}},
    {kFirstInfo + 4, "Triggers\\info.png", {822, 166, 17, 18}, Kind::Button, {}},
    {kFirstInfo + 5, "Triggers\\info.png", {1186, 166, 17, 18}, Kind::Button, {}},
    {kFirstInfo + 6, "Triggers\\info.png", {1118, 410, 17, 18}, Kind::Button, {}},
    {kFirstInfo + 7, "Triggers\\info.png", {911, 574, 17, 18}, Kind::Button, {}},
    {kHelpPicture, {}, {436, 270, 576, 221}, Kind::Picture, {}},
    {kProfileName, {}, {1038, 26, 202, 26}, Kind::Label, {}},
    save_prompt::Yes(531),
    save_prompt::No(kPromptNo, 531),
});

// The build fails if any id repeats or any rectangle leaves the screen, so every edit to the table
// is checked when it is compiled.
static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));

}  // namespace halvex::layout::triggers
