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

ControllerPresence::ControllerPresence(ControllerImage& image, CommandProtocol& protocol, DeviceBus& bus)
    : image_(image), protocol_(protocol), bus_(bus) {}

ControllerPresence::~ControllerPresence() {
    if (device_notification_) bus_.SetChangeHandler({});
}

void ControllerPresence::RegisterForDeviceChanges() {
    bus_.SetChangeHandler([this](DeviceChange change) { HandleDeviceChange(change); });
    device_notification_ = true;
}

DeviceChangeSubscription ControllerPresence::RegisterForDeviceChanges(DeviceChangeOrder order,
                                                                      DeviceChangeHandler handler) {
    return dispatcher_.Subscribe(order, std::move(handler));
}

bool ControllerPresence::OpenUpdateModeDevice() {
    auto& device = image_.context.device_handle;
    for (const auto& entry : bus_.Enumerate()) {
        if (!IsUpdateModeIdentity(entry)) continue;
        device = bus_.Open(entry.path);  // an interface that cannot be opened is skipped
        if (device) return true;
    }
    device.reset();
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

std::unique_ptr<ReportDevice> ControllerPresence::OpenGameControllerPath() {
    if (!game_controller_device_) return nullptr;
    return bus_.Open(*game_controller_device_);
}

void ControllerPresence::ReleaseGameController() {
    game_controller_device_.reset();
    game_controller_count_ = 0;
}

void ControllerPresence::OpenNormalModeDevice() {
    auto& device = image_.context.device_handle;
    device = OpenGameControllerPath();
    if (!device) device = OpenGameControllerPath();  // one more try, as at start-up
}

void ControllerPresence::OpenController() {
    update_mode_ = false;
    image_.context.device_handle.reset();
    if (OpenUpdateModeDevice()) {
        update_mode_ = true;
        return;
    }
    FindGameController();
    OpenNormalModeDevice();
}

void ControllerPresence::Start() {
    RegisterForDeviceChanges();
    OpenController();
    image_.context.stick_sensitivity.fill(1);
    const ImageReadResult read = ReadImage();
    image_read_ok_ = read.session_opened && read.last_block_read;
    if (image_read_ok_) {
        image_.FillEmptyNamesWithDefaults();
    } else {
        image_.SetAllNamesToDefaults();
    }
}

void ControllerPresence::HandleDeviceChange(DeviceChange change) {
    DeviceChangeEvent event{change, false};
    if (change == DeviceChange::Arrival) {
        event.image_refreshed = OnArrival();
    } else {
        OnRemoval();
    }
    dispatcher_.Dispatch(event);
}

// True when the image was re-read and the main screen's refresh is due.
bool ControllerPresence::OnArrival() {
    if (!device_notification_) RegisterForDeviceChanges();
    image_.context.device_handle.reset();
    ReleaseGameController();
    if (OpenUpdateModeDevice()) {
        update_mode_ = true;
        return false;
    }
    FindGameController();
    OpenNormalModeDevice();
    if (!device_open()) return false;
    const ImageReadResult read = ReadImage();
    if (!read.session_opened) return false;  // the previous outcome stands
    image_read_ok_ = read.last_block_read;
    if (image_read_ok_) image_.FillEmptyNamesWithDefaults();
    return image_read_ok_;
}

ImageReadResult ControllerPresence::ReadImage() { return CommandSequences(protocol_).ReadImage(image_); }

void ControllerPresence::OnRemoval() {
    image_.context.device_handle.reset();
    if (update_mode_) {
        (void)OpenUpdateModeDevice();  // still there when another HID device left
        return;
    }
    ReleaseGameController();
    FindGameController();
    image_.context.device_handle = OpenGameControllerPath();
}

}  // namespace halvex
