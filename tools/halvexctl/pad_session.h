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
#include "controller/recording_device_bus.h"
#include "profile/controller_image.h"
#include "sim/simulated_controller.h"

namespace halvexctl {

// The bus alone (for listing devices); simulated receives the simulated pad when there is one.
[[nodiscard]] std::unique_ptr<halvex::DeviceBus> MakeDeviceBus(
    const GlobalOptions& options, std::string& error,
    std::shared_ptr<halvex::SimulatedController>* simulated = nullptr);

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

    // The command's exit code, unless something the run was asked to keep was not kept (the
    // simulator's state, the trace): then that is said and the run fails.
    [[nodiscard]] int Conclude(int code) const;

private:
    PadSession() = default;

    std::unique_ptr<halvex::DeviceBus> bus_;
    std::shared_ptr<halvex::SimulatedController> simulated_;
    std::unique_ptr<halvex::RecordingDeviceBus> recording_bus_;
    halvex::ControllerImage image_;
    halvex::DeviceSlot device_;
    halvex::CommandProtocol protocol_{device_};
    std::unique_ptr<halvex::ControllerPresence> presence_;
};

}  // namespace halvexctl
