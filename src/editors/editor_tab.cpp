/*
 * Turns a click on the editors' tab strip into an outcome: General keeps the active slot, and a
 * slot tab asks the main model for that slot's editor.
 */
#include "editors/editor_tab.h"

namespace halvex {

EditorTabOutcome ChooseEditorTab(MainScreenModel& main, int tab) {
    EditorTabOutcome out;
    if (tab == kGeneralTab) {
        out.kind = EditorTabOutcome::Kind::kGeneral;
        out.slot = main.active_slot();
        return out;
    }
    // Any other index returns kNone with slot 0.
    if (tab < 0 || tab >= kSlotCount) return out;
    out.slot = tab;
    const std::optional<SlotEditor> editor = main.ChooseSlot(tab);
    if (editor) {
        out.kind = EditorTabOutcome::Kind::kEditor;
        out.editor = *editor;
    } else {
        out.kind = EditorTabOutcome::Kind::kMainScreen;
    }
    return out;
}

}  // namespace halvex
