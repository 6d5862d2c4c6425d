// Stick curve screen (Right3D) and trigger screen: backgrounds, slider parts, help pictures.
#include "layout_rects.h"
#include "paint_kit.h"
#include "palette.h"
#include "screen_backgrounds.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "layout/curve_layout.h"
#include "layout/triggers_layout.h"

namespace skin {
namespace {

// Control sizes that strip kinds multiply across: kInfo as a TwoState picture becomes a 34 × 18
// file.
constexpr QSize kInfo{17, 18};
constexpr QSize kSave{125, 36};
constexpr QSize kReset{124, 36};
constexpr QSize kBack{38, 35};
constexpr QSize kSpin{28, 15};        // half of the 28 x 29 spin control per arrow
constexpr QSize kCurveThumb{100, 24};  // full track width; height is the thumb's travel size
constexpr QSize kTriggerThumb{16, 46};
constexpr QSize kTriggerTrack{376, 46};
namespace curve_layout = halvex::layout::curve;
namespace triggers_layout = halvex::layout::triggers;
// Taken from the screen's layout table, so the grids drawn into the background line up with where
// the screen places its controls.
constexpr QRectF kCurvePlot = RectF(halvex::layout::At(curve_layout::kControls, curve_layout::kPlotArea));
constexpr QRectF kDeadZoneArea = RectF(halvex::layout::At(curve_layout::kControls, curve_layout::kDeadZoneArea));
// Looks up the value field rectangle of one trigger control by its id.
constexpr QRectF TriggerValue(int id) { return RectF(halvex::layout::At(triggers_layout::kControls, id)); }

// Draws the normal and highlighted halves of the info button; only the highlighted half uses the
// bright accent. The icon box is trimmed half a pixel at top and bottom.
void InfoStrip(QPainter& p, const RenderContext& ctx) {
  DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
    DrawIcon(q, part.adjusted(0, 0.5, 0, -0.5), Icon::Info,
             look == Look::Highlight ? kAccentBright : kTextSecondary);
  });
}

// Draws the well, then steps − 1 faint lines each way at even fractions, kept 6 px off the edges.
// With 4 steps over a 200-px area, lines fall at 50, 100 and 150. The pen change is saved and
// restored so it does not reach the caller.
void DrawGrid(QPainter& p, const QRectF& area, int steps) {
  DrawWell(p, area, 10);
  p.save();
  p.setPen(QPen(QColor(255, 255, 255, 14), 1.0));
  for (int i = 1; i < steps; ++i) {
    const double x = area.left() + area.width() * i / steps;
    const double y = area.top() + area.height() * i / steps;
    p.drawLine(QPointF(x, area.top() + 6), QPointF(x, area.bottom() - 6));
    p.drawLine(QPointF(area.left() + 6, y), QPointF(area.right() - 6, y));
  }
  p.restore();
}

// Trigger travel from released to fully pressed, with the zone a trigger help is about hatched
// the way the slider marks it.
void TravelDiagram(QPainter& p, const RenderContext& ctx, const QRectF& box, bool high_end) {
  // The hatched zone is a fifth of the bar: on a 400-px box it is the first or last 80 px.
  constexpr double kZone = 0.2;
  const QRectF bar(box.left(), box.top(), box.width(), 14);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kPanelBorder, 1.2));
  p.setBrush(kWell);
  p.drawRoundedRect(bar, 7, 7);
  const QRectF zone = high_end ? QRectF(bar.right() - bar.width() * kZone, bar.top(), bar.width() * kZone, bar.height())
                               : QRectF(bar.left(), bar.top(), bar.width() * kZone, bar.height());
  // Clipping to the rounded bar keeps the fill and hatch inside its corners. The clip is undone by
  // the restore before the labels are drawn.
  QPainterPath clip;
  clip.addRoundedRect(bar, 7, 7);
  p.setClipPath(clip);
  p.fillRect(zone, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 70));
  p.setPen(QPen(kAccent, 2.0));
  // Lines rise as far as they run, so they slope at 45°. Starting one zone height to the left lets
  // the first line reach the zone's left edge at the top, and lines repeat every 8 px.
  for (double x = zone.left() - zone.height(); x < zone.right(); x += 8)
    p.drawLine(QPointF(x, zone.bottom()), QPointF(x + zone.height(), zone.top()));
  p.restore();
  TextStyle ends;
  ends.max_px = 13;
  ends.floor_px = 9;
  ends.colour = kTextSecondary;
  // Each end label gets half the width minus 4, leaving an 8-px gap in the middle. Both labels go
  // through Tr, so every recipe that draws this diagram must list trig.released and trig.pressed
  // among its keys, as the trigger help rows and the trigger background do.
  const double half = box.width() / 2 - 4;
  ends.align = Qt::AlignLeft | Qt::AlignVCenter;
  ctx.Text(p, QRectF(box.left(), bar.bottom() + 3, half, 18), ctx.Tr("trig.released"), ends);
  ends.align = Qt::AlignRight | Qt::AlignVCenter;
  ctx.Text(p, QRectF(box.right() - half, bar.bottom() + 3, half, 18), ctx.Tr("trig.pressed"), ends);
}

// Selects whether a help card gets a travel diagram and which end it hatches.
enum class Diagram { None, TriggerLow, TriggerHigh };

// The returned recipe captures its keys by value. It draws an opaque card inset 4 px, an info
// icon, an upper-case title, and a body of up to five lines. The body loses 48 px of height when a
// diagram is drawn beneath it.
Recipe HelpCard(std::string_view title_key, std::string_view body_key, bool title_is_caps,
                Diagram diagram = Diagram::None) {
  return [=](QPainter& p, const RenderContext& ctx) {
    const QRectF all = QRectF(QPointF(0, 0), QSizeF(ctx.size())).adjusted(4, 4, -4, -4);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Opaque: the card is shown over sliders and thumbs, which must not show through its text.
    p.setBrush(QColor(22, 28, 36));
    p.setPen(QPen(kAccent, 1.5));
    p.drawRoundedRect(all, 12, 12);
    p.restore();
    DrawIcon(p, QRectF(all.left() + 18, all.top() + 18, 26, 26), Icon::Info, kAccentBright);
    TextStyle title;
    title.max_px = 20;
    title.floor_px = 13;
    title.bold = true;
    title.align = Qt::AlignLeft | Qt::AlignVCenter;
    title.colour = kAccentBright;
    title.letter_spacing = 2.0;
    // A title whose translation is already in capitals is used as is, and any other title is
    // upper-cased here.
    const QString heading = title_is_caps ? ctx.Tr(title_key) : ctx.Tr(title_key).toUpper();
    ctx.Text(p, QRectF(all.left() + 56, all.top() + 14, all.width() - 72, 34), heading, title);
    TextStyle body;
    body.max_px = 17;
    body.floor_px = 11;
    body.max_lines = 5;
    body.align = Qt::AlignLeft | Qt::AlignTop;
    body.colour = kTextPrimary;
    constexpr double kDiagramHeight = 48;
    const double reserved = diagram == Diagram::None ? 0 : kDiagramHeight;
    ctx.Text(p, QRectF(all.left() + 56, all.top() + 58, all.width() - 76, all.height() - 70 - reserved),
             ctx.Tr(body_key), body);
    // The diagram's top is 48 px above the card's bottom and it is 36 px tall, so it ends 12 px
    // above the bottom.
    if (diagram != Diagram::None)
      TravelDiagram(p, ctx, QRectF(all.left() + 56, all.bottom() - kDiagramHeight, all.width() - 80, 36),
                    diagram == Diagram::TriggerHigh);
  };
}

// Vertical track of one curve segment; marks 1..3 tell the segments apart.
Recipe CurveChannel(int segment) {
  // The groove is 10 px wide and centred, with 10 px left at top and bottom, and its fill runs
  // from deep accent at the bottom to accent at the top. Eleven ticks mark tenths on both sides,
  // and every fifth tick is 14 px long instead of 8.
  return [segment](QPainter& p, const RenderContext& ctx) {
    const QRectF all(QPointF(0, 0), QSizeF(ctx.size()));
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF groove(all.center().x() - 5, 10, 10, all.height() - 20);
    QLinearGradient fill(groove.bottomLeft(), groove.topLeft());
    fill.setColorAt(0.0, kAccentDeep);
    fill.setColorAt(1.0, kAccent);
    p.setPen(QPen(QColor(70, 86, 100), 1.2));
    p.setBrush(kWell);
    p.drawRoundedRect(groove.adjusted(-3, -3, 3, 3), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(groove, 5, 5);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
    for (int i = 0; i <= 10; ++i) {
      const double y = groove.top() + groove.height() * i / 10.0;
      const double len = i % 5 == 0 ? 14 : 8;
      p.drawLine(QPointF(groove.left() - 8 - len, y), QPointF(groove.left() - 8, y));
      p.drawLine(QPointF(groove.right() + 8, y), QPointF(groove.right() + 8 + len, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    // Dots are 9 px apart and centred: segment 3 puts them at −9, 0 and +9, and segment 2 at −4.5
    // and +4.5.
    for (int i = 0; i < segment; ++i)
      p.drawEllipse(QPointF(all.center().x() + (i - (segment - 1) / 2.0) * 9, all.bottom() - 4), 2.2, 2.2);
  };
}

// A 60-px pill centred across the full track width; its radius is half its height, and three grip
// lines sit 6 px apart.
void CurveThumb(QPainter& p, const RenderContext& ctx) {
  const QRectF all(QPointF(0, 0), QSizeF(ctx.size()));
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF handle(all.center().x() - 30, 2, 60, all.height() - 4);
  QLinearGradient fill(handle.topLeft(), handle.bottomLeft());
  fill.setColorAt(0.0, QColor(230, 240, 242));
  fill.setColorAt(1.0, QColor(176, 192, 198));
  p.setBrush(fill);
  p.setPen(QPen(kAccent, 2.0));
  p.drawRoundedRect(handle, handle.height() / 2, handle.height() / 2);
  p.setPen(QPen(QColor(60, 80, 88), 1.4));
  for (int i = -1; i <= 1; ++i)
    p.drawLine(QPointF(handle.center().x() + i * 6, handle.top() + 6),
               QPointF(handle.center().x() + i * 6, handle.bottom() - 6));
}

// Both halves are filled edge to edge because this kind has no alpha: dark for normal, accent for
// highlighted. The triangle is 10 px wide and 6.4 px tall about each half's centre, pointing up or
// down.
Recipe Spin(bool up) {
  return [up](QPainter& p, const RenderContext& ctx) {
    DrawStrip(p, ctx, Kind::TwoStateOpaque, [&](QPainter& q, const QRectF& part, Look look) {
      q.fillRect(part, look == Look::Highlight ? kAccent : QColor(40, 50, 61));
      q.setRenderHint(QPainter::Antialiasing);
      q.setPen(Qt::NoPen);
      q.setBrush(look == Look::Highlight ? kTextOnAccent : kTextPrimary);
      const QPointF c = part.center();
      const double w = 5.0;
      const double h = 3.2;
      if (up)
        q.drawPolygon(QPolygonF({QPointF(c.x() - w, c.y() + h), QPointF(c.x() + w, c.y() + h), QPointF(c.x(), c.y() - h)}));
      else
        q.drawPolygon(QPolygonF({QPointF(c.x() - w, c.y() - h), QPointF(c.x() + w, c.y() - h), QPointF(c.x(), c.y() + h)}));
    });
  };
}

// Each half is an icon button in that half's look.
void Lock(QPainter& p, const RenderContext& ctx) {
  DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
    DrawIconButton(q, part, look, Icon::Lock);
  });
}

// A pill inset 1 px at the sides and 3 px top and bottom, shading from grey on the left to deep
// accent on the right.
void SwitchTrack(QPainter& p, const RenderContext& ctx) {
  const QRectF all = QRectF(QPointF(0, 0), QSizeF(ctx.size())).adjusted(1, 3, -1, -3);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(all.topLeft(), all.topRight());
  fill.setColorAt(0.0, QColor(44, 54, 66));
  fill.setColorAt(1.0, kAccentDeep);
  p.setBrush(fill);
  p.setPen(QPen(QColor(78, 96, 110), 1.2));
  p.drawRoundedRect(all, all.height() / 2, all.height() / 2);
}

// The radial gradient's centre is offset 3 px up and left, which places the highlight there.
void SwitchKnob(QPainter& p, const RenderContext& ctx) {
  const QRectF all = QRectF(QPointF(0, 0), QSizeF(ctx.size())).adjusted(2, 2, -2, -2);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient fill(all.center() - QPointF(3, 3), all.width());
  fill.setColorAt(0.0, QColor(240, 248, 248));
  fill.setColorAt(1.0, QColor(170, 210, 210));
  p.setBrush(fill);
  p.setPen(QPen(kAccent, 2.0));
  p.drawEllipse(all);
}

// The near-opaque fill (alpha 230) keeps a trace of whatever lies beneath this alpha picture.
void SwitchFrame(QPainter& p, const RenderContext& ctx) {
  const QRectF all = QRectF(QPointF(0, 0), QSizeF(ctx.size())).adjusted(1, 1, -1, -1);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(14, 18, 23, 230));
  p.setPen(QPen(QColor(70, 86, 100), 1.2));
  p.drawRoundedRect(all, all.height() / 2, all.height() / 2);
}

// Range slider track of a trigger: travel from released to fully pressed.
Recipe TriggerTrack(bool fill, const char* word) {
  // With fill set, it draws only the hatched dead-zone variant and returns before the grid and
  // word. Otherwise it draws the plain track with nine tenth lines and the faint word. The panel
  // fill comes first because these JPEG kinds have no alpha. The word is drawn untranslated, so
  // these rows need no keys.
  return [fill, word](QPainter& p, const RenderContext& ctx) {
    const QRectF all(QPointF(0, 0), QSizeF(ctx.size()));
    p.fillRect(all, kPanel);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = all.adjusted(2, 12, -2, -12);
    if (fill) {
      // Dead zones: hatched accent so they stand apart from the live travel.
      p.setBrush(kAccentDeep);
      p.setPen(QPen(kAccent, 1.2));
      p.drawRoundedRect(track, 8, 8);
      p.save();
      p.setClipRect(track.adjusted(1, 1, -1, -1));
      p.setPen(QPen(QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 150), 2.0));
      for (double x = track.left() - track.height(); x < track.right(); x += 9)
        p.drawLine(QPointF(x, track.bottom()), QPointF(x + track.height(), track.top()));
      p.restore();
      return;
    }
    QLinearGradient grad(track.topLeft(), track.topRight());
    grad.setColorAt(0.0, QColor(36, 44, 54));
    grad.setColorAt(1.0, QColor(52, 86, 92));
    p.setBrush(grad);
    p.setPen(QPen(QColor(70, 86, 100), 1.2));
    p.drawRoundedRect(track, 8, 8);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1.0));
    for (int i = 1; i < 10; ++i) {
      const double x = track.left() + track.width() * i / 10.0;
      p.drawLine(QPointF(x, track.top() + 6), QPointF(x, track.bottom() - 6));
    }
    TextStyle style;
    style.max_px = 12;
    style.floor_px = 8;
    style.bold = true;
    style.colour = QColor(255, 255, 255, 60);
    // The word must fit a fixed 40-px box at 8 to 12 px, or the picture records a fit failure.
    ctx.Text(p, QRectF(track.center().x() - 20, track.top(), 40, track.height()),
             QString::fromLatin1(word), style);
  };
}

// Rounded thumb inset 1 px at the sides and 2 px top and bottom, with one grip line stopping 12 px
// short of each end.
void TriggerThumb(QPainter& p, const RenderContext& ctx) {
  const QRectF all = QRectF(QPointF(0, 0), QSizeF(ctx.size())).adjusted(1, 2, -1, -2);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(all.topLeft(), all.topRight());
  fill.setColorAt(0.0, QColor(230, 240, 242));
  fill.setColorAt(1.0, QColor(176, 192, 198));
  p.setBrush(fill);
  p.setPen(QPen(kAccent, 2.0));
  p.drawRoundedRect(all, 5, 5);
  p.setPen(QPen(QColor(60, 80, 88), 1.4));
  p.drawLine(QPointF(all.center().x(), all.top() + 12), QPointF(all.center().x(), all.bottom() - 12));
}

// Caption at a fixed height of 122 in a 100-px box starting at left. Callers pass left 6 px less
// than the matching value frame, so both share a centre.
void SegmentCaption(QPainter& p, const RenderContext& ctx, double left, std::string_view key) {
  TextStyle style;
  style.max_px = 16;
  style.floor_px = 10;
  style.bold = true;
  style.colour = kTextPrimary;
  ctx.Text(p, QRectF(left, 122, 100, 28), ctx.Tr(key), style);
}

// A card inside a trigger panel grouping one control with what explains it.
void DrawBand(QPainter& p, const QRectF& box) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(255, 255, 255, 7));
  p.setPen(QPen(QColor(255, 255, 255, 20), 1.0));
  // The half-pixel inset puts the 1-px outline on pixel centres, which keeps it sharp.
  p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  p.restore();
}

// One value of a trigger in its own card: the field (where the screen prints the percent) with
// its caption in one half, and in the other half the part of the travel the value sets.
void ValueBand(QPainter& p, const RenderContext& ctx, const QRectF& band, const QRectF& value,
               std::string_view key, bool high_end) {
  // The half holding the value field is chosen by which side of the band's middle the field's
  // centre lies, and the diagram goes in the other half. The caption stays centred on the field
  // and inside its half. With a field centre at 200 and a half spanning 136 to 377, reach is
  // min(100, 56, 169) = 56, giving a 112-px caption.
  DrawBand(p, band);
  const double middle = band.center().x();
  const bool field_left = value.center().x() < middle;
  const QRectF left_half(band.left(), band.top(), middle - band.left(), band.height());
  const QRectF right_half(middle, band.top(), band.right() - middle, band.height());
  const QRectF field_half = field_left ? left_half : right_half;
  const QRectF other_half = field_left ? right_half : left_half;
  p.save();
  p.setPen(QPen(QColor(255, 255, 255, 18), 1.0));
  p.drawLine(QPointF(middle, band.top() + 14), QPointF(middle, band.bottom() - 14));
  p.restore();

  constexpr double kCaptionGap = 32;  // caption top above the field
  DrawValueFrame(p, value.adjusted(-4, -4, 4, 4));
  const double reach = std::min({100.0, value.center().x() - field_half.left() - 8,
                                 field_half.right() - 8 - value.center().x()});
  DrawLabel(p, ctx, QRectF(value.center().x() - reach, value.top() - kCaptionGap, 2 * reach, 24), ctx.Tr(key),
            Qt::AlignCenter);
  // Midway between the caption's top and the frame's bottom, so the 36-px diagram is centred on
  // the caption-and-field group.
  const double group_centre = (value.top() - kCaptionGap + value.bottom() + 4) / 2;
  TravelDiagram(p, ctx, QRectF(other_half.left() + 24, group_centre - 18, other_half.width() - 48, 36), high_end);
}

// One trigger's panel: the slider card on top, then a card for the dead zone and one for the
// upper limit, each around its fixed value field.
void TriggerSide(QPainter& p, const RenderContext& ctx, const QRectF& panel, const QString& name,
                 double slider_left, const QRectF& low_value, const QRectF& high_value) {
  // Every vertical position is absolute: the slider card spans 148 to 292 and the value cards
  // start at 360 and 520, each 92 tall. The panel's top therefore moves only its caption. The
  // slider well is 388 wide from slider_left − 6, and the two end labels are 180-px boxes 196 px
  // apart.
  constexpr double kInset = 16;
  constexpr double kBandHeight = 92;
  DrawPanel(p, panel);
  DrawCaption(p, ctx, QRectF(panel.left() + 22, panel.top() + 14, panel.width() - 44, 24),
              ctx.Tr("trig.title").arg(name));
  const double left = panel.left() + kInset;
  const double width = panel.width() - 2 * kInset;
  DrawBand(p, QRectF(left, 148, width, 144));
  DrawWell(p, QRectF(slider_left - 6, 178, 388, 58), 12);
  DrawLabel(p, ctx, QRectF(slider_left, 240, 180, 22), ctx.Tr("trig.released"),
            Qt::AlignLeft | Qt::AlignVCenter, 1, 13);
  DrawLabel(p, ctx, QRectF(slider_left + 196, 240, 180, 22), ctx.Tr("trig.pressed"),
            Qt::AlignRight | Qt::AlignVCenter, 1, 13);
  ValueBand(p, ctx, QRectF(left, 360, width, kBandHeight), low_value, "trig.low", false);
  ValueBand(p, ctx, QRectF(left, 520, width, kBandHeight), high_value, "trig.high", true);
}

}  // namespace

// Every text the curve background translates, from the title to the axis labels.
const std::vector<std::string_view> kCurveBackgroundKeys{
    "title.curve", "main.profile", "curve.dead_zone", "curve.response", "curve.sensitivity",
    "curve.seg1",  "curve.seg2",   "curve.seg3",      "curve.lock",     "curve.input",
    "curve.output"};

// The curve background has a dead-zone panel with its value frame and a 4-step grid. Beside it
// sits a response panel with three segment captions and value frames, lock labels, and a 5-step
// plot grid with arrowed axis labels.
void DrawCurveBackground(QPainter& p, const RenderContext& ctx) {
  DrawWindow(p);
  DrawTitle(p, ctx, ctx.Tr("title.curve"));
  DrawProfileNameFrame(p, ctx);
  DrawPanel(p, QRectF(114, 96, 306, 520));
  DrawPanel(p, QRectF(436, 96, 836, 520));
  DrawCaption(p, ctx, QRectF(134, 110, 266, 24), ctx.Tr("curve.dead_zone"));
  DrawCaption(p, ctx, QRectF(456, 100, 360, 20), ctx.Tr("curve.response"));
  DrawCaption(p, ctx, QRectF(840, 124, 420, 24), ctx.Tr("curve.sensitivity"), Qt::AlignCenter);
  DrawValueFrame(p, QRectF(190, 177, 118, 34));
  DrawGrid(p, kDeadZoneArea, 4);
  SegmentCaption(p, ctx, 494, "curve.seg1");
  SegmentCaption(p, ctx, 606, "curve.seg2");
  SegmentCaption(p, ctx, 720, "curve.seg3");
  // Frames are 88 px wide and start 6 px right of their caption boxes, so both share a centre: 494
  // + 50 = 500 + 44 = 544.
  for (double left : {500.0, 612.0, 726.0}) DrawValueFrame(p, QRectF(left, 154, 88, 38));
  for (double centre : {566.0, 678.0, 794.0})
    DrawLabel(p, ctx, QRectF(centre - 50, 560, 100, 20), ctx.Tr("curve.lock"), Qt::AlignCenter, 1, 13);
  DrawGrid(p, kCurvePlot, 5);
  DrawLabel(p, ctx, QRectF(kCurvePlot.left(), kCurvePlot.bottom() + 6, kCurvePlot.width(), 22),
            ctx.Tr("curve.input") + QStringLiteral("  →"), Qt::AlignRight | Qt::AlignVCenter, 1, 13);
  DrawLabel(p, ctx, QRectF(kCurvePlot.left() + 12, kCurvePlot.top() + 8, 200, 20),
            QStringLiteral("↑  ") + ctx.Tr("curve.output"), Qt::AlignLeft | Qt::AlignVCenter, 1, 13);
}

const std::vector<std::string_view> kTriggerBackgroundKeys{
    "title.triggers", "main.profile", "trig.title", "trig.low", "trig.high", "trig.released",
    "trig.pressed"};

// The L2 and R2 panels are 490 px wide at x 120 and 742. Each takes its two value rectangles from
// the trigger layout, so the cards sit around the fields the screen prints into.
void DrawTriggerBackground(QPainter& p, const RenderContext& ctx) {
  DrawWindow(p);
  DrawTitle(p, ctx, ctx.Tr("title.triggers"));
  DrawProfileNameFrame(p, ctx);
  TriggerSide(p, ctx, QRectF(120, 96, 490, 524), QStringLiteral("L2"), 170,
              TriggerValue(triggers_layout::kL2LowValue), TriggerValue(triggers_layout::kL2HighValue));
  TriggerSide(p, ctx, QRectF(742, 96, 490, 524), QStringLiteral("R2"), 788,
              TriggerValue(triggers_layout::kR2LowValue), TriggerValue(triggers_layout::kR2HighValue));
}

// Rows with {} keys are neutral and written once to the shared folder. Worded rows list exactly
// the keys their recipe translates, so they are rendered per language without aborting. Only the
// dead-zone help card's title is used without upper-casing.
PictureTable CurvePictures() {
  return {
      {"right3d/r3dbkg.jpg", {1280, 720}, Kind::Background, kCurveBackgroundKeys, DrawCurveBackground},
      {"right3d/curvechannels.png", {100, 300}, Kind::Single, {}, CurveChannel(1)},
      {"right3d/curvechannelm.png", {100, 300}, Kind::Single, {}, CurveChannel(2)},
      {"right3d/curvechannelb.png", {100, 300}, Kind::Single, {}, CurveChannel(3)},
      {"right3d/curvethumb.png", kCurveThumb, Kind::Single, {}, CurveThumb},
      {"right3d/spinup.png", kSpin, Kind::TwoStateOpaque, {}, Spin(true)},
      {"right3d/spindown.png", kSpin, Kind::TwoStateOpaque, {}, Spin(false)},
      {"right3d/lock.png", {30, 30}, Kind::TwoState, {}, Lock},
      {"right3d/actchannel.png", {53, 23}, Kind::Single, {}, SwitchTrack},
      {"right3d/actthumb.png", {23, 23}, Kind::Single, {}, SwitchKnob},
      {"right3d/actchannelbg.png", {64, 33}, Kind::Single, {}, SwitchFrame},
      {"right3d/save.png", kSave, Kind::TwoState, {"btn.save"}, TextButton("btn.save")},
      {"right3d/reset.png", kReset, Kind::TwoState, {"btn.reset"}, TextButton("btn.reset")},
      {"right3d/info.png", kInfo, Kind::TwoState, {}, InfoStrip},
      {"right3d/help-1.png", {483, 164}, Kind::Single, {"curve.dead_zone", "help.dead_zone"},
       HelpCard("curve.dead_zone", "help.dead_zone", true)},
      {"right3d/help-2.png", {483, 164}, Kind::Single, {"curve.seg1", "help.seg1"},
       HelpCard("curve.seg1", "help.seg1", false)},
      {"right3d/help-3.png", {483, 164}, Kind::Single, {"curve.seg2", "help.seg2"},
       HelpCard("curve.seg2", "help.seg2", false)},
      {"right3d/help-4.png", {483, 164}, Kind::Single, {"curve.seg3", "help.seg3"},
       HelpCard("curve.seg3", "help.seg3", false)},
      {"map/quit.png", kBack, Kind::TwoState, {}, IconButton(Icon::Back)},
  };
}

// The foreground tracks pass fill set and an empty word, so they are drawn entirely as hatch. Each
// help card also lists trig.released and trig.pressed because its travel diagram translates them.
PictureTable TriggerPictures() {
  return {
      {"triggers/triggers.jpg", {1280, 720}, Kind::Background, kTriggerBackgroundKeys,
       DrawTriggerBackground},
      {"triggers/channel.jpg", kTriggerTrack, Kind::ControlJpeg, {}, TriggerTrack(false, "L2")},
      {"triggers/rchannel.jpg", kTriggerTrack, Kind::ControlJpeg, {}, TriggerTrack(false, "R2")},
      {"triggers/channelforeground.jpg", kTriggerTrack, Kind::ControlJpeg, {}, TriggerTrack(true, "")},
      {"triggers/rchannelforeground.jpg", kTriggerTrack, Kind::ControlJpeg, {}, TriggerTrack(true, "")},
      {"triggers/thumb.png", kTriggerThumb, Kind::Single, {}, TriggerThumb},
      {"triggers/info.png", kInfo, Kind::TwoState, {}, InfoStrip},
      {"triggers/save.png", kSave, Kind::TwoState, {"btn.save"}, TextButton("btn.save")},
      {"triggers/reset.png", kReset, Kind::TwoState, {"btn.reset"}, TextButton("btn.reset")},
      {"triggers/l-help3.png", {576, 221}, Kind::Single,
       {"trig.low", "help.trig_low", "trig.released", "trig.pressed"},
       HelpCard("trig.low", "help.trig_low", false, Diagram::TriggerLow)},
      {"triggers/l-help4.png", {576, 221}, Kind::Single,
       {"trig.high", "help.trig_high", "trig.released", "trig.pressed"},
       HelpCard("trig.high", "help.trig_high", false, Diagram::TriggerHigh)},
      {"triggers/r-help3.png", {576, 221}, Kind::Single,
       {"trig.low", "help.trig_low", "trig.released", "trig.pressed"},
       HelpCard("trig.low", "help.trig_low", false, Diagram::TriggerLow)},
      {"triggers/r-help4.png", {576, 221}, Kind::Single,
       {"trig.high", "help.trig_high", "trig.released", "trig.pressed"},
       HelpCard("trig.high", "help.trig_high", false, Diagram::TriggerHigh)},
  };
}

}  // namespace skin
