/*
 * Maps a library notice and a language number to its fixed UTF-16 text. The text comes from a
 * table with one row of two strings per language.
 */
#include "profile/library_notice.h"

#include <array>

#include "l10n/language.h"

namespace halvex {
namespace {

// One language's pair of texts. They are views into string literals, so a returned view stays
// valid for the whole run.
struct NoticeTexts {
    std::u16string_view load_refused;
    std::u16string_view delete_failed;
};

// Rows are indexed by language number, so their order must follow the language numbering. Any row
// missing from the initializer would be left as two empty views.
const std::array<NoticeTexts, kLanguageCount> kNoticeTexts = {{
    {u"Cannot load this profile", u"Cannot delete this profile"},
    {u"Impossible de charger ce profil", u"Impossible de supprimer ce profil"},
    {u"Profil kann nicht geladen werden", u"Profil kann nicht gelöscht werden"},
    {u"Profiel kan niet worden geladen", u"Profiel kan niet worden gewist"},
    {u"No se puede cargar el perfil", u"No se puede suprimir el perfil"},
    {u"Impossibile caricare il profilo", u"Impossibile cancellare il profilo"},
    {u"Não é possível carregar o perfil", u"Não é possível eliminar o perfil"},
    {u"Nie można wczytać profilu", u"Nie można usunąć profilu"},
    {u"Не удалось загрузить профиль", u"Не удалось удалить профиль"},
    {u"Profil nelze načíst", u"Profil nelze smazat"},
    {u"Profil nie je možné načítať", u"Profil nie je možné zmazať"},
}};

}  // namespace

std::u16string_view LibraryNoticeText(LibraryNotice notice, int language)
{
    // An out-of-range language, such as -1 or kLanguageCount, falls back to the kEnglish row, so
    // the lookup never reads past the table.
    if (language < 0 || language >= kLanguageCount) language = kEnglish;
    const NoticeTexts& texts = kNoticeTexts[static_cast<std::size_t>(language)];
    // Any notice other than kLoadRefused gets the delete text.
    return notice == LibraryNotice::kLoadRefused ? texts.load_refused : texts.delete_failed;
}

}  // namespace halvex
