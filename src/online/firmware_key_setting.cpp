#include "online/firmware_key_setting.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

#include "config/build_constants.h"

namespace halvex::online {
namespace {

constexpr auto kKeySetting = "firmware/key";
constexpr char kFirstPrintable = 0x21;
constexpr char kLastPrintable = 0x7E;

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Absent: the default; present: its value when usable.
std::optional<FirmwareKey> FromSettings(const QSettings& settings) {
    if (!settings.contains(kKeySetting)) return DefaultFirmwareKey();
    const QVariant value = settings.value(kKeySetting);
    // An INI value of letters and digits can come back as a list when it holds a comma; that is
    // not a key anyway.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return FirmwareKeyFromText(value.toString().toStdString());
}

}  // namespace

FirmwareKey DefaultFirmwareKey() {
    // The constant is checked at compile time to be 16 characters; this cannot fail.
    return *FirmwareKeyFromText(build::firmware_key);
}

std::optional<FirmwareKey> FirmwareKeyFromText(std::string_view text) {
    if (text.size() != kAesKeySize) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= kFirstPrintable && c <= kLastPrintable; })) {
        return std::nullopt;
    }
    FirmwareKey key{};
    std::copy(text.begin(), text.end(), key.begin());
    return key;
}

FirmwareKey LoadFirmwareKey() {
    const QSettings settings(FromView(build::kSettingsOrganisation), FromView(build::kSettingsApplication));
    return FromSettings(settings).value_or(DefaultFirmwareKey());
}

std::optional<FirmwareKey> LoadFirmwareKeyFromFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) return std::nullopt;
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return std::nullopt;
    return FromSettings(settings);
}

}  // namespace halvex::online
