#pragma once
// The general settings screen (CGeneralSeting, template 161). The tab strip is tab_strip_layout.h
// (General shown selected). The hidden language buttons 1233..1244 are never shown or placed.

#include "layout/layout_row.h"
#include "layout/save_prompt_layout.h"

namespace halvex::layout::general {

enum Id : int {
    kSaveVibration = 1,
    kBack = 2,
    kSaveLighting = 3,
    kLeftMotor = 1116,
    kBrightness = 1117,
    kPulseSlow = 1118,
    kPulseMedium = 1119,
    kPulseQuick = 1120,
    kRightMotor = 1121,
    kResetVibration = 1135,
    kResetLighting = 1136,
    kTestLeft = 1145,
    kSteady = 1147,
    kTestRight = 1149,
    kWebSite = 1185,
    kPromptYes = 1203,
    kPromptNo = 1204,
    kFirmwareUpdate = 1205,
    kFirmwareVersion = 1206,
    kFirmwareNotice = 1221,
    kFirmwareOk = 1224,
    kLeftStrength = 1231,
    kRightStrength = 1232,
};

inline constexpr std::string_view kBackground = "general\\general_bkg.jpg";
inline constexpr std::string_view kPromptBackground = "SaveData\\generasave.jpg";
inline constexpr std::string_view kThumb = "general\\thumb.png";

inline constexpr auto kControls = std::to_array<Row>({
    {kBrightness, "general\\Lightslider.png", {238, 254, 274, 38}, Kind::Slider, "Brightness"},
    {kSteady, "general\\off.png", {240, 327, 66, 22}, Kind::Button, "Steady light"},
    {kPulseSlow, "general\\slow.png", {310, 327, 66, 22}, Kind::Button, "Pulsing slow"},
    {kPulseMedium, "general\\medium.png", {378, 327, 67, 22}, Kind::Button, "Pulsing medium"},
    {kPulseQuick, "general\\quick.png", {446, 327, 67, 22}, Kind::Button, "Pulsing quick"},
    {kSaveLighting, "general\\save.png", {191, 392, 125, 36}, Kind::Button, "Save lighting"},
    {kResetLighting, "general\\reset.png", {347, 392, 124, 36}, Kind::Button, "Reset lighting"},
    {kLeftMotor, "general\\sliderbkg.png", {768, 378, 284, 36}, Kind::Slider, "Left motor strength"},
    {kRightMotor, "general\\sliderbkg.png", {768, 446, 284, 36}, Kind::Slider, "Right motor strength"},
    {kTestLeft, "general\\test.png", {1066, 380, 61, 31}, Kind::Button, "Test left motor"},
    {kTestRight, "general\\test.png", {1066, 448, 61, 31}, Kind::Button, "Test right motor"},
    {kLeftStrength, "general\\Lvibcolor.png", {718, 265, 100, 100}, Kind::Strength, {}},
    {kRightStrength, "general\\Rvibcolor.png", {1007, 265, 100, 100}, Kind::Strength, {}},
    {kSaveVibration, "general\\save.png", {770, 498, 125, 36}, Kind::Button, "Save vibration"},
    {kResetVibration, "general\\reset.png", {926, 498, 124, 36}, Kind::Button, "Reset vibration"},
    {kWebSite, "main\\website.png", {770, 602, 299, 44}, Kind::Button, "Web site"},
    {kFirmwareUpdate, "general\\FirmwareUpdate.png", {136, 578, 212, 80}, Kind::Button, "Firmware update"},
    {kFirmwareVersion, {}, {446, 596, 76, 48}, Kind::Label, {}},
    // Centred in the controller panel (110, 470, 460, 242), in the band between the firmware
    // button and the panel's bottom edge; 194, 684, 468, 20 ran past the panel's right edge and
    // sat off-centre against its bottom.
    {kFirmwareNotice, {}, {120, 670, 440, 28}, Kind::Label, {}},
    // Not moved by the screen: the template's 306, 210 (63 x 19 units, two pixels a unit), which is
    // where the firmware screen shows the same OK.
    {kFirmwareOk, "general\\firmware\\OK.png", {612, 420, 125, 36}, Kind::Button, "OK"},
    save_prompt::Yes(530),
    save_prompt::No(kPromptNo, 530),
    {kBack, "general\\quit.png", {1206, 668, 38, 35}, Kind::Button, "Back"},
});

static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));

}  // namespace halvex::layout::general
