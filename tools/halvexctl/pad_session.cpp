/*
 * Builds the pad connection a command uses. MakeDeviceBus picks the hidraw bus or a simulator set
 * up from the options, and PadSession::Open puts an optional recording bus over it before a
 * ControllerPresence opens the controller through whichever bus is on top. The session owns both
 * buses, the slot, the protocol bound to it and the presence, so they live and die together. When
 * nothing opens, the top bus is enumerated once more to tell an absent pad from one whose node may
 * not be opened.
 */
#include "pad_session.h"

#include <fstream>

#include "app/app_settings.h"
#include "config/build_constants.h"
#include "controller/hid_device_bus.h"
#include "controller/recording_device_bus.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"

namespace halvexctl {
namespace {

// A pad is recognised in either identity, normal mode or update mode, by vendor and product id
// together.
bool IsPadIdentity(const halvex::HidDeviceEntry& e) {
    using namespace halvex::build;
    return (e.vendor_id == NormalModeVendorId && e.product_id == NormalModeProductId) ||
           (e.vendor_id == kUpdateModeVendorId && e.product_id == kUpdateModeProductId);
}

bool AnyPadWithoutPermission(halvex::DeviceBus& bus) {
    for (const auto& e : bus.Enumerate()) {
        // Only pads count: another device refusing access does not turn the message into the
        // permission hint.
        if (IsPadIdentity(e) && e.access == halvex::DeviceAccess::PermissionDenied) return true;
    }
    return false;
}

}  // namespace

std::string PermissionHint() {
    return "install the udev rule: sudo cp packaging/70-halvex.rules /etc/udev/rules.d/ && "
           "sudo udevadm control --reload-rules && sudo udevadm trigger --subsystem-match=hidraw, "
           "then replug the controller";
}

std::unique_ptr<halvex::DeviceBus> MakeDeviceBus(const GlobalOptions& options, std::string& error) {
    // In this branch error is left untouched and the real hidraw bus is returned.
    if (!options.simulate) return std::make_unique<halvex::HidDeviceBus>();
    auto setup = halvex::SimulatedController::FromEnvironment(QString::fromStdString(options.simulate_state));
    if (!setup.controller) {
        error = setup.error;
        return nullptr;
    }
    // The simulated pad enters its boot loader before the bus ever sees it.
    if (options.simulate_update_mode) setup.controller->EnterBootLoader();
    auto bus = std::make_unique<halvex::SimulatedDeviceBus>();
    bus->AttachController(std::move(setup.controller));
    return bus;
}

PadSession::~PadSession() = default;

std::unique_ptr<PadSession> PadSession::Open(const GlobalOptions& options, std::string& error) {
    std::unique_ptr<PadSession> session(new PadSession());
    session->bus_ = MakeDeviceBus(options, error);
    if (!session->bus_) return nullptr;
    halvex::DeviceBus* bus = session->bus_.get();
    if (!options.record_file.empty()) {
        // A temporary stream in append mode checks up front that the trace file can be written,
        // creating it when absent, and closes again at once.
        if (!std::ofstream(options.record_file, std::ios::app)) {
            error = "cannot write the trace file " + options.record_file;
            return nullptr;
        }
        session->recording_bus_ = std::make_unique<halvex::RecordingDeviceBus>(*bus, options.record_file);
        bus = session->recording_bus_.get();
    }
    session->protocol_.set_read_timeout(halvex::ReadTimeout());  // the tool's setting bounds every read here too
    session->presence_ = std::make_unique<halvex::ControllerPresence>(session->device_, session->protocol_, *bus);
    session->presence_->OpenController();
    if (session->presence_->device_open()) return session;
    error = AnyPadWithoutPermission(*bus) ? "the controller is present but may not be opened: " + PermissionHint()
                                          : "no controller found";
    return nullptr;
}

}  // namespace halvexctl
