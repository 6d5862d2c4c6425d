// halvexctl devices: every HID interface of the pad's two identities, and whether it can be opened.
#include <cstdio>

#include "config/build_constants.h"
#include "commands.h"
#include "pad_session.h"

namespace halvexctl {
namespace {

// Returns null for every device that is neither identity, and RunDevices skips those.
const char* ModeOf(const halvex::HidDeviceEntry& e) {
    using namespace halvex::build;
    if (e.vendor_id == kUpdateModeVendorId && e.product_id == kUpdateModeProductId) return "update";
    if (e.vendor_id == NormalModeVendorId && e.product_id == NormalModeProductId) return "normal";
    return nullptr;
}

const char* AccessText(halvex::DeviceAccess access) {
    switch (access) {
        case halvex::DeviceAccess::Openable: return "openable";
        case halvex::DeviceAccess::PermissionDenied: return "no-permission";
        case halvex::DeviceAccess::Unavailable: return "unavailable";
    }
    // Reached only for a value the switch does not list, which is then shown as unavailable.
    return "unavailable";
}

}  // namespace

int RunDevices(const GlobalOptions& options, std::span<const std::string> args) {
    if (!args.empty()) return Fail("devices takes no arguments", kExitUsage);
    std::string error;
    auto bus = MakeDeviceBus(options, error);
    if (!bus) return Fail(error);
    bool any_openable = false;
    bool any_denied = false;
    for (const auto& e : bus->Enumerate()) {
        const char* mode = ModeOf(e);
        if (!mode) continue;
        // The mode is left-aligned in 6 columns and the ids in 4 hex digits, so 0x1a prints as
        // "001a".
        std::printf("%-6s %04x:%04x %s %s\n", mode, e.vendor_id, e.product_id, e.path.c_str(), AccessText(e.access));
        any_openable = any_openable || e.access == halvex::DeviceAccess::Openable;
        any_denied = any_denied || e.access == halvex::DeviceAccess::PermissionDenied;
    }
    // The permission hint goes out even when another interface could be opened.
    if (any_denied) std::fprintf(stderr, "halvexctl: a controller is present but may not be opened: %s\n", PermissionHint().c_str());
    // One openable interface is enough for success. Only denied ones give kExitFailure with the
    // hint alone, and none at all gives "no controller found".
    if (any_openable) return kExitOk;
    return any_denied ? kExitFailure : Fail("no controller found");
}

}  // namespace halvexctl
