#pragma once
// The few texts that controls draw themselves (everything else is inside the pictures), one row
// per language index. An index outside the table has no row: the control keeps its own wording.

#include <array>
#include <optional>
#include <string_view>

#include "l10n/language.h"

namespace halvex {

struct LocalizedTexts {
    std::u16string_view firmware_notice;   // start-up and general settings screens
    std::u16string_view delete_question;   // profile library
    std::u16string_view download_wait;     // profile download
    std::u16string_view sensitivity_low;   // curve screen labels
    std::u16string_view sensitivity_high;
    std::u16string_view file_not_written;  // editors: a save changed the image but not the file
};

extern const std::array<LocalizedTexts, kLanguageCount> kLocalizedTexts;

// The row of a language, or nothing for an index outside 0..10.
[[nodiscard]] std::optional<LocalizedTexts> TextsFor(int language);

}  // namespace halvex
