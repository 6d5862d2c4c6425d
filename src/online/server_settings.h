#pragma once
// Where and how to reach the maker's SFTP server. Every value is a setting whose default is the
// build constant, so a deployment or a test can point the tool elsewhere.

#include <QString>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace halvex::online {

struct ServerSettings {
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
    static constexpr std::chrono::milliseconds kDefaultSessionTimeout{30'000};

    std::string host;
    uint16_t port = 0;
    std::string user;
    std::string password;  // never logged or shown
    std::string known_hosts_file;
    std::chrono::milliseconds connect_timeout = kDefaultConnectTimeout;
    std::chrono::milliseconds session_timeout = kDefaultSessionTimeout;

    // The build's defaults; the known-hosts file is DefaultKnownHostsFile for this program.
    [[nodiscard]] static ServerSettings Defaults();
    // Defaults overridden by the user's settings (organisation and application of the build). A
    // damaged setting gives the build's values as a whole; problem, when given, says why.
    [[nodiscard]] static ServerSettings Load(std::string* problem = nullptr);
    // Defaults overridden by an INI file; nullopt when the file cannot be read or a value is bad,
    // with the reason in problem when given.
    [[nodiscard]] static std::optional<ServerSettings> LoadFromFile(const QString& path, std::string* problem = nullptr);
};

// The installed data folder's known_hosts (share/halvex/known_hosts) when the program runs from an
// installed tree that has one, otherwise known_hosts beside the program (a portable copy).
[[nodiscard]] std::string DefaultKnownHostsFile(const std::filesystem::path& program_folder);
// Largest password file read; a bigger one is refused, never read on.
inline constexpr std::size_t kMaxPasswordFileSize = 4096;

// The password in a file: its first line without the line ending. Only a regular file of at most
// kMaxPasswordFileSize bytes holding a non-empty first line is taken; otherwise nullopt and why
// in problem, and no password is to be sent.
[[nodiscard]] std::optional<std::string> ReadPasswordFile(const std::filesystem::path& path, std::string& problem);

}  // namespace halvex::online
