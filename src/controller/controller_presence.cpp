#include "controller/controller_presence.h"

#include "config/build_constants.h"
#include "controller/command_sequences.h"

namespace halvex {
namespace {

bool IsUpdateModeIdentity(const HidDeviceEntry& e) {
    return e.vendor_id == build::kUpdateModeVendorId && e.product_id == build::kUpdateModeProductId;
}

bool IsNormalModeIdentity(const HidDeviceEntry& e) {
    return e.vendor_id == build::NormalModeVendorId && e.product_id == build::NormalModeProductId;
}

}  // namespace

ControllerPresence::ControllerPresence(DeviceSlot& device, CommandProtocol& protocol, DeviceBus& bus)
    : device_(device), protocol_(protocol), bus_(bus) {}

bool ControllerPresence::OpenUpdateModeDevice() {
    for (const auto& entry : bus_.Enumerate()) {
        if (!IsUpdateModeIdentity(entry)) continue;
        device_ = bus_.Open(entry.path);  // an interface that cannot be opened is skipped
        if (device_) return true;
    }
    device_.reset();
    return false;
}

void ControllerPresence::FindGameController() {
    game_controller_count_ = 0;
    game_controller_device_.reset();
    for (const auto& entry : bus_.Enumerate()) {
        if (!IsNormalModeIdentity(entry)) continue;
        game_controller_device_ = entry.path;  // only the first pad of this identity is used
        game_controller_count_ = 1;
        break;
    }
}

DeviceSlot ControllerPresence::OpenGameControllerPath() {
    if (!game_controller_device_) return nullptr;
    return bus_.Open(*game_controller_device_);
}

void ControllerPresence::ReleaseGameController() {
    game_controller_device_.reset();
    game_controller_count_ = 0;
}

void ControllerPresence::CloseController() {
    device_.reset();
    ReleaseGameController();
}

void ControllerPresence::OpenNormalModeDevice() {
    device_ = OpenGameControllerPath();
    if (!device_) device_ = OpenGameControllerPath();  // one more try, as at start-up
}

void ControllerPresence::OpenController() {
    update_mode_ = false;
    device_.reset();
    if (OpenUpdateModeDevice()) {
        update_mode_ = true;
        return;
    }
    FindGameController();
    OpenNormalModeDevice();
}

void ControllerPresence::Start(ControllerImage& image) {
    OpenController();
    image.context.stick_sensitivity.fill(1);
    // A boot loader knows none of the read's commands: the image counts as not read, as when the
    // session cannot be opened, without sending it a command it would have to refuse.
    const ImageReadResult read = update_mode_ ? ImageReadResult{} : CommandSequences(protocol_).ReadImage(image);
    image_read_ok_ = read.session_opened && read.last_block_read;
    if (image_read_ok_) {
        image.FillEmptyNamesWithDefaults();
    } else {
        image.SetAllNamesToDefaults();
    }
}

PresenceChange ControllerPresence::HandleDeviceChange(DeviceChange change, ControllerImage& image) {
    if (change == DeviceChange::Arrival) return OnArrival(image);
    OnRemoval();
    return {};
}

PresenceChange ControllerPresence::OnArrival(ControllerImage& image) {
    PresenceChange outcome;
    device_.reset();
    ReleaseGameController();
    if (OpenUpdateModeDevice()) {
        update_mode_ = true;
        return outcome;
    }
    FindGameController();
    OpenNormalModeDevice();
    if (!device_open()) return outcome;
    // The pad is back in its normal mode (after a flash, or plugged in again): the handle is no
    // longer the boot loader's, whoever set the flag.
    update_mode_ = false;
    outcome.read = CommandSequences(protocol_).ReadImage(image);
    if (!outcome.read.session_opened) return outcome;  // the previous outcome stands
    outcome.image_read = true;
    image_read_ok_ = outcome.read.last_block_read;
    if (image_read_ok_) image.FillEmptyNamesWithDefaults();
    outcome.image_refreshed = image_read_ok_;
    return outcome;
}

void ControllerPresence::OnRemoval() {
    device_.reset();
    if (update_mode_) {
        (void)OpenUpdateModeDevice();  // still there when another HID device left
        return;
    }
    ReleaseGameController();
    FindGameController();
    device_ = OpenGameControllerPath();
}

}  // namespace halvex
