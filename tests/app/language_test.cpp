/*
 * Checks how the interface language is chosen: ParseLanguageText turns stored text into an index,
 * LocalisationFor maps an index to a resource folder, and TextsFor returns a row of the localized
 * text table. LoadLanguage combines them: it reads the stored setting and lets --language on the
 * command line override it. The settings tests redirect both QSettings scopes into a temporary
 * folder in SetUp, so each test starts with no stored value and writes only there.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "config/build_constants.h"
#include "l10n/language.h"
#include "l10n/localized_texts.h"

namespace halvex {
namespace {

struct ParseCase {
    const char16_t* text;
    int expected;
};

TEST(LanguageTextParsing, ReadsLikeTheCLibraryWideConversion)
{
    // Leading blanks are skipped and parsing stops at the first non-digit. A sign counts only if a
    // digit follows it directly. Values beyond the int range saturate, so 99999999999999 gives
    // 2147483647.
    const ParseCase cases[] = {
        {u"8", 8},          {u"  3", 3},       {u"3a", 3},      {u"a3", 0},
        {u"", 0},           {u"11", 11},       {u"\t\n\v\f\r 5", 5}, {u"+4", 4},
        {u"-2", -2},        {u"- 2", 0},       {u"+", 0},       {u"007", 7},
        {u"10 1", 10},      {u"\u00a05", 0},   // no-break space is not a blank here
        {u"99999999999999", 2147483647},       {u"-99999999999999", -2147483647 - 1},
    };
    for (const ParseCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ParseLanguageText(text), c.expected);
    }
}

TEST(LanguageFolderChoice, KnownIndexesPickTheirFolderOthersKeepEnglishButKeepTheIndex)
{
    // Each known index names its own folder, with a trailing slash.
    EXPECT_EQ(LocalisationFor(0).folder, "English/");
    EXPECT_EQ(LocalisationFor(3).folder, "Dutch/");
    EXPECT_EQ(LocalisationFor(8).folder, "Russian/");
    EXPECT_EQ(LocalisationFor(10).folder, "Slovak/");
    // Indexes outside the table fall back to the English folder, but the returned language stays
    // the index asked for, e.g. 11 stays 11 and -1 stays -1.
    for (int outside : {11, -1, 1000}) {
        const Localisation l = LocalisationFor(outside);
        EXPECT_EQ(l.folder, "English/");
        EXPECT_EQ(l.language, outside);
    }
}

TEST(LocalizedTextTable, RowsFollowTheLanguageIndexAndOutsideIndexesHaveNone)
{
    ASSERT_TRUE(TextsFor(8).has_value());
    EXPECT_EQ(QString::fromUtf16(TextsFor(8)->firmware_notice.data(),
                                 qsizetype(TextsFor(8)->firmware_notice.size())),
              QString::fromUtf8("Доступна новая прошивка!"));
    EXPECT_EQ(TextsFor(0)->download_wait, u"Contacting download server,\nplease wait for a moment...");
    // A row may end its waiting text either with the single ellipsis character or with three dots,
    // so callers must not assume one form.
    EXPECT_EQ(TextsFor(1)->download_wait.back(), u'\u2026');
    EXPECT_TRUE(TextsFor(10)->download_wait.ends_with(u"..."));
    EXPECT_EQ(TextsFor(5)->sensitivity_high, u"Sensibilità aumentata");
    // Indexes past the end of the table, or negative ones, give no row at all rather than the
    // English one.
    EXPECT_FALSE(TextsFor(11).has_value());
    EXPECT_FALSE(TextsFor(-1).has_value());
    // Every row of the table must fill these four texts.
    for (const LocalizedTexts& row : kLocalizedTexts) {
        EXPECT_FALSE(row.firmware_notice.empty());
        EXPECT_FALSE(row.delete_question.empty());
        EXPECT_FALSE(row.sensitivity_low.empty());
        EXPECT_FALSE(row.sensitivity_high.empty());
    }
}

// Settings of both scopes redirected into a temporary folder.
class LanguageSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Both scopes point into the temporary folder, so no test touches real settings and each
        // one starts empty.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir_.filePath("system"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.filePath("user"));
    }
    static void Write(QSettings::Scope scope, const QString& text)
    {
        // The value is written under the organisation and application names from the build
        // constants, which is where LoadLanguage is expected to read.
        QSettings settings(QSettings::NativeFormat, scope,
                           QString::fromLatin1(build::kSettingsOrganisation),
                           QString::fromLatin1(build::kSettingsApplication));
        settings.setValue(QString::fromLatin1(kLanguageKey), text);
        settings.sync();
    }
    QTemporaryDir dir_;
};

TEST_F(LanguageSettings, MissingValueGivesEnglish)
{
    const Localisation l = LoadLanguage({"halvex"});
    EXPECT_EQ(l.language, 0);
    EXPECT_EQ(l.folder, "English/");
}

TEST_F(LanguageSettings, SystemScopeIsReadBeforeUserScope)
{
    // With only a user value stored, that value is used: 2 gives the German folder.
    Write(QSettings::UserScope, "2");
    EXPECT_EQ(LoadLanguage({"halvex"}).folder, "German/");
    // Once the system scope also holds a value, the system value wins over the user's.
    Write(QSettings::SystemScope, "8");
    EXPECT_EQ(LoadLanguage({"halvex"}).folder, "Russian/");
}

TEST_F(LanguageSettings, TextLongerThanNineCharactersCountsAsMissing)
{
    // Nine characters are still parsed, leading zeros and all. A tenth character makes the whole
    // value count as missing, so the index falls back to 0.
    Write(QSettings::SystemScope, "000000003");
    EXPECT_EQ(LoadLanguage({"halvex"}).language, 3);
    Write(QSettings::SystemScope, "0000000003");
    EXPECT_EQ(LoadLanguage({"halvex"}).language, 0);
}

TEST_F(LanguageSettings, CommandLineOverridesTheSetting)
{
    Write(QSettings::SystemScope, "8");
    // Both the separate form and the '=' form of --language replace the stored 8.
    EXPECT_EQ(LoadLanguage({"halvex", "--language", "4"}).folder, "Spanish/");
    EXPECT_EQ(LoadLanguage({"halvex", "--language=9"}).folder, "Czech/");
    // An override outside the table keeps its index but uses the English folder.
    const Localisation outside = LoadLanguage({"halvex", "--language", "11"});
    EXPECT_EQ(outside.language, 11);
    EXPECT_EQ(outside.folder, "English/");
    // A dangling option is no override.
    EXPECT_EQ(LoadLanguage({"halvex", "--language"}).folder, "Russian/");
}

}  // namespace
}  // namespace halvex
