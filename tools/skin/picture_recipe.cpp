/*
 * Maps each picture kind to its canvas size, format and part count, and provides the context every
 * recipe draws through. RenderContext::Tr translates the recipe's texts for one language, and Text
 * fits and draws them, recording each result. Render in the generator reads those records once
 * drawing ends. AllPictures joins the per-screen tables into the one table that generation,
 * checking and the contact sheets walk.
 */
#include "picture_recipe.h"

#include <cmath>

#include "palette.h"
#include "translations.h"

#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace skin {

// Strip kinds place their parts side by side, so a TwoStateOpaque spin arrow of 28 × 15 becomes a
// 56 × 15 file. Full-window kinds ignore the control size.
QSize PictureSize(Kind kind, QSize control) {
  switch (kind) {
    case Kind::Background:
    case Kind::Overlay: return {kWindowWidth, kWindowHeight};
    case Kind::TwoState:
    case Kind::TwoStateOpaque: return {control.width() * 2, control.height()};
    case Kind::ThreePart: return {control.width() * 3, control.height()};
    case Kind::FiveLevel: return {control.width() * 5, control.height()};
    case Kind::Single:
    case Kind::Opaque:
    case Kind::ControlJpeg: return control;
  }
  // Reached only for a value outside the listed enumerators.
  return control;
}

// Render uses this to choose between a transparent ARGB canvas and an opaque one filled with
// kWindowBottom.
bool HasAlpha(Kind kind) {
  switch (kind) {
    case Kind::Overlay:
    case Kind::Single:
    case Kind::TwoState:
    case Kind::ThreePart: return true;
    case Kind::Background:
    case Kind::Opaque:
    case Kind::ControlJpeg:
    case Kind::TwoStateOpaque:
    case Kind::FiveLevel: return false;
  }
  return false;
}

int PartCount(Kind kind) {
  switch (kind) {
    case Kind::TwoState:
    case Kind::TwoStateOpaque: return 2;
    case Kind::ThreePart: return 3;
    case Kind::FiveLevel: return 5;
    // Every single-part kind falls here.
    default: return 1;
  }
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Background: return "background";
    case Kind::Overlay: return "overlay";
    case Kind::Single: return "single";
    case Kind::Opaque: return "opaque";
    case Kind::ControlJpeg: return "control-jpeg";
    case Kind::TwoState: return "two-state";
    case Kind::TwoStateOpaque: return "two-state-opaque";
    case Kind::ThreePart: return "three-part";
    case Kind::FiveLevel: return "five-level";
  }
  return "?";
}

RenderContext::RenderContext(std::string_view picture, int language, QSize size, QSize control,
                             bool language_neutral)
    : picture_(picture),
      language_(language),
      size_(size),
      control_(control),
      language_neutral_(language_neutral) {}

// A neutral context aborts the whole process on any translation, so a recipe that draws words but
// lists no keys stops the run. Otherwise the call goes to skin::Tr for the context's language.
QString RenderContext::Tr(std::string_view key) const {
  if (language_neutral_) {
    // A neutral picture is rendered once for all languages, so it must not carry words.
    std::fprintf(stderr, "skin: %.*s uses text '%.*s' but lists no text keys\n",
                 int(picture_.size()), picture_.data(), int(key.size()), key.data());
    std::abort();
  }
  return skin::Tr(key, language_);
}

// Fits first; a layout with lines means the text fits, and it is then drawn and recorded. When
// nothing fits, nothing is drawn, and the failure records the box size and the style's smallest
// allowed size. The recording members are mutable so that a const context can still collect these.
void RenderContext::Text(QPainter& painter, const QRectF& box, const QString& text,
                         const TextStyle& style) const {
  const TextFitter::Layout layout = TextFitter::Fit(box, text, style);
  if (!layout.lines.isEmpty()) {
    // Scaled as the painter draws it (a picture drawn at twice the size has twice the pixels).
    const QTransform& t = painter.worldTransform();
    // The length of the transform's y column is the painter's vertical scale. Under a 2× scale, a
    // text fitted at 18 px is recorded as 36 px.
    const double scale = std::hypot(t.m21(), t.m22());
    fitted_.push_back({text, int(std::lround(layout.px * scale)), layout.lines, style.bold});
    (void)TextFitter::Draw(painter, box, text, style);
    return;
  }
  failures_ << QStringLiteral("%1 [%2]: \"%3\" does not fit %4x%5 at %6 px")
                   .arg(QString::fromUtf8(picture_.data(), qsizetype(picture_.size())))
                   .arg(QString::fromUtf8(kLanguageFolders[std::size_t(language_)].data()))
                   .arg(text)
                   .arg(box.width())
                   .arg(box.height())
                   .arg(style.floor_px);
}

// Built once, on the first call, from the per-screen tables in this fixed order, and that order is
// the table order every caller sees. The function-local static is initialised once even if threads
// race, and later calls return the same const table.
const PictureTable& AllPictures() {
  static const PictureTable all = [] {
    PictureTable table;
    for (auto part : {MainScreenPictures, LibraryPictures, CurvePictures, TriggerPictures,
                      MappingPictures, MacroPictures, GeneralPictures, StartupPictures,
                      PromptPictures}) {
      PictureTable rows = part();
      for (auto& row : rows) table.push_back(std::move(row));
    }
    return table;
  }();
  return all;
}

}  // namespace skin
