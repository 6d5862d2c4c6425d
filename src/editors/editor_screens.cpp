#include "editors/editor_screens.h"

#include "app/main_screen.h"
#include "editors/curve_screen.h"
#include "editors/dead_zone_l2r2_screen.h"
#include "editors/mapping_screen.h"

namespace halvex {

void RegisterEditorScreens(CqorinDlg& main_screen)
{
    main_screen.SetEditorFactory(kEditorCurve, [](ScreenHost& host) -> HostedScreen* { return new CCurve(host); });
    main_screen.SetEditorFactory(kEditorTriggers,
                                 [](ScreenHost& host) -> HostedScreen* { return new CDeadZoneL2R2(host); });
    main_screen.SetEditorFactory(kEditorMapping, [](ScreenHost& host) -> HostedScreen* { return new CMapping(host); });
}

}  // namespace halvex
