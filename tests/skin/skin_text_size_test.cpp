// The smallest text the main and start-up screens show, in every language: the generator knows the
// pixel size it chose for each text, and the screens may draw a picture smaller than it was made.
#include "picture_generator.h"
#include "picture_recipe.h"
#include "skin_test_app.h"
#include "translations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "layout/main_layout.h"
#include "layout/startup_layout.h"

namespace {

// Below this a word is hard to read on the 1280 x 720 window.
constexpr double kLegibleFloorPx = 11.0;

// How much smaller than drawn each picture appears on the two screens (1 where shown at its size).
std::map<std::string, double> ShownScale() {
  std::map<std::string, double> scale;
  const auto add = [&](std::span<const halvex::layout::Row> rows) {
    for (const halvex::layout::Row& row : rows) {
      const std::string name = halvex::layout::SkinFileName(row.picture);
      for (const skin::PictureRecipe& recipe : skin::AllPictures()) {
        if (recipe.name == name && recipe.control.height() > 0)
          scale[name] = double(row.rect.h) / recipe.control.height();
      }
    }
  };
  add(halvex::layout::main_screen::kControls);
  add(halvex::layout::startup::kControls);
  return scale;
}

bool OnMainOrStartupScreen(std::string_view name) {
  return name.starts_with("main/") || name.starts_with("init/");
}

TEST(SkinTextSize, MainAndStartupScreensDrawNoTextBelowTheLegibleFloorInAnyLanguage) {
  EnsureSkinApp();
  const std::map<std::string, double> scale = ShownScale();
  int checked = 0;
  for (int language = 0; language < skin::kLanguageCount; ++language) {
    for (const skin::PictureRecipe& recipe : skin::AllPictures()) {
      if (!OnMainOrStartupScreen(recipe.name)) continue;
      const skin::RenderResult result = skin::Render(recipe, language);
      EXPECT_TRUE(result.failures.isEmpty()) << result.failures.join(QLatin1Char('\n')).toStdString();
      const auto shown = scale.find(std::string(recipe.name));
      const double factor = shown == scale.end() ? 1.0 : shown->second;
      for (const skin::FittedText& text : result.texts) {
        ++checked;
        EXPECT_GE(text.px * factor, kLegibleFloorPx)
            << recipe.name << " [" << skin::kLanguageFolders[std::size_t(language)] << "] \""
            << text.lines.join(QLatin1Char('|')).toStdString() << "\" at " << text.px << " px, shown at "
            << text.px * factor << " px";
      }
    }
  }
  ASSERT_GT(checked, 0) << "the generator reported no text at all";
}

// The macro screen's background and edit panel name their rows and buttons: a long word (the
// Russian "sequence") is broken onto two lines, never shrunk below the floor.
TEST(SkinTextSize, MacroScreenLabelsStayAtOrAboveTheLegibleFloorInEveryLanguage) {
  EnsureSkinApp();
  int checked = 0;
  for (int language = 0; language < skin::kLanguageCount; ++language) {
    for (const skin::PictureRecipe& recipe : skin::AllPictures()) {
      if (recipe.name != "macro/macroset.png" && recipe.name != "macro/macrobkg.jpg") continue;
      const skin::RenderResult result = skin::Render(recipe, language);
      EXPECT_TRUE(result.failures.isEmpty()) << result.failures.join(QLatin1Char('\n')).toStdString();
      for (const skin::FittedText& text : result.texts) {
        ++checked;
        EXPECT_GE(text.px, kLegibleFloorPx)
            << recipe.name << " [" << skin::kLanguageFolders[std::size_t(language)] << "] \""
            << text.lines.join(QLatin1Char('|')).toStdString() << "\" at " << text.px << " px";
      }
    }
  }
  ASSERT_GT(checked, 0) << "the generator reported no text on the macro screen";
}

// A title that shares its tile's look with sibling tiles keeps their size: a long word is broken
// at a compound boundary rather than shrunk.
TEST(SkinTextSize, LibraryTileTitlesStayAtTheSizeOfTheirSiblings) {
  EnsureSkinApp();
  for (int language = 0; language < skin::kLanguageCount; ++language) {
    int smallest = 0;
    int largest = 0;
    for (const skin::PictureRecipe& recipe : skin::AllPictures()) {
      if (!recipe.name.starts_with("main/profiles-")) continue;
      const skin::RenderResult result = skin::Render(recipe, language);
      ASSERT_FALSE(result.texts.empty()) << recipe.name;
      const int px = result.texts.front().px;
      smallest = smallest == 0 ? px : std::min(smallest, px);
      largest = std::max(largest, px);
    }
    constexpr double kSiblingRatio = 0.85;
    EXPECT_GE(smallest, largest * kSiblingRatio) << skin::kLanguageFolders[std::size_t(language)];
  }
}

// The quit question, the activation results and the not-detected screen share one title style:
// capitals in every language.
TEST(SkinTextSize, EveryDialogTitleIsInCapitals) {
  EnsureSkinApp();
  for (int language = 0; language < skin::kLanguageCount; ++language) {
    for (const skin::PictureRecipe& recipe : skin::AllPictures()) {
      if (recipe.kind != skin::Kind::Overlay || !OnMainOrStartupScreen(recipe.name)) continue;
      int titles = 0;
      for (const skin::FittedText& text : skin::Render(recipe, language).texts) {
        if (!text.bold) continue;
        ++titles;
        const QString drawn = text.lines.join(QLatin1Char(' '));
        EXPECT_EQ(drawn, drawn.toUpper()) << recipe.name << " [" << skin::kLanguageFolders[std::size_t(language)] << "]";
      }
      EXPECT_GT(titles, 0) << recipe.name << " has no title";
    }
  }
}

}  // namespace
