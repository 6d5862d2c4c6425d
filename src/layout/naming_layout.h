/*
 * Holds the layout data for two naming dialogs, create and rename. Each has its own ids, overlay
 * and table, and the two share the dimmed background and the warning pictures. Save (1), Back (2)
 * and the warning area (1201) keep the same ids in both dialogs. Only the name field's id differs:
 * 1022 when creating and 1143 when renaming.
 */
#pragma once
// The create-profile (CCreateNewProfile, template 134) and rename (CModifyProfileName, template 165)
// dialogs over the dimmed main picture. The warning pictures are drawn into the warning area.

#include "layout/layout_row.h"

namespace halvex::layout::naming {

inline constexpr std::string_view kDimmedBackground = "main\\MainbkgMask.jpg";
// Either warning picture is drawn into the kWarning Area row of whichever dialog is open.
inline constexpr std::string_view kNameExists = "editPf\\warning.png";
inline constexpr std::string_view kNameRefused = "editPf\\warning2.png";

namespace create {
enum Id : int { kSave = 1, kBack = 2, kName = 1022, kWarning = 1201 };
inline constexpr std::string_view kOverlay = "CreatePf\\CreateProfile.png";
// The warning area sits above the name field (278 + 43 = 321, before the field's 340).
inline constexpr auto kControls = std::to_array<Row>({
    {kName, {}, {460, 340, 430, 26}, Kind::Edit, "Profile name"},
    {kSave, "editPf\\save.png", {612, 416, 125, 36}, Kind::Button, "Save"},
    {kBack, "editPf\\cancel.png", {886, 219, 42, 42}, Kind::Button, "Back"},
    {kWarning, {}, {468, 278, 432, 43}, Kind::Area, {}},
});
static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));
}  // namespace create

namespace rename {
enum Id : int { kSave = 1, kBack = 2, kName = 1143, kWarning = 1201 };
inline constexpr std::string_view kOverlay = "editPf\\EditProfile.png";
// The same controls as the create dialog, with the name field and the warning area shifted by a
// few pixels.
inline constexpr auto kControls = std::to_array<Row>({
    {kName, {}, {464, 344, 426, 24}, Kind::Edit, "Profile name"},
    {kSave, "editPf\\save.png", {612, 416, 125, 36}, Kind::Button, "Save"},
    {kBack, "editPf\\cancel.png", {886, 219, 42, 42}, Kind::Button, "Back"},
    {kWarning, {}, {454, 280, 432, 43}, Kind::Area, {}},
});
// A separate check per table, because ids need only be unique within one dialog.
static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));
}  // namespace rename

}  // namespace halvex::layout::naming
