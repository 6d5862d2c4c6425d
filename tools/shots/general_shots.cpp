/*
 * Takes the general settings screen's pictures through a run function from the caller, which owns
 * the window and writes the files. Each run uses a pad with a preset general block, steps past the
 * startup window, opens the screen with a chosen firmware check, and waits for that check before
 * shooting.
 */
#include "general_shots.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "editors/general_settings_screen.h"
#include "layout/general_layout.h"
#include "sim/simulated_controller.h"

namespace halvex {
namespace {

// A pulsing light and two strengths that light different levels.
std::shared_ptr<SimulatedController> GeneralPad()
{
    SimulatorState state = SimulatorState::Factory();
    // Value-initialised, so every field not set below is zero when its bytes go over the start of
    // block 0.
    GeneralBlock general{};
    general.light_mode.set(kPulsingLight);
    general.light_value.set(2000);
    general.vibration_left = 70;
    general.vibration_right = 35;
    CopyToBytes(general, std::span(state.blocks[0]).first<sizeof(GeneralBlock)>());
    return SimulatedController::Create(state);
}

void Settle(CqorinDlg& dialog)
{
    // Waits up to 5 s for the device link and warns but goes on; the events pumped afterwards
    // carry posted outcomes to the screens.
    if (!dialog.link().WaitUntilIdle(std::chrono::seconds(5))) std::fprintf(stderr, "halvex-shots: the device link did not settle\n");
    QCoreApplication::processEvents();
}

// Past the greeting, then the general settings screen with the given server check, its version read.
CGeneralSeting* OpenGeneral(CqorinDlg& dialog, FirmwareCheck check)
{
    // The factory copies check, so the callable passed in need not outlive this call.
    dialog.SetEditorFactory(kEditorGeneral, [check](ScreenHost& host) -> HostedScreen* { return new CGeneralSeting(host, check); });
    dialog.OnVersionTimer();
    Settle(dialog);
    static_cast<QAbstractButton*>(dialog.startup_window()->Control(IDC_ENTER))->click();
    Settle(dialog);
    dialog.OnCommand(IDC_GENERAL);
    Settle(dialog);
    CGeneralSeting* screen = nullptr;
    // The loop does not stop at a match, so the last general screen in the list is kept.
    for (HostedScreen* s : dialog.open_screens()) {
        if (auto* general = dynamic_cast<CGeneralSeting*>(s)) screen = general;
    }
    if (screen == nullptr) {
        std::fprintf(stderr, "halvex-shots: the general settings screen did not open\n");
        return nullptr;
    }
    // Timers are ticked by hand in these runs, so the version and notice timers are called
    // directly; the check wait is bounded to 5 s, and a check still running is shot as it stands.
    screen->OnVersionTimer();
    Settle(dialog);
    const QDeadlineTimer deadline(std::chrono::seconds(5));
    while (!screen->firmware_check().check_finished && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    screen->OnNoticeTimer();
    return screen;
}

}  // namespace

bool GeneralSettingsShots(int language, const GeneralShotRun& run)
{
    bool ok = run(language, GeneralPad(), [](CqorinDlg& d, const auto& shot) {
        CGeneralSeting* screen = OpenGeneral(d, {});
        if (screen == nullptr) return;
        shot("general");
        // Resetting vibration changes the loaded values, so Back then raises the save question.
        static_cast<QAbstractButton*>(screen->Control(layout::general::kResetVibration))->click();
        Settle(d);
        screen->Back();
        shot("general-save-prompt");
    });
    ok &= run(language, GeneralPad(), [](CqorinDlg& d, const auto& shot) {
        // A server that always has newer firmware, so the notice is drawn.
        if (OpenGeneral(d, [](std::stop_token) -> std::optional<QString> { return QStringLiteral("9.99"); }) == nullptr) return;
        shot("general-notice");
    });
    return ok;
}

}  // namespace halvex
