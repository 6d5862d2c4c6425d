#include "l10n/localized_texts.h"

namespace halvex {

// "\n" is a line break; U+2026 is the single-character ellipsis, while English, Dutch and Slovak
// end in three full stops.
const std::array<LocalizedTexts, kLanguageCount> kLocalizedTexts = {{
    {u"New Firmware Available!", u"Confirm Delete ?",
     u"Contacting download server,\nplease wait for a moment...", u"Low sensitivity",
     u"High sensitivity"},
    {u"Mise à jour disponible !", u"Etes-vous sûr(e) de \nvouloir supprimer ?",
     u"Connexion au serveur de téléchargement\u2026", u"Sensibilité réduite",
     u"Sensibilité augmentée"},
    {u"Neue Firmware verfügbar!", u"Möchten Sie wirklich löschen?",
     u"Verbindungsaufbau mit Download-Server\u2026", u"Niedrige Empfindlichkeit",
     u"Hohe Empfindlichkeit"},
    {u"Nieuwe firmware beschikbaar!", u"Weet je zeker dat\n je dit wilt wissen?",
     u"Verbinding maken met downloadserver...", u"Lage gevoeligheid", u"Hoge gevoeligheid"},
    {u"¡Nuevo firmware disponible!", u"¿Estás seguro de que \nquieres suprimir este perfil?",
     u"Contactando con el servidor de descarga\u2026", u"Sensibilidad baja",
     u"Sensibilidad alta"},
    {u"Nuovo firmware disponibile!", u"Confermi cancellazione?",
     u"Connessione al server di download in corso\u2026", u"Sensibilità ridotta",
     u"Sensibilità aumentata"},
    {u"Novo firmware disponível!", u"Confirmar eliminação?",
     u"A contactar o servidor da transferência\u2026", u"Sensibilidade baixa",
     u"Sensibilidade alta"},
    {u"Dostępne jest nowe oprogramowanie sprzętowe!", u"Czy na pewno chcesz usunąć?",
     u"Łączenie z serwerem pobierania\u2026", u"Niska czułość", u"Wysoka czułość"},
    {u"Доступна новая прошивка!", u"Подтвердить удаление?",
     u"Соединение с сервером загрузки\u2026", u"Низкая чувствительность",
     u"Высокая чувствительность"},
    {u"K dispozici je nový firmware!", u"Skutečně smazat?", u"Připojuji se k serveru\u2026",
     u"Nízká citlivost", u"Vysoká citlivost"},
    {u"K dispozícii je nový firmware!", u"Potvrdiť zmazanie?", u"Pripájam sa k serveru...",
     u"Nízka citlivosť", u"Vysoká citlivosť"},
}};

std::optional<LocalizedTexts> TextsFor(int language)
{
    if (language < 0 || language >= kLanguageCount) {
        return std::nullopt;
    }
    return kLocalizedTexts[static_cast<std::size_t>(language)];
}

}  // namespace halvex
