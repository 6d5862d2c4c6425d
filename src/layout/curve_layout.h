/*
 * Lists the curve editor's controls by id, each with its picture, rectangle, kind and, for some, a
 * name, plus the background, prompt and help pictures the editor uses. Each of the Small, Medium
 * and Big columns repeats the same set: slider, value label, spin, lock and info button. The
 * dead-zone side has its own label, spin, area, and save and reset buttons. The table is checked
 * when compiled, so a bad row stops the build.
 */
#pragma once
// The stick curve editor (CCurve, template 163). The tab strip is tab_strip_layout.h.

#include "layout/layout_row.h"
#include "layout/save_prompt_layout.h"

namespace halvex::layout::curve {

// These are control ids, referred to by the rows of kControls. The values are not consecutive, and
// a repeated value would fail IdsAreUnique below.
enum Id : int {
    kSave = 1,
    kBack = 2,
    kSmallSlider = 1122,
    kSmallValue = 1125,
    kMediumSlider = 1126,
    kMediumValue = 1127,
    kBigSlider = 1128,
    kBigValue = 1129,
    kLockSmall = 1130,
    kLockMedium = 1131,
    kLockBig = 1132,
    kPlotArea = 1133,
    kReset = 1134,
    kDeadZoneReset = 1135,
    kMediumSpin = 1136,
    kSmallSpin = 1139,
    kBigSpin = 1140,
    kDeadZoneArea = 1158,
    kSensitivitySwitch = 1186,
    kDeadZoneValue = 1188,
    kDeadZoneSpin = 1189,
    kDeadZoneSave = 1190,
    kProfileName = 1198,
    kPromptYes = 1203,
    kPromptNo = 1205,
    kInfoDeadZone = 1225,
    kInfoSmall = 1226,
    kInfoMedium = 1227,
    kInfoBig = 1228,
    kHelpPicture = 1229,
    kLowLabel = 1236,
    kHighLabel = 1237,
    // The frame's rectangle encloses the switch's, 5 in at each edge (1028 + 5 = 1033, 156 + 5 =
    // 161). kLowLabel ends at 834 + 184 = 1018 to its left, and kHighLabel starts at 1101 to its
    // right.
    kSwitchFrame = 1238,
};

inline constexpr std::string_view kBackground = "Right3D\\r3dbkg.jpg";
inline constexpr std::string_view kPromptBackground = "SaveData\\R3Dsave.jpg";
inline constexpr std::string_view kCurveThumb = "Right3D\\curvethumb.png";
inline constexpr std::string_view kSwitchThumb = "Right3D\\actthumb.png";
inline constexpr std::string_view kSpinDown = "Right3D\\spindown.png";  // a spin row's picture is its up arrow
inline constexpr std::string_view kHelpPictures[] = {"Right3D\\help-1.png", "Right3D\\help-2.png",
                                                     "Right3D\\help-3.png", "Right3D\\help-4.png"};

// std::to_array sizes the array from its rows, so a row can be added or removed without a count to
// keep in step. Each column's spin begins where its value label ends: 506 + 48 = 554, 620 + 46 =
// 666, 732 + 48 = 780.
inline constexpr auto kControls = std::to_array<Row>({
    {kSmallSlider, "Right3D\\curvechannels.png", {494, 202, 100, 300}, Kind::Slider, "Small"},
    {kMediumSlider, "Right3D\\curvechannelm.png", {606, 202, 100, 300}, Kind::Slider, "Medium"},
    {kBigSlider, "Right3D\\curvechannelb.png", {720, 202, 100, 300}, Kind::Slider, "Big"},
    {kSmallSpin, "Right3D\\spinup.png", {554, 158, 28, 29}, Kind::Spin, {}},
    {kMediumSpin, "Right3D\\spinup.png", {666, 158, 28, 29}, Kind::Spin, {}},
    {kBigSpin, "Right3D\\spinup.png", {780, 158, 28, 29}, Kind::Spin, {}},
    {kSmallValue, {}, {506, 158, 48, 30}, Kind::Label, {}},
    {kMediumValue, {}, {620, 158, 46, 30}, Kind::Label, {}},
    {kBigValue, {}, {732, 158, 48, 30}, Kind::Label, {}},
    {kLockSmall, "Right3D\\lock.png", {551, 526, 30, 30}, Kind::Button, "Lock small"},
    {kLockMedium, "Right3D\\lock.png", {663, 526, 30, 30}, Kind::Button, "Lock medium"},
    {kLockBig, "Right3D\\lock.png", {779, 526, 30, 30}, Kind::Button, "Lock big"},
    {kPlotArea, {}, {830, 188, 426, 310}, Kind::Area, {}},
    {kDeadZoneValue, {}, {196, 182, 74, 24}, Kind::Label, {}},
    {kDeadZoneSpin, "Right3D\\spinup.png", {272, 182, 30, 23}, Kind::Spin, {}},
    {kDeadZoneArea, {}, {150, 262, 244, 250}, Kind::Area, {}},
    {kSwitchFrame, "Right3D\\actchannelbg.png", {1028, 156, 64, 33}, Kind::PictureLabel, {}},
    {kSensitivitySwitch, "Right3D\\actchannel.png", {1033, 161, 53, 23}, Kind::Slider, "Sensitivity"},
    {kLowLabel, {}, {834, 162, 184, 24}, Kind::Label, {}},
    {kHighLabel, {}, {1101, 162, 176, 24}, Kind::Label, {}},
    {kSave, "Right3D\\save.png", {710, 632, 125, 36}, Kind::Button, "Save curve"},
    {kReset, "Right3D\\reset.png", {866, 632, 124, 36}, Kind::Button, "Reset curve"},
    {kDeadZoneSave, "Right3D\\save.png", {127, 632, 125, 36}, Kind::Button, "Save dead zone"},
    {kDeadZoneReset, "Right3D\\reset.png", {283, 632, 124, 36}, Kind::Button, "Reset dead zone"},
    {kBack, "map\\quit.png", {1206, 668, 38, 35}, Kind::Button, "Back"},
    {kInfoDeadZone, "Right3D\\info.png", {311, 184, 17, 18}, Kind::Button, {}},
    {kInfoSmall, "Right3D\\info.png", {590, 164, 17, 18}, Kind::Button, {}},
    {kInfoMedium, "Right3D\\info.png", {703, 164, 17, 18}, Kind::Button, {}},
    {kInfoBig, "Right3D\\info.png", {817, 164, 17, 18}, Kind::Button, {}},
    {kHelpPicture, {}, {438, 256, 483, 164}, Kind::Picture, {}},
    {kProfileName, {}, {1038, 26, 202, 24}, Kind::Label, {}},
    save_prompt::Yes(530),
    save_prompt::No(kPromptNo, 530),
});

// Both checks run at compile time over kControls, so a duplicate id or a rectangle they reject
// fails the build instead of showing at run time.
static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));

}  // namespace halvex::layout::curve
