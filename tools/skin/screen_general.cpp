// General settings screen and the firmware update pages laid over it.
#include "layout_rects.h"
#include "paint_kit.h"
#include "palette.h"
#include "screen_backgrounds.h"

#include <QPainter>

#include "layout/firmware_layout.h"

namespace skin {
namespace {

// Button strip sizes for the Save and Reset entries in the table below. The widths differ by one
// pixel, so each entry keeps its own constant.
constexpr QSize kSave{125, 36};
constexpr QSize kReset{124, 36};
// The firmware screen's buttons and progress bar centre on x = 674; the panel holds them all.
constexpr QRectF kFirmwarePanel(424, 226, 500, 260);
namespace firmware_layout = halvex::layout::firmware;
// These rectangles come from the shared firmware layout's control table, so the overlay frames
// land exactly where those controls are placed on the screen.
constexpr QRectF kFirmwareOk = RectF(halvex::layout::At(firmware_layout::kControls, firmware_layout::kOk));
constexpr QRectF kFirmwareYes = RectF(halvex::layout::At(firmware_layout::kControls, firmware_layout::kYes));
constexpr QRectF kFirmwareNo = RectF(halvex::layout::At(firmware_layout::kControls, firmware_layout::kNo));
constexpr QRectF kProgressBar = RectF(halvex::layout::At(firmware_layout::kControls, firmware_layout::kProgress));
// Panel rectangles in window coordinates. Strength also samples kVibrationPanel to colour its
// opaque background.
constexpr QRectF kLightingPanel(110, 96, 460, 352);
constexpr QRectF kVibrationPanel(610, 96, 560, 452);

// Panel colour at a height, so opaque pictures blend into the panel they sit on.
QColor PanelColourAt(const QRectF& panel, double y) {
  // t is how far down the panel y lies, clamped to 0..1 so heights outside the panel give the end
  // colours. Example: the vibration panel (top 96, height 452) at y = 315 gives t = 219/452 ≈
  // 0.48.
  const double t = std::clamp((y - panel.top()) / panel.height(), 0.0, 1.0);
  // Each channel blends linearly from the raised colour at the top to the plain panel colour at
  // the bottom, rounded to the nearest integer.
  auto mix = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
  return {mix(kPanelRaised.red(), kPanel.red()), mix(kPanelRaised.green(), kPanel.green()),
          mix(kPanelRaised.blue(), kPanel.blue())};
}

// Draws a slider channel that fills the picture: a dark rounded well with a gradient groove inside
// it. light selects the dark-to-pale gradient; otherwise the accent gradient is used.
void Track(QPainter& p, const RenderContext& ctx, bool light) {
  const QRectF all(QPointF(0, 0), QSizeF(ctx.size()));
  p.setRenderHint(QPainter::Antialiasing);
  const double h = 10;
  // The groove starts half the picture height from the left edge, less 4, and is the picture width
  // minus its height, plus 8. A thumb as tall as the picture can then centre over either end.
  // Example: 274×38 gives a groove at x 15, width 244, height 10.
  const QRectF groove(all.left() + all.height() / 2 - 4, all.center().y() - h / 2,
                      all.width() - all.height() + 8, h);
  QLinearGradient fill(groove.topLeft(), groove.topRight());
  fill.setColorAt(0.0, light ? QColor(24, 30, 36) : kAccentDeep);
  fill.setColorAt(1.0, light ? QColor(210, 250, 250) : kAccent);
  p.setPen(QPen(QColor(70, 86, 100), 1.2));
  p.setBrush(kWell);
  // The well is the groove grown 3 px on every side and is drawn first, so the groove fill covers
  // its middle.
  p.drawRoundedRect(groove.adjusted(-3, -3, 3, 3), 8, 8);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(groove, h / 2, h / 2);
}

void Thumb(QPainter& p, const RenderContext& ctx) {
  // The 5 px inset keeps the 2.5 px outline inside the picture.
  const QRectF all = QRectF(QPointF(0, 0), QSizeF(ctx.size())).adjusted(5, 5, -5, -5);
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient centre is moved 4 px up and to the left, which gives the knob an off-centre
  // highlight.
  QRadialGradient fill(all.center() - QPointF(4, 4), all.width());
  fill.setColorAt(0.0, QColor(240, 248, 248));
  fill.setColorAt(1.0, QColor(170, 200, 204));
  p.setBrush(fill);
  p.setPen(QPen(kAccent, 2.5));
  p.drawEllipse(all);
  p.setBrush(kAccent);
  p.setPen(Qt::NoPen);
  p.drawEllipse(all.center(), 3.5, 3.5);
}

// Strength indicator: a motor with one to five bars lit.
Recipe Strength(bool left) {
  // The strip has five equal parts, one per level. Each part shows a well with five rising bars,
  // lit from the motor's side.
  return [left](QPainter& p, const RenderContext& ctx) {
    // Parts are opaque, so each is first filled with the panel colour at this fixed screen height
    // and blends with the vibration panel behind it.
    const double y = 265 + 50;
    const QColor base = PanelColourAt(kVibrationPanel, y);
    const double w = ctx.size().width() / 5.0;
    for (int level = 1; level <= 5; ++level) {
      const QRectF part((level - 1) * w, 0, w, ctx.size().height());
      p.fillRect(part, base);
      p.save();
      p.setRenderHint(QPainter::Antialiasing);
      DrawWell(p, part.adjusted(4, 4, -4, -4), 14);
      const QRectF inner = part.adjusted(16, 14, -16, -14);
      const double bw = inner.width() / 5.0;
      for (int bar = 0; bar < 5; ++bar) {
        // Bar heights rise left to right from 30% to 86% of the inner height, in steps of 14%.
        const double bh = inner.height() * (0.3 + 0.14 * bar);
        // index is the bar's rank counted from the motor side; for the right motor the count
        // starts at the rightmost bar. Example: on the right strip, bar 4 has index 0 and bar 3
        // has index 1.
        const int index = left ? bar : 4 - bar;
        const QRectF b(inner.left() + bar * bw + 2, inner.bottom() - bh, bw - 4, bh);
        p.setPen(Qt::NoPen);
        // A bar is lit when its rank is below the level, so part N lights N bars. Example: level 2
        // on the right strip lights bars 3 and 4.
        p.setBrush(index < level ? kAccent : QColor(44, 54, 66));
        p.drawRoundedRect(b, 2.5, 2.5);
      }
      p.restore();
    }
  };
}

// The small two-state buttons use 12 px text.
Recipe SmallText(std::string_view key) { return TextButton(key, 12); }

void FirmwareButton(QPainter& p, const RenderContext& ctx) {
  // DrawStrip calls this lambda once for each look of the two-state strip; only the face, icon
  // colour and text colour change with the look.
  DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
    DrawButtonFace(q, part, look, 12);
    DrawIcon(q, QRectF(part.left() + 16, part.center().y() - 16, 32, 32), Icon::Chip, IconColour(look));
    TextStyle style;
    style.max_px = 17;
    style.floor_px = 10;
    style.max_lines = 2;
    style.bold = true;
    style.align = Qt::AlignLeft | Qt::AlignVCenter;
    style.colour = TextColour(look);
    // The title may shrink down to 10 px and wrap to two lines to fit the space to the right of
    // the 32 px icon.
    ctx.Text(q, QRectF(part.left() + 60, part.top() + 8, part.width() - 72, part.height() - 16),
             ctx.Tr("title.firmware_update"), style);
  });
}

// One firmware message page: the picture file it is saved as, the message icon and colour, the
// translation keys of its title and body, and which button area it leaves room for.
struct FirmwarePage {
  std::string_view picture;
  Icon icon;
  QColor colour;
  std::string_view title;
  std::string_view body;
  enum { None, Ok, YesNo, Progress } buttons;
};

Recipe FirmwareOverlay(const FirmwarePage& page) {
  // The page is copied into the recipe, so the recipe keeps its own page data.
  return [page](QPainter& p, const RenderContext& ctx) {
    // Every page uses the same fixed panel; only the icon, colour and texts change.
    DrawMessage(p, ctx, {kFirmwarePanel, page.icon, page.colour, ctx.Tr(page.title), ctx.Tr(page.body)});
    // Each button kind marks its slot at the rectangles the firmware layout gives for those
    // controls. None draws no slot.
    switch (page.buttons) {
      case FirmwarePage::Ok: DrawButtonSlot(p, kFirmwareOk); break;
      case FirmwarePage::YesNo:
        DrawButtonSlot(p, kFirmwareYes);
        DrawButtonSlot(p, kFirmwareNo);
        break;
      case FirmwarePage::Progress: {
        // The progress bar control sits here; leave it a clear frame.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kAccent, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(kProgressBar.adjusted(-4, -4, 4, 4), 8, 8);
        p.restore();
        break;
      }
      case FirmwarePage::None: break;
    }
  };
}

}  // namespace

// Translation keys of the texts that DrawGeneralBackground prints. The table entry for the
// background lists them.
const std::vector<std::string_view> kGeneralBackgroundKeys{
    "title.general", "gen.lighting", "gen.brightness", "gen.effect", "gen.vibration",
    "gen.left_motor", "gen.right_motor", "gen.controller", "gen.firmware_version"};

// Draws the fixed parts of the general screen: the window, the title, three panels with captions,
// and labels. Sliders, buttons and values are separate pictures or are drawn by the program.
void DrawGeneralBackground(QPainter& p, const RenderContext& ctx) {
  DrawWindow(p);
  DrawTitle(p, ctx, ctx.Tr("title.general"));
  DrawPanel(p, kLightingPanel);
  DrawCaption(p, ctx, QRectF(130, 110, 420, 24), ctx.Tr("gen.lighting"));
  DrawIcon(p, QRectF(200, 258, 30, 30), Icon::Bulb, kAccentBright);
  DrawLabel(p, ctx, QRectF(238, 222, 274, 26), ctx.Tr("gen.brightness"));
  DrawLabel(p, ctx, QRectF(122, 322, 112, 32), ctx.Tr("gen.effect"), Qt::AlignRight | Qt::AlignVCenter);
  DrawPanel(p, kVibrationPanel);
  DrawCaption(p, ctx, QRectF(630, 110, 520, 24), ctx.Tr("gen.vibration"));
  DrawLabel(p, ctx, QRectF(668, 234, 200, 26), ctx.Tr("gen.left_motor"), Qt::AlignCenter);
  DrawLabel(p, ctx, QRectF(957, 234, 200, 26), ctx.Tr("gen.right_motor"), Qt::AlignCenter);
  // The motor letters L and R are literal and are not translated.
  DrawLabel(p, ctx, QRectF(626, 378, 136, 36), QStringLiteral("L"), Qt::AlignRight | Qt::AlignVCenter, 1, 16);
  DrawLabel(p, ctx, QRectF(626, 446, 136, 36), QStringLiteral("R"), Qt::AlignRight | Qt::AlignVCenter, 1, 16);
  DrawPanel(p, QRectF(110, 470, 460, 242));
  DrawCaption(p, ctx, QRectF(130, 484, 420, 24), ctx.Tr("gen.controller"));
  // Centred on the version text the screen prints at (446, 596, 76, 48).
  DrawLabel(p, ctx, QRectF(406, 540, 156, 44), ctx.Tr("gen.firmware_version"), Qt::AlignCenter, 2, 14);
  // Frame around the spot where the firmware version value appears.
  DrawValueFrame(p, QRectF(428, 590, 112, 60));
}

PictureTable GeneralPictures() {
  // The eight firmware pages, in the order their overlay entries are appended to the table.
  static const FirmwarePage kPages[] = {
      {"general/firmware/contacserver.png", Icon::Clock, kAccentBright, "fw.contacting",
       "fw.contacting_detail", FirmwarePage::None},
      {"general/firmware/contacserverfail.png", Icon::Error, kError, "dl.server_fail_title",
       "fw.download_fail", FirmwarePage::Ok},
      {"general/firmware/newfirmware.png", Icon::Download, kAccentBright, "fw.notice",
       "fw.question", FirmwarePage::YesNo},
      {"general/firmware/controllerislast.png", Icon::Check, kSuccess, "fw.latest_title",
       "fw.latest", FirmwarePage::Ok},
      {"general/firmware/updatafwmode.png", Icon::Chip, kWarning, "fw.updating_title",
       "fw.updating", FirmwarePage::Progress},
      {"general/firmware/updatesuccess.png", Icon::Check, kSuccess, "fw.success_title",
       "fw.success", FirmwarePage::Ok},
      {"general/firmware/fwdatafail.png", Icon::Error, kError, "fw.flash_fail_title",
       "fw.flash_fail", FirmwarePage::Ok},
      {"general/firmware/devicenotfound.png", Icon::Warning, kWarning, "fw.not_found_title",
       "fw.not_found", FirmwarePage::Ok},
  };
  // Each entry holds the file name, pixel size, strip kind, the translation keys it uses, and the
  // recipe that draws it.
  PictureTable table = {
      {"general/general_bkg.jpg", {1280, 720}, Kind::Background, kGeneralBackgroundKeys,
       DrawGeneralBackground},
      {"general/lightslider.png", {274, 38}, Kind::Single, {},
       [](QPainter& p, const RenderContext& ctx) { Track(p, ctx, true); }},
      {"general/sliderbkg.png", {284, 36}, Kind::Single, {},
       [](QPainter& p, const RenderContext& ctx) { Track(p, ctx, false); }},
      {"general/thumb.png", {38, 38}, Kind::Single, {}, Thumb},
      {"general/off.png", {66, 22}, Kind::TwoState, {"gen.steady"}, SmallText("gen.steady")},
      {"general/slow.png", {66, 22}, Kind::TwoState, {"gen.slow"}, SmallText("gen.slow")},
      {"general/medium.png", {67, 22}, Kind::TwoState, {"gen.medium"}, SmallText("gen.medium")},
      {"general/quick.png", {67, 22}, Kind::TwoState, {"gen.fast"}, SmallText("gen.fast")},
      {"general/test.png", {61, 31}, Kind::TwoState, {"btn.test"}, TextButton("btn.test", 13)},
      {"general/lvibcolor.png", {100, 100}, Kind::FiveLevel, {}, Strength(true)},
      {"general/rvibcolor.png", {100, 100}, Kind::FiveLevel, {}, Strength(false)},
      {"general/save.png", kSave, Kind::TwoState, {"btn.save"}, TextButton("btn.save")},
      {"general/reset.png", kReset, Kind::TwoState, {"btn.reset"}, TextButton("btn.reset")},
      {"general/quit.png", {38, 35}, Kind::TwoState, {}, IconButton(Icon::Back)},
      {"general/firmwareupdate.png", {212, 80}, Kind::TwoState, {"title.firmware_update"}, FirmwareButton},
      {"general/firmware/ok.png", {125, 36}, Kind::TwoState, {"btn.ok"}, TextButton("btn.ok")},
  };
  // The firmware overlays are added after the fixed pictures. Each overlay lists its title and
  // body keys, so every text it draws is recorded with it.
  for (const FirmwarePage& page : kPages)
    table.push_back({page.picture, {1280, 720}, Kind::Overlay, {page.title, page.body}, FirmwareOverlay(page)});
  return table;
}

}  // namespace skin
