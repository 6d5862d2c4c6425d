#pragma once
// Characters a profile name may not contain because they cannot appear in a file name.

#include <array>

#include <QChar>
#include <QString>

namespace halvex {

inline constexpr int kProfileNameMaxLength = 32;

inline constexpr std::array<char16_t, 9> kRefusedNameCharacters = {
    u'"', u'*', u'/', u':', u'<', u'>', u'?', u'\\', u'|',
};

[[nodiscard]] bool IsRefusedNameCharacter(QChar c);

// The text without its refused characters.
[[nodiscard]] QString WithoutRefusedCharacters(const QString& text);

}  // namespace halvex
