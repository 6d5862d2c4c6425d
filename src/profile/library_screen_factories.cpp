/*
 * Registers, for each of five control ids, a factory that builds the matching library, create or
 * rename screen when the window asks for it.
 */
#include "profile/library_screen_factories.h"

#include "app/main_screen.h"
#include "profile/controller_profiles_screen.h"
#include "profile/create_profile_screen.h"
#include "profile/maker_profiles_screen.h"
#include "profile/my_profiles_screen.h"
#include "profile/rename_profile_screen.h"

namespace halvex {

// Each lambda only constructs a new screen on the host it receives. When it is called and who then
// holds the pointer are decided by the window.
void RegisterLibraryScreens(CqorinDlg& window)
{
    window.SetScreenFactory(IDC_CONTROLLER_PROFILES, [](ScreenHost& host) { return new CControllerProfiles(host); });
    window.SetScreenFactory(IDC_MY_PROFILES, [](ScreenHost& host) { return new CMyprofiles(host); });
    window.SetScreenFactory(IDC_MAKER_PROFILES, [](ScreenHost& host) { return new CZelvoProfile(host); });
    window.SetScreenFactory(IDC_NEW_PROFILE, [](ScreenHost& host) { return new CCreateNewProfile(host); });
    window.SetScreenFactory(IDC_PROFILE_NAME, [](ScreenHost& host) { return new CModifyProfileName(host); });
}

}  // namespace halvex
