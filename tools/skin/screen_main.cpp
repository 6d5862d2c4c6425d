// Main screen: background, profile and editor buttons, switches, tab strip, quit question and
// activation results.
#include "input_glyphs.h"
#include "layout_rects.h"
#include "paint_kit.h"
#include "palette.h"
#include "picture_generator.h"
#include "screen_backgrounds.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <optional>

#include "layout/general_layout.h"
#include "layout/main_layout.h"
#include "layout/tab_strip_layout.h"

namespace skin {
namespace {

namespace main_layout = halvex::layout::main_screen;
namespace tabs_layout = halvex::layout::tab_strip;
using halvex::layout::At;

// Pictures are drawn at the size of the control that shows them (the main screen's tabs and
// web-site button borrow the editors' and the general settings screen's).
constexpr QSize kTabSize = Size(tabs_layout::kControls[0]);
constexpr QSize kGeneralTabSize = Size(At(tabs_layout::kControls, tabs_layout::kGeneralTabId));
constexpr QSize kLibraryButton = Size(At(main_layout::kControls, halvex::IDC_CONTROLLER_PROFILES));
constexpr QSize kEditorButton = Size(At(main_layout::kControls, halvex::IDC_CURVE));
constexpr QSize kSwitch = Size(At(main_layout::kControls, halvex::IDC_SHORTCUTS_ON));
constexpr QSize kAnswer = Size(At(main_layout::kControls, halvex::IDC_QUIT_YES));
constexpr QSize kRoundButton = Size(At(main_layout::kControls, halvex::IDC_EXIT));
constexpr QSize kProfileEdit = Size(At(main_layout::kControls, halvex::IDC_PROFILE_NAME));
constexpr QSize kNewButton = Size(At(main_layout::kControls, halvex::IDC_NEW_PROFILE));
constexpr QSize kActivateButton = Size(At(main_layout::kControls, halvex::IDC_ACTIVATE));
constexpr QSize kWebSiteButton = Size(At(halvex::layout::general::kControls, halvex::layout::general::kWebSite));
// Buttons of a question or result panel: their slots are drawn where the buttons sit.
constexpr QRectF kQuitYes = RectF(At(main_layout::kControls, halvex::IDC_QUIT_YES));
constexpr QRectF kQuitNo = RectF(At(main_layout::kControls, halvex::IDC_QUIT_NO));
constexpr QRectF kResultOk = RectF(At(main_layout::kControls, halvex::IDC_ACTIVATION_OK));

// Vertical tab on the left edge: a bar whose active half is filled with the accent.
void DrawTab(QPainter& p, const RenderContext& ctx, const QRectF& part, Look look,
             const QString& text, std::optional<Icon> icon) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The face loses 1.5 pixels at top and bottom so the 1.5-pixel pen stays inside the part, and 2
  // pixels on the right.
  const QRectF face = part.adjusted(0, 1.5, -2, -1.5);
  QPainterPath path;
  // The rounded rectangle starts 10 pixels left of the face, and its 9-pixel corners end before
  // the face begins. Within the face the left end is therefore square and only the right corners
  // are rounded.
  path.addRoundedRect(face.adjusted(-10, 0, 0, 0), 9, 9);
  if (look == Look::Highlight) {
    QLinearGradient fill(face.topLeft(), face.topRight());
    // Only the two ends of the shape are filled or stroked. The fill runs from its left to its
    // right edge: accent first, then the brighter accent.
    fill.setColorAt(0.0, kAccent);
    fill.setColorAt(1.0, kAccentBright);
    p.setBrush(fill);
    p.setPen(QPen(QColor(170, 232, 232), 1.5));
  } else {
    p.setBrush(QColor(30, 37, 46));
    p.setPen(QPen(kPanelBorder, 1.5));
  }
  p.drawPath(path);
  // Icon and text share one ink, so both switch colour together with the look.
  const QColor ink = look == Look::Highlight ? kTextOnAccent : kTextSecondary;
  const double icon_side = 18;
  // Profile tabs pass no icon. The general tab's gear sits 18 pixels square, its top 30 pixels
  // above the face's bottom, below where the text starts.
  if (icon)
    DrawIcon(p, QRectF(face.center().x() - icon_side / 2, face.bottom() - 30, icon_side, icon_side),
             *icon, ink);
  // Text runs bottom to top along the tab.
  p.translate(face.center().x(), face.bottom() - 40);
  p.rotate(-90);
  TextStyle style;
  style.max_px = 14;
  style.floor_px = 9;
  style.bold = true;
  style.colour = ink;
  style.letter_spacing = 4.0;
  style.align = Qt::AlignLeft | Qt::AlignVCenter;
  // The box is centred across the tab: y from -width/2 to +width/2 in the turned frame.
  ctx.Text(p, QRectF(0, -face.width() / 2, face.height() - 50, face.width()), text, style);
  p.restore();
}

Recipe ProfileTab(int number) {
  return [number](QPainter& p, const RenderContext& ctx) {
    // The text is built once, outside the strip callback, so both looks show the same string: the
    // upper-cased translation, a space, then the number.
    const QString text = ctx.Tr("main.profile").toUpper() + QLatin1Char(' ') + QString::number(number);
    DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
      DrawTab(q, ctx, part, look, text, std::nullopt);
    });
  };
}

void GeneralTab(QPainter& p, const RenderContext& ctx) {
  DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
    DrawTab(q, ctx, part, look, ctx.Tr("tab.general"), Icon::Gear);
  });
}

// Selects which branch of DrawArt draws a tile's picture.
enum class Art { Controller, Folder, Download, Maker, Curve, Mapping, Triggers, Macros };

void DrawArt(QPainter& p, const RenderContext& ctx, const QRectF& box, Art art, const QColor& ink) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The 2.4-pixel round-capped pen is used by the folder and curve strokes. The icon and glyph
  // cases receive ink directly.
  QPen pen(ink, 2.4);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QRectF b = box;
  switch (art) {
    case Art::Controller: DrawIcon(p, b, Icon::Chip, ink); break;
    case Art::Folder: {
      QPainterPath path;
      // The folder's tab rises to 22% of the height and its body starts at 34%. In a 44-pixel box
      // these fall about 9.7 and 15 pixels from the top, and the bottom edge about 7 pixels above
      // the box's bottom.
      path.moveTo(b.left() + 4, b.top() + b.height() * 0.22);
      path.lineTo(b.left() + b.width() * 0.4, b.top() + b.height() * 0.22);
      path.lineTo(b.left() + b.width() * 0.5, b.top() + b.height() * 0.34);
      path.lineTo(b.right() - 4, b.top() + b.height() * 0.34);
      path.lineTo(b.right() - 4, b.bottom() - b.height() * 0.16);
      path.lineTo(b.left() + 4, b.bottom() - b.height() * 0.16);
      path.closeSubpath();
      p.drawPath(path);
      break;
    }
    case Art::Download: DrawIcon(p, b, Icon::Download, ink); break;
    case Art::Maker: DrawIcon(p, b, Icon::Globe, ink); break;
    case Art::Curve: {
      // The axes run along the box's bottom and left edges. The curve goes from near the
      // bottom-left corner to near the top-right.
      p.drawLine(b.bottomLeft(), b.bottomRight());
      p.drawLine(b.bottomLeft(), b.topLeft());
      QPainterPath path;
      path.moveTo(b.left() + 6, b.bottom() - 4);
      path.cubicTo(b.left() + b.width() * 0.55, b.bottom() - 6, b.left() + b.width() * 0.55,
                   b.top() + 6, b.right() - 2, b.top() + 4);
      // The curve is stroked with a 3-pixel pen, heavier than the axes.
      p.setPen(QPen(kAccentBright == ink ? kAccentBright : ink, 3.0));
      p.drawPath(path);
      break;
    }
    case Art::Mapping: {
      // Three equal columns: a cross glyph, an arrow at half height in the middle, then a circle
      // glyph.
      const double w = b.width() / 3;
      DrawGlyph(p, ctx, QRectF(b.left(), b.top(), w, b.height()), Glyph::Cross, ink);
      DrawIcon(p, QRectF(b.left() + w, b.top() + b.height() * 0.25, w, b.height() * 0.5), Icon::Next, ink);
      DrawGlyph(p, ctx, QRectF(b.left() + 2 * w, b.top(), w, b.height()), Glyph::Circle, ink);
      break;
    }
    case Art::Triggers: {
      const double w = b.width() / 2;
      DrawGlyph(p, ctx, QRectF(b.left(), b.top(), w, b.height()), Glyph::L2, ink);
      DrawGlyph(p, ctx, QRectF(b.left() + w, b.top(), w, b.height()), Glyph::R2, ink);
      break;
    }
    case Art::Macros: {
      // Five equal columns alternate glyphs and separators.
      const double w = b.width() / 5;
      const Glyph seq[] = {Glyph::Square, Glyph::Separator, Glyph::Triangle, Glyph::Separator, Glyph::Cross};
      for (int i = 0; i < 5; ++i)
        DrawGlyph(p, ctx, QRectF(b.left() + i * w, b.top(), w, b.height()), seq[i], ink);
      break;
    }
  }
  p.restore();
}

// Large tile button: art on the left or top, title, optional subtitle.
Recipe Tile(std::string_view title_key, std::string_view sub_key, Art art) {
  // The captured views point at string literals, which live for the whole program.
  return [=](QPainter& p, const RenderContext& ctx) {
    DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
      DrawButtonFace(q, part, look, 14);
      // The art is drawn in text-on-accent ink when highlighted and in the bright accent
      // otherwise.
      const QColor ink = look == Look::Highlight ? kTextOnAccent : kAccentBright;
      TextStyle title;
      title.bold = true;
      title.colour = TextColour(look);
      title.letter_spacing = 3.0;
      title.max_lines = 2;
      // With no subtitle, the 44-pixel art sits 22 pixels in, centred vertically, and the title
      // fills the rest from 84 pixels in. With a subtitle, the layout stacks: art 92 by 44 at the
      // top, the title in the band from 76 to 116, and the subtitle from 116 to 150.
      if (sub_key.empty()) {
        DrawArt(q, ctx, QRectF(part.left() + 22, part.center().y() - 22, 44, 44), art, ink);
        title.max_px = 21;
        title.floor_px = 12;
        title.align = Qt::AlignLeft | Qt::AlignVCenter;
        ctx.Text(q, QRectF(part.left() + 84, part.top() + 10, part.width() - 100, part.height() - 20),
                 ctx.Tr(title_key), title);
        return;
      }
      DrawArt(q, ctx, QRectF(part.left() + 24, part.top() + 24, 92, 44), art, ink);
      title.max_px = 22;
      title.floor_px = 12;
      title.align = Qt::AlignLeft | Qt::AlignVCenter;
      ctx.Text(q, QRectF(part.left() + 24, part.top() + 76, part.width() - 44, 40), ctx.Tr(title_key),
               title);
      TextStyle sub;
      sub.max_px = 14;
      sub.floor_px = 10;
      sub.max_lines = 2;
      sub.align = Qt::AlignLeft | Qt::AlignTop;
      sub.colour = look == Look::Highlight ? kTextOnAccent : kTextSecondary;
      ctx.Text(q, QRectF(part.left() + 24, part.top() + 116, part.width() - 44, 34), ctx.Tr(sub_key), sub);
    });
  };
}

// Frame of the profile name caption; the name itself is printed by the screen at its left.
void ProfileEdit(QPainter& p, const RenderContext& ctx) {
  DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
    q.save();
    q.setRenderHint(QPainter::Antialiasing);
    q.setBrush(QColor(14, 18, 23, 235));
    q.setPen(QPen(look == Look::Highlight ? kAccent : QColor(58, 70, 84), 1.5));
    q.drawRoundedRect(part.adjusted(1, 1, -1, -1), 9, 9);
    q.restore();
    // The pencil sits 30 pixels in from the right edge. It uses the bright accent when
    // highlighted.
    DrawIcon(q, QRectF(part.right() - 30, part.center().y() - 9, 18, 18), Icon::Pencil,
             look == Look::Highlight ? kAccentBright : kTextSecondary);
  });
}

// The on and off switches are separate text-button pictures, each with its own two looks.
Recipe Switch(std::string_view key) {
  return [key](QPainter& p, const RenderContext& ctx) {
    DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
      DrawTextButton(q, ctx, part, look, ctx.Tr(key), 13);
    });
  };
}

Recipe IconTextButton(std::string_view key, Icon icon) {
  return [=](QPainter& p, const RenderContext& ctx) {
    DrawStrip(p, ctx, Kind::TwoState, [&](QPainter& q, const QRectF& part, Look look) {
      DrawButtonFace(q, part, look);
      // The 20-pixel icon sits 14 pixels in. The text starts at 42, leaving an 8-pixel gap after
      // the icon.
      DrawIcon(q, QRectF(part.left() + 14, part.center().y() - 10, 20, 20), icon, IconColour(look));
      TextStyle style;
      style.max_px = 16;
      style.floor_px = 10;
      style.bold = true;
      style.colour = TextColour(look);
      ctx.Text(q, part.adjusted(42, 4, -12, -4), ctx.Tr(key), style);
    });
  };
}

void QuitQuestion(QPainter& p, const RenderContext& ctx) {
  // The overlay covers the whole window. The button slots are drawn at the yes and no buttons' own
  // window positions, so the buttons land in them.
  DrawMessage(p, ctx, {QRectF(420, 200, 440, 226), Icon::Warning, kWarning, ctx.Tr("q.quit"),
                       ctx.Tr("q.quit_detail")});
  DrawButtonSlot(p, kQuitYes);
  DrawButtonSlot(p, kQuitNo);
}

void WriteResult(QPainter& p, const RenderContext& ctx, bool ok) {
  // Both write results come from one function: ok picks the icon, colour and both translation
  // keys.
  DrawMessage(p, ctx,
              {QRectF(420, 200, 440, 280), ok ? Icon::Check : Icon::Error, ok ? kSuccess : kError,
               ctx.Tr(ok ? "r.write_ok_title" : "r.write_fail_title"),
               ctx.Tr(ok ? "r.write_ok" : "r.write_fail")});
  // A single slot, under the OK button, in both the success and the failure picture.
  DrawButtonSlot(p, kResultOk);
}

}  // namespace

// These are exactly the keys DrawMainBackground translates; the "HALVEX" title is a fixed string
// and needs none.
const std::vector<std::string_view> kMainBackgroundKeys{
    "main.library_caption", "main.edit_caption", "main.options_caption", "main.back_buttons",
    "main.back_macros",     "main.lighting",     "main.vibration",       "main.profile"};

void DrawMainBackground(QPainter& p, const RenderContext& ctx) {
  DrawWindow(p);
  DrawTitle(p, ctx, QStringLiteral("HALVEX"), QRectF(72, 14, 300, 44));
  // Three panels: the library column on the left, the editor tiles top right, and the options band
  // below them.
  DrawPanel(p, QRectF(148, 80, 310, 536));
  DrawPanel(p, QRectF(500, 80, 662, 366));
  DrawPanel(p, QRectF(500, 462, 662, 154));
  DrawCaption(p, ctx, QRectF(166, 88, 274, 22), ctx.Tr("main.library_caption"));
  DrawCaption(p, ctx, QRectF(518, 88, 620, 22), ctx.Tr("main.edit_caption"));
  DrawCaption(p, ctx, QRectF(518, 472, 620, 22), ctx.Tr("main.options_caption"));
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  // Option captions stand in two columns, right-aligned, and may wrap to two lines.
  DrawLabel(p, ctx, QRectF(514, 505, 178, 45), ctx.Tr("main.back_buttons"), right, 2);
  DrawLabel(p, ctx, QRectF(846, 505, 154, 45), ctx.Tr("main.back_macros"), right, 2);
  DrawLabel(p, ctx, QRectF(514, 560, 178, 45), ctx.Tr("main.lighting"), right, 2);
  DrawLabel(p, ctx, QRectF(846, 560, 154, 45), ctx.Tr("main.vibration"), right, 2);
  DrawLabel(p, ctx, QRectF(800, 20, 220, 38), ctx.Tr("main.profile"), right);
}

namespace {

// Without the controls the veiled screen showed captions floating over empty panels.
void DrawMainMask(QPainter& p, const RenderContext& ctx) {
  // The mask is the background with the screen's controls painted in their normal look, then
  // darkened.
  DrawMainBackground(p, ctx);
  // Static, so the table is built on the first call and reused on every later one.
  static const PictureTable table = MainScreenPictures();
  // The main screen's controls where it places them, in their normal look; not the name field,
  // whose name the program writes and which would show empty under the veil.
  for (std::size_t i = 0; i < main_layout::kNormalCount; ++i) {
    const halvex::layout::Row& at = main_layout::kControls[i];
    if (at.kind == halvex::layout::Kind::PictureLabel) continue;
    const std::string name = halvex::layout::SkinFileName(at.picture);
    // Linear search by file name. A row whose picture has no recipe in this table is skipped.
    const auto recipe = std::find_if(table.begin(), table.end(), [&](const PictureRecipe& r) { return r.name == name; });
    if (recipe == table.end()) continue;
    const QImage strip = Render(*recipe, ctx.language()).image;
    // The source rectangle is the strip's first part, its width divided by the part count. For a
    // two-state strip 200 pixels wide, that is the left 100 pixels, scaled into the control's
    // layout rectangle.
    p.drawImage(Rect(at), strip, QRect(0, 0, strip.width() / PartCount(recipe->kind), strip.height()));
  }
  // The darkening covers the whole window, with a value of 175.
  Dim(p, QRectF(0, 0, kWindowWidth, kWindowHeight), 175);
}

}  // namespace

PictureTable MainScreenPictures() {
  const std::vector<std::string_view> profile{"main.profile"};
  // The background, mask and overlay pictures are full-window size. Every other picture takes the
  // size of the control that shows it.
  return {
      {"main/nsbackg.jpg", {1280, 720}, Kind::Background, kMainBackgroundKeys, DrawMainBackground},
      {"main/mainbkgmask.jpg", {1280, 720}, Kind::Background, kMainBackgroundKeys,
       DrawMainMask},
      {"main/profile1.png", kTabSize, Kind::TwoState, profile, ProfileTab(1)},
      {"main/profile2.png", kTabSize, Kind::TwoState, profile, ProfileTab(2)},
      {"main/profile3.png", kTabSize, Kind::TwoState, profile, ProfileTab(3)},
      {"main/profile4.png", kTabSize, Kind::TwoState, profile, ProfileTab(4)},
      {"main/general.png", kGeneralTabSize, Kind::TwoState, {"tab.general"}, GeneralTab},
      {"main/profiles-controller.png", kLibraryButton, Kind::TwoState, {"title.controller_profiles"},
       Tile("title.controller_profiles", {}, Art::Controller)},
      {"main/profiles-my.png", kLibraryButton, Kind::TwoState, {"title.my_profiles"},
       Tile("title.my_profiles", {}, Art::Folder)},
      {"main/profiles-download.png", kLibraryButton, Kind::TwoState, {"title.download_profiles"},
       Tile("title.download_profiles", {}, Art::Download)},
      {"main/profiles-zelvo.png", kLibraryButton, Kind::TwoState, {"title.maker_profiles"},
       Tile("title.maker_profiles", {}, Art::Maker)},
      {"main/right_joyg.png", kEditorButton, Kind::TwoState, {"title.curve", "main.curve_sub"},
       Tile("title.curve", "main.curve_sub", Art::Curve)},
      {"main/mappingg.png", kEditorButton, Kind::TwoState, {"title.mapping", "main.mapping_sub"},
       Tile("title.mapping", "main.mapping_sub", Art::Mapping)},
      {"main/triggersg.png", kEditorButton, Kind::TwoState, {"title.triggers", "main.triggers_sub"},
       Tile("title.triggers", "main.triggers_sub", Art::Triggers)},
      {"main/macros.png", kEditorButton, Kind::TwoState, {"title.macros", "main.macros_sub"},
       Tile("title.macros", "main.macros_sub", Art::Macros)},
      {"main/profile-edit.png", kProfileEdit, Kind::TwoState, {}, ProfileEdit},
      {"main/new.png", kNewButton, Kind::TwoState, {"btn.new"}, TextButton("btn.new", 13)},
      {"main/profileactivate.png", kActivateButton, Kind::TwoState, {"btn.activate"},
       TextButton("btn.activate", 16)},
      {"main/website.png", kWebSiteButton, Kind::TwoState, {"btn.website"},
       IconTextButton("btn.website", Icon::Globe)},
      {"main/home.png", kRoundButton, Kind::TwoState, {}, IconButton(Icon::Close)},
      {"main/on.png", kSwitch, Kind::TwoState, {"btn.on"}, Switch("btn.on")},
      {"main/off.png", kSwitch, Kind::TwoState, {"btn.off"}, Switch("btn.off")},
      {"main/quityes.png", kAnswer, Kind::TwoState, {"btn.yes"}, TextButton("btn.yes")},
      {"main/quitno.png", kAnswer, Kind::TwoState, {"btn.no"}, TextButton("btn.no")},
      {"main/writeok.png", kAnswer, Kind::TwoState, {"btn.ok"}, TextButton("btn.ok")},
      {"main/quitmain.png", {1280, 720}, Kind::Overlay, {"q.quit", "q.quit_detail"}, QuitQuestion},
      {"main/writesucess.png", {1280, 720}, Kind::Overlay, {"r.write_ok_title", "r.write_ok"},
       [](QPainter& p, const RenderContext& ctx) { WriteResult(p, ctx, true); }},
      {"main/writefailed.png", {1280, 720}, Kind::Overlay, {"r.write_fail_title", "r.write_fail"},
       [](QPainter& p, const RenderContext& ctx) { WriteResult(p, ctx, false); }},
  };
}

}  // namespace skin
