/*
 * Confirms a firmware update by watching for the pad to return, letting it settle, then comparing
 * the version it reports with the one the package carries; a failed confirmation becomes a notice
 * in the chosen language. Start is called first, then Poll on each timer until the verdict reaches
 * kReading, then OnVersionRead with each version read. Start and Poll return the delay before the
 * next poll, and an empty delay means no further poll is asked for.
 */
#include "editors/post_update_check.h"

#include <array>
#include <string_view>

#include "controller/version_text.h"
#include "l10n/language.h"

namespace halvex {
namespace {

constexpr int kHex = 16;
constexpr uint32_t kByte = 0xFF;
constexpr int kByteBits = 8;

// Both texts of one language: the notice for a pad that never came back and the one for a wrong
// version.
struct NoticeTexts {
    std::u16string_view not_back;
    std::u16string_view other_version;  // %1 what the pad reports, %2 what was flashed
};

// One row per language index.
constexpr std::array<NoticeTexts, kLanguageCount> kNoticeTexts = {{
    {u"The controller did not come back after the firmware update. Reconnect it and choose Firmware update "
     u"to try again.",
     u"The controller reports firmware %1 instead of %2: the update did not take. Choose Firmware update to "
     u"try again."},
    {u"La manette n'est pas revenue après la mise à jour du firmware. Reconnectez-la et choisissez Mise à "
     u"jour du firmware pour réessayer.",
     u"La manette indique le firmware %1 au lieu de %2 : la mise à jour n'a pas abouti. Choisissez Mise à "
     u"jour du firmware pour réessayer."},
    {u"Der Controller hat sich nach dem Firmware-Update nicht zurückgemeldet. Schließen Sie ihn erneut an "
     u"und wählen Sie Firmware-Update, um es noch einmal zu versuchen.",
     u"Der Controller meldet Firmware %1 statt %2: Das Update hat nicht gegriffen. Wählen Sie "
     u"Firmware-Update, um es erneut zu versuchen."},
    {u"De controller is na de firmware-update niet teruggekomen. Sluit hem opnieuw aan en kies "
     u"Firmware-update om het nog eens te proberen.",
     u"De controller meldt firmware %1 in plaats van %2: de update is niet gelukt. Kies Firmware-update om "
     u"het opnieuw te proberen."},
    {u"El mando no ha vuelto tras la actualización del firmware. Vuelve a conectarlo y elige Actualizar "
     u"firmware para intentarlo de nuevo.",
     u"El mando indica el firmware %1 en lugar de %2: la actualización no se ha aplicado. Elige Actualizar "
     u"firmware para intentarlo de nuevo."},
    {u"Il controller non è tornato dopo l'aggiornamento del firmware. Ricollegalo e scegli Aggiornamento "
     u"firmware per riprovare.",
     u"Il controller indica il firmware %1 invece di %2: l'aggiornamento non è riuscito. Scegli "
     u"Aggiornamento firmware per riprovare."},
    {u"O comando não voltou após a atualização do firmware. Volte a ligá-lo e escolha Atualizar firmware "
     u"para tentar de novo.",
     u"O comando indica o firmware %1 em vez de %2: a atualização não foi aplicada. Escolha Atualizar "
     u"firmware para tentar de novo."},
    {u"Kontroler nie powrócił po aktualizacji oprogramowania. Podłącz go ponownie i wybierz Aktualizacja "
     u"oprogramowania, aby spróbować jeszcze raz.",
     u"Kontroler zgłasza oprogramowanie %1 zamiast %2: aktualizacja się nie powiodła. Wybierz Aktualizacja "
     u"oprogramowania, aby spróbować ponownie."},
    {u"Контроллер не вернулся после обновления прошивки. Подключите его снова и выберите «Обновление "
     u"прошивки», чтобы повторить попытку.",
     u"Контроллер сообщает прошивку %1 вместо %2: обновление не применилось. Выберите «Обновление "
     u"прошивки», чтобы повторить попытку."},
    {u"Ovladač se po aktualizaci firmwaru nevrátil. Znovu jej připojte a zvolte Aktualizace firmwaru, "
     u"abyste to zkusili znovu.",
     u"Ovladač hlásí firmware %1 místo %2: aktualizace se neprovedla. Zvolte Aktualizace firmwaru a zkuste "
     u"to znovu."},
    {u"Ovládač sa po aktualizácii firmvéru nevrátil. Znova ho pripojte a zvoľte Aktualizácia firmvéru, "
     u"aby ste to skúsili znova.",
     u"Ovládač hlási firmvér %1 namiesto %2: aktualizácia sa nevykonala. Zvoľte Aktualizácia firmvéru a "
     u"skúste to znova."},
}};

// Copies the view's UTF-16 units by length, so the text needs no terminating zero.
QString FromView(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The package version holds the major number in bits 8..15 and the minor in bits 0..7; 0x0123
// passes 0x01 and 0x23, so expected_ is in the same text form a version read returns.
PostUpdateCheck::PostUpdateCheck(uint32_t package_version)
    : package_version_(package_version),
      expected_(StreamedVersionText(static_cast<uint8_t>((package_version >> kByteBits) & kByte),
                                    static_cast<uint8_t>(package_version & kByte)))
{
}

// Both parts are printed in hex, so 0x0123 shows as "1.23" and 0x0A05 as "a.5".
QString PostUpdateCheck::shown_version() const
{
    return QString::number(package_version_ >> kByteBits, kHex) + u'.' + QString::number(package_version_ & kByte, kHex);
}

// A pad already present goes straight to settling; otherwise polling for its return begins.
// Calling Start again restarts the whole check.
std::chrono::milliseconds PostUpdateCheck::Start(bool present)
{
    verdict_ = Verdict::kWaiting;
    polls_ = 0;
    failed_reads_ = 0;
    settling_ = present;
    return present ? kSettle : kPoll;
}

// Once a verdict other than kWaiting is reached, every later call returns it with no delay.
PostUpdateCheck::Step PostUpdateCheck::Poll(bool present)
{
    if (verdict_ != Verdict::kWaiting) return {verdict_, {}};
    // The settle delay has passed since the pad was seen, so the version may now be read.
    if (settling_) {
        verdict_ = Verdict::kReading;
        return {verdict_, {}};
    }
    // Only polls made while waiting for the pad are counted; the one that ends settling is not.
    ++polls_;
    if (present) {
        settling_ = true;
        return {verdict_, kSettle};
    }
    // A pad still absent after kMaxPolls polls counts as not back.
    if (polls_ >= kMaxPolls) {
        verdict_ = Verdict::kNotBack;
        return {verdict_, {}};
    }
    return {verdict_, kPoll};
}

// Acts only while kReading, so reads that arrive late or before settling change nothing.
PostUpdateCheck::Verdict PostUpdateCheck::OnVersionRead(const QString& text)
{
    if (verdict_ != Verdict::kReading) return verdict_;
    // An empty text is a failed read: the verdict stays kReading, so the caller may read again,
    // until kMaxFailedReads failures give kNotBack.
    if (text.isEmpty()) {
        if (++failed_reads_ >= kMaxFailedReads) verdict_ = Verdict::kNotBack;
        return verdict_;
    }
    found_ = text;
    // The comparison is exact, so any difference in the text gives kOtherVersion, and found_ keeps
    // what the pad reported.
    verdict_ = text == expected_ ? Verdict::kVerified : Verdict::kOtherVersion;
    return verdict_;
}

QString UpdateNotConfirmedText(int language, PostUpdateCheck::Verdict verdict, const QString& found,
                               const QString& expected)
{
    // A language index outside the table falls back to the first row.
    const std::size_t row = language >= 0 && language < kLanguageCount ? static_cast<std::size_t>(language) : 0;
    switch (verdict) {
    case PostUpdateCheck::Verdict::kNotBack: return FromView(kNoticeTexts[row].not_back);
    case PostUpdateCheck::Verdict::kOtherVersion: return FromView(kNoticeTexts[row].other_version).arg(found, expected);
    // kWaiting, kReading and kVerified need no notice and give an empty string.
    default: return {};
    }
}

}  // namespace halvex
