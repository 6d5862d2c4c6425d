// One row of a screen's picture table: name, control size, kind, the texts it carries and how
// it is drawn.
#pragma once

#include "text_fitter.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

class QPainter;

namespace skin {

enum class Kind {
  Background,   // full-window JPEG
  Overlay,      // full-window PNG with alpha, drawn over a background
  Single,       // PNG with alpha at the control's size
  Opaque,       // PNG without alpha (controls that paint white first and are not prepared)
  ControlJpeg,  // JPEG at the control's size
  TwoState,     // PNG with alpha, two halves: normal | highlighted (or off | on)
  TwoStateOpaque,  // PNG without alpha, two halves (spin arrows: painted over white, not prepared)
  ThreePart,    // PNG with alpha, three parts: disabled | normal | highlighted
  FiveLevel,    // PNG without alpha, five levels side by side
};

[[nodiscard]] QSize PictureSize(Kind kind, QSize control);
[[nodiscard]] bool HasAlpha(Kind kind);
[[nodiscard]] int PartCount(Kind kind);
[[nodiscard]] const char* KindName(Kind kind);

// A text as the fitter placed it: the pixel size it chose and the lines it drew.
struct FittedText {
  QString text;
  int px = 0;
  QStringList lines;
  bool bold = false;
};

// What a recipe gets: the language, the size it draws at, and a place for fit failures.
class RenderContext {
 public:
  RenderContext(std::string_view picture, int language, QSize size, QSize control,
                bool language_neutral);

  [[nodiscard]] int language() const { return language_; }
  [[nodiscard]] QSize size() const { return size_; }
  [[nodiscard]] QSize control() const { return control_; }
  [[nodiscard]] QString Tr(std::string_view key) const;

  // Draws a fitted text; a text that cannot fit is recorded as a failure of the picture.
  void Text(QPainter& painter, const QRectF& box, const QString& text, const TextStyle& style) const;

  [[nodiscard]] const QStringList& failures() const { return failures_; }
  [[nodiscard]] const std::vector<FittedText>& fitted() const { return fitted_; }

 private:
  std::string_view picture_;
  int language_;
  QSize size_;
  QSize control_;
  bool language_neutral_;
  mutable QStringList failures_;
  mutable std::vector<FittedText> fitted_;
};

using Recipe = std::function<void(QPainter&, const RenderContext&)>;

struct PictureRecipe {
  std::string_view name;
  QSize control;  // the rectangle the picture is drawn into (1280 x 720 for full-window kinds)
  Kind kind;
  std::vector<std::string_view> keys;  // texts it carries; none means language-neutral
  Recipe draw;
};

using PictureTable = std::vector<PictureRecipe>;

// One table per screen.
[[nodiscard]] PictureTable MainScreenPictures();
[[nodiscard]] PictureTable LibraryPictures();
[[nodiscard]] PictureTable CurvePictures();
[[nodiscard]] PictureTable TriggerPictures();
[[nodiscard]] PictureTable MappingPictures();
[[nodiscard]] PictureTable MacroPictures();
[[nodiscard]] PictureTable GeneralPictures();
[[nodiscard]] PictureTable StartupPictures();
[[nodiscard]] PictureTable PromptPictures();

// Every picture of every screen.
[[nodiscard]] const PictureTable& AllPictures();

}  // namespace skin
