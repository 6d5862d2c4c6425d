#pragma once
// The left tab strip every editor carries: four slot tabs and General. A slot tab makes its slot
// active and reopens the editor last shown for it (none: back to the main screen with the slot
// chosen); unsaved edits are dropped without a question. The screen then re-derives the slot's
// switches (DeriveSlotSwitches) and redraws the main screen's switch pairs.

#include "app/main_screen_model.h"

namespace halvex {

inline constexpr int kGeneralTab = 4;  // tabs 0..3 are the slots

struct EditorTabOutcome {
    enum class Kind {
        kNone,        // not a tab
        kMainScreen,  // the slot has no remembered editor: close and show the main screen
        kEditor,      // open `editor` for the slot (OpenEditorForSlot)
        kGeneral,     // open the general settings screen
    };
    Kind kind = Kind::kNone;
    int slot = 0;
    SlotEditor editor = SlotEditor::None;
};

[[nodiscard]] EditorTabOutcome ChooseEditorTab(MainScreenModel& main, int tab);

}  // namespace halvex
