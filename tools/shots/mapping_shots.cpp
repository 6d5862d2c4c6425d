/*
 * Takes the remapping screen's pictures through a run function that owns the window. Each run
 * leaves the startup window and moves three inputs in the active profile's button map before the
 * screen opens, so its cells show more than the defaults. The first run shoots the screen as
 * entered, with a cell picked, with macros on and at its save question; the second with back
 * buttons off.
 */
#include "mapping_shots.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "editors/input_symbols.h"
#include "editors/mapping_screen.h"
#include "layout/mapping_layout.h"
#include "ui/mask_static.h"
#include "ui/we_combo_box.h"

namespace halvex::shots {

namespace {

namespace map = layout::mapping;

CMapping* OpenMapping(CqorinDlg& d)
{
    d.OnVersionTimer();
    static_cast<QAbstractButton*>(d.startup_window()->Control(IDC_ENTER))->click();
    QCoreApplication::processEvents();
    // A profile with a few inputs moved, so the cells show more than the plain defaults.
    ProfileRecord& record = d.image().GetProfile(d.image().active_slot());
    // Changed before IDC_MAPPING so the screen reads the moved inputs when it opens.
    record.button_map[kInputCross] = kInputTriangle;
    record.button_map[kInputL1] = kInputR3;
    record.button_map[kInputTouch] = kInputSquare;
    d.OnCommand(IDC_MAPPING);
    QCoreApplication::processEvents();
    for (HostedScreen* screen : d.open_screens()) {
        // The first mapping editor not already closing; null when none opened.
        if (auto* editor = dynamic_cast<CMapping*>(screen); editor != nullptr && !editor->closing()) return editor;
    }
    return nullptr;
}

// Goes through QAbstractButton::click, which emits clicked without any mouse event.
void Click(CMapping& editor, int id) { static_cast<QAbstractButton*>(editor.Control(id))->click(); }

}  // namespace

bool MappingShots(
    const std::function<bool(const std::function<void(CqorinDlg&, const std::function<void(const char*)>&)>&)>& run)
{
    bool ok = run([](CqorinDlg& d, const auto& shot) {
        CMapping* editor = OpenMapping(d);
        if (editor == nullptr) return;
        shot("mapping");
        emit editor->cell(map::kL2Cell)->clicked();  // picked: its highlight layer shows
        QCoreApplication::processEvents();
        shot("mapping-editing");
        Click(*editor, map::kMacroOn);
        // After macros are switched on, two combos are moved off their first entries for the shot.
        editor->combo(0)->setCurrentIndex(1);
        editor->combo(2)->setCurrentIndex(3);
        QCoreApplication::processEvents();
        shot("mapping-macros");
        // The edits make Back ask whether to save.
        editor->Back();
        QCoreApplication::processEvents();
        shot("mapping-save-prompt");
    });
    // Back buttons switched off: cells, combos and Edit all in their disabled looks.
    ok &= run([](CqorinDlg& d, const auto& shot) {
        CMapping* editor = OpenMapping(d);
        if (editor == nullptr) return;
        Click(*editor, map::kShortcutsOff);
        QCoreApplication::processEvents();
        shot("mapping-back-buttons-off");
    });
    return ok;
}

}  // namespace halvex::shots
