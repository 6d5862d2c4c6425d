#pragma once
// The editors the main screen opens by OpenEditorForSlot number, registered with it at start-up.
// Each later editor adds its line here.

namespace halvex {

class CqorinDlg;

void RegisterEditorScreens(CqorinDlg& main_screen);

}  // namespace halvex
