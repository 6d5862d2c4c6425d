#pragma once
// Fixed values of this build. Those a deployment or a test may need to change (server, account,
// keys, known-hosts file) are only the defaults of settings; see the settings readers.

#include <array>
#include <cstdint>
#include <string_view>

namespace halvex::build {

inline constexpr std::string_view kAppTitle = "Halvex software v1.63";

// USB identities. The boot loader's identity is fixed by the controller; the normal-mode one is ours.
inline constexpr uint16_t kUpdateModeVendorId = 0x0079;
inline constexpr uint16_t kUpdateModeProductId = 0x1836;
inline constexpr uint16_t NormalModeVendorId = 0x1209;   // pid.codes range used by the pad
inline constexpr uint16_t NormalModeProductId = 0x4858;  // "HX"

// Mask XOR-ed with each payload offset of SESSION_OPEN; the pad's firmware checks it.
inline constexpr uint8_t kSessionOpenMask = 0x3C;

// Profile file scrambling: seed text (16 ASCII characters), accumulator start value and the
// 4-character trailer marker. Changing any of them makes existing profile files unreadable.
inline constexpr std::string_view kFileKeySeed = "HalvexProfileKey";
inline constexpr uint32_t kFileKeyStart = 0x5A17C3E9u;
inline constexpr std::string_view kFileMarker = "HVXP";
static_assert(kFileKeySeed.size() == 16);
static_assert(kFileMarker.size() == 4);

// Maker's SFTP server: defaults of the server settings.
inline constexpr std::string_view kServerHost = "sftp.halvex.com";
inline constexpr uint16_t kServerPort = 22;
inline constexpr std::string_view kServerUser = "hx300client";   // 11 characters
inline constexpr std::string_view kServerPassword = "Hx300-Pr0f1l";  // 12 characters
inline constexpr std::string_view kKnownHostsFile = "known_hosts";  // installed data folder, or beside the program
static_assert(kServerUser.size() == 11);
static_assert(kServerPassword.size() == 12);

// Firmware package key (AES-128): default of the firmware key setting.
inline constexpr std::string_view firmware_key = "Hx7kQ2mZp9Lw4Rt8";
static_assert(firmware_key.size() == 16);

// Single instance: lock file and local server name.
inline constexpr std::string_view kInstanceName = "halvex-software-single-instance";

// Settings organisation and application (QSettings), and the maker's web site.
inline constexpr std::string_view kSettingsOrganisation = "Zelvo";
inline constexpr std::string_view kSettingsApplication = "Halvex software";
inline constexpr std::string_view kWebSite = "https://www.halvex.com/";

}  // namespace halvex::build
