#pragma once
// The question the two library screens draw themselves before deleting a profile: its text, bold
// "Arial" character height and box per language. The box is where the text starts; the screen fits
// the text into it (shrinking from this height, wrapping where two lines fit) and never clips.

#include <array>
#include <string_view>

#include <QRect>

#include "l10n/language.h"
#include "profile/library_paths.h"

namespace halvex {

inline constexpr int kDeleteQuestionX = 422;
inline constexpr int kDeleteQuestionWidth = 184;
inline constexpr int kDeleteQuestionHeight = 50;
// y of the box before a language moves it: "MY PROFILES" / "ZELVO PROFILES".
inline constexpr int kDeleteQuestionMyProfilesY = 569;
inline constexpr int kDeleteQuestionMakerProfilesY = 570;
inline constexpr int kDeleteQuestionFontWeight = 700;

struct DeleteQuestionRow {
    int char_height;      // font character height in pixels
    int my_profiles_y;    // 0: the box keeps its own y
    int maker_profiles_y;
};

// One row per language index 0..10.
extern const std::array<DeleteQuestionRow, kLanguageCount> kDeleteQuestionRows;

struct DeleteQuestion {
    std::u16string_view text;  // "\n" is a line break
    int char_height;
    QRect box;
};

// A language outside 0..10 gets the English question.
[[nodiscard]] DeleteQuestion DeleteQuestionFor(int language, ProfileLibrary library);

}  // namespace halvex
