/*
 * Configures the shared ProfileNameScreen for create mode with this screen's layout ids. On close,
 * it restores the main controls and rebuilds the macro switch state from the model.
 */
#include "profile/create_profile_screen.h"

#include "app/active_profile_change.h"
#include "app/main_screen_state.h"
#include "layout/naming_layout.h"
#include "ui/screen_host.h"

namespace halvex {
namespace {

namespace table = layout::naming::create;

// The order of these ids follows NameScreenIds' fields: mode, then the layout table ids.
constexpr NameScreenIds kIds{NamingMode::kCreate, table::kControls, table::kOverlay, table::kName,
                             table::kSave,        table::kBack,     table::kWarning};

}  // namespace

CCreateNewProfile::CCreateNewProfile(ScreenHost& host) : ProfileNameScreen(host, kIds) {}

void CCreateNewProfile::OnClose()
{
    host().ShowMainControls();
    host().state().main_controls_visible = true;
    // A save replaced the active record with the default profile.
    RederiveMacroSwitches(host().model());
    host().RefreshSwitchButtons();
}

}  // namespace halvex
