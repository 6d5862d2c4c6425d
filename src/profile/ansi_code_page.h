#pragma once
// The single-byte code page that a desktop of the running language uses for profile names inside
// the pad's memory: 1250 for Polish, Czech and Slovak, 1251 for Russian, 1252 otherwise.

#include <array>
#include <optional>
#include <span>

#include <QByteArray>
#include <QString>

namespace halvex {

class AnsiCodePage {
public:
    [[nodiscard]] static const AnsiCodePage& ForLanguage(int language);
    [[nodiscard]] static const AnsiCodePage& Windows(int number);  // 1250, 1251 or 1252

    [[nodiscard]] int number() const { return number_; }
    // Bytes up to the first NUL. A byte the code page leaves undefined reads as the code point of
    // its number (0x81 as U+0081), so Encode gives every decoded byte back.
    [[nodiscard]] QString Decode(std::span<const uint8_t> bytes) const;
    // Empty optional when a character has no byte in this code page.
    [[nodiscard]] std::optional<QByteArray> Encode(const QString& text) const;
    [[nodiscard]] bool CanEncode(const QString& text) const { return Encode(text).has_value(); }

private:
    explicit AnsiCodePage(int number);

    int number_;
    std::array<char16_t, 256> to_unicode_{};
};

}  // namespace halvex
