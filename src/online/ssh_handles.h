#pragma once
// Owners of the four handles of one SFTP transfer. They are destroyed in reverse order of
// creation (remote file, SFTP subsystem, session, socket); the owner switches the session to
// bounded blocking mode first so the polite closing messages cannot hang.

#include <libssh2.h>
#include <libssh2_sftp.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>

namespace halvex::online {

class UniqueSocket {
public:
    UniqueSocket() = default;
    explicit UniqueSocket(int fd) : fd_(fd) {}
    UniqueSocket(UniqueSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueSocket& operator=(UniqueSocket&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~UniqueSocket() { Reset(); }
    [[nodiscard]] int get() const { return fd_; }
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Disconnects (when the handshake was made and the link is healthy) and frees the session.
class SessionHandle {
public:
    SessionHandle() = default;
    SessionHandle(const SessionHandle&) = delete;
    SessionHandle& operator=(const SessionHandle&) = delete;
    ~SessionHandle() {
        if (!session_) return;
        if (say_goodbye_) {
            libssh2_session_disconnect_ex(session_, SSH_DISCONNECT_BY_APPLICATION, description_.c_str(), "");
        }
        libssh2_session_free(session_);
    }
    // Takes a freshly created session (only once per owner).
    void Reset(LIBSSH2_SESSION* session) { session_ = session; }
    [[nodiscard]] LIBSSH2_SESSION* get() const { return session_; }
    void SetGoodbye(bool say_goodbye, std::string description) {
        say_goodbye_ = say_goodbye;
        description_ = std::move(description);
    }

private:
    LIBSSH2_SESSION* session_ = nullptr;
    bool say_goodbye_ = false;
    std::string description_;
};

// The SFTP subsystem and the remote file need only their close call.
struct SftpShutdown {
    void operator()(LIBSSH2_SFTP* sftp) const { libssh2_sftp_shutdown(sftp); }
};
using SftpSubsystem = std::unique_ptr<LIBSSH2_SFTP, SftpShutdown>;

struct RemoteFileClose {
    void operator()(LIBSSH2_SFTP_HANDLE* handle) const { libssh2_sftp_close_handle(handle); }
};
using RemoteFile = std::unique_ptr<LIBSSH2_SFTP_HANDLE, RemoteFileClose>;

}  // namespace halvex::online
