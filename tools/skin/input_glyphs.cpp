/*
 * Draws controller input symbols and a full controller diagram with QPainter. DrawGlyph fits one
 * Glyph into a box using small helpers: Square for a centred square sized from the box's shorter
 * side, DrawBadge and DrawWord for labelled outlines whose text goes through RenderContext::Text,
 * and DrawDpad for a cross with chosen arms filled. GlyphCell wraps DrawGlyph in a Recipe that
 * fills a cell of the context's size. DrawPad lays out the whole pad in 456 x 366 units, lights
 * one PadPart with a glow and accent colours, and reuses DrawGlyph for the face-button symbols.
 * DrawGlyph and DrawPad save and restore painter state, so callers keep their pen and brush.
 */
#include "input_glyphs.h"

#include "palette.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace skin {
namespace {

// Round caps and joins, so line ends and polygon corners are rounded at any width.
QPen GlyphPen(const QColor& colour, double width) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Always returns a square, whatever the box's aspect. Example: a 40 x 20 box at scale 0.7 gives a
// 14 x 14 square centred in the box.
QRectF Square(const QRectF& box, double scale) {
  const double side = std::min(box.width(), box.height()) * scale;
  return {box.center().x() - side / 2, box.center().y() - side / 2, side, side};
}

void DrawWord(QPainter& painter, const RenderContext& ctx, const QRectF& box, const QString& word,
              const QColor& colour) {
  TextStyle style;
  // The text cap is 62% of the box height, truncated: a 20 px box allows 12 px text.
  // RenderContext::Text may shrink it, but not below 7 px.
  style.max_px = int(box.height() * 0.62);
  style.floor_px = 7;
  style.bold = true;
  style.colour = colour;
  ctx.Text(painter, box, word, style);
}

// Badge: a rounded outline with a short word inside (shoulders, triggers, stick clicks, M keys).
void DrawBadge(QPainter& painter, const RenderContext& ctx, const QRectF& box, const QString& word,
               const QColor& colour, double radius_share) {
  // Height is capped by both the box height and the box width, and width is at most 1.7 times the
  // height. Example: a 40 x 30 box gives height min(23.4, 24.8) = 23.4 and width min(36, 39.8) =
  // 36.
  const double height = std::min(box.height() * 0.78, box.width() * 0.62);
  const double width = std::min(box.width() * 0.9, height * 1.7);
  const QRectF badge(box.center().x() - width / 2, box.center().y() - height / 2, width, height);
  painter.setPen(GlyphPen(colour, std::max(1.4, height / 14)));
  painter.setBrush(Qt::NoBrush);
  // radius_share is the corner radius as a share of the badge height; 0.5 makes fully rounded pill
  // ends.
  painter.drawRoundedRect(badge, height * radius_share, height * radius_share);
  DrawWord(painter, ctx, badge.adjusted(2, 1, -2, -1), word, colour);
}

// D-pad outline with the arms of the direction filled: bit 0 up, 1 right, 2 down, 3 left.
void DrawDpad(QPainter& painter, const QRectF& box, int arms, const QColor& colour) {
  const QRectF s = Square(box, 0.86);
  const double u = s.width() / 3.0;
  // The pen grows with the cell but never drops below 1.2 px.
  const double pen = std::max(1.2, u / 6);
  const std::array<QRectF, 4> arm{QRectF(s.left() + u, s.top(), u, u),
                                   QRectF(s.left() + 2 * u, s.top() + u, u, u),
                                   QRectF(s.left() + u, s.top() + 2 * u, u, u),
                                   QRectF(s.left(), s.top() + u, u, u)};
  QPainterPath cross;
  cross.setFillRule(Qt::WindingFill);
  cross.addRoundedRect(QRectF(s.left() + u, s.top(), u, 3 * u), u * 0.2, u * 0.2);
  cross.addRoundedRect(QRectF(s.left(), s.top() + u, 3 * u, u), u * 0.2, u * 0.2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(colour.red(), colour.green(), colour.blue(), 40));
  // simplified merges the two overlapping rectangles into one outline, so the stroke does not
  // trace their inner edges across the centre.
  painter.drawPath(cross.simplified());
  painter.setBrush(colour);
  for (int i = 0; i < 4; ++i)
    if (arms & (1 << i)) painter.drawRoundedRect(arm[std::size_t(i)].adjusted(0.5, 0.5, -0.5, -0.5), u * 0.2, u * 0.2);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(GlyphPen(colour, pen));
  painter.drawPath(cross.simplified());
}

}  // namespace

void DrawGlyph(QPainter& painter, const RenderContext& ctx, const QRectF& box, Glyph glyph,
               const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF s = Square(box, 0.7);
  const double pen = std::max(1.6, s.width() / 9);
  painter.setPen(GlyphPen(colour, pen));
  painter.setBrush(Qt::NoBrush);
  switch (glyph) {
    case Glyph::Square: painter.drawRoundedRect(Square(box, 0.56), 1.5, 1.5); break;
    case Glyph::Cross: {
      const QRectF c = Square(box, 0.56);
      painter.drawLine(c.topLeft(), c.bottomRight());
      painter.drawLine(c.topRight(), c.bottomLeft());
      break;
    }
    case Glyph::Circle: painter.drawEllipse(Square(box, 0.62)); break;
    case Glyph::Triangle: {
      const QRectF t = Square(box, 0.66);
      // The apex sits 6% below the top of the square and the base 10% above its bottom.
      painter.drawPolygon(QPolygonF({QPointF(t.center().x(), t.top() + t.height() * 0.06),
                                     QPointF(t.right(), t.bottom() - t.height() * 0.1),
                                     QPointF(t.left(), t.bottom() - t.height() * 0.1)}));
      break;
    }
    case Glyph::L1: DrawBadge(painter, ctx, box, QStringLiteral("L1"), colour, 0.22); break;
    case Glyph::R1: DrawBadge(painter, ctx, box, QStringLiteral("R1"), colour, 0.22); break;
    case Glyph::L2: DrawBadge(painter, ctx, box, QStringLiteral("L2"), colour, 0.45); break;
    case Glyph::R2: DrawBadge(painter, ctx, box, QStringLiteral("R2"), colour, 0.45); break;
    case Glyph::L3: {
      const QRectF c = Square(box, 0.8);
      painter.drawEllipse(c);
      // The text box is inset 3 px from the circle's bounding square.
      DrawWord(painter, ctx, c.adjusted(3, 3, -3, -3), QStringLiteral("L3"), colour);
      break;
    }
    case Glyph::R3: {
      const QRectF c = Square(box, 0.8);
      painter.drawEllipse(c);
      DrawWord(painter, ctx, c.adjusted(3, 3, -3, -3), QStringLiteral("R3"), colour);
      break;
    }
    case Glyph::Touch: {
      // Pad height is limited to 45% of the box width, so the 1.9:1 pad fits. Example: a 40 x 40
      // box gives h = min(24.8, 18) = 18, a 34.2 x 18 pad and a dot of radius 2.16.
      const double h = std::min(box.height() * 0.62, box.width() * 0.45);
      const QRectF pad(box.center().x() - h * 0.95, box.center().y() - h / 2, h * 1.9, h);
      painter.drawRoundedRect(pad, h * 0.2, h * 0.2);
      painter.setBrush(colour);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(QPointF(pad.center().x(), pad.center().y()), h * 0.12, h * 0.12);
      break;
    }
    // Bits follow DrawDpad; diagonals set two bits, so UpLeft 0b1001 fills up (bit 0) and left
    // (bit 3).
    case Glyph::Up: DrawDpad(painter, box, 0b0001, colour); break;
    case Glyph::Right: DrawDpad(painter, box, 0b0010, colour); break;
    case Glyph::Down: DrawDpad(painter, box, 0b0100, colour); break;
    case Glyph::Left: DrawDpad(painter, box, 0b1000, colour); break;
    case Glyph::UpRight: DrawDpad(painter, box, 0b0011, colour); break;
    case Glyph::DownRight: DrawDpad(painter, box, 0b0110, colour); break;
    case Glyph::DownLeft: DrawDpad(painter, box, 0b1100, colour); break;
    case Glyph::UpLeft: DrawDpad(painter, box, 0b1001, colour); break;
    case Glyph::M1: DrawBadge(painter, ctx, box, QStringLiteral("M1"), colour, 0.5); break;
    case Glyph::M2: DrawBadge(painter, ctx, box, QStringLiteral("M2"), colour, 0.5); break;
    case Glyph::M3: DrawBadge(painter, ctx, box, QStringLiteral("M3"), colour, 0.5); break;
    case Glyph::M4: DrawBadge(painter, ctx, box, QStringLiteral("M4"), colour, 0.5); break;
    case Glyph::Plus: {
      const QRectF c = Square(box, 0.5);
      // Uses kAccentBright whatever colour is passed.
      painter.setPen(GlyphPen(kAccentBright, pen));
      painter.drawLine(QPointF(c.center().x(), c.top()), QPointF(c.center().x(), c.bottom()));
      painter.drawLine(QPointF(c.left(), c.center().y()), QPointF(c.right(), c.center().y()));
      break;
    }
    case Glyph::Separator: {
      const QRectF c = Square(box, 0.5);
      painter.setPen(GlyphPen(kAccent, pen));
      // A right-pointing chevron in kAccent; the tip is 15% in from the right edge and the open
      // side 25% in from the left.
      painter.drawPolyline(QPolygonF({QPointF(c.left() + c.width() * 0.25, c.top()),
                                      QPointF(c.right() - c.width() * 0.15, c.center().y()),
                                      QPointF(c.left() + c.width() * 0.25, c.bottom())}));
      break;
    }
    case Glyph::HoldS:
    case Glyph::HoldM:
    case Glyph::HoldL:
    case Glyph::HoldE:
    case Glyph::HoldN: {
      // Hold marks: a letter over a bar whose length grows with the hold time.
      static constexpr std::array<const char*, 5> kLetters{"S", "M", "L", "E", "N"};
      static constexpr std::array<double, 5> kFill{0.25, 0.5, 0.75, 1.0, 0.0};
      // The index is the glyph's offset from HoldS, so both arrays must list their entries in the
      // enum's order from HoldS to HoldN.
      const auto i = std::size_t(int(glyph) - int(Glyph::HoldS));
      const QRectF c = Square(box, 0.86);
      // The letter takes the top 72% of the square, and the bar sits in the bottom 16% with a
      // height of 12%.
      DrawWord(painter, ctx, QRectF(c.left(), c.top(), c.width(), c.height() * 0.72),
               QString::fromLatin1(kLetters[i]), colour);
      const QRectF bar(c.left() + 2, c.bottom() - c.height() * 0.16, c.width() - 4, c.height() * 0.12);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(colour.red(), colour.green(), colour.blue(), 50));
      painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
      painter.setBrush(kAccent);
      // N has zero fill, so only the faint track is drawn for it.
      if (kFill[i] > 0)
        painter.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * kFill[i], bar.height()),
                                bar.height() / 2, bar.height() / 2);
      break;
    }
    case Glyph::Null: {
      // A short dash at 90 alpha with a thinner pen.
      painter.setPen(GlyphPen(QColor(colour.red(), colour.green(), colour.blue(), 90), pen * 0.8));
      const QRectF c = Square(box, 0.36);
      painter.drawLine(QPointF(c.left(), c.center().y()), QPointF(c.right(), c.center().y()));
      break;
    }
  }
  painter.restore();
}

// Captures the glyph by value. A cell counts as wide when its width exceeds 1.4 times its height:
// 100 x 40 is wide (100 > 56), 40 x 40 is not. Wide cells get a dark chip and an 8 x 4 px inset;
// others get only a 1 px inset.
Recipe GlyphCell(Glyph glyph) {
  return [glyph](QPainter& p, const RenderContext& ctx) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), QSizeF(ctx.size()));
    const bool wide = all.width() > all.height() * 1.4;
    if (wide) {
      // Remapping cell: a chip the cell's value sits on.
      p.setPen(QPen(QColor(70, 86, 100), 1.2));
      p.setBrush(QColor(20, 26, 33, 235));
      p.drawRoundedRect(all.adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);
    }
    const QRectF inner = wide ? all.adjusted(8, 4, -8, -4) : all.adjusted(1, 1, -1, -1);
    DrawGlyph(p, ctx, inner, glyph, kTextPrimary);
  };
}

namespace {

// Maps 456 x 366 pad units into area. At scales x and y separately, but S uses only the width
// ratio, so sizes and radii keep their shape when area has another aspect. Example: a 228 x 183
// area at the origin gives At(104, 134) = (52, 67) and S(17) = 8.5.
struct PadLayout {
  QRectF area;
  [[nodiscard]] QPointF At(double x, double y) const {
    return {area.left() + x * area.width() / 456.0, area.top() + y * area.height() / 366.0};
  }
  [[nodiscard]] double S(double v) const { return v * area.width() / 456.0; }
  [[nodiscard]] QRectF Rect(double x, double y, double w, double h) const {
    return {At(x, y), QSizeF(S(w), S(h))};
  }
};

// Sets both pen and brush, so each part calls it before drawing: lit parts get the accent fill and
// a light outline, the others a dark fill and a grey outline.
void PartStyle(QPainter& painter, bool lit) {
  if (lit) {
    painter.setPen(QPen(QColor(190, 240, 240), 2.0));
    painter.setBrush(kAccent);
  } else {
    painter.setPen(QPen(QColor(96, 112, 126), 1.6));
    painter.setBrush(QColor(30, 37, 46));
  }
}

// A radial fade from alpha 120 at the centre to 0 at radius, drawn before the part so it shows as
// a halo around it. It leaves the pen off and the brush set to the gradient, so PartStyle must
// follow.
void Glow(QPainter& painter, const QPointF& centre, double radius) {
  QRadialGradient g(centre, radius);
  g.setColorAt(0.0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 120));
  g.setColorAt(1.0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(g);
  painter.drawEllipse(centre, radius, radius);
}

}  // namespace

// Paints back to front: shoulders, body, touch pad, d-pad arms, face buttons, sticks, then back
// buttons. Only the part equal to part is lit; a value matching none of them leaves everything
// unlit.
void DrawPad(QPainter& painter, const RenderContext& ctx, const QRectF& area, PadPart part) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const PadLayout L{area};
  // Shoulders and triggers behind the body.
  const struct { PadPart id; QRectF r; const char* word; } shoulders[] = {
      {PadPart::L2, L.Rect(78, 22, 74, 30), "L2"}, {PadPart::L1, L.Rect(84, 50, 70, 20), "L1"},
      {PadPart::R2, L.Rect(304, 22, 74, 30), "R2"}, {PadPart::R1, L.Rect(302, 50, 70, 20), "R1"}};
  // Shoulders are drawn before the body so its top edge at y 66 covers the lower part of L1 and
  // R1, which run from y 50 to 70.
  for (const auto& s : shoulders) {
    if (s.id == part) Glow(painter, s.r.center(), L.S(60));
    PartStyle(painter, s.id == part);
    painter.drawRoundedRect(s.r, L.S(8), L.S(8));
    TextStyle style;
    style.max_px = int(s.r.height() * 0.6);
    style.floor_px = 7;
    style.bold = true;
    style.colour = s.id == part ? kTextOnAccent : kTextSecondary;
    ctx.Text(painter, s.r, QString::fromLatin1(s.word), style);
  }
  // Body.
  QPainterPath body;
  // The same outline as the app icon's body. It ends at its start point, so the stroke meets up
  // without closeSubpath.
  body.moveTo(L.At(110, 66));
  body.lineTo(L.At(346, 66));
  body.cubicTo(L.At(400, 66), L.At(426, 110), L.At(432, 170));
  body.cubicTo(L.At(440, 240), L.At(430, 290), L.At(392, 296));
  body.cubicTo(L.At(356, 300), L.At(338, 250), L.At(310, 236));
  body.lineTo(L.At(146, 236));
  body.cubicTo(L.At(118, 250), L.At(100, 300), L.At(64, 296));
  body.cubicTo(L.At(26, 290), L.At(16, 240), L.At(24, 170));
  body.cubicTo(L.At(30, 110), L.At(56, 66), L.At(110, 66));
  QLinearGradient fill(L.At(0, 66), L.At(0, 300));
  fill.setColorAt(0.0, QColor(46, 56, 68));
  fill.setColorAt(1.0, QColor(28, 34, 42));
  painter.setBrush(fill);
  painter.setPen(QPen(QColor(92, 108, 122), 2.0));
  painter.drawPath(body);
  // Touch pad.
  const QRectF touch = L.Rect(170, 76, 116, 70);
  if (part == PadPart::Touch) Glow(painter, touch.center(), L.S(80));
  PartStyle(painter, part == PadPart::Touch);
  painter.drawRoundedRect(touch, L.S(10), L.S(10));
  // D-pad.
  const QPointF dpad = L.At(104, 134);
  const double u = L.S(17);
  // Each arm is 1.2u long and starts 0.4u from the centre, leaving a 0.8u gap between opposite
  // arms.
  const struct { PadPart id; QRectF r; } arms[] = {
      {PadPart::Up, QRectF(dpad.x() - u / 2, dpad.y() - 1.6 * u, u, 1.2 * u)},
      {PadPart::Down, QRectF(dpad.x() - u / 2, dpad.y() + 0.4 * u, u, 1.2 * u)},
      {PadPart::Left, QRectF(dpad.x() - 1.6 * u, dpad.y() - u / 2, 1.2 * u, u)},
      {PadPart::Right, QRectF(dpad.x() + 0.4 * u, dpad.y() - u / 2, 1.2 * u, u)}};
  for (const auto& a : arms) {
    if (a.id == part) Glow(painter, a.r.center(), L.S(40));
    PartStyle(painter, a.id == part);
    painter.drawRoundedRect(a.r, L.S(3), L.S(3));
  }
  // Face buttons.
  const QPointF face = L.At(352, 134);
  const double r = L.S(13);
  const double d = L.S(27);
  // Buttons sit 27 units from the cluster centre with radius 13. Each symbol is drawn in the
  // button's bounding square, and its colour switches to kTextOnAccent when the button is lit.
  const struct { PadPart id; QPointF c; Glyph g; } buttons[] = {
      {PadPart::Triangle, face + QPointF(0, -d), Glyph::Triangle},
      {PadPart::Cross, face + QPointF(0, d), Glyph::Cross},
      {PadPart::Square, face + QPointF(-d, 0), Glyph::Square},
      {PadPart::Circle, face + QPointF(d, 0), Glyph::Circle}};
  for (const auto& b : buttons) {
    if (b.id == part) Glow(painter, b.c, L.S(40));
    PartStyle(painter, b.id == part);
    painter.drawEllipse(b.c, r, r);
    DrawGlyph(painter, ctx, QRectF(b.c.x() - r, b.c.y() - r, 2 * r, 2 * r), b.g,
              b.id == part ? kTextOnAccent : kTextSecondary);
  }
  // Sticks.
  const struct { PadPart id; QPointF c; } sticks[] = {{PadPart::L3, L.At(166, 196)},
                                                      {PadPart::R3, L.At(290, 196)}};
  for (const auto& s : sticks) {
    if (s.id == part) Glow(painter, s.c, L.S(56));
    PartStyle(painter, s.id == part);
    painter.drawEllipse(s.c, L.S(27), L.S(27));
    // The inner ring keeps the pen from PartStyle but has no fill, so it shows as an outline on
    // the stick cap.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(s.c, L.S(17), L.S(17));
  }
  // Back buttons, seen from behind, in a row under the pad.
  const struct { PadPart id; const char* word; } backs[] = {
      {PadPart::M1, "M1"}, {PadPart::M2, "M2"}, {PadPart::M3, "M3"}, {PadPart::M4, "M4"}};
  for (int i = 0; i < 4; ++i) {
    // Four 48 x 26 buttons at x 118, 176, 234 and 292, 10 units apart, starting at y 318, below
    // the body's lowest point near y 300. A radius of 13, half the height, gives pill ends.
    const QRectF b = L.Rect(118 + i * 58, 318, 48, 26);
    if (backs[i].id == part) Glow(painter, b.center(), L.S(44));
    PartStyle(painter, backs[i].id == part);
    painter.drawRoundedRect(b, L.S(13), L.S(13));
    TextStyle style;
    style.max_px = int(b.height() * 0.55);
    style.floor_px = 7;
    style.bold = true;
    style.colour = backs[i].id == part ? kTextOnAccent : kTextSecondary;
    ctx.Text(painter, b, QString::fromLatin1(backs[i].word), style);
  }
  painter.restore();
}

}  // namespace skin
