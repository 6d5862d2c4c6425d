/*
 * Builds one ordered list of filled paths on a 256-unit square, each with a flat colour or a
 * vertical gradient and an optional outline. RenderAppIcon paints that list with QPainter at any
 * pixel size, and AppIconSvg writes the same list as SVG paths and linear gradients, so both
 * outputs share geometry and colours. WriteAppIcons renders a PNG for each entry of kAppIconSizes
 * plus the SVG into a hicolor tree. It records an error for each file it cannot write and carries
 * on with the rest.
 */
#include "app_icon.h"

#include "palette.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <optional>
#include <vector>

namespace skin {
namespace {

// The icon is drawn on a 256-unit square and scaled.
constexpr double kUnits = 256.0;

// The pad outline of the screens (pad units, 456 x 366), placed on the tile.
constexpr double kPadScale = 0.47;
// Centre of the 456 x 366 pad-unit outline, which Pad moves onto the tile centre.
constexpr double kPadCentreX = 228.0;
constexpr double kPadCentreY = 183.0;
constexpr double kTileCentreX = 128.0;
constexpr double kTileCentreY = 134.0;
// Controls read larger than life, so they still show at 48 px.
constexpr double kPartScale = 1.35;

// Maps pad units to icon units by offsetting from the pad centre, scaling by 0.47 and re-centring
// on the tile: Pad(110, 66) gives (128 - 118 * 0.47, 134 - 117 * 0.47) = (72.54, 79.01), and
// Pad(228, 183) gives (128, 134).
QPointF Pad(double x, double y) {
  return {kTileCentreX + (x - kPadCentreX) * kPadScale, kTileCentreY + (y - kPadCentreY) * kPadScale};
}

struct Gradient {
  QPointF from;
  QPointF to;
  QColor top;
  QColor bottom;
};

// One shape in paint order; RenderAppIcon and AppIconSvg both read the same fields, so a field
// added here must be handled in both.
struct Layer {
  QPainterPath path;
  QColor fill;
  std::optional<Gradient> gradient;  // replaces fill when set
  QColor stroke;                     // invalid: no outline
  double stroke_width = 0.0;
};

// Rebuilt on every call; the vector order is paint order, so later layers cover earlier ones:
// tile, body, d-pad, face buttons, sticks.
std::vector<Layer> Layers() {
  std::vector<Layer> layers;

  QPainterPath tile;
  tile.addRoundedRect(QRectF(12, 12, 232, 232), 52, 52);
  // The gradient runs from y 12 to y 244, the exact top and bottom of the tile, so both end
  // colours show fully.
  layers.push_back({tile, {}, Gradient{{0, 12}, {0, 244}, kPanelRaised, kWindowBottom}, kAccentDeep, 4.0});

  // Left-right symmetric about pad x 228 (110 and 346, 24 and 432 pair up), the same outline
  // DrawPad uses.
  QPainterPath body;
  body.moveTo(Pad(110, 66));
  body.lineTo(Pad(346, 66));
  body.cubicTo(Pad(400, 66), Pad(426, 110), Pad(432, 170));
  body.cubicTo(Pad(440, 240), Pad(430, 290), Pad(392, 296));
  body.cubicTo(Pad(356, 300), Pad(338, 250), Pad(310, 236));
  body.lineTo(Pad(146, 236));
  body.cubicTo(Pad(118, 250), Pad(100, 300), Pad(64, 296));
  body.cubicTo(Pad(26, 290), Pad(16, 240), Pad(24, 170));
  body.cubicTo(Pad(30, 110), Pad(56, 66), Pad(110, 66));
  body.closeSubpath();
  layers.push_back({body, {}, Gradient{Pad(0, 66), Pad(0, 300), QColor(52, 64, 78), QColor(28, 34, 42)},
                    kAccent, 7.0});

  // D-pad: one cross.
  const QPointF dpad = Pad(104, 134);
  // Arm width is about 10.79 units (17 * 0.47 * 1.35), so each bar of the cross is about 34.5
  // units long.
  const double arm = 17 * kPadScale * kPartScale;
  QPainterPath cross;
  cross.addRoundedRect(QRectF(dpad.x() - arm / 2, dpad.y() - 1.6 * arm, arm, 3.2 * arm), 3, 3);
  cross.addRoundedRect(QRectF(dpad.x() - 1.6 * arm, dpad.y() - arm / 2, 3.2 * arm, arm), 3, 3);
  // Winding fill keeps the square where the two bars overlap filled; it also makes AppIconSvg
  // write fill-rule nonzero for this path.
  cross.setFillRule(Qt::WindingFill);
  layers.push_back({cross, kAccentBright, std::nullopt, {}, 0.0});

  // Face buttons.
  const QPointF face = Pad(352, 134);
  // About 17.13 units from the cluster centre to each button, with button radius about 6.98, so
  // neighbours do not touch.
  const double gap = 27 * kPadScale * kPartScale;
  const double radius = 11 * kPadScale * kPartScale;
  QPainterPath buttons;
  for (const QPointF offset : {QPointF(0, -gap), QPointF(0, gap), QPointF(-gap, 0), QPointF(gap, 0)})
    buttons.addEllipse(face + offset, radius, radius);
  buttons.setFillRule(Qt::WindingFill);
  layers.push_back({buttons, kAccent, std::nullopt, {}, 0.0});

  // Sticks.
  QPainterPath sticks;
  for (const QPointF centre : {Pad(166, 196), Pad(290, 196)})
    sticks.addEllipse(centre, 24 * kPadScale * kPartScale * 0.9, 24 * kPadScale * kPartScale * 0.9);
  sticks.setFillRule(Qt::WindingFill);
  layers.push_back({sticks, kWell, std::nullopt, kAccentBright, 4.0});
  return layers;
}

// Fixed notation with two decimals, so SVG coordinates never come out in exponent form.
QString Number(double value) { return QString::number(value, 'f', 2); }

// A QPainterPath cubic is one CurveToElement followed by two CurveToDataElements, so writing "C"
// before the first and bare pairs for the other two yields one SVG C command with three points.
QString SvgPath(const QPainterPath& path) {
  QString d;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement: d += QStringLiteral("M%1 %2 ").arg(Number(e.x), Number(e.y)); break;
      case QPainterPath::LineToElement: d += QStringLiteral("L%1 %2 ").arg(Number(e.x), Number(e.y)); break;
      case QPainterPath::CurveToElement: d += QStringLiteral("C%1 %2 ").arg(Number(e.x), Number(e.y)); break;
      case QPainterPath::CurveToDataElement: d += QStringLiteral("%1 %2 ").arg(Number(e.x), Number(e.y)); break;
    }
  }
  // trimmed drops the trailing space, then Z closes the last subpath.
  return d.trimmed() + QStringLiteral(" Z");
}

}  // namespace

// Painting happens in the premultiplied format, then the result is converted to plain ARGB32. The
// scale maps the 256-unit design onto size pixels, so stroke widths scale too: at 48 px the factor
// is 0.1875 and the 4-unit tile outline becomes 0.75 px.
QImage RenderAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // Starts fully transparent so the area outside the rounded tile corners keeps alpha 0.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / kUnits, size / kUnits);
  for (const Layer& layer : Layers()) {
    if (layer.gradient) {
      QLinearGradient gradient(layer.gradient->from, layer.gradient->to);
      gradient.setColorAt(0.0, layer.gradient->top);
      gradient.setColorAt(1.0, layer.gradient->bottom);
      painter.setBrush(gradient);
    } else {
      painter.setBrush(layer.fill);
    }
    if (layer.stroke.isValid()) {
      QPen pen(layer.stroke, layer.stroke_width);
      pen.setJoinStyle(Qt::RoundJoin);
      painter.setPen(pen);
    } else {
      painter.setPen(Qt::NoPen);
    }
    painter.drawPath(layer.path);
  }
  // The painter must be ended before the image is converted.
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

// The viewBox is 256 x 256 to match kUnits, so layer coordinates are written without any scaling.
QByteArray AppIconSvg() {
  QString svg = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n");
  QString defs;
  QString shapes;
  int gradient_id = 0;
  for (const Layer& layer : Layers()) {
    QString fill = layer.fill.name();
    if (layer.gradient) {
      // Ids are numbered only for gradient layers in order, so the tile gets g0 and the body g1.
      const QString id = QStringLiteral("g%1").arg(gradient_id++);
      // userSpaceOnUse makes x1..y2 absolute coordinates, matching how QLinearGradient reads from
      // and to. QColor::name writes #rrggbb, so colour alpha is not carried into the SVG.
      defs += QStringLiteral(
                  "  <linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\">"
                  "<stop offset=\"0\" stop-color=\"%6\"/><stop offset=\"1\" stop-color=\"%7\"/></linearGradient>\n")
                  .arg(id, Number(layer.gradient->from.x()), Number(layer.gradient->from.y()),
                       Number(layer.gradient->to.x()), Number(layer.gradient->to.y()), layer.gradient->top.name(),
                       layer.gradient->bottom.name());
      fill = QStringLiteral("url(#%1)").arg(id);
    }
    const QString stroke = layer.stroke.isValid()
        ? QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"round\"")
              .arg(layer.stroke.name(), Number(layer.stroke_width))
        : QString();
    // Paths left at Qt's default odd-even rule (the tile and the body) become evenodd.
    const QString rule = layer.path.fillRule() == Qt::WindingFill ? QStringLiteral("nonzero") : QStringLiteral("evenodd");
    shapes += QStringLiteral("  <path fill=\"%1\" fill-rule=\"%2\"%3 d=\"%4\"/>\n")
                  .arg(fill, rule, stroke, SvgPath(layer.path));
  }
  // The defs block is written only when at least one layer has a gradient.
  if (!defs.isEmpty()) svg += QStringLiteral("  <defs>\n") + defs + QStringLiteral("  </defs>\n");
  svg += shapes + QStringLiteral("</svg>\n");
  return svg.toUtf8();
}

// Example: out_dir "/tmp/x" and name "app" give "/tmp/x/hicolor/48x48/apps/app.png" and
// "/tmp/x/hicolor/scalable/apps/app.svg".
QStringList WriteAppIcons(const QString& out_dir, const QString& name) {
  QStringList errors;
  const auto write = [&](const QString& folder, const QString& extension, const QByteArray& bytes) {
    const QString path = QStringLiteral("%1/hicolor/%2/apps/%3.%4").arg(out_dir, folder, name, extension);
    // The mkpath result is not checked; a missing folder shows up as an open failure below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing icon in place.
    QSaveFile file(path);
    // Empty bytes count as a failure before the file is opened, which is how a failed PNG encode
    // is reported.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
      errors << QStringLiteral("cannot write %1").arg(path);
  };
  for (const int size : kAppIconSizes) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Clearing the buffer on an encode failure turns it into an error entry in write.
    if (!RenderAppIcon(size).save(&buffer, "PNG")) png.clear();
    write(QStringLiteral("%1x%1").arg(size), QStringLiteral("png"), png);
  }
  write(QStringLiteral("scalable"), QStringLiteral("svg"), AppIconSvg());
  return errors;
}

}  // namespace skin
