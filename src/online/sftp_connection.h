#pragma once
// One verified SFTP connection kept open for several files: the client's connect, host-key check,
// password login and SFTP start once, then one remote file after another. Each step is bounded by
// the settings' time-outs and by the stop token of the call that runs it. After a time-out, a
// cancel or a lost link the connection is no longer usable and is dropped, not reused.
// Not for concurrent use; its owner serialises the calls. Defined with the client
// (sftp_libssh2.cpp), whose connection steps it shares.

#include <sys/types.h>

#include <memory>
#include <span>
#include <stop_token>
#include <string>

#include "online/server_settings.h"

namespace halvex::online {

class SftpConnection {
public:
    explicit SftpConnection(ServerSettings server);
    // Says goodbye on a healthy link (bounded by a short time-out); shuts a broken one at once.
    ~SftpConnection();
    SftpConnection(const SftpConnection&) = delete;
    SftpConnection& operator=(const SftpConnection&) = delete;

    // Connects and logs in; kSftpOk or the client's result code. Once per connection.
    [[nodiscard]] int Start(std::stop_token stop);
    // Opens a remote file for reading (closing the previous one); kSftpOk or a result code.
    [[nodiscard]] int OpenFile(const std::string& remote_path, std::stop_token stop);
    // One read of the open file: bytes read, 0 at its end, or minus a result code.
    [[nodiscard]] ssize_t Read(std::span<char> chunk);
    // The result code of a negative Read, recorded as the client's last error.
    [[nodiscard]] int ReadFailure(ssize_t n) const;
    // Closes the open file; false when that broke the link.
    [[nodiscard]] bool CloseFile();
    // Started, and nothing has broken the link since.
    [[nodiscard]] bool usable() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace halvex::online
