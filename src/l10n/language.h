#pragma once
// The user-interface language: an index 0..10 read once at start-up, and the picture folder it
// selects. Any other index keeps the English pictures while the index itself is kept as read, so
// texts chosen by index fall back to the controls' own wording.

#include <array>
#include <string_view>

#include <QString>
#include <QStringList>
#include <QStringView>

namespace halvex {

inline constexpr int kLanguageCount = 11;
inline constexpr int kEnglish = 0;

// Picture folder of each language, with the trailing separator.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageFolders = {
    "English/", "French/", "German/", "Dutch/",  "Spanish/", "Italian/",
    "Portuguese/", "Polish/", "Russian/", "Czech/", "Slovak/",
};

// Longest settings text that is read at all; longer data counts as missing (9 characters and a
// terminator fitted the original 20-byte buffer).
inline constexpr int kLanguageTextMaxLength = 9;

inline constexpr std::string_view kLanguageKey = "LanguageSelete";
inline constexpr std::string_view kLanguageOption = "--language";

// Decimal text to integer the way the C library's wide conversion does it: leading white space,
// an optional sign, digits up to the first non-digit; no digits gives 0. Clamped to int.
[[nodiscard]] int ParseLanguageText(QStringView text);

// "English/" for every index outside 0..10.
[[nodiscard]] QString LanguageFolder(int language);

struct Localisation {
    int language = kEnglish;                    // as read, possibly out of range
    QString folder = QString::fromLatin1(kLanguageFolders[kEnglish]);
};

[[nodiscard]] Localisation LocalisationFor(int language);

// The language of this run: the settings value (system scope first, then user scope), unless the
// command line carries "--language N" or "--language=N".
[[nodiscard]] Localisation LoadLanguage(const QStringList& arguments);

// The settings text alone, empty when missing or too long.
[[nodiscard]] QString ReadLanguageSetting();

}  // namespace halvex
