#pragma once
// What a screen may ask of the window that hosts it (the main screen). Screens hold a ScreenHost&
// instead of the main screen class: the main controls, the slot choice and the M-button switches,
// the image and the shared state, the job runner, the picture context, device-change registration
// and timers. The host keeps a registry of its open screens and closes every one of them before its
// own state goes, so a screen may use its host for as long as it exists.

#include <chrono>

#include "controller/device_change_dispatcher.h"
#include "controller/device_change_subscription.h"

class QTimer;
class QWidget;

namespace halvex {

class ControllerImage;
class DeviceLink;
class HostedScreen;
class JobRunner;
class MainScreenModel;
struct MainScreenState;
struct ScreenContext;

// Editors of OpenEditorForSlot, in its numbering.
enum EditorIndex : int { kEditorCurve = 0, kEditorMapping = 1, kEditorTriggers = 2, kEditorMacros = 3,
                         kEditorGeneral = 4, kEditorCount = 5 };

class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // The main screen's operations.
    virtual void HideMainControls() = 0;
    virtual void ShowMainControls() = 0;
    virtual void ShowSlotSelection(int n) = 0;          // 0..3 a slot, 4 the general settings tab
    virtual void OpenEditorForSlot(int n) = 0;          // closes every open editor first
    virtual void ChooseSlot(int slot) = 0;              // the main screen's own slot-selection action
    virtual void DeriveSlotSwitches(int slot) = 0;
    virtual void RefreshSwitchButtons() = 0;
    // Writes current_profile_name into the profile-name caption (1142).
    virtual void ShowProfileName() = 0;
    // Ends the program (the start-up screen's Quit).
    virtual void EndProgram() = 0;
    // Opens the maker's web site in the desktop's browser (only an http or https address); says
    // where the site is, over whatever screen is up, when no browser could be started.
    virtual void OpenWebSite() = 0;
    // Opens the screen registered for control_id (the main screen's library buttons, the general
    // settings' firmware update 1205); null while no such screen exists.
    virtual HostedScreen* OpenScreen(int control_id) = 0;

    // Shared data, all on the user-interface thread.
    [[nodiscard]] virtual ControllerImage& image() = 0;
    [[nodiscard]] virtual MainScreenModel& model() = 0;
    [[nodiscard]] virtual MainScreenState& state() = 0;
    [[nodiscard]] virtual const ScreenContext& screen_context() const = 0;
    [[nodiscard]] virtual JobRunner& jobs() = 0;

    // The pad: one thread owns it; screens submit sequences and read presence and live input here.
    [[nodiscard]] virtual DeviceLink& device_link() = 0;

    // Device changes reach screens after the host has handled them, in the order they registered,
    // so a screen opened by another one hears them after its opener.
    [[nodiscard]] virtual DeviceChangeSubscription RegisterForDeviceChanges(DeviceChangeHandler handler) = 0;

    // Starts a screen's timer with its period (tests tick the timers by hand instead).
    virtual void StartTimer(QTimer& timer, std::chrono::milliseconds period) const = 0;

    // The widget hosted screens are laid over (their parent unless a screen nests in another).
    [[nodiscard]] virtual QWidget& host_widget() = 0;

    // The registry of open screens; HostedScreen calls these itself.
    virtual void TrackScreen(HostedScreen& screen) = 0;
    virtual void ForgetScreen(HostedScreen& screen) = 0;
};

}  // namespace halvex
