#pragma once
// The key firmware packages are encrypted with. It ships inside every copy of the program, so it
// protects nothing secret; it is a setting (group "firmware", key "key", 16 ASCII characters) whose
// default is the build's constant, so a maker who changes keys or a test can point the tool at
// packages made with another one. Never logged or shown.

#include <optional>
#include <string_view>

#include <QString>

#include "online/firmware_crypto.h"

namespace halvex::online {

// The build's key.
[[nodiscard]] FirmwareKey DefaultFirmwareKey();
// Exactly 16 printable ASCII characters; nullopt otherwise.
[[nodiscard]] std::optional<FirmwareKey> FirmwareKeyFromText(std::string_view text);

// The user's setting, the build's key when it is absent or unusable.
[[nodiscard]] FirmwareKey LoadFirmwareKey();
// From an INI file (the one that names the server); the build's key when the file has none;
// nullopt when the file cannot be read or its key is unusable.
[[nodiscard]] std::optional<FirmwareKey> LoadFirmwareKeyFromFile(const QString& path);

}  // namespace halvex::online
