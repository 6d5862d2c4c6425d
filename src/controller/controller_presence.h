#pragma once
// Finds and opens the pad in either of its modes, keeps the one open device in its slot, and
// does the main screen's handling of device arrivals and removals: reopening the pad and reading
// the image again. Runs where the device is owned (the device link's thread, or halvexctl's own);
// the image it reads into is a copy the caller hands in and takes back.

#include <optional>
#include <string>

#include "controller/command_protocol.h"
#include "controller/command_sequences.h"
#include "controller/device_bus.h"
#include "profile/controller_image.h"

namespace halvex {

// What a device change did to the pad's link.
struct PresenceChange {
    bool image_read = false;       // the image was read again (the session opened)
    bool image_refreshed = false;  // ... and its last block read succeeded: the main screen's refresh is due
    ImageReadResult read;
};

class ControllerPresence {
public:
    ControllerPresence(DeviceSlot& device, CommandProtocol& protocol, DeviceBus& bus);
    ControllerPresence(const ControllerPresence&) = delete;
    ControllerPresence& operator=(const ControllerPresence&) = delete;

    // Start-up: open the pad (update mode first), set the four sensitivity bytes to 1, read the
    // image into image and fill the default names.
    void Start(ControllerImage& image);
    // Start-up steps without the image read (for one-shot tools).
    void OpenController();

    // The main screen's handling of a change; image is the image to read into on an arrival.
    [[nodiscard]] PresenceChange HandleDeviceChange(DeviceChange change, ControllerImage& image);

    // Opens the first openable HID interface of the update-mode identity; clears the device otherwise.
    [[nodiscard]] bool OpenUpdateModeDevice();
    // Remembers the first present interface of the normal-mode identity (the device record).
    void FindGameController();
    // Opens the remembered normal-mode interface; null when there is none or it cannot be opened.
    [[nodiscard]] DeviceSlot OpenGameControllerPath();
    void ReleaseGameController();
    // Quit: closes the device and forgets the device record.
    void CloseController();

    [[nodiscard]] bool device_open() const { return device_ != nullptr; }
    [[nodiscard]] bool update_mode() const { return update_mode_; }
    // Firmware flashing sets it before switching the pad; an arrival that opens the normal-mode
    // pad clears it, and so does the general settings screen after a flash.
    void set_update_mode(bool on) { update_mode_ = on; }
    [[nodiscard]] bool image_read_ok() const { return image_read_ok_; }
    void clear_image_read_ok() { image_read_ok_ = false; }
    [[nodiscard]] const std::optional<std::string>& game_controller_device() const { return game_controller_device_; }
    [[nodiscard]] int game_controller_count() const { return game_controller_count_; }

private:
    [[nodiscard]] PresenceChange OnArrival(ControllerImage& image);
    void OnRemoval();
    void OpenNormalModeDevice();

    DeviceSlot& device_;
    CommandProtocol& protocol_;
    DeviceBus& bus_;
    bool update_mode_ = false;
    bool image_read_ok_ = false;
    std::optional<std::string> game_controller_device_;
    int game_controller_count_ = 0;
};

}  // namespace halvex
