/*
 * Registers one factory per editor number with the main screen; each lambda builds its editor on
 * the host it is given. The general settings factory captures main_screen by reference for its
 * firmware check, so the main screen must outlive its factories.
 */
#include "editors/editor_screens.h"

#include "app/main_screen.h"
#include "editors/curve_screen.h"
#include "editors/dead_zone_l2r2_screen.h"
#include "editors/mapping_screen.h"
#include "editors/general_settings_screen.h"
#include "editors/macro_screen.h"

namespace halvex {

void RegisterEditorScreens(CqorinDlg& main_screen)
{
    main_screen.SetEditorFactory(kEditorCurve, [](ScreenHost& host) -> HostedScreen* { return new CCurve(host); });
    main_screen.SetEditorFactory(kEditorTriggers,
                                 [](ScreenHost& host) -> HostedScreen* { return new CDeadZoneL2R2(host); });
    main_screen.SetEditorFactory(kEditorMapping, [](ScreenHost& host) -> HostedScreen* { return new CMapping(host); });
    main_screen.SetEditorFactory(kEditorGeneral, [&main_screen](ScreenHost& host) -> HostedScreen* { return new CGeneralSeting(host, main_screen.settings_firmware_check()); });
    main_screen.SetEditorFactory(kEditorMacros, [](ScreenHost& host) -> HostedScreen* { return new CMacro(host); });
}

}  // namespace halvex
