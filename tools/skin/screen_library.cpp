// Profile library screens, create and rename dialogs, and the download screen: panels laid over
// the dimmed main background.
#include "layout_rects.h"
#include "paint_kit.h"
#include "palette.h"

#include <QPainter>

#include "layout/download_layout.h"

namespace skin {
namespace {

// Picture sizes shared by table entries: kClose by the three close buttons (controller, mypro,
// editpf) and kAnswer by the yes, no and save buttons.
constexpr QSize kClose{42, 42};
constexpr QSize kAnswer{125, 36};
// The list and name screens centre their controls on x = 675 (list 422..930, close button
// 886..928): the panels are centred there too.
constexpr QRectF kListPanel(392, 84, 568, 590);
// kNamePanel has the same left edge and width as kListPanel, so the create and rename dialogs
// share the list screens' horizontal centre. Only the height differs: 196..508 against 84..674.
constexpr QRectF kNamePanel(392, 196, 568, 312);
// Titles run from the panel's left edge plus 34 to this fixed edge. For kListPanel that gives a
// title box from 426 to 876, 450 px wide. For the controller panel it gives 384 to 876.
constexpr double kTitleRight = 876;  // clear of the close button
constexpr double kListTitleTop = 106;  // level with the close button
// The OK button rectangle comes from the download layout's control table. DownloadFailure sizes
// its card from this rectangle's bottom edge.
constexpr QRectF kOkSlot =
    RectF(halvex::layout::At(halvex::layout::download::kControls, halvex::layout::download::kOk));

// The panel is drawn before the title so the text lands on top of it. Callers pass either
// panel.top() + 14 or kListTitleTop as the title top.
void PanelTitle(QPainter& p, const RenderContext& ctx, const QRectF& panel, std::string_view key,
                double top) {
  DrawPanel(p, panel, kRadiusLarge);
  const double left = panel.left() + 34;
  DrawTitle(p, ctx, ctx.Tr(key), QRectF(left, top, kTitleRight - left, 40));
}

// This panel spans 350..940 by 84..378, unlike the shared list panel.
void ControllerProfiles(QPainter& p, const RenderContext& ctx) {
  const QRectF panel(350, 84, 590, 294);
  PanelTitle(p, ctx, panel, "title.controller_profiles", panel.top() + 14);
  DrawLabel(p, ctx, QRectF(390, 130, 480, 26), ctx.Tr("lib.controller_hint"));
  for (int slot = 0; slot < 4; ++slot) {
    // Rows step 48.7 px, giving tops of 166, 214.7, 263.4 and 312.1. The last well ends at 354.1,
    // inside the panel bottom of 378. Labels are right-aligned in 372..490, just left of the wells
    // at 494.
    const double y = 166 + slot * 48.7;
    DrawLabel(p, ctx, QRectF(372, y, 118, 42),
              ctx.Tr("main.profile") + QLatin1Char(' ') + QString::number(slot + 1),
              Qt::AlignRight | Qt::AlignVCenter);
    DrawWell(p, QRectF(494, y, 400, 42), 8);
  }
}

// The my-profiles and maker-profiles backgrounds both use this layout; only the title key differs.
// The well ends at 568, and the hint sits at 624..664, inside the panel bottom of 674.
void LibraryList(QPainter& p, const RenderContext& ctx, std::string_view title) {
  PanelTitle(p, ctx, kListPanel, title, kListTitleTop);
  DrawWell(p, QRectF(413, 146, 526, 422), 10);
  TextStyle hint;
  hint.max_px = 14;
  hint.floor_px = 10;
  hint.max_lines = 2;
  hint.colour = kTextSecondary;
  ctx.Text(p, QRectF(420, 624, 510, 40), ctx.Tr("lib.list_hint"), hint);
}

// The name label sits at a fixed y of 254 and takes the edit field's left edge and width. The well
// grows the edit rectangle by 6 px on each side and 5 px top and bottom. For the create dialog's
// 460,340 430x26 field, that gives 454..896 by 335..371. The hint box, 460..500, stays inside the
// panel bottom of 508.
void NameDialog(QPainter& p, const RenderContext& ctx, std::string_view title, std::string_view hint_key,
                const QRectF& edit) {
  PanelTitle(p, ctx, kNamePanel, title, kNamePanel.top() + 14);
  DrawLabel(p, ctx, QRectF(edit.left(), 254, edit.width(), 22), ctx.Tr("name.label"));
  DrawWell(p, edit.adjusted(-6, -5, 6, 5), 7);
  TextStyle hint;
  hint.max_px = 14;
  hint.floor_px = 10;
  hint.max_lines = 2;
  hint.colour = kTextSecondary;
  ctx.Text(p, QRectF(420, 460, 510, 40), ctx.Tr(hint_key), hint);
}

// The key is captured as a string_view, so its text must outlive the recipe. Every call in this
// file passes a string literal.
Recipe Warning(std::string_view key) {
  return [key](QPainter& p, const RenderContext& ctx) {
    DrawNotice(p, ctx, {QColor(62, 44, 18, 235), kWarning, Icon::Warning, ctx.Tr(key), 2, QMarginsF(40, 3, 10, 3)});
  };
}

// This matches LibraryList except for the hint key and a well that starts one pixel higher
// (143..564) and is one pixel wider.
void DownloadPanel(QPainter& p, const RenderContext& ctx) {
  PanelTitle(p, ctx, kListPanel, "title.download_profiles", kListTitleTop);
  DrawWell(p, QRectF(413, 143, 527, 421), 10);
  TextStyle hint;
  hint.max_px = 14;
  hint.floor_px = 10;
  hint.max_lines = 2;
  hint.colour = kTextSecondary;
  ctx.Text(p, QRectF(420, 624, 510, 40), ctx.Tr("dl.hint"), hint);
}

// Both keys are captured as string_views; every call here passes literals.
Recipe DownloadFailure(std::string_view title, std::string_view body) {
  return [=](QPainter& p, const RenderContext& ctx) {
    PanelTitle(p, ctx, kListPanel, "title.download_profiles", kListTitleTop);
    // The card holds its OK button, as every other result message does.
    const QRectF card(430, 196, 490, kOkSlot.bottom() + 26 - 196);
    DrawMessage(p, ctx, {card, Icon::Error, kError, ctx.Tr(title), ctx.Tr(body)});
    // The slot is drawn after the message so it sits on top of the card.
    DrawButtonSlot(p, kOkSlot);
  };
}

// Progress frame n of ten: the bar fills a tenth per frame.
Recipe Downloading(int frame) {
  // The recipe paints the whole picture, 366x50 in the table. The track is 338 px wide, so frame 4
  // fills 338 × 4 / 10 = 135.2 px and frame 10 fills the full track.
  return [frame](QPainter& p, const RenderContext& ctx) {
    const QRectF all(QPointF(0, 0), QSizeF(ctx.size()));
    DrawWell(p, all.adjusted(1, 1, -1, -1), 10);
    TextStyle style;
    style.max_px = 15;
    style.floor_px = 10;
    style.align = Qt::AlignLeft | Qt::AlignVCenter;
    style.colour = kTextPrimary;
    ctx.Text(p, QRectF(14, 4, all.width() - 28, 22), ctx.Tr("dl.downloading"), style);
    const QRectF track(14, 31, all.width() - 28, 8);
    // Saving and restoring keeps the antialiasing, pen and brush changes from reaching later
    // drawing on the same painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 54, 66));
    p.drawRoundedRect(track, 4, 4);
    // Frame 0 draws only the empty track.
    if (frame > 0) {
      p.setBrush(kAccent);
      p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * frame / 10.0, track.height()), 4, 4);
    }
    p.restore();
  };
}

// The check icon occupies x 14..38 and the text starts at 48. On a 366x50 picture, the text box
// covers 48..354 by 4..46.
void DownloadSuccess(QPainter& p, const RenderContext& ctx) {
  const QRectF all(QPointF(0, 0), QSizeF(ctx.size()));
  DrawWell(p, all.adjusted(1, 1, -1, -1), 10);
  DrawIcon(p, QRectF(14, 13, 24, 24), Icon::Check, kSuccess);
  TextStyle style;
  style.max_px = 17;
  style.floor_px = 10;
  style.bold = true;
  style.align = Qt::AlignLeft | Qt::AlignVCenter;
  style.colour = kTextPrimary;
  ctx.Text(p, QRectF(48, 4, all.width() - 60, all.height() - 8), ctx.Tr("dl.success"), style);
}

Recipe Tick(bool on) {
  return [on](QPainter& p, const RenderContext& ctx) {
    // On the 27x27 tick pictures, the box is 21x21 at 3..24. The check drawn after restore is
    // inset 2 more, to 17x17.
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(ctx.size())).adjusted(3, 3, -3, -3);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(on ? kAccent : QColor(18, 22, 28, 200));
    p.setPen(QPen(on ? QColor(170, 232, 232) : QColor(110, 126, 140), 1.6));
    p.drawRoundedRect(box, 5, 5);
    p.restore();
    if (on) DrawIcon(p, box.adjusted(2, 2, -2, -2), Icon::Check, kTextOnAccent);
  };
}

}  // namespace

// Each entry pairs a picture path with its size, kind, the text keys it uses and the recipe that
// draws it. The download frames are appended after the fixed entries, so they come last, 00
// through 10.
PictureTable LibraryPictures() {
  PictureTable table = {
      {"controller/controller.png", {1280, 720}, Kind::Overlay,
       {"title.controller_profiles", "lib.controller_hint", "main.profile"}, ControllerProfiles},
      {"controller/cancel.png", kClose, Kind::TwoState, {}, IconButton(Icon::Close)},
      {"mypro/myprofiles.png", {1280, 720}, Kind::Overlay, {"title.my_profiles", "lib.list_hint"},
       [](QPainter& p, const RenderContext& ctx) { LibraryList(p, ctx, "title.my_profiles"); }},
      {"zelvo/zelvoprofilesbkg.png", {1280, 720}, Kind::Overlay,
       {"title.maker_profiles", "lib.list_hint"},
       [](QPainter& p, const RenderContext& ctx) { LibraryList(p, ctx, "title.maker_profiles"); }},
      {"mypro/cancel.png", kClose, Kind::TwoState, {}, IconButton(Icon::Close)},
      {"mypro/quityes.png", kAnswer, Kind::TwoState, {"btn.yes"}, TextButton("btn.yes")},
      {"mypro/quitno.png", kAnswer, Kind::TwoState, {"btn.no"}, TextButton("btn.no")},
      {"createpf/createprofile.png", {1280, 720}, Kind::Overlay,
       {"title.new_profile", "name.label", "name.create_hint"},
       [](QPainter& p, const RenderContext& ctx) {
         NameDialog(p, ctx, "title.new_profile", "name.create_hint", QRectF(460, 340, 430, 26));
       }},
      {"editpf/editprofile.png", {1280, 720}, Kind::Overlay,
       {"title.rename_profile", "name.label", "name.rename_hint"},
       [](QPainter& p, const RenderContext& ctx) {
         NameDialog(p, ctx, "title.rename_profile", "name.rename_hint", QRectF(464, 344, 426, 24));
       }},
      {"editpf/save.png", kAnswer, Kind::TwoState, {"btn.save"}, TextButton("btn.save")},
      {"editpf/cancel.png", kClose, Kind::TwoState, {}, IconButton(Icon::Close)},
      {"editpf/warning.png", {432, 43}, Kind::Single, {"name.exists"}, Warning("name.exists")},
      {"editpf/warning2.png", {432, 43}, Kind::Single, {"name.refused"}, Warning("name.refused")},
      {"download/downloadprofiles.png", {1280, 720}, Kind::Overlay,
       {"title.download_profiles", "dl.hint"}, DownloadPanel},
      {"download/contacserverfail.png", {1280, 720}, Kind::Overlay,
       {"title.download_profiles", "dl.server_fail_title", "dl.server_fail"},
       DownloadFailure("dl.server_fail_title", "dl.server_fail")},
      {"download/faileddownload.png", {1280, 720}, Kind::Overlay,
       {"title.download_profiles", "dl.fail_title", "dl.fail"},
       DownloadFailure("dl.fail_title", "dl.fail")},
      {"download/download.png", {124, 36}, Kind::TwoState, {"btn.download"}, TextButton("btn.download")},
      {"download/download-successful.png", {366, 50}, Kind::Single, {"dl.success"}, DownloadSuccess},
      {"download/tick-on.png", {27, 27}, Kind::Single, {}, Tick(true)},
      {"download/tick-off.png", {27, 27}, Kind::Single, {}, Tick(false)},
  };
  // Eleven paths, indexed 0..10. This matches the loop bound i <= 10, and Downloading(i) fills i
  // tenths of the track.
  static constexpr const char* kFrames[] = {
      "download/downloading_00.png", "download/downloading_01.png", "download/downloading_02.png",
      "download/downloading_03.png", "download/downloading_04.png", "download/downloading_05.png",
      "download/downloading_06.png", "download/downloading_07.png", "download/downloading_08.png",
      "download/downloading_09.png", "download/downloading_10.png"};
  for (int i = 0; i <= 10; ++i)
    table.push_back({kFrames[i], {366, 50}, Kind::Single, {"dl.downloading"}, Downloading(i)});
  return table;
}

}  // namespace skin
