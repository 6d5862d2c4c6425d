#pragma once
// The three profile library screens over the dimmed main picture: controller profiles
// (CControllerProfiles, template 135), my profiles (CMyprofiles, template 131) and the maker's
// profiles (CZelvoProfile, template 173).

#include <array>

#include "layout/layout_row.h"

namespace halvex::layout::library {

inline constexpr std::string_view kDimmedBackground = "main\\MainbkgMask.jpg";
inline constexpr int kLanguages = 11;

namespace controller {
enum Id : int { kClose = 1, kFirstName = 1140 };  // names of slots 0..3: 1140..1143
inline constexpr std::string_view kOverlay = "controller\\controller.png";
inline constexpr auto kControls = std::to_array<Row>({
    {kClose, "controller\\cancel.png", {886, 100, 42, 42}, Kind::Button, "Close"},
    {kFirstName + 0, {}, {500, 166, 386, 42}, Kind::Label, {}},
    {kFirstName + 1, {}, {500, 215, 386, 42}, Kind::Label, {}},
    {kFirstName + 2, {}, {500, 263, 386, 42}, Kind::Label, {}},
    {kFirstName + 3, {}, {500, 312, 386, 42}, Kind::Label, {}},
});
static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));
}  // namespace controller

namespace my {
enum Id : int { kClose = 2, kList = 1011, kConfirmText = 1138, kYes = 1139, kNo = 1140 };
inline constexpr std::string_view kOverlay = "Mypro\\MyProfiles.png";
inline constexpr auto kControls = std::to_array<Row>({
    {kClose, "Mypro\\cancel.png", {886, 105, 42, 42}, Kind::Button, "Close"},
    {kList, {}, {422, 153, 507, 413}, Kind::List, "Profiles"},
    {kConfirmText, {}, {422, 569, 184, 50}, Kind::Label, {}},
    {kYes, "Mypro\\quityes.png", {608, 575, 125, 36}, Kind::Button, "Yes"},
    {kNo, "Mypro\\quitno.png", {756, 575, 125, 36}, Kind::Button, "No"},
});
static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));
}  // namespace my

namespace maker {
enum Id : int { kClose = 1, kYes = 1152, kNo = 1153, kConfirmText = 1154, kList = 1156 };
inline constexpr std::string_view kOverlay = "Zelvo\\ZelvoProfilesbkg.png";
inline constexpr auto kControls = std::to_array<Row>({
    {kClose, "Mypro\\cancel.png", {886, 105, 42, 42}, Kind::Button, "Close"},
    {kList, {}, {420, 153, 509, 413}, Kind::List, "Profiles"},
    {kConfirmText, {}, {422, 570, 184, 50}, Kind::Label, {}},
    {kYes, "Mypro\\quityes.png", {610, 576, 125, 36}, Kind::Button, "Yes"},
    {kNo, "Mypro\\quitno.png", {758, 576, 125, 36}, Kind::Button, "No"},
});
static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));
}  // namespace maker

// Where the delete confirmation text moves per language, on my profiles; the maker's screen puts
// it one pixel lower. 0: it stays where the table puts it.
inline constexpr std::array<int, kLanguages> kConfirmTextY = {579, 0, 582, 0, 573, 582, 582, 584, 581, 581, 581};

}  // namespace halvex::layout::library
