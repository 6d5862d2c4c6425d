/*
 * Holds the layout data for the profile download screen, which the screen uses to place its
 * controls: control ids, the picture names it draws and one table of control rectangles. The
 * dimmed main picture sits under the overlay. The result pictures and the two tick pictures are
 * separate names the screen picks at run time. The list, wait text and progress rows have no
 * picture of their own, so what they show is decided at run time.
 */
#pragma once
// The profile download screen (CDownLoadProfile, template 172) over the dimmed main picture.

#include <array>

#include "layout/layout_row.h"

namespace halvex::layout::download {

// Both kClose (1) and kOk (2) are matched against the ids in kControls, so each value may appear
// in that table only once.
enum Id : int { kClose = 1, kOk = 2, kDownload = 1134, kList = 1157, kWaitText = 1158, kProgress = 1197 };

inline constexpr std::string_view kDimmedBackground = "main\\MainbkgMask.jpg";
inline constexpr std::string_view kOverlay = "Download\\DownloadProfiles.png";
inline constexpr std::string_view kNoServer = "Download\\contacserverfail.png";
inline constexpr std::string_view kFailed = "Download\\Faileddownload.png";
inline constexpr std::string_view kSuccess = "Download\\Download-Successful.png";
// The tick pair gives an on and an off picture for the same mark.
inline constexpr std::string_view kTickOn = "Download\\Tick-On.png";
inline constexpr std::string_view kTickOff = "Download\\Tick-Off.png";
// The animation has eleven frames, numbered 00 through 10.
inline constexpr std::array<std::string_view, 11> kFrames = {
    "Download\\downloading_00.png", "Download\\downloading_01.png", "Download\\downloading_02.png",
    "Download\\downloading_03.png", "Download\\downloading_04.png", "Download\\downloading_05.png",
    "Download\\downloading_06.png", "Download\\downloading_07.png", "Download\\downloading_08.png",
    "Download\\downloading_09.png", "Download\\downloading_10.png"};

inline constexpr auto kControls = std::to_array<Row>({
    {kClose, "Mypro\\cancel.png", {886, 105, 42, 42}, Kind::Button, "Close"},
    {kOk, "main\\writeOK.png", {612, 420, 125, 36}, Kind::Button, "OK"},
    {kDownload, "Download\\Download.png", {794, 575, 124, 36}, Kind::Button, "Download"},
    {kList, {}, {422, 150, 508, 414}, Kind::List, "Published profiles"},
    {kWaitText, {}, {516, 334, 358, 82}, Kind::Label, {}},
    {kProgress, {}, {422, 566, 366, 50}, Kind::Picture, {}},
});

// This fails the build on a repeated id or an empty or off-screen rectangle; for example,
// kDownload ends at 794 + 124 = 918 across and 575 + 36 = 611 down, inside 1280 x 720.
static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));

}  // namespace halvex::layout::download
