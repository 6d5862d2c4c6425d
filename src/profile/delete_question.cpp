/*
 * Picks the delete question for a language and library from a table of per-language rows. The
 * result combines the localized text, the row's character height and a box whose y comes from the
 * row, or from the library's default y when the row holds 0.
 */
#include "profile/delete_question.h"

#include "l10n/localized_texts.h"

namespace halvex {

// Indexed by language number. A y of 0, as in the French and Dutch rows, means the default y is
// kept.
const std::array<DeleteQuestionRow, kLanguageCount> kDeleteQuestionRows = {{
    {26, 579, 580},  // English
    {21, 0, 0},      // French
    {15, 582, 583},  // German
    {21, 0, 0},      // Dutch
    {16, 573, 574},  // Spanish
    {18, 582, 583},  // Italian
    {19, 582, 583},  // Portuguese
    {15, 584, 585},  // Polish
    {17, 581, 582},  // Russian
    {23, 581, 582},  // Czech
    {22, 581, 582},  // Slovak
}};

DeleteQuestion DeleteQuestionFor(int language, ProfileLibrary library) {
    // Any out-of-range language falls back to English before the table is indexed.
    if (language < 0 || language >= kLanguageCount) language = kEnglish;
    const auto index = static_cast<std::size_t>(language);
    const DeleteQuestionRow& row = kDeleteQuestionRows[index];
    const bool maker = library == ProfileLibrary::kMakerProfiles;
    int y = maker ? row.maker_profiles_y : row.my_profiles_y;
    // For example, French in "MY PROFILES" has y 0 and gets 569, while German in the maker library
    // gets 583.
    if (y == 0) y = maker ? kDeleteQuestionMakerProfilesY : kDeleteQuestionMyProfilesY;
    return {kLocalizedTexts[index].delete_question, row.char_height,
            QRect(kDeleteQuestionX, y, kDeleteQuestionWidth, kDeleteQuestionHeight)};
}

}  // namespace halvex
