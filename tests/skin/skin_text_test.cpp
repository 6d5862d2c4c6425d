// Translation table and text fitting.
#include "skin_test_app.h"
#include "text_fitter.h"
#include "translations.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(SkinTranslations, EveryKeyHasElevenNonEmptyTextsAndKeysAreUnique) {
  std::set<std::string_view> keys;
  for (const skin::Translation& row : skin::AllTranslations()) {
    EXPECT_TRUE(keys.insert(row.key).second) << "duplicate key " << row.key;
    for (int language = 0; language < skin::kLanguageCount; ++language)
      EXPECT_FALSE(skin::Tr(row.key, language).trimmed().isEmpty()) << row.key << " in " << language;
  }
}

TEST(SkinTranslations, FirmwareNoticeKeepsTheProgramsOwnWording) {
  const struct {
    int language;
    const char* text;
  } cases[] = {{0, "New Firmware Available!"},
               {1, "Mise à jour disponible !"},
               {7, "Dostępne jest nowe oprogramowanie sprzętowe!"},
               {8, "Доступна новая прошивка!"},
               {10, "K dispozícii je nový firmware!"}};
  for (const auto& c : cases) EXPECT_EQ(skin::Tr("fw.notice", c.language), QString::fromUtf8(c.text));
}

TEST(SkinTranslations, PlaceholdersAppearInEveryLanguage) {
  for (const skin::Translation& row : skin::AllTranslations()) {
    const bool english = skin::Tr(row.key, 0).contains(QLatin1String("%1"));
    for (int language = 1; language < skin::kLanguageCount; ++language)
      EXPECT_EQ(skin::Tr(row.key, language).contains(QLatin1String("%1")), english) << row.key;
  }
}

skin::TextStyle Style(int max_px, int floor_px, int lines) {
  skin::TextStyle style;
  style.max_px = max_px;
  style.floor_px = floor_px;
  style.max_lines = lines;
  return style;
}

TEST(SkinTextFitter, ShrinksWrapsOrRefuses) {
  EnsureSkinApp();
  const QString sentence = QStringLiteral("Connect the controller with its USB cable");
  // Room enough: the preferred size on one line.
  auto layout = skin::TextFitter::Fit(QRectF(0, 0, 600, 40), sentence, Style(20, 10, 1));
  EXPECT_EQ(layout.px, 20);
  EXPECT_EQ(layout.lines.size(), 1);
  // Narrow and one line only: shrinks, but not below the floor.
  layout = skin::TextFitter::Fit(QRectF(0, 0, 260, 40), sentence, Style(20, 10, 1));
  EXPECT_LT(layout.px, 20);
  EXPECT_GE(layout.px, 10);
  // Narrow with room for two lines: wraps at a larger size than one line allows.
  const auto wrapped = skin::TextFitter::Fit(QRectF(0, 0, 260, 60), sentence, Style(20, 10, 2));
  EXPECT_EQ(wrapped.lines.size(), 2);
  EXPECT_GT(wrapped.px, layout.px);
  // Too small a box: no layout at all, which the generator reports as a failure.
  EXPECT_TRUE(skin::TextFitter::Fit(QRectF(0, 0, 40, 12), sentence, Style(20, 10, 2)).lines.isEmpty());
  // Written line breaks are kept.
  layout = skin::TextFitter::Fit(QRectF(0, 0, 400, 80), QStringLiteral("CONTROLLER\nPROFILES"), Style(20, 10, 2));
  EXPECT_EQ(layout.lines, (QStringList{"CONTROLLER", "PROFILES"}));
}

TEST(SkinTextFitter, LongWordsBreakAtTheirSoftHyphenBeforeShrinking) {
  EnsureSkinApp();
  const QString word = QStringLiteral("Последова\u00ADтельность");
  auto layout = skin::TextFitter::Fit(QRectF(0, 0, 118, 37), word, Style(15, 10, 2));
  EXPECT_EQ(layout.px, 15);
  EXPECT_EQ(layout.lines, (QStringList{QStringLiteral("Последова-"), QStringLiteral("тельность")}));
  // With room on one line, or with one line only, the word stays whole and the mark unseen.
  layout = skin::TextFitter::Fit(QRectF(0, 0, 400, 37), word, Style(15, 10, 2));
  EXPECT_EQ(layout.lines, QStringList{QStringLiteral("Последовательность")});
  layout = skin::TextFitter::Fit(QRectF(0, 0, 118, 37), word, Style(15, 8, 1));
  EXPECT_EQ(layout.lines, QStringList{QStringLiteral("Последовательность")});
  EXPECT_LT(layout.px, 15);
  // Words before it keep their line when the break fits there.
  layout = skin::TextFitter::Fit(QRectF(0, 0, 100, 40), QStringLiteral("Eine Tasten\u00ADfolge"), Style(15, 10, 2));
  EXPECT_EQ(layout.px, 15);
  EXPECT_EQ(layout.lines, (QStringList{QStringLiteral("Eine Tasten-"), QStringLiteral("folge")}));
}

}  // namespace
