#pragma once
// The firmware update screen (CUpdataFirmware): its answers, OK and progress bar over one overlay
// at a time. Buttons 1 and 2 of the template stay hidden and unplaced.

#include "layout/layout_row.h"

namespace halvex::layout::firmware {

enum Id : int { kYes = 1220, kNo = 1221, kProgress = 1222, kOk = 1223 };

inline constexpr std::string_view kBackground = "savedata\\generasave.jpg";
inline constexpr std::string_view kContacting = "general\\firmware\\contacserver.png";
inline constexpr std::string_view kNoServer = "general\\firmware\\contacserverfail.png";
inline constexpr std::string_view kQuestion = "general\\firmware\\newFirmware.png";
inline constexpr std::string_view kLatest = "general\\firmware\\controllerislast.png";
inline constexpr std::string_view kFlashing = "general\\firmware\\updataFwMode.png";
inline constexpr std::string_view kSuccess = "general\\firmware\\UpdateSuccess.png";
inline constexpr std::string_view kFailed = "general\\firmware\\FWDatafail.png";
inline constexpr std::string_view kNotFound = "general\\firmware\\devicenotfound.png";

inline constexpr auto kControls = std::to_array<Row>({
    {kYes, "savedata\\SAVEDATA-YES.png", {532, 420, 125, 36}, Kind::Button, "Yes"},
    {kNo, "savedata\\SAVEDATA-NO.png", {686, 420, 125, 36}, Kind::Button, "No"},
    {kOk, "general\\firmware\\OK.png", {612, 420, 125, 36}, Kind::Button, "OK"},
    {kProgress, {}, {458, 416, 432, 42}, Kind::Progress, {}},
});

static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));

}  // namespace halvex::layout::firmware
