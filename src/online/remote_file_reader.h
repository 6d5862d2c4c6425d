#pragma once
// What the firmware check and download need of the server: one remote file read into memory.
// SftpFileReader is the tool's SFTP client with the server's settings; tests may wrap it.

#include <stop_token>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "online/server_settings.h"
#include "online/sftp_libssh2.h"

namespace halvex::online {

struct MemoryDownload {
    int result = kSftpNoConnection;  // an SftpResult
    std::size_t received = 0;        // bytes stored into the destination
};

class RemoteFileReader {
public:
    virtual ~RemoteFileReader() = default;
    // Fetches remote_path into dest, never past its end; the rest of dest is left as it was.
    [[nodiscard]] virtual MemoryDownload DownloadToMemory(std::span<uint8_t> dest, const std::string& remote_path,
                                                          std::stop_token stop) = 0;
};

class SftpFileReader final : public RemoteFileReader {
public:
    SftpFileReader(SFTP_Libssh2& client, ServerSettings server) : client_(client), server_(std::move(server)) {}

    [[nodiscard]] MemoryDownload DownloadToMemory(std::span<uint8_t> dest, const std::string& remote_path,
                                                  std::stop_token stop) override {
        MemoryDownload out;
        out.result = client_.DownloadToMemory(server_, dest, remote_path, std::move(stop), &out.received);
        return out;
    }

private:
    SFTP_Libssh2& client_;
    ServerSettings server_;
};

}  // namespace halvex::online
