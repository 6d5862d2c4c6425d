#pragma once
// The macro editor (CMacro, template 133). The tab strip is tab_strip_layout.h. The input error
// picture (1158) has no place of its own in the template: it covers the hint under the step being
// entered, where the eye already is while a step is built.

#include "layout/layout_row.h"
#include "layout/save_prompt_layout.h"

namespace halvex::layout::macro {

enum Id : int {
    kSave = 1,
    kBack = 2,
    kClear = 4,
    kFirstModify = 1016,  // 1016..1019
    kAddInput = 1087,
    kFirstMacro = 1090,   // 1090..1093
    kSequence = 1094,
    kMarks = 1095,
    kStep = 1096,
    kInputError = 1158,
    kProfileName = 1198,
    kPromptYes = 1203,
    kPromptNo = 1204,
    kHoldTime = 1210,
    kEditPanel = 1214,
    kAddStep = 1215,
    kDeleteInput = 1216,
    kDeleteStep = 1217,
};

inline constexpr std::string_view kBackground = "macro\\macrobkg.jpg";
inline constexpr std::string_view kPromptBackground = "SaveData\\macrosave.jpg";
inline constexpr std::string_view kInputErrorPicture = "macro\\inputerror.png";
// The hold-time combo's items, in the order of the hold times they write.
inline constexpr std::string_view kHoldTimeItems[] = {"macro\\NULL.png", "macro\\short.png", "macro\\medium.png",
                                                      "macro\\long.png", "macro\\Elong.png"};
// The edit panel's hint under the step being entered, which the input error picture covers.
inline constexpr Rect kHintArea{414, 476, 370, 42};
inline constexpr int kMacroCells = 18;
inline constexpr int kStepCells = 11;

inline constexpr auto kControls = std::to_array<Row>({
    {kFirstMacro + 0, "macro\\MACROEdit.png", {344, 130, 542, 37}, Kind::Cells, "Macro 1"},
    {kFirstMacro + 1, "macro\\MACROEdit.png", {344, 188, 542, 37}, Kind::Cells, "Macro 2"},
    {kFirstMacro + 2, "macro\\MACROEdit.png", {344, 246, 542, 37}, Kind::Cells, "Macro 3"},
    {kFirstMacro + 3, "macro\\MACROEdit.png", {344, 304, 542, 37}, Kind::Cells, "Macro 4"},
    {kFirstModify + 0, "macro\\Modify.png", {921, 132, 124, 36}, Kind::Button, "Edit macro 1"},
    {kFirstModify + 1, "macro\\Modify.png", {921, 188, 124, 36}, Kind::Button, "Edit macro 2"},
    {kFirstModify + 2, "macro\\Modify.png", {921, 246, 124, 36}, Kind::Button, "Edit macro 3"},
    {kFirstModify + 3, "macro\\Modify.png", {921, 304, 124, 36}, Kind::Button, "Edit macro 4"},
    {kEditPanel, "macro\\macroset.png", {206, 368, 871, 315}, Kind::Picture, {}},
    {kStep, "macro\\MACROEdit.png", {414, 434, 343, 37}, Kind::Cells, "Step"},
    {kAddInput, "macro\\add.png", {347, 436, 36, 35}, Kind::Button, "Add input"},
    {kHoldTime, "macro\\combedit.png", {791, 464, 97, 22}, Kind::ArrowCombo, "Hold time"},
    {kSequence, "macro\\MACROEdit.png", {346, 524, 542, 37}, Kind::Cells, "Sequence"},
    {kMarks, "macro\\MACROEdit.png", {346, 617, 542, 37}, Kind::Cells, "Hold times"},
    {kAddStep, "macro\\Appen.png", {923, 435, 125, 36}, Kind::Button, "Add step"},
    {kDeleteInput, "macro\\delete.png", {924, 480, 124, 36}, Kind::Button, "Delete input"},
    {kDeleteStep, "macro\\delete.png", {923, 526, 125, 36}, Kind::Button, "Delete step"},
    {kClear, "macro\\Reset.png", {924, 570, 124, 36}, Kind::Button, "Clear macro"},
    {kSave, "macro\\SAVE.png", {923, 618, 125, 36}, Kind::Button, "Save macro"},
    save_prompt::Yes(530),
    save_prompt::No(kPromptNo, 530),
    {kBack, "macro\\quit.png", {1206, 668, 38, 35}, Kind::Button, "Back"},
    {kProfileName, {}, {1038, 26, 206, 26}, Kind::Label, {}},
    {kInputError, kInputErrorPicture, kHintArea, Kind::Picture, "Input not accepted"},
});

static_assert(IdsAreUnique(kControls) && RectsAreOnScreen(kControls));

}  // namespace halvex::layout::macro
