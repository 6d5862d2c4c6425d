#pragma once
// The background check for newer firmware: the server's version file "ver.upt" names the latest
// version in its first four characters ("1.52"). Versions are compared as plain text, character
// codes left to right, as the pad's own version texts are ("1.5" is not older than "1.05").
//
// CheckServerVersion is a worker's body: it blocks on the network (each step bounded by the
// server settings' time-outs) and returns early once stop is requested.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

#include <QString>

#include "online/remote_file_reader.h"

namespace halvex::online {

inline constexpr std::string_view kFirmwareFolder = "/HX300/Firmware_updates_HX300_ES/";
inline constexpr std::string_view kVersionFilePath = "/HX300/Firmware_updates_HX300_ES/ver.upt";
inline constexpr std::string_view kPackageExtension = ".upt";
inline constexpr std::size_t kVersionTextLength = 4;
// Bytes of the version file read by the start-up screen and by general settings and the download.
inline constexpr std::size_t kStartupVersionBufferSize = 1024;
inline constexpr std::size_t kSettingsVersionBufferSize = 256;
inline constexpr int kVersionCheckAttempts = 2;

struct ServerVersion {
    bool known = false;   // an attempt fetched the version file
    QString text;         // its first four characters; empty unless known
    int attempts = 0;     // attempts made (1 or 2; 0 when stopped before the first)
    int last_result = kSftpNoConnection;  // SftpResult of the last attempt
    bool stopped = false; // stop was requested before an answer came
};

// Up to two attempts to read the version file into a cleared buffer of buffer_size bytes.
[[nodiscard]] ServerVersion CheckServerVersion(std::stop_token stop, RemoteFileReader& server, std::size_t buffer_size);
[[nodiscard]] ServerVersion CheckServerVersion(std::stop_token stop, SFTP_Libssh2& client, const ServerSettings& server,
                                               std::size_t buffer_size);

// The version text of a version file: its bytes up to the first zero, as code page 1252 text
// (the file is ASCII), cut to four characters. "1.52\r\n" gives "1.52"; a shorter file a shorter text.
[[nodiscard]] QString VersionFileText(std::span<const uint8_t> buffer);

// The remote path of the package a version text names: folder + text + ".upt". Only digits and one
// point name a file ("1.52", "10.0", "1.5"); anything else is outside input that would build
// another path, and gives nullopt.
[[nodiscard]] std::optional<std::string> PackagePathFor(const QString& version_text);

// The server's text is newer when it compares greater than the controller's.
[[nodiscard]] bool IsNewerFirmware(const QString& server_text, const QString& controller_text);

}  // namespace halvex::online
