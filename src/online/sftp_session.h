#pragma once
// A session with the maker's server for a run of files: the profile list and then a whole batch of
// profiles over one verified connection, instead of a connection, a login and an SFTP start per
// file. The connection is made on the first fetch and kept; it is dropped after a failure that
// broke it and made again by the next fetch. A kept connection that went stale while idle (the
// server hung up between two fetches) is replaced once, within the same fetch, before anything was
// received.
// Calls block (run them on a worker) and are serialised by the caller.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>

#include <QByteArray>

#include "online/server_settings.h"

namespace halvex::online {

class SftpConnection;

class SftpSession {
public:
    explicit SftpSession(ServerSettings server);
    ~SftpSession();
    SftpSession(const SftpSession&) = delete;
    SftpSession& operator=(const SftpSession&) = delete;

    // Fetches remote_path into local_path; the file appears only after a complete transfer.
    // Result codes of SFTP_Libssh2.
    [[nodiscard]] int FetchToFile(const std::string& remote_path, const std::filesystem::path& local_path,
                                  std::stop_token stop);
    // Fetches remote_path into out; a file longer than max_size fails (kSftpTransferFailed) and
    // leaves out empty.
    [[nodiscard]] int FetchToBuffer(const std::string& remote_path, std::size_t max_size, QByteArray& out,
                                    std::stop_token stop);

    // A connection is open and usable.
    [[nodiscard]] bool connected() const;
    // Connections made so far (one per batch unless a failure broke one).
    [[nodiscard]] int connections_made() const { return connections_made_; }
    [[nodiscard]] const ServerSettings& settings() const { return server_; }

private:
    class Sink;
    class FileSink;
    class BufferSink;
    [[nodiscard]] int Fetch(const std::string& remote_path, Sink& sink, std::stop_token stop);
    [[nodiscard]] int FetchOnce(const std::string& remote_path, Sink& sink, const std::stop_token& stop,
                                bool& received);

    ServerSettings server_;
    std::unique_ptr<SftpConnection> connection_;
    int connections_made_ = 0;
};

}  // namespace halvex::online
