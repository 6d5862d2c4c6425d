/*
 * Applies the profile-name rules. FilterInput cleans what the name edit receives, WithUnderscores
 * turns spaces into underscores, and Check runs the full test on the underscored name against the
 * existing names and the language's code page.
 */
#include "profile/profile_name_check.h"

#include <algorithm>

#include "profile/ansi_code_page.h"
#include "profile/controller_image.h"
#include "ui/name_characters.h"

namespace halvex {
namespace {

bool IsControl(QChar c) { return c == QChar::Null || c.category() == QChar::Other_Control; }

NameRefusal CharacterRefusal(const QString& name, int language) {
    // The order of the tests decides which refusal is reported: a 40-character name with a tab
    // gives kControlCharacter, not kTooLong.
    if (std::any_of(name.begin(), name.end(), IsRefusedNameCharacter)) return NameRefusal::kRefusedCharacter;
    if (std::any_of(name.begin(), name.end(), IsControl)) return NameRefusal::kControlCharacter;
    if (name.size() > kProfileNameMaxLength) return NameRefusal::kTooLong;
    if (!AnsiCodePage::ForLanguage(language).CanEncode(name)) return NameRefusal::kNotInCodePage;
    return NameRefusal::kNone;
}

}  // namespace

NameInput ProfileNameCheck::FilterInput(const QString& text) {
    NameInput input;
    input.kept.reserve(text.size());
    for (QChar c : text) {
        if (IsRefusedNameCharacter(c) || IsControl(c)) {
            input.refused = true;
        } else {
            input.kept.append(c);
        }
    }
    // The cut comes after filtering and does not set refused, so 40 plain characters keep their
    // first 32 with no warning.
    input.kept.truncate(kProfileNameMaxLength);
    return input;
}

QString ProfileNameCheck::WithUnderscores(const QString& text) {
    QString name = text;
    name.replace(u' ', u'_');
    return name;
}

NameCheckResult ProfileNameCheck::Check(const QString& text, const QStringList& existing, NamingMode mode,
                                        int language) {
    NameCheckResult result;
    result.name = WithUnderscores(text);
    const auto refuse = [&result](NameRefusal why) {
        result.verdict = NameVerdict::kRefused;
        result.refusal = why;
        return result;
    };
    // The test uses the underscored name, so "my profile" counts as taken when "my_profile"
    // exists. Because it runs first, a taken name is never also reported as refused.
    if (existing.contains(result.name, Qt::CaseSensitive)) {
        result.verdict = NameVerdict::kExists;
        return result;
    }
    if (IsMakerProfile(result.name)) return refuse(NameRefusal::kMakerWord);
    if (const NameRefusal why = CharacterRefusal(result.name, language); why != NameRefusal::kNone) return refuse(why);
    if (result.name.isEmpty()) {
        if (mode == NamingMode::kRename) return refuse(NameRefusal::kEmptyName);
        result.verdict = NameVerdict::kEmpty;
    }
    return result;
}

}  // namespace halvex
