// One table of every wording the pictures carry: a key and its text in the eleven languages.
#pragma once

#include <QString>

#include <array>
#include <span>
#include <string_view>

namespace skin {

inline constexpr int kLanguageCount = 11;

// Picture folder of each language index (0 English … 10 Slovak).
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageFolders{
    "English", "French", "German",  "Dutch",  "Spanish", "Italian",
    "Portuguese", "Polish", "Russian", "Czech", "Slovak"};

struct Translation {
  std::string_view key;
  std::array<std::string_view, kLanguageCount> texts;  // UTF-8, "\n" forces a line break
};

[[nodiscard]] std::span<const Translation> AllTranslations();

// Text of key in language; an unknown key is a programming error and aborts the generator.
[[nodiscard]] QString Tr(std::string_view key, int language);

}  // namespace skin
