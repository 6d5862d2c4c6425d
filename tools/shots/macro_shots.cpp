/*
 * Takes the macro editor's pictures through a run function that owns the window and the simulated
 * pad. Two macros are written into the active profile of the in-memory image before the editor
 * opens, so its rows show them. Inputs are then pressed on the simulated pad and taken in by
 * ticking the editor's capture by hand, and buttons get synthetic mouse clicks.
 */
#include "macro_shots.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>

#include "app/main_screen.h"
#include "controller/device_link.h"
#include "editors/input_symbols.h"
#include "editors/live_capture.h"
#include "editors/macro_screen.h"
#include "layout/macro_layout.h"
#include "layout/main_layout.h"
#include "app/startup_screen.h"
#include "profile/controller_image.h"
#include "sim/simulated_controller.h"
#include "ui/arraw_top_combo_box.h"
#include "ui/mask_static.h"

namespace halvex {

namespace {

namespace table = layout::macro;

// Two stored macros, so the rows show steps, joins, diagonals and hold times.
void StoreSampleMacros(ProfileRecord& record)
{
    constexpr uint32_t kUpRight = 5;
    // Each element is an input mask for one step with its hold time in the matching array: four
    // steps in the first macro, two in the second, and the last step of each has time 0.
    const uint32_t first[] = {(1u << 5) | (1u << 4), kUpRight, 1u << 7, (1u << 8) | (1u << 9)};
    const uint16_t first_times[] = {32, 128, 3072, 0};
    const uint32_t second[] = {(1u << 6) | 8u, 1u << 17};
    const uint16_t second_times[] = {2048, 0};
    for (std::size_t i = 0; i < std::size(first); ++i) {
        record.macro_buttons[0][i].set(first[i]);
        record.macro_times[0][i].set(first_times[i]);
    }
    for (std::size_t i = 0; i < std::size(second); ++i) {
        record.macro_buttons[1][i].set(second[i]);
        record.macro_times[1][i].set(second_times[i]);
    }
}

CMacro* OpenMacroEditor(CqorinDlg& dialog)
{
    dialog.OnVersionTimer();
    static_cast<QAbstractButton*>(dialog.startup_window()->Control(IDC_ENTER))->click();
    QCoreApplication::processEvents();
    // Written before IDC_MACROS, into the image's active slot, so the editor reads these macros
    // when it opens.
    StoreSampleMacros(dialog.image().GetProfile(dialog.image().active_slot()));
    dialog.OnCommand(IDC_MACROS);
    (void)dialog.link().WaitUntilIdle(std::chrono::seconds(5));
    QCoreApplication::processEvents();
    for (HostedScreen* screen : dialog.open_screens()) {
        // The first editor not already closing; null when the command opened none.
        if (auto* editor = dynamic_cast<CMacro*>(screen); editor != nullptr && !editor->closing()) return editor;
    }
    return nullptr;
}

// The pad's inputs held, a report read with them on the link, then timer 10 once.
void Hold(CqorinDlg& dialog, CMacro& editor, SimulatedController& pad, int code, bool pressed)
{
    (void)pad.SetInputPressed(code, pressed);
    // The sequence seen before the change is the baseline; events are pumped until it grows by two
    // or 2 s pass, so the capture tick sees a report read with the new input state.
    const uint64_t before = dialog.link().LatestInput().sequence;
    const QDeadlineTimer deadline(std::chrono::seconds(2));
    while (dialog.link().LatestInput().sequence < before + 2 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    // Timers are ticked by hand in these runs, so the capture is ticked once per call.
    editor.capture().TickNow();
}

// Pressed and released with the pointer, as a user does (so no keyboard focus ring is drawn).
void Click(CMacro& editor, int id)
{
    QWidget* button = editor.Control(id);
    // A control the editor lacks is skipped silently.
    if (button == nullptr) return;
    const QPointF centre = QRectF(button->rect()).center();
    // The press carries LeftButton in its button state and the release none, as Qt expects for a
    // click; both go straight to the button with sendEvent.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
    }
    QCoreApplication::processEvents();
}

}  // namespace

bool MacroShots(const ShotRun& run)
{
    return run([](CqorinDlg& dialog, SimulatedController& pad, const std::function<void(const char*)>& shot) {
        CMacro* editor = OpenMacroEditor(dialog);
        if (editor == nullptr) return;
        shot("macro");
        // Macro 1 open, a step of two inputs being entered, a third refused (a second direction).
        Click(*editor, table::kFirstModify);
        editor->hold_time_combo()->setCurrentIndex(2);
        // Each input is pressed, released and added, so the step ends up with both inputs.
        for (const int code : {kInputCross, kInputPovUp}) {
            Hold(dialog, *editor, pad, code, true);
            Hold(dialog, *editor, pad, code, false);
            Click(*editor, table::kAddInput);
        }
        // Still held while shot, so the picture shows this input refused.
        Hold(dialog, *editor, pad, kInputPovDown, true);
        shot("macro-edit");
        Hold(dialog, *editor, pad, kInputPovDown, false);
        Click(*editor, table::kDeleteStep);
        // After these edits, Back asks whether to save.
        Click(*editor, table::kBack);
        shot("macro-save-prompt");
    });
}

}  // namespace halvex
