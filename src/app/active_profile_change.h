#pragma once
// What the library, create and rename screens hand back to the main screen when they load, create
// or rename the active slot's profile, and the back-button state they leave behind.

#include <QString>

#include "app/main_screen_model.h"

namespace halvex {

// A load, create or rename succeeded: current_profile_name (the caption) and current_profile_path
// follow the active slot's new profile.
void AdoptActiveProfile(MainScreenModel& main, const QString& name, const QString& path);

// When "MY PROFILES", "ZELVO PROFILES" or the create screen closes. A load or a reset may have
// replaced a record, so macro_on of all four slots follows their back-button bytes again, by the
// same rule as everywhere else; shortcuts_on stays.
void RederiveMacroSwitches(MainScreenModel& main);

}  // namespace halvex
