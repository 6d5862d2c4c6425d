// Backgrounds shared between a screen's table and the save prompt, which shows them dimmed.
#pragma once

#include "picture_recipe.h"

#include <string_view>
#include <vector>

class QPainter;

namespace skin {

// Each draws one screen's full-window background and gets every text it prints through ctx.Tr.
void DrawMainBackground(QPainter& painter, const RenderContext& ctx);
void DrawCurveBackground(QPainter& painter, const RenderContext& ctx);
void DrawTriggerBackground(QPainter& painter, const RenderContext& ctx);
void DrawMappingBackground(QPainter& painter, const RenderContext& ctx);
void DrawMacroBackground(QPainter& painter, const RenderContext& ctx);
void DrawGeneralBackground(QPainter& painter, const RenderContext& ctx);

// Each is the key list for the matching background. The lists are non-empty, so a row using one is
// rendered once per language rather than as a neutral picture.
extern const std::vector<std::string_view> kMainBackgroundKeys;
extern const std::vector<std::string_view> kCurveBackgroundKeys;
extern const std::vector<std::string_view> kTriggerBackgroundKeys;
extern const std::vector<std::string_view> kMappingBackgroundKeys;
extern const std::vector<std::string_view> kMacroBackgroundKeys;
extern const std::vector<std::string_view> kGeneralBackgroundKeys;

}  // namespace skin
