#pragma once
// The tool's SFTP client: every call connects, checks the server's host key against the
// known-hosts file, logs in with a password, reads one file in 1024-byte chunks and disconnects.
// Calls block the calling thread (run them on a worker), each step bounded by the settings'
// time-outs and by an optional stop token (a closing screen's job is asked to stop through it).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "online/server_settings.h"

namespace halvex::online {

// Result codes of DownloadToFile / DownloadToMemory.
enum SftpResult : int {
    kSftpOk = 0,
    kSftpNoConnection = -1,        // no TCP connection, no SSH session, untrusted host key, time-out before login
    kSftpNoPasswordMethod = 1,     // the server does not offer "password" for this user
    kSftpPasswordRejected = 2,
    kSftpStartFailed = 3,          // SFTP subsystem
    kSftpRemoteOpenFailed = 4,
    kSftpLocalFileFailed = 5,      // the local file could not be created or written
    kSftpTransferFailed = 6,       // a read failed or timed out part way; nothing is kept
    kSftpCancelled = 7,            // a stop was requested; nothing is kept
};

class SFTP_Libssh2 {
public:
    static constexpr std::size_t kChunkSize = 1024;

    // The one process-wide client.
    [[nodiscard]] static SFTP_Libssh2& Instance();

    // Initialises libssh2 once per process (it is shut down once at exit); false if that failed.
    [[nodiscard]] static bool InitSockets();

    // Looks a host name up; returns the first address as numeric text, nullopt when it is unknown.
    [[nodiscard]] static std::optional<std::string> ResolveServer(const std::string& host);

    // Fetches remote_path into local_path. The file appears only when the whole transfer succeeded
    // (written beside it under a temporary name, then renamed).
    [[nodiscard]] int DownloadToFile(const ServerSettings& server, const std::string& remote_path,
                                     const std::filesystem::path& local_path,
                                     std::stop_token stop = {});

    // Fetches remote_path into dest: never past dest.size(); a shorter file leaves the rest of dest
    // as it was; an empty dest reads nothing. received, when given, gets the bytes stored.
    [[nodiscard]] int DownloadToMemory(const ServerSettings& server, std::span<uint8_t> dest,
                                       const std::string& remote_path,
                                       std::stop_token stop = {}, std::size_t* received = nullptr);

    // Text of the calling thread's most recent failure; diagnostics only, nothing shows it.
    [[nodiscard]] std::string last_error() const;

private:
    SFTP_Libssh2() = default;
};

}  // namespace halvex::online
