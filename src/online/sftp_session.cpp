/*
 * Fetches remote files over one kept SftpConnection and hands the bytes to a Sink picked by the
 * public call: FileSink writes through a QSaveFile, BufferSink appends to the caller's QByteArray
 * up to a limit. Fetch runs FetchOnce and, if a reused connection was dropped before any byte
 * arrived and no stop was asked, runs it once more on a fresh connection. FetchOnce opens the
 * remote file, calls Begin, feeds each chunk to Write, then ends with Commit or Abort. The sinks
 * live for one call; the connection and its counter live in the session.
 */
#include "online/sftp_session.h"

#include <QFile>
#include <QSaveFile>

#include <array>
#include <optional>
#include <span>

#include "online/sftp_connection.h"
#include "online/sftp_libssh2.h"

namespace halvex::online {

// Where the bytes of one fetch go.
class SftpSession::Sink {
public:
    virtual ~Sink() = default;
    // Called in the order Begin, any number of Write calls, then Commit or Abort; each returns an
    // SftpResult code.
    [[nodiscard]] virtual int Begin() = 0;
    [[nodiscard]] virtual int Write(std::span<const char> bytes) = 0;
    [[nodiscard]] virtual int Commit() = 0;
    virtual void Abort() = 0;
};

// Written beside the target under a temporary name and renamed over it when complete.
class SftpSession::FileSink : public Sink {
public:
    explicit FileSink(const std::filesystem::path& path) : path_(QFile::decodeName(path.native().c_str())) {}
    int Begin() override {
        // emplace replaces any QSaveFile left by an earlier Begin, so a retried fetch starts a
        // fresh temporary file.
        file_.emplace(path_);
        return file_->open(QIODevice::WriteOnly) ? kSftpOk : kSftpLocalFileFailed;
    }
    int Write(std::span<const char> bytes) override {
        const auto size = static_cast<qint64>(bytes.size());
        return file_->write(bytes.data(), size) == size ? kSftpOk : kSftpLocalFileFailed;
    }
    int Commit() override { return file_->commit() ? kSftpOk : kSftpLocalFileFailed; }
    // The temporary file goes; nothing of a failed transfer is left.
    void Abort() override { file_.reset(); }

private:
    QString path_;
    std::optional<QSaveFile> file_;
};

class SftpSession::BufferSink : public Sink {
public:
    BufferSink(QByteArray& out, std::size_t max_size) : out_(out), max_size_(max_size) {}
    int Begin() override {
        out_.clear();
        return kSftpOk;
    }
    int Write(std::span<const char> bytes) override {
        // The limit is checked before appending: with max_size 1500 and 1024 bytes held, a second
        // 1024-byte chunk gives 2048 > 1500 and fails, and FetchOnce then calls Abort, which
        // empties out.
        if (static_cast<std::size_t>(out_.size()) + bytes.size() > max_size_) return kSftpTransferFailed;
        out_.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        return kSftpOk;
    }
    int Commit() override { return kSftpOk; }
    void Abort() override { out_.clear(); }

private:
    QByteArray& out_;
    std::size_t max_size_;
};

SftpSession::SftpSession(ServerSettings server) : server_(std::move(server)) {}

SftpSession::~SftpSession() = default;

bool SftpSession::connected() const { return connection_ && connection_->usable(); }

int SftpSession::FetchToFile(const std::string& remote_path, const std::filesystem::path& local_path,
                             std::stop_token stop) {
    FileSink sink(local_path);
    return Fetch(remote_path, sink, std::move(stop));
}

int SftpSession::FetchToBuffer(const std::string& remote_path, std::size_t max_size, QByteArray& out,
                               std::stop_token stop) {
    BufferSink sink(out, max_size);
    return Fetch(remote_path, sink, std::move(stop));
}

int SftpSession::Fetch(const std::string& remote_path, Sink& sink, std::stop_token stop) {
    // Taken before FetchOnce, because FetchOnce may create or drop the connection.
    const bool reused = connected();
    bool received = false;
    const int rc = FetchOnce(remote_path, sink, stop, received);
    // A kept connection the server hung up on while it was idle: one fresh connection, at once.
    const bool stale = rc != kSftpOk && reused && !connection_ && !received && !stop.stop_requested();
    if (!stale) return rc;
    // received is still false here, and the sink's Begin runs again, restarting its output.
    return FetchOnce(remote_path, sink, stop, received);
}

int SftpSession::FetchOnce(const std::string& remote_path, Sink& sink, const std::stop_token& stop,
                           bool& received) {
    if (!connected()) {
        // Counted before Start, so failed connection attempts are counted too.
        connection_ = std::make_unique<SftpConnection>(server_);
        ++connections_made_;
        if (const int rc = connection_->Start(stop); rc != kSftpOk) {
            connection_.reset();
            return rc;
        }
    }
    // Whatever ends this fetch, a connection that can no longer be trusted goes with it.
    const auto finish = [this](int rc) {
        if (connection_ && !connection_->usable()) connection_.reset();
        return rc;
    };
    if (const int rc = connection_->OpenFile(remote_path, stop); rc != kSftpOk) return finish(rc);
    // Begin failed, so the sink gets no Abort; only the remote file is closed.
    if (const int rc = sink.Begin(); rc != kSftpOk) {
        (void)connection_->CloseFile();
        return finish(rc);
    }
    std::array<char, SFTP_Libssh2::kChunkSize> chunk{};
    for (;;) {
        const ssize_t n = connection_->Read(chunk);
        // A zero-byte read is the end of the file.
        if (n == 0) break;
        if (n < 0) {
            sink.Abort();
            // ReadFailure turns the negative value into a result code; the file is closed only
            // while the connection is still usable.
            const int rc = connection_->ReadFailure(n);
            if (connection_->usable()) (void)connection_->CloseFile();
            return finish(rc);
        }
        // Set before Write, so even a failed write bars the retry in Fetch.
        received = true;
        if (const int rc = sink.Write(std::span<const char>(chunk.data(), static_cast<std::size_t>(n)));
            rc != kSftpOk) {
            sink.Abort();
            (void)connection_->CloseFile();
            return finish(rc);
        }
    }
    // The bytes are complete: a close that breaks the link costs the connection, not the file.
    const int rc = sink.Commit();
    (void)connection_->CloseFile();
    return finish(rc);
}

}  // namespace halvex::online
