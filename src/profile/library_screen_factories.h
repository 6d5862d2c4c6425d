#pragma once
// Plugs the profile library, create and rename screens into the main screen's buttons: 1001 "MY
// PROFILES", 1003 "ZELVO PROFILES", 1004 "New", a click on the caption 1142, and 1000 "CONTROLLER
// PROFILES" once it reads through the device link.

namespace halvex {

class CqorinDlg;

void RegisterLibraryScreens(CqorinDlg& window);

}  // namespace halvex
