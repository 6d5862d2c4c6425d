// The delete question the library screens write themselves, measured on the opened screens in all
// eleven languages: never clipped, never below the legible floor, every word there; and the fitting
// rules on their own.
#include <QFontMetrics>

#include "library_screen_fixture.h"
#include "profile/delete_question.h"
#include "profile/library_notice.h"
#include "profile/maker_profiles_screen.h"
#include "profile/my_profiles_screen.h"
#include "ui/fitted_label.h"
#include "ui/fonts.h"
#include "ui/transparent_list_box.h"

namespace halvex {
namespace {

// Collapses whitespace and splits on spaces, so texts compare word by word whatever their line
// breaks.
QStringList Words(const QString& text) { return text.simplified().split(u' ', Qt::SkipEmptyParts); }

// Where each drawn line's ink lies inside the label, as FittedText::paint places it.
void ExpectInkInside(const FittedText& fitted, QSize box, const std::string& what)
{
    const QFontMetrics metrics(fitted.font);
    // FittedText carries one origin per line, and a count mismatch would make the loop index
    // origins out of step.
    ASSERT_EQ(fitted.origins.size(), static_cast<std::size_t>(fitted.lines.size())) << what;
    for (qsizetype i = 0; i < fitted.lines.size(); ++i) {
        const QString& line = fitted.lines[i];
        const QPoint origin = fitted.origins[static_cast<std::size_t>(i)];
        const QRect ink = metrics.boundingRect(line).translated(origin);
        // The advance box uses the pen width; the ink box is checked on all four sides as well,
        // because drawn glyphs can reach past their advance.
        const QRect advance(origin.x(), origin.y() - metrics.ascent(), metrics.horizontalAdvance(line), metrics.height());
        EXPECT_LE(advance.right(), box.width() - 1) << what << ": " << line.toStdString();
        EXPECT_GE(ink.left(), 0) << what << ": " << line.toStdString();
        EXPECT_LE(ink.right(), box.width() - 1) << what << ": " << line.toStdString();
        EXPECT_GE(ink.top(), 0) << what << ": " << line.toStdString();
        EXPECT_LE(ink.bottom(), box.height() - 1) << what << ": " << line.toStdString();
    }
}

// The parameter is the language index passed to Start.
class DeleteQuestionFitTest : public test::LibraryScreenFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DeleteQuestionFitTest, TheQuestionAndTheNoticesFitTheirBoxWholeAndLegible)
{
    const int language = GetParam();
    Start(language);
    // One profile file in each library, so both lists have a row 0 to delete.
    WriteProfile(FileIn(ProfileLibrary::kMyProfiles, "one.zlvs"), 1);
    WriteProfile(FileIn(ProfileLibrary::kMakerProfiles, "one.zlvs"), 1);
    for (const int button : {IDC_MY_PROFILES, IDC_MAKER_PROFILES}) {
        auto* screen = Open<ProfileLibraryScreen>(button);
        ASSERT_NE(screen, nullptr);
        const ProfileLibrary library = screen->model().library();
        const DeleteQuestion wording = DeleteQuestionFor(language, library);
        screen->list().setCurrentRow(0);
        // With row 0 current, the Delete key must bring up the question.
        Press(&screen->list(), Qt::Key_Delete);
        ASSERT_TRUE(screen->question().isVisible());

        const FittedLabel& label = screen->question();
        const std::string what = "language " + std::to_string(language) + " button " + std::to_string(button);
        EXPECT_EQ(label.geometry(), wording.box) << what;
        const FittedText& fitted = label.fitted();
        // Lines joined and simplified must equal the wording's words, so wrapping may move a word
        // but never drop one.
        EXPECT_EQ(fitted.lines.join(u' ').simplified(), Words(QString::fromStdU16String(std::u16string(wording.text))).join(u' '))
            << what;
        // The chosen size lies between the legible floor and the wording's wanted height.
        EXPECT_LE(fitted.pixel_size(), wording.char_height) << what;
        EXPECT_GE(fitted.pixel_size(), kBlockFloorPixels) << what;
        EXPECT_FALSE(fitted.below_floor) << what;
        EXPECT_TRUE(fitted.font.bold()) << what;
        EXPECT_LE(fitted.height, wording.box.height()) << what;
        ExpectInkInside(fitted, wording.box.size(), what);

        // The notices use the same box.
        for (const LibraryNotice notice : {LibraryNotice::kLoadRefused, LibraryNotice::kDeleteFailed}) {
            const std::u16string_view text = LibraryNoticeText(notice, language);
            QFont font(QString::fromLatin1(kTextFace));
            font.setBold(true);
            // The notices are fitted here directly with FitBlock, in the bold text face and into
            // the question's box size, rather than shown on the screen.
            const FittedText n = FitBlock(QString::fromStdU16String(std::u16string(text)), font, 15, wording.box.size());
            EXPECT_FALSE(n.below_floor) << what;
            ExpectInkInside(n, wording.box.size(), what + " notice");
        }
        // Answering No and closing the screen leaves the main screen clear for the next library in
        // the loop.
        Click(*screen, library == ProfileLibrary::kMyProfiles ? 1140 : 1153);  // No
        Click(*screen, library == ProfileLibrary::kMyProfiles ? 2 : 1);        // close
    }
}

// Range excludes its end, so this covers languages 0 to kLanguageCount − 1; '/' is removed from
// each folder name because gtest accepts only letters, digits and underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(AllLanguages, DeleteQuestionFitTest, ::testing::Range(0, kLanguageCount),
                         [](const auto& info) {
                             std::string name(kLanguageFolders[std::size_t(info.param)]);
                             std::erase(name, '/');
                             return name;
                         });

TEST(FitText, KeepsTheWantedHeightAndTheGivenBreaksWhileTheyFit)
{
    (void)test::App();
    // RegisterFonts returns how many fonts it registered; zero means the fonts are not installed
    // and every fit below would be meaningless.
    ASSERT_GT(RegisterFonts(), 0) << "DejaVu / Liberation fonts missing: run scripts/install-deps";
    QFont font(QString::fromLatin1(kTextFace));
    font.setBold(true);
    const FittedText short_text = FitBlock(QStringLiteral("Delete?"), font, 20, QSize(184, 50));
    EXPECT_EQ(short_text.pixel_size(), 20);
    EXPECT_EQ(short_text.lines, QStringList{"Delete?"});

    // The newline is a given break, kept as is, and the space before "two" is dropped from the
    // line.
    const FittedText given = FitBlock(QStringLiteral("One\n two"), font, 18, QSize(184, 50));
    EXPECT_EQ(given.pixel_size(), 18);
    EXPECT_EQ(given.lines, (QStringList{"One", "two"}));

    // Too wide for one line at the wanted height: wrapped before it is shrunk.
    const FittedText wrapped = FitBlock(QStringLiteral("Remove this profile"), font, 18, QSize(120, 50));
    EXPECT_EQ(wrapped.pixel_size(), 18);
    EXPECT_EQ(wrapped.lines.size(), 2);
}

TEST(FitText, AWordThatFitsNowhereIsShrunkBelowTheFloorButNeverCut)
{
    (void)test::App();
    QFont font(QString::fromLatin1(kTextFace));
    const QString word = QStringLiteral("Unbreakablewordthatisfartoolongforthisbox");
    // The long word cannot fit 100 px even at the floor, so the size goes below it and below_floor
    // is set, yet the word stays whole on one line.
    const FittedText fitted = FitBlock(word + QStringLiteral(" x"), font, 20, QSize(100, 50));
    EXPECT_TRUE(fitted.below_floor);
    EXPECT_TRUE(fitted.lines.join(u' ').contains(word));
}

}  // namespace
}  // namespace halvex
