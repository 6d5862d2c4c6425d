/*
 * Finds this run's language index. The first "--language" option after the program name wins, and
 * only without one is the settings value read, system scope before user scope. Either text goes
 * through ParseLanguageText, and LocalisationFor keeps the index even when it is out of range.
 */
#include "l10n/language.h"

#include <cstdint>
#include <limits>

#include <QSettings>

#include "config/build_constants.h"

namespace halvex {

namespace {

bool IsWideSpace(QChar c)
{
    // iswspace in the "C" locale: space, \t, \n, \v, \f, \r.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

QString ReadScope(QSettings::Scope scope)
{
    QSettings settings(QSettings::NativeFormat, scope,
                       QString::fromLatin1(build::kSettingsOrganisation),
                       QString::fromLatin1(build::kSettingsApplication));
    const QVariant value = settings.value(QString::fromLatin1(kLanguageKey));
    return value.isValid() ? value.toString() : QString();
}

}  // namespace

int ParseLanguageText(QStringView text)
{
    qsizetype i = 0;
    // Example: " -12abc" skips the space, takes the sign, reads 12 and stops at "a", giving -12;
    // an empty text gives 0.
    while (i < text.size() && IsWideSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Capping the magnitude at INT_MAX + 1 stops overflow on long digit runs and still lets
        // "-2147483648" come out as INT_MIN; "99999999999" is capped and then clamped to INT_MAX.
        magnitude = std::min<int64_t>(magnitude * 10 + (text[i].unicode() - u'0'), kLimit);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

QString LanguageFolder(int language)
{
    const bool known = language >= 0 && language < kLanguageCount;
    // Example: index 11 or -1 selects "English/".
    return QString::fromLatin1(kLanguageFolders[known ? language : kEnglish]);
}

Localisation LocalisationFor(int language)
{
    return Localisation{language, LanguageFolder(language)};
}

QString ReadLanguageSetting()
{
    QString text = ReadScope(QSettings::SystemScope);
    if (text.isEmpty()) {
        text = ReadScope(QSettings::UserScope);
    }
    return text.size() > kLanguageTextMaxLength ? QString() : text;
}

Localisation LoadLanguage(const QStringList& arguments)
{
    const QString option = QString::fromLatin1(kLanguageOption);
    const QString optionEq = option + u'=';
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // A bare "--language" as the last argument has no value and is skipped.
        if (arguments[i] == option && i + 1 < arguments.size()) {
            return LocalisationFor(ParseLanguageText(arguments[i + 1]));
        }
        if (arguments[i].startsWith(optionEq)) {
            return LocalisationFor(ParseLanguageText(QStringView(arguments[i]).mid(optionEq.size())));
        }
    }
    return LocalisationFor(ParseLanguageText(ReadLanguageSetting()));
}

}  // namespace halvex
