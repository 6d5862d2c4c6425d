#pragma once
// Names that assistive technology reads for image buttons, whose visible wording is only inside
// their pictures. A role has a translation where one exists; otherwise its English words are used.

#include <QString>

namespace halvex {

enum class ButtonRole {
    ProfileSlot1,
    ProfileSlot2,
    ProfileSlot3,
    ProfileSlot4,
    GeneralSettings,
    Yes,
    No,
    Save,
    Back,
    Help,
};

[[nodiscard]] QString AccessibleName(ButtonRole role, int language);

}  // namespace halvex
