#include "profile/rename_profile_screen.h"

#include "app/main_screen_state.h"
#include "layout/naming_layout.h"
#include "ui/limit_edit.h"
#include "ui/screen_host.h"

namespace halvex {
namespace {

namespace table = layout::naming::rename;

constexpr NameScreenIds kIds{NamingMode::kRename, table::kControls, table::kOverlay, table::kName,
                             table::kSave,        table::kBack,     table::kWarning};

}  // namespace

CModifyProfileName::CModifyProfileName(ScreenHost& host) : ProfileNameScreen(host, kIds)
{
    // The caption's text; the edit keeps what fits its rules, the caret after the last character.
    edit_->setText(host.state().current_profile_name);
    edit_->end(false);
}

void CModifyProfileName::OnClose()
{
    host().ShowMainControls();
    host().state().main_controls_visible = true;
}

}  // namespace halvex
