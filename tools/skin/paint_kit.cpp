/*
 * Draws the shared pieces that screen pictures are built from: the window background, panels,
 * wells, labels, buttons, drop-downs, icons, notices and message boxes. Most helpers wrap their
 * painter changes in save() and restore(), so callers can chain them in any order. Text always
 * goes through RenderContext::Text with a TextStyle that sets the size range, line count,
 * alignment and colour. DrawStrip cuts a picture into side-by-side parts, one per Look, and
 * TextButton and IconButton return recipes that fill such a strip with button faces. Icons are
 * drawn on a 24-unit grid that MapToGrid scales into any box.
 */
#include "paint_kit.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace skin {
namespace {

// Round caps and joins make short icon strokes and polyline corners look like pen marks rather
// than sharp cut ends.
QPen Stroke(const QColor& colour, double width = kStroke) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Shrinks the rect by d on every side. DrawPanel uses half its 1.5 pen width (0.75) so the whole
// border stroke lands inside the box.
QRectF Inset(const QRectF& r, double d) { return r.adjusted(d, d, -d, -d); }

// Icons are designed on a 24 x 24 grid and scaled into their box.
void MapToGrid(QPainter& painter, const QRectF& box) {
  // The shorter side keeps icons square and centred. For example, a 40 x 30 box gives side 30, an
  // origin shifted by (5, 0) and a scale of 1.25.
  const double side = std::min(box.width(), box.height());
  painter.translate(box.center().x() - side / 2.0, box.center().y() - side / 2.0);
  painter.scale(side / 24.0, side / 24.0);
}

}  // namespace

// Splits the picture's width into PartCount(kind) equal parts and picks a Look from each part's
// index. For TwoState kinds that is Normal then Highlight; for ThreePart it is Disabled, Normal,
// Highlight; every other kind stays Normal.
void DrawStrip(QPainter& painter, const RenderContext& ctx, Kind kind, const PartPainter& part) {
  const int parts = PartCount(kind);
  // Floating division leaves no gap when the width does not divide evenly, so a 301-px two-state
  // strip gets two 150.5-px parts.
  const double width = double(ctx.size().width()) / parts;
  for (int i = 0; i < parts; ++i) {
    Look look = Look::Normal;
    if ((kind == Kind::TwoState || kind == Kind::TwoStateOpaque) && i == 1) look = Look::Highlight;
    if (kind == Kind::ThreePart) look = i == 0 ? Look::Disabled : i == 1 ? Look::Normal : Look::Highlight;
    const QRectF box(i * width, 0, width, ctx.size().height());
    painter.save();
    // The clip keeps a part painter from spilling into its neighbour. restore() then drops the
    // clip and anything the part painter left set.
    painter.setClipRect(box);
    part(painter, box, look);
    painter.restore();
  }
}

// Uses the fixed window size constants, not the render context, so it always covers the whole
// window.
void DrawWindow(QPainter& painter) {
  const QRectF all(0, 0, kWindowWidth, kWindowHeight);
  QLinearGradient base(0, 0, 0, kWindowHeight);
  base.setColorAt(0.0, kWindowTop);
  base.setColorAt(1.0, kWindowBottom);
  painter.fillRect(all, base);
  // The glow is centred 60 px above the top edge and toward the right, fading from alpha 38 to 0,
  // so only its lower rim tints the window.
  QRadialGradient glow(QPointF(kWindowWidth * 0.78, -60), kWindowWidth * 0.7);
  glow.setColorAt(0.0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 38));
  glow.setColorAt(1.0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
  painter.fillRect(all, glow);
  // Faint diagonal texture gives the flat dark a little depth.
  painter.save();
  painter.setPen(QPen(QColor(255, 255, 255, 6), 1.0));
  // Lines rise at 45 degrees and are spaced 14 px apart. Starting x at -kWindowHeight lets the
  // early lines, which begin left of the window, still cross its bottom-left corner.
  for (int x = -kWindowHeight; x < kWindowWidth; x += 14)
    painter.drawLine(QPointF(x, kWindowHeight), QPointF(x + kWindowHeight, 0));
  painter.restore();
  // Header rule.
  QLinearGradient rule(0, 0, kWindowWidth, 0);
  // The rule fades in over the first fifth of the width and then fades out toward the right edge.
  rule.setColorAt(0.0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
  rule.setColorAt(0.2, kAccent);
  rule.setColorAt(1.0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
  painter.fillRect(QRectF(47, 72, kWindowWidth - 47, 1.5), rule);
}

void DrawTitle(QPainter& painter, const RenderContext& ctx, const QString& title,
               const QRectF& box) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kAccent);
  // The accent bar sits 16 px left of the title box, is 5 x 24 and is centred on the box's
  // vertical middle.
  painter.drawRoundedRect(QRectF(box.left() - 16, box.center().y() - 12, 5, 24), 2.5, 2.5);
  painter.restore();
  TextStyle style;
  style.max_px = 28;
  style.floor_px = 16;
  style.bold = true;
  style.align = Qt::AlignLeft | Qt::AlignVCenter;
  style.colour = kTextPrimary;
  style.letter_spacing = 4.0;
  ctx.Text(painter, box, title, style);
}

void DrawPanel(QPainter& painter, const QRectF& box, double radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Soft shadow.
  for (int i = 1; i <= 6; ++i) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 16));
    painter.drawRoundedRect(box.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
  }
  QLinearGradient fill(box.topLeft(), box.bottomLeft());
  fill.setColorAt(0.0, kPanelRaised);
  fill.setColorAt(1.0, kPanel);
  painter.setBrush(fill);
  painter.setPen(Stroke(kPanelBorder, 1.5));
  painter.drawRoundedRect(Inset(box, 0.75), radius, radius);
  painter.setPen(Stroke(QColor(255, 255, 255, 14), 1.0));
  // A faint top highlight 2 px down, stopped a radius short of each end so it does not cross the
  // rounded corners.
  painter.drawLine(QPointF(box.left() + radius, box.top() + 2),
                   QPointF(box.right() - radius, box.top() + 2));
  painter.restore();
}

void DrawWell(QPainter& painter, const QRectF& box, double radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(kWell);
  painter.setPen(Stroke(QColor(48, 58, 70), 1.0));
  painter.drawRoundedRect(Inset(box, 0.5), radius, radius);
  painter.restore();
}

void DrawCaption(QPainter& painter, const RenderContext& ctx, const QRectF& box,
                 const QString& text, Qt::Alignment align) {
  TextStyle style;
  style.max_px = 15;
  style.floor_px = 10;
  style.bold = true;
  style.align = align;
  style.colour = kAccent;
  style.letter_spacing = 6.0;
  ctx.Text(painter, box, text, style);
}

void DrawLabel(QPainter& painter, const RenderContext& ctx, const QRectF& box, const QString& text,
               Qt::Alignment align, int max_lines, int max_px) {
  TextStyle style;
  style.max_px = max_px;
  style.floor_px = 10;
  style.max_lines = max_lines;
  style.align = align;
  style.colour = kTextSecondary;
  ctx.Text(painter, box, text, style);
}

void DrawBody(QPainter& painter, const RenderContext& ctx, const QRectF& box, const QString& text,
              int max_px, Qt::Alignment align) {
  TextStyle style;
  style.max_px = max_px;
  style.floor_px = 11;
  // Line count comes from the box height at 1.05 x max_px per line, with at least one line. A
  // 60-px box at 17 px gives 60 / 17.85 = 3.36, so 3 lines.
  style.max_lines = std::max(1, int(box.height() / (max_px * 1.05)));
  style.align = align;
  style.colour = kTextPrimary;
  ctx.Text(painter, box, text, style);
}

void DrawValueFrame(QPainter& painter, const QRectF& box) { DrawWell(painter, box, 5.0); }

void DrawProfileNameFrame(QPainter& painter, const RenderContext& ctx) {
  // Profile name the editor screens print at (1038, 26).
  const QRectF frame(1026, 18, 230, 40);
  DrawWell(painter, frame, 8.0);
  DrawLabel(painter, ctx, QRectF(880, 18, 136, 40), ctx.Tr("main.profile"),
            Qt::AlignRight | Qt::AlignVCenter);
}

void Dim(QPainter& painter, const QRectF& box, int alpha) {
  // A near-black fill whose alpha (150 unless given) sets how much of what is below shows through.
  painter.fillRect(box, QColor(4, 6, 9, alpha));
}

// Differs from IconColour only for Normal, where text is primary and icons use the bright accent.
// Normal falls out of the switch to the final return.
QColor TextColour(Look look) {
  switch (look) {
    case Look::Highlight: return kTextOnAccent;
    case Look::Disabled: return kTextDisabled;
    case Look::Normal: break;
  }
  return kTextPrimary;
}

QColor IconColour(Look look) {
  switch (look) {
    case Look::Highlight: return kTextOnAccent;
    case Look::Disabled: return kTextDisabled;
    case Look::Normal: break;
  }
  return kAccentBright;
}

void DrawButtonFace(QPainter& painter, const QRectF& box, Look look, double radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF face = Inset(box, 1.5);
  // Clamping the radius to half the face height turns an oversized radius into a pill shape
  // instead of a distorted one. For example, a 40-px box has a 37-px face, so the radius is at
  // most 18.5.
  radius = std::min(radius, face.height() / 2.0);
  QLinearGradient fill(face.topLeft(), face.bottomLeft());
  QColor border;
  switch (look) {
    case Look::Normal:
      fill.setColorAt(0.0, QColor(48, 59, 71));
      fill.setColorAt(1.0, QColor(33, 41, 50));
      border = QColor(78, 110, 118);
      break;
    case Look::Highlight:
      fill.setColorAt(0.0, kAccentBright);
      fill.setColorAt(1.0, kAccent);
      border = QColor(170, 232, 232);
      break;
    case Look::Disabled:
      fill.setColorAt(0.0, kDisabledFill);
      fill.setColorAt(1.0, kDisabledFill);
      border = kDisabledBorder;
      break;
  }
  painter.setBrush(fill);
  painter.setPen(Stroke(border, 1.5));
  painter.drawRoundedRect(face, radius, radius);
  // Disabled faces get no top sheen; Highlight gets a stronger one (alpha 70) than Normal (alpha
  // 22).
  if (look != Look::Disabled) {
    painter.setPen(Stroke(QColor(255, 255, 255, look == Look::Highlight ? 70 : 22), 1.0));
    painter.drawLine(QPointF(face.left() + radius, face.top() + 1.5),
                     QPointF(face.right() - radius, face.top() + 1.5));
  }
  painter.restore();
}

void DrawTextButton(QPainter& painter, const RenderContext& ctx, const QRectF& box, Look look,
                    const QString& text, int max_px) {
  DrawButtonFace(painter, box, look);
  TextStyle style;
  style.max_px = max_px;
  // The floor never exceeds max_px, so a small max_px such as 8 does not get a floor above its
  // ceiling.
  style.floor_px = std::min(10, max_px);
  // Two lines are allowed only when the box is at least 2.4 x max_px tall, which is 38.4 px at the
  // default 16.
  style.max_lines = box.height() >= 2.4 * max_px ? 2 : 1;
  style.bold = true;
  style.colour = TextColour(look);
  // Small buttons keep most of their face for the word.
  const double dx = std::min(8.0, box.width() * 0.06);
  // A 100 x 30 button insets the text by 6 px on each side and 3.6 px top and bottom; large
  // buttons cap the inset at 8 and 6.
  const double dy = std::min(6.0, box.height() * 0.12);
  ctx.Text(painter, box.adjusted(dx, dy, -dx, -dy), text, style);
}

void DrawDropDownFace(QPainter& painter, const QRectF& box, Look look, double radius) {
  constexpr double kArrowZone = 16.0;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF face = box.adjusted(0.75, 0.75, -0.75, -0.75);
  const bool disabled = look == Look::Disabled;
  painter.setBrush(disabled ? kDisabledFill : kField);
  painter.setPen(QPen(disabled ? kDisabledBorder : (look == Look::Highlight ? kAccent : kFieldBorder),
                      look == Look::Highlight ? kStroke : 1.2));
  painter.drawRoundedRect(face, radius, radius);
  // The arrow is centred in a 16-px zone at the field's right edge, moved 1 px further left.
  const double x = face.right() - kArrowZone / 2 - 1;
  const double cy = face.center().y();
  // The arrow's half width is at most 4.5, or a fifth of the face height on short fields. A 20-px
  // field has an 18.5-px face, giving 3.7.
  const double half = std::min(4.5, face.height() / 5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(disabled ? kTextDisabled : (look == Look::Highlight ? kAccentBright : kAccent));
  // A downward triangle whose flat top is half/2 above the centre line and whose apex is 0.75 x
  // half below it.
  painter.drawPolygon(QPolygonF({QPointF(x - half, cy - half / 2), QPointF(x + half, cy - half / 2),
                                 QPointF(x, cy + half * 0.75)}));
  painter.restore();
}

void DrawIconButton(QPainter& painter, const QRectF& box, Look look, Icon icon) {
  // A radius of half the shorter side makes a round or pill face, and the icon takes 58% of that
  // side, centred.
  DrawButtonFace(painter, box, look, std::min(box.width(), box.height()) / 2.0);
  const double side = std::min(box.width(), box.height()) * 0.58;
  DrawIcon(painter, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side),
           icon, IconColour(look));
}

Recipe TextButton(std::string_view key, int max_px) {
  // The lambda stores the string_view key, so the characters it views must outlive the recipe. The
  // translation is looked up each time the recipe paints, so each render context gets its own
  // text.
  return [key, max_px](QPainter& p, const RenderContext& ctx) {
    // Capturing by reference is enough because DrawStrip calls the part painter before the recipe
    // returns.
    DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
      DrawTextButton(q, ctx, part, look, ctx.Tr(key), max_px);
    });
  };
}

Recipe IconButton(Icon icon) {
  return [icon](QPainter& p, const RenderContext& ctx) {
    DrawStrip(p, ctx, Kind::TwoState,
              [&](QPainter& q, const QRectF& part, Look look) { DrawIconButton(q, part, look, icon); });
  };
}

void DrawIcon(QPainter& painter, const QRectF& box, Icon icon, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  MapToGrid(painter, box);
  // Pen width is in grid units, so strokes scale with the box. The 2.2 units become about 3.7 px
  // in a 40-px box.
  painter.setPen(Stroke(colour, 2.2));
  painter.setBrush(Qt::NoBrush);
  switch (icon) {
    case Icon::Info:
      painter.drawEllipse(QPointF(12, 12), 10, 10);
      painter.drawLine(QPointF(12, 11), QPointF(12, 17));
      // Info and Warning switch to a filled brush with no pen for their dot; the restore() at the
      // end undoes this for the caller.
      painter.setBrush(colour);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(QPointF(12, 7.2), 1.5, 1.5);
      break;
    case Icon::Lock:
      painter.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
      // Arc angles are in sixteenths of a degree. 0 to 180 x 16 is the upper half of the ellipse,
      // which forms the shackle.
      painter.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
      painter.drawLine(QPointF(8, 10), QPointF(8, 11));
      painter.drawLine(QPointF(16, 10), QPointF(16, 11));
      painter.drawLine(QPointF(12, 15), QPointF(12, 17));
      break;
    case Icon::Home: {
      QPainterPath path;
      path.moveTo(3, 12);
      path.lineTo(12, 4);
      path.lineTo(21, 12);
      painter.drawPath(path);
      painter.drawPolyline(QPolygonF({QPointF(6, 10), QPointF(6, 20), QPointF(18, 20), QPointF(18, 10)}));
      painter.drawRect(QRectF(10, 14, 4, 6));
      break;
    }
    case Icon::Back:
      painter.drawLine(QPointF(19, 12), QPointF(5, 12));
      painter.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
      break;
    case Icon::Next:
      painter.drawLine(QPointF(5, 12), QPointF(19, 12));
      painter.drawPolyline(QPolygonF({QPointF(13, 6), QPointF(19, 12), QPointF(13, 18)}));
      break;
    case Icon::Close:
      painter.drawLine(QPointF(6, 6), QPointF(18, 18));
      painter.drawLine(QPointF(18, 6), QPointF(6, 18));
      break;
    case Icon::Check:
      painter.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7)}));
      break;
    case Icon::Warning:
      painter.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(22, 20), QPointF(2, 20)}));
      painter.drawLine(QPointF(12, 9), QPointF(12, 14));
      painter.setBrush(colour);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(QPointF(12, 17), 1.4, 1.4);
      break;
    case Icon::Error:
      painter.drawEllipse(QPointF(12, 12), 10, 10);
      painter.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
      painter.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
      break;
    case Icon::Pencil:
      painter.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(5, 15), QPointF(16, 4),
                                     QPointF(20, 8), QPointF(9, 19)}));
      painter.drawLine(QPointF(14, 6), QPointF(18, 10));
      break;
    case Icon::Plus:
      painter.drawLine(QPointF(12, 5), QPointF(12, 19));
      painter.drawLine(QPointF(5, 12), QPointF(19, 12));
      break;
    case Icon::Minus:
      painter.drawLine(QPointF(5, 12), QPointF(19, 12));
      break;
    case Icon::Gear: {
      painter.drawEllipse(QPointF(12, 12), 3.2, 3.2);
      QPainterPath path;
      constexpr int kTeeth = 8;
      // Sixteen steps of pi/8 alternate between an outer radius of 9.5 and an inner radius of 7.0.
      // Each step adds a short flat spanning 0.18 rad either side, which outlines eight teeth.
      for (int i = 0; i < kTeeth * 2; ++i) {
        const double a = i * std::numbers::pi / kTeeth;
        const double r = (i % 2 == 0) ? 9.5 : 7.0;
        const QPointF p1(12 + r * std::cos(a - 0.18), 12 + r * std::sin(a - 0.18));
        const QPointF p2(12 + r * std::cos(a + 0.18), 12 + r * std::sin(a + 0.18));
        if (i == 0) path.moveTo(p1); else path.lineTo(p1);
        path.lineTo(p2);
      }
      path.closeSubpath();
      painter.drawPath(path);
      break;
    }
    case Icon::Globe:
      painter.drawEllipse(QPointF(12, 12), 9.5, 9.5);
      painter.drawEllipse(QRectF(8, 2.5, 8, 19));
      painter.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
      painter.drawLine(QPointF(4, 7.5), QPointF(20, 7.5));
      painter.drawLine(QPointF(4, 16.5), QPointF(20, 16.5));
      break;
    case Icon::Download:
      painter.drawLine(QPointF(12, 3), QPointF(12, 15));
      painter.drawPolyline(QPolygonF({QPointF(7, 10), QPointF(12, 15), QPointF(17, 10)}));
      painter.drawPolyline(QPolygonF({QPointF(4, 16), QPointF(4, 20), QPointF(20, 20), QPointF(20, 16)}));
      break;
    case Icon::Chip:
      painter.drawRoundedRect(QRectF(6, 6, 12, 12), 2, 2);
      painter.drawRect(QRectF(9.5, 9.5, 5, 5));
      for (double t : {9.0, 12.0, 15.0}) {
        painter.drawLine(QPointF(t, 2.5), QPointF(t, 6));
        painter.drawLine(QPointF(t, 18), QPointF(t, 21.5));
        painter.drawLine(QPointF(2.5, t), QPointF(6, t));
        painter.drawLine(QPointF(18, t), QPointF(21.5, t));
      }
      break;
    case Icon::Clock:
      painter.drawEllipse(QPointF(12, 12), 9.5, 9.5);
      painter.drawPolyline(QPolygonF({QPointF(12, 6.5), QPointF(12, 12), QPointF(16, 14.5)}));
      break;
    case Icon::Trash:
      painter.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
      painter.drawPolyline(QPolygonF({QPointF(9, 6.5), QPointF(9.5, 3.5), QPointF(14.5, 3.5), QPointF(15, 6.5)}));
      painter.drawPolyline(QPolygonF({QPointF(6, 6.5), QPointF(7, 20.5), QPointF(17, 20.5), QPointF(18, 6.5)}));
      painter.drawLine(QPointF(10, 10), QPointF(10, 17));
      painter.drawLine(QPointF(14, 10), QPointF(14, 17));
      break;
    case Icon::Play:
      painter.drawPolygon(QPolygonF({QPointF(8, 5), QPointF(19, 12), QPointF(8, 19)}));
      break;
    case Icon::Refresh:
      // The arc starts at 60 degrees and spans 280, leaving an 80-degree gap at the upper right
      // where the arrowhead polyline sits.
      painter.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
      painter.drawPolyline(QPolygonF({QPointF(15, 2.5), QPointF(16.5, 5.5), QPointF(13.5, 7.5)}));
      break;
    case Icon::Motor:
      painter.drawEllipse(QPointF(10, 12), 6, 6);
      painter.drawEllipse(QPointF(10, 12), 1.5, 1.5);
      // Both arcs span -60 to +60 degrees, so they open toward the motor body like waves on its
      // right side.
      painter.drawArc(QRectF(14, 6, 6, 12), -60 * 16, 120 * 16);
      painter.drawArc(QRectF(15, 3, 8, 18), -60 * 16, 120 * 16);
      break;
    case Icon::Bulb:
      // Starting at -30 degrees and spanning 240 leaves the bottom of the bulb open, where the
      // polyline neck and base lines join it.
      painter.drawArc(QRectF(5, 2.5, 14, 14), -30 * 16, 240 * 16);
      painter.drawPolyline(QPolygonF({QPointF(6.8, 13.5), QPointF(9, 16.5), QPointF(15, 16.5), QPointF(17.2, 13.5)}));
      painter.drawLine(QPointF(9.5, 19.5), QPointF(14.5, 19.5));
      painter.drawLine(QPointF(10.5, 22), QPointF(13.5, 22));
      break;
  }
  painter.restore();
}

void DrawNotice(QPainter& painter, const RenderContext& ctx, const Notice& notice) {
  // The notice fills the whole picture. Its border is inset by 1 so the 1.5 pen is not clipped at
  // the edges.
  const QRectF all(QPointF(0, 0), QSizeF(ctx.size()));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(notice.fill);
  painter.setPen(QPen(notice.accent, 1.5));
  painter.drawRoundedRect(all.adjusted(1, 1, -1, -1), 8, 8);
  painter.restore();
  // The icon is 20 px, 10 px from the left and vertically centred. The text area is the whole
  // picture minus text_margins, which are zero unless set, so the caller must make room for the
  // icon there.
  DrawIcon(painter, QRectF(10, all.center().y() - 10, 20, 20), notice.icon, notice.accent);
  TextStyle style;
  style.max_px = 15;
  style.floor_px = 10;
  style.max_lines = notice.max_lines;
  style.align = Qt::AlignLeft | Qt::AlignVCenter;
  style.colour = kTextPrimary;
  ctx.Text(painter, all - notice.text_margins, notice.text, style);
}

void DrawMessage(QPainter& painter, const RenderContext& ctx, const Message& message) {
  DrawPanel(painter, message.panel, kRadiusLarge);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(message.icon_colour);
  // The accent bar runs along the panel's left edge, leaving 18 px at the top and bottom.
  painter.drawRoundedRect(QRectF(message.panel.left() + 1.5, message.panel.top() + 18, 4,
                                 message.panel.height() - 36),
                          2, 2);
  painter.restore();
  const QRectF icon_box(message.panel.left() + 30, message.panel.top() + 26, 40, 40);
  DrawIcon(painter, icon_box, message.icon, message.icon_colour);
  // Text starts 18 px right of the icon and ends 30 px before the panel's right edge. A 600-px
  // panel at x 0 gives text_left 88 and a width of 482.
  const double text_left = icon_box.right() + 18;
  const double text_width = message.panel.right() - 30 - text_left;
  TextStyle title;
  title.max_px = 24;
  title.floor_px = 14;
  title.max_lines = 2;
  title.bold = true;
  title.align = Qt::AlignLeft | Qt::AlignVCenter;
  title.colour = kTextPrimary;
  title.letter_spacing = 2.0;
  // Every question and result titles in capitals, whatever case its translation is written in.
  ctx.Text(painter, QRectF(text_left, message.panel.top() + 20, text_width, 54), message.title.toUpper(),
           title);
  // An empty body draws nothing below the title. Otherwise the body gets up to four lines in an
  // 84-px band starting 82 px down.
  if (!message.body.isEmpty()) {
    TextStyle body;
    body.max_px = 17;
    body.floor_px = 11;
    body.max_lines = 4;
    body.align = Qt::AlignLeft | Qt::AlignTop;
    body.colour = kTextSecondary;
    ctx.Text(painter, QRectF(text_left, message.panel.top() + 82, text_width, 84), message.body,
             body);
  }
}

void DrawButtonSlot(QPainter& painter, const QRectF& box) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0, 0, 0, 60));
  painter.setPen(Qt::NoPen);
  // The recess reaches 3 px past the button box on every side, so it shows as a dark rim around a
  // button later drawn over it.
  painter.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 10, 10);
  painter.restore();
}

}  // namespace skin
