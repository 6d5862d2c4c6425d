// Renders the picture tables into res/<Language>/ and checks them against the list of names
// the screens load.
#pragma once

#include "picture_recipe.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace skin {

struct FontFiles {
  QString sans_regular;   // Liberation Sans, the Arial twin
  QString sans_bold;
  QString private_face;   // DejaVu Sans, stand-in for the two private faces
  QString private_bold;
};

// Registers the fonts by file; errors name the missing or unreadable file.
[[nodiscard]] QStringList RegisterFonts(const FontFiles& files);

// Names in the list that no table draws, and table rows the list does not name.
[[nodiscard]] QStringList CompareWithList(const QStringList& list);

struct RenderResult {
  QImage image;
  QStringList failures;
  std::vector<FittedText> texts;  // every text drawn, with the size the fitter chose
};
[[nodiscard]] RenderResult Render(const PictureRecipe& recipe, int language);

// Encoded file bytes (.jpg without alpha, .png with alpha where the kind needs it).
[[nodiscard]] QByteArray Encode(const PictureRecipe& recipe, const QImage& image);

struct GenerateReport {
  int files = 0;
  qint64 bytes = 0;
  QStringList errors;
};
[[nodiscard]] GenerateReport GenerateAll(const QString& out_dir, int threads);

// One PNG per language with every picture and its name.
[[nodiscard]] QStringList WriteContactSheets(const QString& res_dir, const QString& out_dir);
// The main screen as it looks with its pictures placed, scaled to width.
[[nodiscard]] QImage ComposeMainScreen(const QString& res_dir, const QString& language, int width);

}  // namespace skin
