// The written picture set: every listed name in every language, decodable, at the size of the
// control it is drawn into, with alpha where it is drawn over another picture.
#include "picture_files.h"
#include "picture_generator.h"
#include "picture_recipe.h"
#include "screen_layouts.h"
#include "skin_test_app.h"
#include "translations.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString kResDir = QStringLiteral(HALVEX_BINARY_DIR "/res");

QStringList PictureList() {
  QFile file(QStringLiteral(HALVEX_PICTURE_LIST));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << HALVEX_PICTURE_LIST;
  QStringList names;
  QTextStream in(&file);
  while (!in.atEnd())
    if (const QString line = in.readLine().trimmed(); !line.isEmpty()) names << line;
  return names;
}

const skin::PictureRecipe* Recipe(const QString& name) {
  for (const skin::PictureRecipe& recipe : skin::AllPictures())
    if (QString::fromUtf8(recipe.name.data(), qsizetype(recipe.name.size())) == name) return &recipe;
  return nullptr;
}

TEST(SkinPictures, TablesDrawExactlyTheListedNames) {
  EnsureSkinApp();
  const QStringList names = PictureList();
  ASSERT_FALSE(names.isEmpty());
  EXPECT_TRUE(skin::CompareWithList(names).isEmpty())
      << skin::CompareWithList(names).join(QLatin1Char('\n')).toStdString();
}

TEST(SkinPictures, EveryLanguageHasEveryPictureDecodableAtItsSizeWithTheRightAlpha) {
  EnsureSkinApp();
  const QStringList names = PictureList();
  for (const std::string_view folder : skin::kLanguageFolders) {
    for (const QString& name : names) {
      const skin::PictureRecipe* recipe = Recipe(name);
      ASSERT_NE(recipe, nullptr) << name.toStdString();
      const QString path = skin::PictureFile(kResDir, QString::fromUtf8(folder.data(), qsizetype(folder.size())), name);
      SCOPED_TRACE(path.toStdString());
      QImageReader reader(path);
      const QByteArray format = reader.format();
      const QImage image = reader.read();
      ASSERT_FALSE(image.isNull()) << "missing or undecodable (build the skin-pictures target first): "
                                   << reader.errorString().toStdString();
      EXPECT_EQ(image.size(), skin::PictureSize(recipe->kind, recipe->control));
      const bool jpeg = name.endsWith(QLatin1String(".jpg"));
      EXPECT_EQ(format, jpeg ? QByteArray("jpeg") : QByteArray("png"));
      EXPECT_EQ(image.hasAlphaChannel(), skin::HasAlpha(recipe->kind));
      if (jpeg) {
        EXPECT_FALSE(skin::HasAlpha(recipe->kind));
      }
    }
  }
}

// Sizes taken from the screens' control rectangles, independent of the tables.
TEST(SkinPictures, StripsAreTheControlWidthTimesTheirParts) {
  EnsureSkinApp();
  const std::map<QString, QSize> expected{
      {"savedata/savedata-yes.png", {250, 36}},   // two-state, 125 x 36
      {"main/profile1.png", {94, 134}},           // tab, 47 x 134
      {"main/general.png", {94, 181}},            // tab, 47 x 181
      {"main/profiles-my.png", {564, 118}},       // 282 x 118
      {"main/right_joyg.png", {564, 156}},        // 282 x 156
      {"main/on.png", {102, 25}},                 // 51 x 25
      {"map/edit.png", {135, 44}},                // three-part, 45 x 44
      {"map/macor.png", {189, 30}},               // three-part combo, 63 x 30
      {"general/lvibcolor.png", {500, 100}},      // five levels of 100 x 100
      {"general/test.png", {122, 31}},            // toggle, 61 x 31
      {"right3d/info.png", {34, 18}},             // 17 x 18
      {"right3d/help-1.png", {483, 164}},         // help picture control
      {"triggers/l-help3.png", {576, 221}},
      {"triggers/channel.jpg", {376, 46}},        // range slider channel
      {"macro/macroedit.png", {1084, 37}},        // row, two halves of 542 x 37
      {"map/mapchar/cross.png", {78, 41}},        // remapping cell
      {"macro/macrochar/cross.png", {30, 30}},    // one of 18 cells across 542
      {"main/nsbackg.jpg", {1280, 720}},
      {"savedata/savedata.png", {1280, 720}},
  };
  for (const auto& [name, size] : expected) {
    const QImage image(skin::PictureFile(kResDir, QStringLiteral("Polish"), name));
    EXPECT_EQ(image.size(), size) << name.toStdString();
  }
}

// Questions and results leave the screen around their panel visible; the not-detected screen is
// whole, so nothing of the greeting or the main screen shows around its message.
TEST(SkinPictures, OverlaysAreClearOutsideTheirPanel) {
  EnsureSkinApp();
  for (const skin::PictureRecipe& recipe : skin::AllPictures()) {
    if (recipe.kind != skin::Kind::Overlay) continue;
    const QString name = QString::fromUtf8(recipe.name.data(), qsizetype(recipe.name.size()));
    const QImage image(skin::PictureFile(kResDir, QStringLiteral("English"), name));
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    const bool whole = name == QLatin1String("init/notdetected.png");
    for (const QPoint at : {QPoint(4, 4), QPoint(1275, 715)})
      EXPECT_EQ(qAlpha(image.pixel(at)), whole ? 255 : 0) << name.toStdString() << " at " << at.x() << "," << at.y();
    if (whole) {
      // Where the greeting's pad drawing and the main screen's switches would show through.
      for (const QPoint at : {QPoint(640, 560), QPoint(500, 600), QPoint(860, 520), QPoint(640, 700)})
        EXPECT_EQ(qAlpha(image.pixel(at)), 255) << name.toStdString() << " at " << at.x() << "," << at.y();
    }
    int drawn = 0;
    for (int y = 0; y < image.height(); y += 8)
      for (int x = 0; x < image.width(); x += 8) drawn += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(drawn, 0) << name.toStdString() << " draws nothing";
  }
}

// Help cards are shown over sliders: nothing may show through where they carry text.
TEST(SkinPictures, HelpCardsAreOpaqueInsideTheirBorder) {
  EnsureSkinApp();
  for (const char* name : {"right3d/help-1.png", "right3d/help-2.png", "right3d/help-3.png", "right3d/help-4.png",
                           "triggers/l-help3.png", "triggers/l-help4.png", "triggers/r-help3.png",
                           "triggers/r-help4.png"}) {
    for (const char* folder : {"English", "Russian"}) {
      const QImage image(kResDir + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + QLatin1String(name));
      ASSERT_FALSE(image.isNull()) << name;
      int see_through = 0;
      // Inside the rounded border (4 px margin, 12 px corners).
      for (int y = 18; y < image.height() - 18; y += 3)
        for (int x = 18; x < image.width() - 18; x += 3) see_through += qAlpha(image.pixel(x, y)) < 255;
      EXPECT_EQ(see_through, 0) << folder << '/' << name;
      EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corners stay clear: " << name;
    }
  }
}

TEST(SkinPictures, LanguagesDifferWhereThePictureCarriesWords) {
  EnsureSkinApp();
  for (const char* name : {"main/nsbackg.jpg", "savedata/savedata-yes.png", "general/firmware/newfirmware.png"}) {
    const QImage english(skin::PictureFile(kResDir, QStringLiteral("English"), QLatin1String(name)));
    const QImage russian(skin::PictureFile(kResDir, QStringLiteral("Russian"), QLatin1String(name)));
    EXPECT_NE(english, russian) << name;
  }
}

// A picture without words is written once, to the shared folder, and nowhere else; a picture with
// words is in every language folder and not in the shared one, where it would show one language's
// words to all the others.
TEST(SkinPictures, PicturesWithoutWordsAreKeptOnceInTheSharedFolder) {
  EnsureSkinApp();
  const QString shared = kResDir + QLatin1Char('/') + QString::fromUtf8(skin::kSharedFolder.data(), qsizetype(skin::kSharedFolder.size())) + QLatin1Char('/');
  int neutral = 0;
  for (const skin::PictureRecipe& recipe : skin::AllPictures()) {
    const QString name = QString::fromUtf8(recipe.name.data(), qsizetype(recipe.name.size()));
    const bool without_words = recipe.keys.empty();
    neutral += without_words;
    EXPECT_EQ(QFileInfo::exists(shared + name), without_words) << name.toStdString();
    for (const std::string_view folder : skin::kLanguageFolders) {
      const QString own = kResDir + QLatin1Char('/') + QString::fromUtf8(folder.data(), qsizetype(folder.size())) +
                          QLatin1Char('/') + name;
      EXPECT_EQ(QFileInfo::exists(own), !without_words) << own.toStdString();
    }
  }
  EXPECT_GT(neutral, 0);
}

}  // namespace

namespace {

// The review compositions name every picture a screen state draws; each must be in the set.
TEST(SkinScreens, EveryComposedScreenFindsAllItsPictures) {
  EnsureSkinApp();
  const QStringList states = skin::ScreenLayoutNames();
  ASSERT_FALSE(states.isEmpty());
  for (int language = 0; language < skin::kLanguageCount; language += skin::kLanguageCount - 1)
    for (const QString& state : states)
      EXPECT_FALSE(skin::ComposeScreen(kResDir, state, language).isNull()) << qPrintable(state) << ' ' << language;
  EXPECT_TRUE(skin::ComposeScreen(kResDir, QStringLiteral("no-such-screen"), 0).isNull());
}

}  // namespace
