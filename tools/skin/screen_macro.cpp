// Macro screen: background, row and edit-panel pictures, hold-time items and symbol cells.
#include "input_glyphs.h"
#include "layout/macro_layout.h"
#include "paint_kit.h"
#include "palette.h"
#include "screen_backgrounds.h"

#include <QPainter>

namespace skin {
namespace {

constexpr QSize kSymbol{30, 30};
constexpr QSize kRow{542, 37};
constexpr QSize kHoldItem{78, 13};  // item picture half; the combo shows it from y = 9
constexpr QSize kComboFrame{95, 22};
constexpr QPointF kPanelOrigin(206, 368);  // where the edit panel picture is drawn
// The hint under the step being entered, in window coordinates: left of the hold-time combo, and
// exactly where the input error picture covers it.
constexpr QRect kHintBox(halvex::layout::macro::kHintArea.x, halvex::layout::macro::kHintArea.y,
                         halvex::layout::macro::kHintArea.w, halvex::layout::macro::kHintArea.h);

void Row(QPainter& p, const RenderContext& ctx) {
  DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
    q.save();
    q.setRenderHint(QPainter::Antialiasing);
    q.setBrush(QColor(14, 18, 23, 235));
    q.setPen(QPen(look == Look::Highlight ? kAccent : QColor(58, 70, 84), look == Look::Highlight ? 2.0 : 1.2));
    q.drawRoundedRect(part.adjusted(1, 1, -1, -1), 8, 8);
    q.restore();
  });
}

// A numbered badge that ties a Delete button to its line of the legend.
void Badge(QPainter& p, const RenderContext& ctx, const QPointF& centre, int number) {
  constexpr double kRadius = 9.5;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(kAccentDeep);
  p.setPen(QPen(kAccent, 1.5));
  p.drawEllipse(centre, kRadius, kRadius);
  p.restore();
  TextStyle style;
  style.max_px = 12;
  style.floor_px = 10;
  style.bold = true;
  style.colour = kTextPrimary;
  ctx.Text(p, QRectF(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius),
           QString::number(number), style);
}

// The two Delete buttons share one picture: the panel says what each deletes. Badges sit in the
// gap between the rows and the buttons, the legend in the free band above the controls.
void DeleteLegend(QPainter& p, const RenderContext& ctx) {
  constexpr double kGapCentreX = 905.5;  // between the rows (end 888) and the buttons (923)
  Badge(p, ctx, QPointF(kGapCentreX, 498), 1);  // Delete 1216, last input of the step
  Badge(p, ctx, QPointF(kGapCentreX, 544), 2);  // Delete 1217, last step of the macro
  TextStyle line;
  line.max_px = 14;
  line.floor_px = 11;
  line.align = Qt::AlignLeft | Qt::AlignVCenter;
  line.colour = kTextSecondary;
  const std::string_view keys[] = {"macro.delete_input", "macro.delete_step"};
  for (int i = 0; i < 2; ++i) {
    const double y = 380 + 24 * i;
    Badge(p, ctx, QPointF(590, y + 11), i + 1);
    ctx.Text(p, QRectF(608, y, 436, 22), ctx.Tr(keys[i]), line);
  }
}

// Edit panel: captions of the step, hold time, sequence and marks rows, placed in window
// coordinates and shifted to the panel's own origin.
void EditPanel(QPainter& p, const RenderContext& ctx) {
  const QRectF all = QRectF(QPointF(0, 0), QSizeF(ctx.size()));
  DrawPanel(p, all.adjusted(4, 4, -4, -4), kRadiusLarge);
  p.translate(-kPanelOrigin);
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  DrawLabel(p, ctx, QRectF(222, 434, 118, 37), ctx.Tr("macro.step"), right, 2);
  DrawLabel(p, ctx, QRectF(764, 436, 150, 24), ctx.Tr("macro.hold"), Qt::AlignCenter, 1, 13);
  DrawLabel(p, ctx, QRectF(222, 524, 118, 37), ctx.Tr("macro.sequence"), right, 2);
  DrawLabel(p, ctx, QRectF(222, 617, 118, 37), ctx.Tr("macro.marks"), right, 2);
  TextStyle hint;
  hint.max_px = 14;
  hint.floor_px = 10;
  hint.max_lines = 2;
  hint.align = Qt::AlignLeft | Qt::AlignVCenter;
  hint.colour = kTextSecondary;
  ctx.Text(p, QRectF(kHintBox), ctx.Tr("macro.hint"), hint);
  DeleteLegend(p, ctx);
  p.translate(kPanelOrigin);
}

// Item pictures are list rows and, left half, the closed combo's text from y = 9 to its bottom
// edge: a dark row with a hairline at the frame's left edge and bottom, so the closed combo keeps
// its outline, and a text small enough to stand whole in the 12 pixels above that hairline.
Recipe HoldItem(std::string_view key) {
  return [key](QPainter& p, const RenderContext& ctx) {
    DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
      const bool selected = look == Look::Highlight;
      q.fillRect(part, selected ? kAccent : kField);
      if (!selected) {
        q.fillRect(QRectF(part.left() + 1, part.top(), 1, part.height()), kFieldBorder);
        q.fillRect(QRectF(part.left(), part.bottom() - 1, part.width(), 1), kFieldBorder);
      }
      TextStyle style;
      style.max_px = 10;
      style.floor_px = 8;
      style.align = Qt::AlignLeft | Qt::AlignVCenter;
      style.colour = selected ? kTextOnAccent : kTextOnField;
      ctx.Text(q, part.adjusted(6, 0, -2, -1), ctx.Tr(key), style);
    });
  };
}

// Drawn by the control from x = 1 to its right edge less one.
void ComboFrame(QPainter& p, const RenderContext& ctx) {
  DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
    DrawDropDownFace(q, part, look, 0);
  });
}

// Shown over the hint for a second after a refused input: opaque, so no word of the hint shows
// through it.
void InputError(QPainter& p, const RenderContext& ctx) {
  DrawNotice(p, ctx, {QColor(62, 26, 24), kError, Icon::Error, ctx.Tr("macro.input_error"), 1, QMarginsF(40, 2, 8, 2)});
}

}  // namespace

const std::vector<std::string_view> kMacroBackgroundKeys{"title.macros", "main.profile", "macro.n"};

void DrawMacroBackground(QPainter& p, const RenderContext& ctx) {
  DrawWindow(p);
  DrawTitle(p, ctx, ctx.Tr("title.macros"));
  DrawProfileNameFrame(p, ctx);
  DrawPanel(p, QRectF(190, 112, 880, 244));
  for (int i = 0; i < 4; ++i) {
    const double y = 130 + 58 * i;
    DrawLabel(p, ctx, QRectF(206, y, 130, 37), ctx.Tr("macro.n").arg(i + 1),
              Qt::AlignRight | Qt::AlignVCenter, 1, 16);
  }
}

PictureTable MacroPictures() {
  PictureTable table = {
      {"macro/macrobkg.jpg", {1280, 720}, Kind::Background, kMacroBackgroundKeys, DrawMacroBackground},
      {"macro/macroedit.png", kRow, Kind::TwoState, {}, Row},
      {"macro/macroset.png", {871, 315}, Kind::Single,
       {"macro.step", "macro.hold", "macro.sequence", "macro.marks", "macro.hint", "macro.delete_input",
        "macro.delete_step"},
       EditPanel},
      {"macro/modify.png", {124, 36}, Kind::TwoState, {"btn.modify"}, TextButton("btn.modify")},
      {"macro/appen.png", {125, 36}, Kind::TwoState, {"btn.add_step"}, TextButton("btn.add_step")},
      {"macro/delete.png", {124, 36}, Kind::TwoState, {"btn.delete"}, TextButton("btn.delete")},
      {"macro/reset.png", {124, 36}, Kind::TwoState, {"btn.reset"}, TextButton("btn.reset")},
      {"macro/save.png", {125, 36}, Kind::TwoState, {"btn.save"}, TextButton("btn.save")},
      {"macro/add.png", {36, 35}, Kind::TwoState, {}, IconButton(Icon::Plus)},
      {"macro/quit.png", {38, 35}, Kind::TwoState, {}, IconButton(Icon::Back)},
      {"macro/combedit.png", kComboFrame, Kind::TwoState, {}, ComboFrame},
      {"macro/null.png", kHoldItem, Kind::TwoState, {"hold.none"}, HoldItem("hold.none")},
      {"macro/short.png", kHoldItem, Kind::TwoState, {"hold.short"}, HoldItem("hold.short")},
      {"macro/medium.png", kHoldItem, Kind::TwoState, {"hold.medium"}, HoldItem("hold.medium")},
      {"macro/long.png", kHoldItem, Kind::TwoState, {"hold.long"}, HoldItem("hold.long")},
      {"macro/elong.png", kHoldItem, Kind::TwoState, {"hold.elong"}, HoldItem("hold.elong")},
      {"macro/inputerror.png", kHintBox.size(), Kind::Single, {"macro.input_error"}, InputError},
  };
  static constexpr std::pair<const char*, Glyph> kSymbols[] = {
      {"macro/macrochar/povr.png", Glyph::Right},    {"macro/macrochar/povl.png", Glyph::Left},
      {"macro/macrochar/povu.png", Glyph::Up},       {"macro/macrochar/povd.png", Glyph::Down},
      {"macro/macrochar/square.png", Glyph::Square}, {"macro/macrochar/cross.png", Glyph::Cross},
      {"macro/macrochar/cir.png", Glyph::Circle},    {"macro/macrochar/tri.png", Glyph::Triangle},
      {"macro/macrochar/l.png", Glyph::HoldL},       {"macro/macrochar/s.png", Glyph::HoldS},
      {"macro/macrochar/m.png", Glyph::HoldM},       {"macro/macrochar/e.png", Glyph::HoldE},
      {"macro/macrochar/n.png", Glyph::HoldN},       {"macro/macrochar/tp.png", Glyph::Touch},
      {"macro/macrochar/add.png", Glyph::Plus},      {"macro/macrochar/sub.png", Glyph::Separator},
      {"macro/macrochar/povru.png", Glyph::UpRight}, {"macro/macrochar/povrd.png", Glyph::DownRight},
      {"macro/macrochar/povld.png", Glyph::DownLeft}, {"macro/macrochar/povlu.png", Glyph::UpLeft},
      {"macro/macrochar/null.png", Glyph::Null},
      {"macro/macrochar/l1.png", Glyph::L1},         {"macro/macrochar/r1.png", Glyph::R1},
      {"macro/macrochar/l2.png", Glyph::L2},         {"macro/macrochar/r2.png", Glyph::R2},
      {"macro/macrochar/l3.png", Glyph::L3},         {"macro/macrochar/r3.png", Glyph::R3}};
  for (const auto& [name, glyph] : kSymbols)
    table.push_back({name, kSymbol, Kind::Single, {}, GlyphCell(glyph)});
  return table;
}

}  // namespace skin
