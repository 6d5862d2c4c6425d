// Start-up screen and the save prompt shared by the editors.
#include "input_glyphs.h"
#include "layout_rects.h"
#include "paint_kit.h"
#include "palette.h"
#include "screen_backgrounds.h"

#include <QPainter>

#include "layout/save_prompt_layout.h"
#include "layout/startup_layout.h"

namespace skin {
namespace {

constexpr QSize kAnswer{125, 36};
// The editors' save answers (most screens put them here; the trigger screen one pixel right).
constexpr QRectF kSaveYes = RectF(halvex::layout::save_prompt::Yes(530));
constexpr QRectF kSaveNo = RectF(halvex::layout::save_prompt::No(0, 530));
constexpr QRectF kQuitSlot = RectF(halvex::layout::At(halvex::layout::startup::kControls, halvex::IDC_QUIT));

void StartupBackground(QPainter& p, const RenderContext& ctx) {
  DrawWindow(p);
  DrawPad(p, ctx, QRectF(412, 250, 456, 366), PadPart::None);
  TextStyle brand;
  brand.max_px = 64;
  brand.floor_px = 40;
  brand.bold = true;
  brand.colour = kTextPrimary;
  brand.letter_spacing = 18.0;
  ctx.Text(p, QRectF(240, 96, 800, 70), QStringLiteral("HALVEX"), brand);
  TextStyle welcome;
  welcome.max_px = 26;
  welcome.floor_px = 16;
  welcome.colour = kAccentBright;
  ctx.Text(p, QRectF(240, 168, 800, 36), ctx.Tr("init.welcome"), welcome);
  TextStyle sub;
  sub.max_px = 17;
  sub.floor_px = 12;
  sub.colour = kTextSecondary;
  ctx.Text(p, QRectF(240, 204, 800, 28), ctx.Tr("init.subtitle"), sub);
  // No "Enter" wording here: the background stays while the Enter button is hidden (no pad).
}

void NotDetected(QPainter& p, const RenderContext& ctx) {
  // A screen of its own, drawn over the greeting or over the main screen mid-session: no greeting
  // and no pad drawing show around it, only the name and the message.
  DrawWindow(p);
  TextStyle brand;
  brand.max_px = 64;
  brand.floor_px = 40;
  brand.bold = true;
  brand.colour = kTextPrimary;
  brand.letter_spacing = 18.0;
  ctx.Text(p, QRectF(240, 96, 800, 70), QStringLiteral("HALVEX"), brand);
  DrawMessage(p, ctx, {QRectF(400, 240, 480, 230), Icon::Warning, kWarning,
                       ctx.Tr("init.not_detected_title"), ctx.Tr("init.not_detected")});
  DrawButtonSlot(p, kQuitSlot);
}

void SaveQuestion(QPainter& p, const RenderContext& ctx) {
  DrawMessage(p, ctx, {QRectF(420, 200, 440, 226), Icon::Info, kAccentBright, ctx.Tr("q.save"),
                       ctx.Tr("q.save_detail")});
  DrawButtonSlot(p, kSaveYes);
  DrawButtonSlot(p, kSaveNo);
}

Recipe Dimmed(void (*background)(QPainter&, const RenderContext&)) {
  return [background](QPainter& p, const RenderContext& ctx) {
    background(p, ctx);
    Dim(p, QRectF(0, 0, kWindowWidth, kWindowHeight), kDimAlpha);
  };
}

}  // namespace

PictureTable StartupPictures() {
  return {
      {"init/initbackg.jpg", {1280, 720}, Kind::Background,
       {"init.welcome", "init.subtitle"}, StartupBackground},
      {"init/notdetected.png", {1280, 720}, Kind::Overlay,
       {"init.not_detected_title", "init.not_detected"}, NotDetected},
      {"init/next.png", {38, 35}, Kind::TwoState, {}, IconButton(Icon::Next)},
      {"init/notquit.png", kAnswer, Kind::TwoState, {"btn.quit"}, TextButton("btn.quit")},
  };
}

PictureTable PromptPictures() {
  return {
      {"savedata/savedata.png", {1280, 720}, Kind::Overlay, {"q.save", "q.save_detail"}, SaveQuestion},
      {"savedata/savedata-yes.png", kAnswer, Kind::TwoState, {"btn.yes"}, TextButton("btn.yes")},
      {"savedata/savedata-no.png", kAnswer, Kind::TwoState, {"btn.no"}, TextButton("btn.no")},
      {"savedata/r3dsave.jpg", {1280, 720}, Kind::Background, kCurveBackgroundKeys,
       Dimmed(DrawCurveBackground)},
      {"savedata/triggerssave.jpg", {1280, 720}, Kind::Background, kTriggerBackgroundKeys,
       Dimmed(DrawTriggerBackground)},
      {"savedata/mapsave.jpg", {1280, 720}, Kind::Background, kMappingBackgroundKeys,
       Dimmed(DrawMappingBackground)},
      {"savedata/macrosave.jpg", {1280, 720}, Kind::Background, kMacroBackgroundKeys,
       Dimmed(DrawMacroBackground)},
      {"savedata/generasave.jpg", {1280, 720}, Kind::Background, kGeneralBackgroundKeys,
       Dimmed(DrawGeneralBackground)},
  };
}

}  // namespace skin
