#pragma once
// Finds and opens the pad in either of its modes, keeps the one open device in the image's
// context, and reacts to device arrivals and removals: the main screen's handling runs here first,
// then the change is handed to every screen registered through RegisterForDeviceChanges.
// Owned by the main screen; everything runs on the thread that owns the image.

#include <optional>
#include <string>

#include "controller/command_protocol.h"
#include "controller/command_sequences.h"
#include "controller/device_bus.h"
#include "controller/device_change_dispatcher.h"
#include "profile/controller_image.h"

namespace halvex {

class ControllerPresence {
public:
    ControllerPresence(ControllerImage& image, CommandProtocol& protocol, DeviceBus& bus);
    ~ControllerPresence();
    ControllerPresence(const ControllerPresence&) = delete;
    ControllerPresence& operator=(const ControllerPresence&) = delete;

    // Start-up: register, open the pad (update mode first), read the image.
    void Start();
    // Start-up steps without the registration and the image read (for one-shot tools).
    void OpenController();

    // Main-screen handling of a change, then the dispatch to every registered screen.
    void HandleDeviceChange(DeviceChange change);

    // Opens the first openable HID interface of the update-mode identity; clears the device otherwise.
    [[nodiscard]] bool OpenUpdateModeDevice();
    // Remembers the first present interface of the normal-mode identity (the device record).
    void FindGameController();
    // Opens the remembered normal-mode interface; null when there is none or it cannot be opened.
    [[nodiscard]] std::unique_ptr<ReportDevice> OpenGameControllerPath();
    void ReleaseGameController();

    // The main screen's own registration with the bus.
    void RegisterForDeviceChanges();
    // Any other screen's registration; the main screen's UI handler uses DeviceChangeOrder::MainScreen.
    [[nodiscard]] DeviceChangeSubscription RegisterForDeviceChanges(DeviceChangeOrder order, DeviceChangeHandler handler);

    [[nodiscard]] bool device_open() const { return image_.context.device_handle != nullptr; }
    [[nodiscard]] bool update_mode() const { return update_mode_; }
    // Firmware flashing sets it before switching the pad; the general settings screen clears it.
    void set_update_mode(bool on) { update_mode_ = on; }
    [[nodiscard]] bool image_read_ok() const { return image_read_ok_; }
    void clear_image_read_ok() { image_read_ok_ = false; }
    [[nodiscard]] const std::optional<std::string>& game_controller_device() const { return game_controller_device_; }
    [[nodiscard]] int game_controller_count() const { return game_controller_count_; }
    [[nodiscard]] bool registered() const { return device_notification_; }

private:
    [[nodiscard]] ImageReadResult ReadImage();
    [[nodiscard]] bool OnArrival();
    void OnRemoval();
    void OpenNormalModeDevice();

    ControllerImage& image_;
    CommandProtocol& protocol_;
    DeviceBus& bus_;
    DeviceChangeDispatcher dispatcher_;
    bool update_mode_ = false;
    bool image_read_ok_ = false;
    bool device_notification_ = false;
    std::optional<std::string> game_controller_device_;
    int game_controller_count_ = 0;
};

}  // namespace halvex
