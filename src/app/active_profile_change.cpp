/*
 * Hands a changed active profile's name and path to the main screen, and re-derives every slot's
 * macro switch.
 */
#include "app/active_profile_change.h"

namespace halvex {

void AdoptActiveProfile(MainScreenModel& main, const QString& name, const QString& path) {
    main.state().current_profile_name = name;
    main.set_current_profile_path(path);
}

void RederiveMacroSwitches(MainScreenModel& main) {
    for (int slot = 0; slot < kSlotCount; ++slot) main.DeriveMacroSwitch(slot);
}

}  // namespace halvex
