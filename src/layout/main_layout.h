/*
 * Defines the main screen's control ids as a plain enum in halvex itself, the picture names of its
 * background and overlays, and its table of control rows. The table holds the 26 normal rows
 * first, followed by the quit question's Yes and No and then the activation result's OK.
 * kNormalCount marks where the normal rows end. A compile-time check pins that boundary, so adding
 * or removing a normal row must change the count as well.
 */
#pragma once
// The main screen (template 102): its control ids, pictures and rectangles.

#include "layout/layout_row.h"

namespace halvex {

// Control ids of the main screen.
enum MainControl : int {
    IDC_EXIT = 1,
    IDC_CONTROLLER_PROFILES = 1000,
    IDC_MY_PROFILES = 1001,
    IDC_DOWNLOAD_PROFILES = 1002,
    IDC_MAKER_PROFILES = 1003,
    IDC_NEW_PROFILE = 1004,
    IDC_TRIGGERS = 1005,
    IDC_MAPPING = 1006,
    IDC_MACROS = 1007,
    IDC_CURVE = 1008,
    IDC_GENERAL = 1009,
    IDC_ACTIVATE = 1010,
    // The table reaches slots 2 and 3 as IDC_SLOT_1 + 1 and + 2 (1098, 1099), and IDC_SLOT_4 is
    // 1100 right after them, so these four ids must stay consecutive.
    IDC_SLOT_1 = 1097,
    IDC_SLOT_4 = 1100,
    IDC_PROFILE_NAME = 1142,
    IDC_WEB_SITE = 1185,
    IDC_SHORTCUTS_ON = 1199,
    IDC_SHORTCUTS_OFF = 1200,
    IDC_LIGHTING_ON = 1201,
    IDC_LIGHTING_OFF = 1202,
    // 1203 and 1204 are also the save prompt's answer ids on the editor screens, which causes no
    // clash because ids need only be unique within one table.
    IDC_MACRO_ON = 1203,
    IDC_MACRO_OFF = 1204,
    IDC_VIBRATION_ON = 1205,
    IDC_VIBRATION_OFF = 1206,
    // The quit answers and the activation OK have no row of their own among the normal controls
    // and sit after kNormalCount in the table.
    IDC_QUIT_YES = 1207,
    IDC_QUIT_NO = 1208,
    IDC_ACTIVATION_OK = 1209,
};

namespace layout::main_screen {

inline constexpr std::string_view kBackground = "main\\Nsbackg.jpg";
inline constexpr std::string_view kDimmedBackground = "main\\MainbkgMask.jpg";  // behind questions and results
// Drawn over kDimmedBackground together with the IDC_QUIT_YES and IDC_QUIT_NO rows.
inline constexpr std::string_view kQuitQuestion = "main\\QuitMain.png";
// Both activation result pictures share the single IDC_ACTIVATION_OK button row.
inline constexpr std::string_view kActivationSuccess = "main\\writesucess.png";
inline constexpr std::string_view kActivationFailure = "main\\writefailed.png";

// The normal screen first (in the order the dimmed picture draws them), then the three buttons of
// the quit question and the activation result. Rows without a name take the localised one.
inline constexpr auto kControls = std::to_array<Row>({
    {IDC_CONTROLLER_PROFILES, "main\\Profiles-Controller.png", {162, 116, 282, 118}, Kind::Button, "Controller profiles"},
    {IDC_MY_PROFILES, "main\\Profiles-My.png", {162, 238, 282, 118}, Kind::Button, "My profiles"},
    {IDC_DOWNLOAD_PROFILES, "main\\Profiles-Download.png", {162, 363, 282, 118}, Kind::Button, "Download profiles"},
    {IDC_MAKER_PROFILES, "main\\Profiles-Zelvo.png", {162, 486, 282, 118}, Kind::Button, "Zelvo profiles"},
    {IDC_CURVE, "main\\right_joyG.png", {514, 116, 282, 156}, Kind::Button, "Stick curve"},
    {IDC_MAPPING, "main\\MappingG.png", {866, 116, 282, 156}, Kind::Button, "Button mapping"},
    {IDC_TRIGGERS, "main\\TriggersG.png", {514, 278, 282, 156}, Kind::Button, "Trigger dead zones"},
    {IDC_MACROS, "main\\Macros.png", {866, 278, 282, 156}, Kind::Button, "Macros"},
    {IDC_GENERAL, "main\\General.png", {0, 540, 47, 180}, Kind::Button, {}},
    {IDC_SLOT_1, "main\\profile1.png", {0, 0, 47, 133}, Kind::Button, {}},
    {IDC_SLOT_1 + 1, "main\\profile2.png", {0, 134, 47, 135}, Kind::Button, {}},
    {IDC_SLOT_1 + 2, "main\\profile3.png", {0, 270, 47, 134}, Kind::Button, {}},
    {IDC_SLOT_4, "main\\profile4.png", {0, 405, 47, 134}, Kind::Button, {}},
    {IDC_PROFILE_NAME, "main\\Profile-Edit.png", {1030, 20, 220, 38}, Kind::PictureLabel, "Profile name"},
    {IDC_NEW_PROFILE, "main\\new.png", {731, 48, 51, 24}, Kind::Button, "New profile"},
    {IDC_ACTIVATE, "main\\ProfileActivate.png", {702, 643, 251, 37}, Kind::Button, "Activate profiles"},
    {IDC_WEB_SITE, "main\\website.png", {168, 644, 272, 40}, Kind::Button, "Web site"},
    {IDC_EXIT, "main\\home.png", {1207, 668, 38, 35}, Kind::Button, "Exit"},
    {IDC_SHORTCUTS_ON, "main\\ON.png", {702, 515, 51, 25}, Kind::Button, "Back buttons on"},
    {IDC_SHORTCUTS_OFF, "main\\OFF.png", {779, 515, 51, 25}, Kind::Button, "Back buttons off"},
    {IDC_MACRO_ON, "main\\ON.png", {1008, 515, 51, 25}, Kind::Button, "Back-button macros on"},
    {IDC_MACRO_OFF, "main\\OFF.png", {1084, 515, 51, 25}, Kind::Button, "Back-button macros off"},
    {IDC_LIGHTING_ON, "main\\ON.png", {702, 570, 51, 25}, Kind::Button, "Lighting on"},
    {IDC_LIGHTING_OFF, "main\\OFF.png", {779, 570, 51, 25}, Kind::Button, "Lighting off"},
    {IDC_VIBRATION_ON, "main\\ON.png", {1007, 570, 51, 25}, Kind::Button, "Vibration on"},
    {IDC_VIBRATION_OFF, "main\\OFF.png", {1084, 570, 51, 25}, Kind::Button, "Vibration off"},
    {IDC_QUIT_YES, "main\\quityes.png", {531, 370, 125, 36}, Kind::Button, {}},
    {IDC_QUIT_NO, "main\\quitno.png", {685, 370, 125, 36}, Kind::Button, {}},
    {IDC_ACTIVATION_OK, "main\\writeOK.png", {612, 425, 125, 36}, Kind::Button, "OK"},
});

// The rows of the normal screen (before the overlay buttons).
inline constexpr std::size_t kNormalCount = 26;
// The name label's text is drawn from its left edge inset by this much.
inline constexpr Rect kProfileNameText{1040, 20, 180, 38};

// As an example, the Exit row ends at 1207 + 38 = 1245 across and 668 + 35 = 703 down, both within
// the screen.
static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));
// Index 26 is the 27th row, so this holds only while exactly 26 normal rows come before the quit
// answers.
static_assert(kControls[kNormalCount].id == IDC_QUIT_YES);

}  // namespace layout::main_screen
}  // namespace halvex
