/*
 * Gives each image-button role the name that assistive technology reads. Yes and No come from
 * per-language tables indexed by the language number; every other role, and any language outside 0
 * to kLanguageCount − 1, gets English.
 */
#include "ui/accessible_names.h"

#include <array>

#include "l10n/language.h"

namespace halvex {

namespace {

// Yes and No per language index; other roles only have their English words.
constexpr std::array<std::u16string_view, kLanguageCount> kYes = {
    u"Yes", u"Oui", u"Ja", u"Ja", u"Sí", u"Sì", u"Sim", u"Tak", u"Да", u"Ano", u"Áno",
};
// Both tables have kLanguageCount entries, and the same index selects the same language in each.
constexpr std::array<std::u16string_view, kLanguageCount> kNo = {
    u"No", u"Non", u"Nein", u"Nee", u"No", u"No", u"Não", u"Nie", u"Нет", u"Ne", u"Nie",
};

QString FromView(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString English(ButtonRole role)
{
    switch (role) {
    case ButtonRole::ProfileSlot1: return QStringLiteral("Profile slot 1");
    case ButtonRole::ProfileSlot2: return QStringLiteral("Profile slot 2");
    case ButtonRole::ProfileSlot3: return QStringLiteral("Profile slot 3");
    case ButtonRole::ProfileSlot4: return QStringLiteral("Profile slot 4");
    case ButtonRole::GeneralSettings: return QStringLiteral("General settings");
    case ButtonRole::Yes: return QStringLiteral("Yes");
    case ButtonRole::No: return QStringLiteral("No");
    case ButtonRole::Save: return QStringLiteral("Save");
    case ButtonRole::Back: return QStringLiteral("Back");
    case ButtonRole::Help: return QStringLiteral("Help");
    }
    // Reached only for a value outside the listed roles, which gets an empty name.
    return QString();
}

}  // namespace

QString AccessibleName(ButtonRole role, int language)
{
    // known guards both array lookups; when it is false, even Yes and No take the English branch.
    const bool known = language >= 0 && language < kLanguageCount;
    if (known && role == ButtonRole::Yes) {
        return FromView(kYes[static_cast<std::size_t>(language)]);
    }
    if (known && role == ButtonRole::No) {
        return FromView(kNo[static_cast<std::size_t>(language)]);
    }
    return English(role);
}

}  // namespace halvex
