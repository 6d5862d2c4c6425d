/*
 * Holds the six texts that controls draw themselves, for each language index. The rows follow the
 * order of kLanguageFolders, 0 English through 10 Slovak, and each row follows the field order of
 * LocalizedTexts, so a row's position is its index. The texts are UTF-16 literals held as
 * std::u16string_view; literals live for the whole run, so a copied row never dangles. Both arrays
 * are sized by kLanguageCount, so a new language needs a row here as well as a folder. A row left
 * out would be filled with empty views.
 */
#include "l10n/localized_texts.h"

namespace halvex {

// "\n" is a line break; U+2026 is the single-character ellipsis, while English, Dutch and Slovak
// end in three full stops.
const std::array<LocalizedTexts, kLanguageCount> kLocalizedTexts = {{
    {u"New Firmware Available!", u"Confirm Delete ?",
     u"Contacting download server,\nplease wait for a moment...", u"Low sensitivity",
     u"High sensitivity",
     u"The profile file could not be written."},
    {u"Mise à jour disponible !", u"Etes-vous sûr(e) de \nvouloir supprimer ?",
     u"Connexion au serveur de téléchargement\u2026", u"Sensibilité réduite",
     u"Sensibilité augmentée",
     u"Le fichier du profil n'a pas pu être enregistré."},
    {u"Neue Firmware verfügbar!", u"Möchten Sie wirklich löschen?",
     u"Verbindungsaufbau mit Download-Server\u2026", u"Niedrige Empfindlichkeit",
     u"Hohe Empfindlichkeit",
     u"Die Profildatei konnte nicht gespeichert werden."},
    {u"Nieuwe firmware beschikbaar!", u"Weet je zeker dat\n je dit wilt wissen?",
     u"Verbinding maken met downloadserver...", u"Lage gevoeligheid", u"Hoge gevoeligheid",
     u"Het profielbestand kon niet worden opgeslagen."},
    {u"¡Nuevo firmware disponible!", u"¿Estás seguro de que \nquieres suprimir este perfil?",
     u"Contactando con el servidor de descarga\u2026", u"Sensibilidad baja",
     u"Sensibilidad alta",
     u"No se pudo guardar el archivo del perfil."},
    {u"Nuovo firmware disponibile!", u"Confermi cancellazione?",
     u"Connessione al server di download in corso\u2026", u"Sensibilità ridotta",
     u"Sensibilità aumentata",
     u"Impossibile salvare il file del profilo."},
    {u"Novo firmware disponível!", u"Confirmar eliminação?",
     u"A contactar o servidor da transferência\u2026", u"Sensibilidade baixa",
     u"Sensibilidade alta",
     u"Não foi possível guardar o ficheiro do perfil."},
    {u"Dostępne jest nowe oprogramowanie sprzętowe!", u"Czy na pewno chcesz usunąć?",
     u"Łączenie z serwerem pobierania\u2026", u"Niska czułość", u"Wysoka czułość",
     u"Nie można zapisać pliku profilu."},
    {u"Доступна новая прошивка!", u"Подтвердить удаление?",
     u"Соединение с сервером загрузки\u2026", u"Низкая чувствительность",
     u"Высокая чувствительность",
     u"Не удалось сохранить файл профиля."},
    {u"K dispozici je nový firmware!", u"Skutečně smazat?", u"Připojuji se k serveru\u2026",
     u"Nízká citlivost", u"Vysoká citlivost",
     u"Soubor profilu se nepodařilo uložit."},
    {u"K dispozícii je nový firmware!", u"Potvrdiť zmazanie?", u"Pripájam sa k serveru...",
     u"Nízka citlivosť", u"Vysoká citlivosť",
     u"Súbor profilu sa nepodarilo uložiť."},
}};

// Returns the row by value, and the views inside still point at the literals. Example: TextsFor(3)
// is the Dutch row, while TextsFor(11) and TextsFor(-1) are empty; such indexes arrive because
// LoadLanguage keeps an out-of-range index as read.
std::optional<LocalizedTexts> TextsFor(int language)
{
    // The bounds check comes first because std::array's operator[] does no checking of its own.
    if (language < 0 || language >= kLanguageCount) {
        return std::nullopt;
    }
    return kLocalizedTexts[static_cast<std::size_t>(language)];
}

}  // namespace halvex
