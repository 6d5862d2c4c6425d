// Button remapping screen: background, symbol cells, highlight layers with the pad drawing, the
// disabled-area layer and the back-button controls.
#include "input_glyphs.h"
#include "layout_rects.h"
#include "paint_kit.h"
#include "palette.h"
#include "screen_backgrounds.h"

#include <QPainter>

#include <array>

#include "layout/mapping_layout.h"

namespace skin {
namespace {

// Size of each symbol picture that MappingPictures adds. Most cells in kCells are 78 by 41, but a
// few are one pixel narrower or shorter.
constexpr QSize kCell{78, 41};
namespace mapping_layout = halvex::layout::mapping;
// The highlight layers draw the input's name in a strip 30 pixels high that starts 38 pixels above
// this area, so the text ends 8 pixels above the pad drawing.
constexpr QRectF kPadArea = RectF(halvex::layout::At(mapping_layout::kControls, mapping_layout::kHighlightArea));
// Area of the back-button cells that the disabled layer covers.
constexpr QRectF kDisabledArea = RectF(halvex::layout::At(mapping_layout::kControls, mapping_layout::kDisabledArea));

// One cell of the 1280 by 720 screen and the input it stands for. Cells at x 158 and 376 form the
// two source columns, and cells at x 599 are the back buttons. The background tells these apart by
// testing the left edge against 500.
struct Cell {
  QRectF rect;
  Glyph source;
};

// Cells of the screen with the input each one belongs to.
constexpr std::array<Cell, 19> kCells{{
    {QRectF(158, 124, 78, 41), Glyph::Cross},    {QRectF(158, 186, 78, 41), Glyph::Circle},
    {QRectF(158, 248, 78, 40), Glyph::Square},   {QRectF(158, 308, 77, 41), Glyph::Triangle},
    {QRectF(158, 369, 78, 41), Glyph::Right},    {QRectF(158, 429, 77, 41), Glyph::Up},
    {QRectF(158, 492, 77, 40), Glyph::Left},     {QRectF(158, 553, 77, 41), Glyph::Down},
    {QRectF(376, 124, 78, 41), Glyph::L1},       {QRectF(376, 186, 78, 41), Glyph::R1},
    {QRectF(376, 248, 78, 41), Glyph::L2},       {QRectF(376, 308, 78, 41), Glyph::R2},
    {QRectF(376, 369, 78, 41), Glyph::L3},       {QRectF(376, 429, 78, 41), Glyph::R3},
    {QRectF(376, 492, 78, 40), Glyph::Touch},    {QRectF(599, 248, 77, 40), Glyph::M1},
    {QRectF(599, 309, 77, 41), Glyph::M2},       {QRectF(599, 370, 77, 40), Glyph::M3},
    {QRectF(599, 430, 77, 41), Glyph::M4},
}};

// One highlight overlay per input. If name_key is empty, the printed name is used alone. If both
// are set, the translation is formatted with the printed name.
struct Layer {
  std::string_view picture;
  Glyph cell;
  PadPart part;
  std::string_view name_key;  // how the input is called
  const char* short_name;     // or its printed name when it has one
};

// Each entry becomes one overlay picture, in this order, after the fixed entries of
// MappingPictures. Every cell glyph here appears once in kCells, so each overlay frames exactly
// one cell.
constexpr std::array<Layer, 19> kLayers{{
    {"map/mapx.png", Glyph::Cross, PadPart::Cross, "pad.cross", nullptr},
    {"map/mapo.png", Glyph::Circle, PadPart::Circle, "pad.circle", nullptr},
    {"map/mapsquare.png", Glyph::Square, PadPart::Square, "pad.square", nullptr},
    {"map/maptri.png", Glyph::Triangle, PadPart::Triangle, "pad.triangle", nullptr},
    {"map/mappovr.png", Glyph::Right, PadPart::Right, "pad.right", nullptr},
    {"map/mappovup.png", Glyph::Up, PadPart::Up, "pad.up", nullptr},
    {"map/mappovl.png", Glyph::Left, PadPart::Left, "pad.left", nullptr},
    {"map/mappovd.png", Glyph::Down, PadPart::Down, "pad.down", nullptr},
    {"map/mapl1.png", Glyph::L1, PadPart::L1, {}, "L1"},
    {"map/mapr1.png", Glyph::R1, PadPart::R1, {}, "R1"},
    {"map/mapl2.png", Glyph::L2, PadPart::L2, {}, "L2"},
    {"map/mapr2.png", Glyph::R2, PadPart::R2, {}, "R2"},
    {"map/mapl3.png", Glyph::L3, PadPart::L3, "pad.stick_click", "L3"},
    {"map/mapr3.png", Glyph::R3, PadPart::R3, "pad.stick_click", "R3"},
    {"map/maptouch.png", Glyph::Touch, PadPart::Touch, "pad.touch", nullptr},
    {"map/mapm1.png", Glyph::M1, PadPart::M1, "pad.back_button", "M1"},
    {"map/mapm2.png", Glyph::M2, PadPart::M2, "pad.back_button", "M2"},
    {"map/mapm3.png", Glyph::M3, PadPart::M3, "pad.back_button", "M3"},
    {"map/mapm4.png", Glyph::M4, PadPart::M4, "pad.back_button", "M4"},
}};

// Example: L1 has no key, so it gives "L1". Cross has a key and no printed name, so it gives its
// translation unchanged. L3 gives the "pad.stick_click" translation with its lowest-numbered
// placeholder filled by "L3".
QString LayerName(const RenderContext& ctx, const Layer& layer) {
  const QString printed = layer.short_name ? QString::fromLatin1(layer.short_name) : QString();
  if (layer.name_key.empty()) return printed;
  const QString name = ctx.Tr(layer.name_key);
  return printed.isEmpty() ? name : name.arg(printed);
}

Recipe HighlightLayer(const Layer& layer) {
  // The recipe keeps a reference to layer, so the layer must outlive the recipe; the entries of
  // the static kLayers array do.
  return [&layer](QPainter& p, const RenderContext& ctx) {
    for (const Cell& cell : kCells) {
      // Every cell is checked and only the matching one is framed. The frame reaches 4 pixels
      // beyond the cell, outside the 2-pixel well drawn by the background.
      if (cell.source != layer.cell) continue;
      p.save();
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(kAccent, 2.5));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(cell.rect.adjusted(-4, -4, 4, 4), 10, 10);
      p.restore();
    }
    TextStyle style;
    // The name is bold and shrinks from 20 down to 12 pixels to fit the 30-pixel strip above the
    // pad area.
    style.max_px = 20;
    style.floor_px = 12;
    style.bold = true;
    style.colour = kAccentBright;
    ctx.Text(p, QRectF(kPadArea.left(), kPadArea.top() - 38, kPadArea.width(), 30),
             LayerName(ctx, layer), style);
    DrawPad(p, ctx, kPadArea, layer.part);
  };
}

void DisabledLayer(QPainter& p, const RenderContext&) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(10, 12, 16, 190));
  p.setPen(QPen(kDisabledBorder, 1.5));
  p.drawRoundedRect(kDisabledArea, 10, 10);
  // The clip keeps the hatch 2 pixels inside the border so the lines do not cut across it.
  p.setClipRect(kDisabledArea.adjusted(2, 2, -2, -2));
  p.setPen(QPen(QColor(255, 255, 255, 14), 2.0));
  // Each line rises one pixel for each pixel it moves right, from the bottom edge to the top edge.
  // Starting one height left of the area means the lower-left corner is hatched as well.
  for (double x = kDisabledArea.left() - kDisabledArea.height(); x < kDisabledArea.right(); x += 12)
    p.drawLine(QPointF(x, kDisabledArea.bottom()), QPointF(x + kDisabledArea.height(), kDisabledArea.top()));
  p.restore();
}

// Dark fields like the rest of the screen; the combo prints its text in a light colour.
Recipe ComboFace() {
  return [](QPainter& p, const RenderContext& ctx) {
    // DrawStrip hands the lambda each part rectangle and look of a three-part strip, and each part
    // gets a drop-down face with a corner radius of 5.
    DrawStrip(p, ctx, Kind::ThreePart, [&](QPainter& q, const QRectF& part, Look look) {
      DrawDropDownFace(q, part, look, 5);
    });
  };
}

}  // namespace

// Translation keys of the mapping background, also passed with the dimmed copy in PromptPictures.
// They must stay in step with the Tr calls below.
const std::vector<std::string_view> kMappingBackgroundKeys{
    "title.mapping", "main.profile", "map.source", "map.target", "map.back_buttons",
    "main.back_buttons", "main.back_macros", "map.macro", "map.hint"};

void DrawMappingBackground(QPainter& p, const RenderContext& ctx) {
  DrawWindow(p);
  DrawTitle(p, ctx, ctx.Tr("title.mapping"));
  DrawProfileNameFrame(p, ctx);
  DrawPanel(p, QRectF(72, 84, 410, 530));
  DrawPanel(p, QRectF(494, 84, 278, 530));
  DrawPanel(p, QRectF(784, 84, 472, 530));
  const QColor ink = kTextSecondary;
  // Headers for the two source/target column pairs. For the pair at 90, the source header spans x
  // 84 to 148 and the target header spans x 146 to 240.
  for (double left : {90.0, 308.0}) {
    DrawLabel(p, ctx, QRectF(left - 6, 92, 64, 24), ctx.Tr("map.source"), Qt::AlignCenter, 1, 12);
    DrawLabel(p, ctx, QRectF(left + 56, 92, 94, 24), ctx.Tr("map.target"), Qt::AlignCenter, 1, 12);
  }
  for (const Cell& cell : kCells) {
    // Only the two mapping columns; back-button cells are drawn by the second loop.
    if (cell.rect.left() > 500) continue;
    // For a cell at x 158, the glyph sits at x 92 to 140, the arrow at 140 to 154, and the well 2
    // pixels around the cell.
    DrawGlyph(p, ctx, QRectF(cell.rect.left() - 66, cell.rect.top(), 48, cell.rect.height()),
              cell.source, ink);
    DrawIcon(p, QRectF(cell.rect.left() - 18, cell.rect.center().y() - 7, 14, 14), Icon::Next,
             QColor(90, 104, 118));
    DrawWell(p, cell.rect.adjusted(-2, -2, 2, 2), 9);
  }
  DrawCaption(p, ctx, QRectF(512, 92, 244, 24), ctx.Tr("map.back_buttons"));
  // The same switches as on the main screen, under the same names.
  DrawLabel(p, ctx, QRectF(504, 125, 90, 45), ctx.Tr("main.back_buttons"), Qt::AlignRight | Qt::AlignVCenter, 2, 13);
  DrawLabel(p, ctx, QRectF(504, 184, 90, 45), ctx.Tr("main.back_macros"), Qt::AlignRight | Qt::AlignVCenter, 2, 13);
  DrawLabel(p, ctx, QRectF(690, 224, 76, 22), ctx.Tr("map.macro"), Qt::AlignCenter, 1, 12);
  for (const Cell& cell : kCells) {
    // Back-button cells at x 599 get a glyph at x 533 to 577 and a well, but no arrow.
    if (cell.rect.left() < 500) continue;
    // Left of the disabled-area layer, which covers x 582..690 while macros are on.
    DrawGlyph(p, ctx, QRectF(cell.rect.left() - 66, cell.rect.top(), 44, cell.rect.height()),
              cell.source, ink);
    DrawWell(p, cell.rect.adjusted(-2, -2, 2, 2), 9);
  }
  DrawBody(p, ctx, QRectF(800, 100, 440, 54), ctx.Tr("map.hint"), 15);
}

// The table holds 8 fixed entries, then 19 highlight overlays, then 20 symbol cells, 47 pictures
// in all.
PictureTable MappingPictures() {
  PictureTable table = {
      {"map/mapft.jpg", {1280, 720}, Kind::Background, kMappingBackgroundKeys, DrawMappingBackground},
      {"map/unenable.png", {1280, 720}, Kind::Overlay, {}, DisabledLayer},
      {"map/on.png", {45, 45}, Kind::TwoState, {"btn.on"}, TextButton("btn.on", 13)},
      {"map/off.png", {45, 45}, Kind::TwoState, {"btn.off"}, TextButton("btn.off", 13)},
      {"map/edit.png", {45, 44}, Kind::ThreePart, {},
       [](QPainter& p, const RenderContext& ctx) {
         DrawStrip(p, ctx, Kind::ThreePart, [&](QPainter& q, const QRectF& part, Look look) {
           DrawIconButton(q, part, look, Icon::Pencil);
         });
       }},
      {"map/macor.png", {63, 30}, Kind::ThreePart, {}, ComboFace()},
      {"map/save.png", {125, 36}, Kind::TwoState, {"btn.save"}, TextButton("btn.save")},
      {"map/reset.png", {124, 36}, Kind::TwoState, {"btn.reset"}, TextButton("btn.reset")},
  };
  for (const Layer& layer : kLayers) {
    std::vector<std::string_view> keys;
    // L1, R1, L2 and R2 carry no key, because their printed name is the whole text.
    if (!layer.name_key.empty()) keys.push_back(layer.name_key);
    table.push_back({layer.picture, {1280, 720}, Kind::Overlay, keys, HighlightLayer(layer)});
  }
  // Glyph::Null is the only entry here that no cell of kCells uses.
  static constexpr std::pair<const char*, Glyph> kSymbols[] = {
      {"map/mapchar/cross.png", Glyph::Cross}, {"map/mapchar/cir.png", Glyph::Circle},
      {"map/mapchar/square.png", Glyph::Square}, {"map/mapchar/tri.png", Glyph::Triangle},
      {"map/mapchar/l1.png", Glyph::L1},       {"map/mapchar/r1.png", Glyph::R1},
      {"map/mapchar/l2.png", Glyph::L2},       {"map/mapchar/r2.png", Glyph::R2},
      {"map/mapchar/l3.png", Glyph::L3},       {"map/mapchar/r3.png", Glyph::R3},
      {"map/mapchar/touch.png", Glyph::Touch}, {"map/mapchar/up.png", Glyph::Up},
      {"map/mapchar/down.png", Glyph::Down},   {"map/mapchar/left.png", Glyph::Left},
      {"map/mapchar/right.png", Glyph::Right}, {"map/mapchar/m1.png", Glyph::M1},
      {"map/mapchar/m2.png", Glyph::M2},       {"map/mapchar/m3.png", Glyph::M3},
      {"map/mapchar/m4.png", Glyph::M4},       {"map/mapchar/null.png", Glyph::Null}};
  for (const auto& [name, glyph] : kSymbols)
    table.push_back({name, kCell, Kind::Single, {}, GlyphCell(glyph)});
  return table;
}

}  // namespace skin
