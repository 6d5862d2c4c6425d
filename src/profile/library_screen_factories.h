#pragma once
// Plugs the profile library, create and rename screens into the main screen's buttons: 1000
// "CONTROLLER PROFILES", 1001 "MY PROFILES", 1003 "ZELVO PROFILES", 1004 "New" and a click on the
// caption 1142.

namespace halvex {

class CqorinDlg;

void RegisterLibraryScreens(CqorinDlg& window);

}  // namespace halvex
