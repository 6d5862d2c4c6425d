#pragma once
// The pad a command works on: the device bus the global options select (real hidraw or the
// simulator), recording when asked, the open device, the image, the protocol and the presence
// that opened it. Everything runs synchronously on the caller's thread, which owns the device.

#include <memory>
#include <string>

#include "command.h"
#include "controller/command_protocol.h"
#include "controller/controller_presence.h"
#include "controller/device_bus.h"
#include "profile/controller_image.h"

namespace halvexctl {

// The bus alone (for listing devices).
[[nodiscard]] std::unique_ptr<halvex::DeviceBus> MakeDeviceBus(const GlobalOptions& options, std::string& error);

// What a user must do when a pad is present but its node may not be opened.
[[nodiscard]] std::string PermissionHint();

class PadSession {
public:
    // Opens the pad; null with a one-line reason in error when there is none to talk to.
    [[nodiscard]] static std::unique_ptr<PadSession> Open(const GlobalOptions& options, std::string& error);
    ~PadSession();

    [[nodiscard]] halvex::ControllerImage& image() { return image_; }
    [[nodiscard]] halvex::DeviceSlot& device() { return device_; }
    [[nodiscard]] halvex::CommandProtocol& protocol() { return protocol_; }
    [[nodiscard]] halvex::ControllerPresence& presence() { return *presence_; }

private:
    PadSession() = default;

    std::unique_ptr<halvex::DeviceBus> bus_;
    std::unique_ptr<halvex::DeviceBus> recording_bus_;
    halvex::ControllerImage image_;
    halvex::DeviceSlot device_;
    halvex::CommandProtocol protocol_{device_};
    std::unique_ptr<halvex::ControllerPresence> presence_;
};

}  // namespace halvexctl
