#include "online/sftp_libssh2.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "files/atomic_file.h"
#include "online/sftp_connection.h"
#include "online/ssh_handles.h"

namespace halvex::online {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often a wait looks at the stop token; a closing screen's job stops within this.
constexpr milliseconds kCancelPoll{100};
// Bound of the polite closing messages once the transfer itself is over.
constexpr milliseconds kCloseTimeout{2000};
constexpr std::string_view kComponent = "SFTP_Libssh2";
constexpr std::string_view kFileGoodbye = "Normal Shutdown";
constexpr std::string_view kMemoryGoodbye = "Normal Shutdown.";

thread_local std::string t_last_error;

// Places of failure, recorded in last_error.
enum class Where : int {
    kConnect = 1, kSession = 2, kHandshake = 3, kHostKey = 4, kMethods = 5, kPassword = 6,
    kSftpStart = 7, kRemoteOpen = 8, kLocalFile = 9, kRead = 10, kCancel = 11,
};

int Fail(int code, Where where, std::string_view message) {
    t_last_error = "[" + std::string(kComponent) + "][" + std::to_string(static_cast<int>(where)) + "]" +
                   std::string(message) + "\n";
    return code;
}

// libssh2 lives from the first use to the end of the process: tearing it down per call would pull
// it from under a transfer still running on another thread.
class Library {
public:
    Library() : ok_(libssh2_init(0) == 0) {}
    ~Library() {
        if (ok_) libssh2_exit();
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    [[nodiscard]] bool ok() const { return ok_; }

private:
    bool ok_;
};

struct KeyTypeName {
    int hostkey_type;
    int knownhost_bits;
    std::array<const char*, 3> methods;  // best first; null: unused
};
// An RSA key is asked for with SHA-2 signatures first: current servers refuse SHA-1 "ssh-rsa".
constexpr std::array kKeyTypes = {
    KeyTypeName{LIBSSH2_HOSTKEY_TYPE_ED25519, LIBSSH2_KNOWNHOST_KEY_ED25519, {"ssh-ed25519"}},
    KeyTypeName{LIBSSH2_HOSTKEY_TYPE_ECDSA_256, LIBSSH2_KNOWNHOST_KEY_ECDSA_256, {"ecdsa-sha2-nistp256"}},
    KeyTypeName{LIBSSH2_HOSTKEY_TYPE_ECDSA_384, LIBSSH2_KNOWNHOST_KEY_ECDSA_384, {"ecdsa-sha2-nistp384"}},
    KeyTypeName{LIBSSH2_HOSTKEY_TYPE_ECDSA_521, LIBSSH2_KNOWNHOST_KEY_ECDSA_521, {"ecdsa-sha2-nistp521"}},
    KeyTypeName{LIBSSH2_HOSTKEY_TYPE_RSA, LIBSSH2_KNOWNHOST_KEY_SSHRSA, {"rsa-sha2-512", "rsa-sha2-256", "ssh-rsa"}},
};
constexpr std::string_view kRsaSha1 = "ssh-rsa";

// Host-key methods this libssh2 implements. A name it does not know must never reach
// libssh2_session_method_pref: libssh2 1.10 strips unknown names with an overlapping memcpy.
std::vector<std::string> SupportedHostKeyMethods(LIBSSH2_SESSION* session) {
    const char** names = nullptr;
    const int count = libssh2_session_supported_algs(session, LIBSSH2_METHOD_HOSTKEY, &names);
    std::vector<std::string> supported;
    for (int i = 0; i < count; ++i) supported.emplace_back(names[i]);
    if (count > 0) libssh2_free(session, static_cast<void*>(names));
    return supported;
}

class KnownHosts {
public:
    explicit KnownHosts(LIBSSH2_SESSION* session) : hosts_(libssh2_knownhost_init(session)) {}
    ~KnownHosts() {
        if (hosts_) libssh2_knownhost_free(hosts_);
    }
    KnownHosts(const KnownHosts&) = delete;
    KnownHosts& operator=(const KnownHosts&) = delete;

    [[nodiscard]] bool Read(const std::string& file) {
        return hosts_ && libssh2_knownhost_readfile(hosts_, file.c_str(), LIBSSH2_KNOWNHOST_FILE_OPENSSH) >= 0;
    }
    // Host-key algorithms this file holds keys of, so the server is asked for a key we can check;
    // only those the library implements.
    [[nodiscard]] std::string KeyMethods(const std::vector<std::string>& supported) const {
        std::string methods;
        for (const auto& type : kKeyTypes) {
            if (!HasKeyType(type.knownhost_bits)) continue;
            for (const char* method : type.methods) {
                if (!method || std::find(supported.begin(), supported.end(), method) == supported.end()) continue;
                methods += (methods.empty() ? "" : ",") + std::string(method);
            }
        }
        return methods;
    }
    [[nodiscard]] bool Matches(const std::string& host, uint16_t port, std::span<const char> key, int key_type) const {
        const auto type = std::find_if(kKeyTypes.begin(), kKeyTypes.end(),
                                       [&](const KeyTypeName& t) { return t.hostkey_type == key_type; });
        if (type == kKeyTypes.end()) return false;
        const int mask = LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | type->knownhost_bits;
        return libssh2_knownhost_checkp(hosts_, host.c_str(), port, key.data(), key.size(), mask, nullptr) ==
               LIBSSH2_KNOWNHOST_CHECK_MATCH;
    }

private:
    [[nodiscard]] bool HasKeyType(int bits) const {
        libssh2_knownhost* entry = nullptr;
        libssh2_knownhost* previous = nullptr;
        while (libssh2_knownhost_get(hosts_, &entry, previous) == 0) {
            if ((entry->typemask & LIBSSH2_KNOWNHOST_KEY_MASK) == bits) return true;
            previous = entry;
        }
        return false;
    }
    LIBSSH2_KNOWNHOSTS* hosts_;
};

enum class Stop { kNone, kTimedOut, kCancelled };

// One connection and transfer: the common sequence of both downloads.
class Transfer {
public:
    Transfer(const ServerSettings& server, std::stop_token stop, std::string_view goodbye)
        : server_(server), stop_(std::move(stop)), goodbye_(goodbye) {}

    ~Transfer() {
        if (!session_.get()) return;
        // Closing messages wait at most kCloseTimeout; after a time-out, a cancel or a lost link
        // they are not waited for at all: the socket is shut first so every call returns at once.
        if (broken_ && socket_.get() >= 0) ::shutdown(socket_.get(), SHUT_RDWR);
        libssh2_session_set_timeout(session_.get(), static_cast<long>(kCloseTimeout.count()));
        libssh2_session_set_blocking(session_.get(), 1);
        session_.SetGoodbye(handshake_done_ && !broken_, std::string(goodbye_));
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Steps up to the opened remote file; kSftpOk or the failure's code.
    [[nodiscard]] int Open(const std::string& remote_path) {
        if (int rc = Start(); rc != kSftpOk) return rc;
        return OpenRemote(remote_path);
    }

    // Steps up to the started SFTP subsystem.
    [[nodiscard]] int Start() {
        if (int rc = CreateSession(); rc != kSftpOk) return rc;
        if (int rc = Connect(); rc != kSftpOk) return rc;
        if (int rc = Handshake(); rc != kSftpOk) return rc;
        if (int rc = LogIn(); rc != kSftpOk) return rc;
        return StartSftp();
    }

    // A kept connection serves calls with different stop tokens.
    void SetStop(std::stop_token stop) { stop_ = std::move(stop); }
    [[nodiscard]] bool broken() const { return broken_; }

    // Closes the remote file so the next one can be opened on the same connection.
    [[nodiscard]] bool CloseRemote() {
        if (!file_) return true;
        LIBSSH2_SFTP_HANDLE* handle = file_.release();
        const auto [rc, stop] = Await([&] { return libssh2_sftp_close_handle(handle); });
        if (stop != Stop::kNone || rc != 0) broken_ = true;
        return !broken_;
    }

    // One read of up to chunk.size() bytes: count, 0 at end of file, or a failure code (as negative
    // -kSftpTransferFailed / -kSftpCancelled).
    [[nodiscard]] ssize_t Read(std::span<char> chunk) {
        if (Cancelled()) return -kSftpCancelled;
        const auto [n, stop] = Await([&] { return libssh2_sftp_read(file_.get(), chunk.data(), chunk.size()); });
        if (stop == Stop::kCancelled) return -kSftpCancelled;
        if (stop == Stop::kTimedOut || n < 0) {
            // A status reply from the server leaves the link usable; anything else does not.
            if (stop == Stop::kTimedOut || n != LIBSSH2_ERROR_SFTP_PROTOCOL) broken_ = true;
            return -kSftpTransferFailed;
        }
        return n;
    }

    [[nodiscard]] int ReadFailure(ssize_t n) const {
        if (n == -kSftpCancelled) return Fail(kSftpCancelled, Where::kCancel, "] cancelled");
        return Fail(kSftpTransferFailed, Where::kRead, "] read failed part way");
    }

private:
    [[nodiscard]] bool Cancelled() {
        const bool cancelled = stop_.stop_requested();
        if (cancelled) broken_ = true;
        return cancelled;
    }

    // Waits until the socket is ready in the directions libssh2 needs, in slices that look at the
    // stop token.
    [[nodiscard]] Stop WaitSocket(Clock::time_point deadline, short events) {
        for (;;) {
            if (Cancelled()) return Stop::kCancelled;
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                broken_ = true;
                return Stop::kTimedOut;
            }
            pollfd p{socket_.get(), events, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(std::min(left, kCancelPoll).count()));
            if (ready > 0) return Stop::kNone;
            if (ready < 0 && errno != EINTR) {
                broken_ = true;
                return Stop::kTimedOut;
            }
        }
    }

    [[nodiscard]] short Directions() const {
        const int dir = libssh2_session_block_directions(session_.get());
        short events = 0;
        if (dir & LIBSSH2_SESSION_BLOCK_INBOUND) events |= POLLIN;
        if (dir & LIBSSH2_SESSION_BLOCK_OUTBOUND) events |= POLLOUT;
        return events ? events : static_cast<short>(POLLIN);
    }

    template <typename T>
    [[nodiscard]] bool Again(T result) const {
        if constexpr (std::is_pointer_v<T>) {
            return !result && libssh2_session_last_errno(session_.get()) == LIBSSH2_ERROR_EAGAIN;
        } else {
            return result == LIBSSH2_ERROR_EAGAIN;
        }
    }

    // Repeats a non-blocking libssh2 call until it completes, the step's time-out passes or the
    // stop is requested.
    template <typename F>
    [[nodiscard]] auto Await(F call) -> std::pair<decltype(call()), Stop> {
        const auto deadline = Clock::now() + server_.session_timeout;
        for (;;) {
            auto result = call();
            if (!Again(result)) return {result, Stop::kNone};
            if (const Stop stop = WaitSocket(deadline, Directions()); stop != Stop::kNone) return {result, stop};
        }
    }

    [[nodiscard]] int Stopped(Stop stop, int timeout_code, Where where) const {
        if (stop == Stop::kCancelled) return Fail(kSftpCancelled, Where::kCancel, "] cancelled");
        return Fail(timeout_code, where, "] timed out");
    }

    [[nodiscard]] bool ConnectTo(const addrinfo& address, Clock::time_point deadline) {
        socket_ = UniqueSocket(::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                        address.ai_protocol));
        if (socket_.get() < 0) return false;
        if (::connect(socket_.get(), address.ai_addr, address.ai_addrlen) == 0) return true;
        if (errno != EINPROGRESS) return false;
        if (WaitSocket(deadline, POLLOUT) != Stop::kNone) return false;
        int error = 0;
        socklen_t size = sizeof error;
        return ::getsockopt(socket_.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }

    [[nodiscard]] int Connect() {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(server_.port);
        if (::getaddrinfo(server_.host.c_str(), port.c_str(), &hints, &found) != 0) {
            return Fail(kSftpNoConnection, Where::kConnect, "] 连接失败!");
        }
        const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
        const auto deadline = Clock::now() + server_.connect_timeout;
        for (const addrinfo* a = addresses.get(); a; a = a->ai_next) {
            broken_ = false;
            if (ConnectTo(*a, deadline)) return kSftpOk;
            if (Cancelled()) return Fail(kSftpCancelled, Where::kCancel, "] cancelled");
        }
        socket_.Reset();
        return Fail(kSftpNoConnection, Where::kConnect, "] 连接失败!");
    }

    // The session and the trusted keys come first: without a readable known-hosts file there is
    // no point in connecting.
    [[nodiscard]] int CreateSession() {
        session_.Reset(libssh2_session_init_ex(nullptr, nullptr, nullptr, nullptr));
        if (!session_.get()) return Fail(kSftpNoConnection, Where::kSession, "] 建立SSH会话失败");
        libssh2_session_set_blocking(session_.get(), 0);

        known_ = std::make_unique<KnownHosts>(session_.get());
        if (!known_->Read(server_.known_hosts_file)) {
            return Fail(kSftpNoConnection, Where::kHostKey, "] known-hosts file unreadable");
        }
        host_key_methods_ = known_->KeyMethods(SupportedHostKeyMethods(session_.get()));
        if (!host_key_methods_.empty()) {
            // A failure leaves libssh2's own order in place.
            (void)libssh2_session_method_pref(session_.get(), LIBSSH2_METHOD_HOSTKEY, host_key_methods_.c_str());
        }
        return kSftpOk;
    }

    [[nodiscard]] int Handshake() {
        const auto [rc, stop] = Await([&] { return libssh2_session_handshake(session_.get(), socket_.get()); });
        if (stop != Stop::kNone) return Stopped(stop, kSftpNoConnection, Where::kHandshake);
        if (rc != 0) {
            // Say so when an RSA-only known-hosts entry left nothing but SHA-1 signatures to offer.
            const std::string hint = host_key_methods_ == kRsaSha1
                                         ? " (only ssh-rsa offered: this libssh2 has no rsa-sha2-256/512 host keys)"
                                         : "";
            return Fail(kSftpNoConnection, Where::kHandshake, "] 建立SSH会话失败" + std::to_string(rc) + hint);
        }
        handshake_done_ = true;

        std::size_t length = 0;
        int type = LIBSSH2_HOSTKEY_TYPE_UNKNOWN;
        const char* key = libssh2_session_hostkey(session_.get(), &length, &type);
        // Checked before the user name or the password leaves this machine.
        if (!key || !known_->Matches(server_.host, server_.port, std::span(key, length), type)) {
            return Fail(kSftpNoConnection, Where::kHostKey, "] host key unknown or changed");
        }
        return kSftpOk;
    }

    [[nodiscard]] int LogIn() {
        LIBSSH2_SESSION* s = session_.get();
        const auto user_length = static_cast<unsigned>(server_.user.size());
        const auto [methods, stop] = Await([&] { return libssh2_userauth_list(s, server_.user.c_str(), user_length); });
        if (stop != Stop::kNone) return Stopped(stop, kSftpNoConnection, Where::kMethods);
        if (!methods || !std::strstr(methods, "password")) {
            return Fail(kSftpNoPasswordMethod, Where::kMethods, "] 服务器不支持输入password方式验证!");
        }
        const auto [rc, auth_stop] = Await([&] {
            return libssh2_userauth_password_ex(s, server_.user.c_str(), user_length, server_.password.c_str(),
                                                static_cast<unsigned>(server_.password.size()), nullptr);
        });
        if (auth_stop != Stop::kNone) return Stopped(auth_stop, kSftpNoConnection, Where::kPassword);
        if (rc != 0) return Fail(kSftpPasswordRejected, Where::kPassword, "] 密码错误!");
        return kSftpOk;
    }

    [[nodiscard]] int StartSftp() {
        const auto [sftp, stop] = Await([&] { return libssh2_sftp_init(session_.get()); });
        if (stop != Stop::kNone) return Stopped(stop, kSftpStartFailed, Where::kSftpStart);
        if (!sftp) return Fail(kSftpStartFailed, Where::kSftpStart, "] 初始化FTL对话失败!");
        sftp_.reset(sftp);
        return kSftpOk;
    }

public:
    [[nodiscard]] int OpenRemote(const std::string& remote_path) {
        LIBSSH2_SFTP* sftp = sftp_.get();
        if (Cancelled()) return Fail(kSftpCancelled, Where::kCancel, "] cancelled");
        const auto [handle, open_stop] = Await([&] {
            return libssh2_sftp_open_ex(sftp, remote_path.c_str(), static_cast<unsigned>(remote_path.size()),
                                        LIBSSH2_FXF_READ, 0, LIBSSH2_SFTP_OPENFILE);
        });
        if (open_stop != Stop::kNone) return Stopped(open_stop, kSftpRemoteOpenFailed, Where::kRemoteOpen);
        if (!handle) {
            // A status reply (no such file, no permission) leaves the link usable; anything else does not.
            if (libssh2_session_last_errno(session_.get()) != LIBSSH2_ERROR_SFTP_PROTOCOL) broken_ = true;
            return Fail(kSftpRemoteOpenFailed, Where::kRemoteOpen,
                        "] 打开文件失败! " + std::to_string(libssh2_sftp_last_error(sftp)));
        }
        file_.reset(handle);
        return kSftpOk;
    }

private:
    const ServerSettings& server_;
    std::stop_token stop_;
    std::string_view goodbye_;
    bool handshake_done_ = false;
    bool broken_ = false;  // timed out, cancelled or lost: do not wait for the server any more
    // Destroyed bottom-up: remote file, SFTP subsystem, session, socket.
    UniqueSocket socket_;
    SessionHandle session_;
    std::unique_ptr<KnownHosts> known_;
    std::string host_key_methods_;  // what was offered, empty: libssh2's own list
    SftpSubsystem sftp_;
    RemoteFile file_;
};

}  // namespace

SFTP_Libssh2& SFTP_Libssh2::Instance() {
    static SFTP_Libssh2 instance;
    return instance;
}

bool SFTP_Libssh2::InitSockets() {
    static const Library library;
    return library.ok();
}

std::optional<std::string> SFTP_Libssh2::ResolveServer(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    std::array<char, NI_MAXHOST> text{};
    if (::getnameinfo(found->ai_addr, found->ai_addrlen, text.data(), text.size(), nullptr, 0, NI_NUMERICHOST) != 0) {
        return std::nullopt;
    }
    return std::string(text.data());
}

int SFTP_Libssh2::DownloadToFile(const ServerSettings& server, const std::string& remote_path,
                                 const std::filesystem::path& local_path, std::stop_token stop) {
    if (!InitSockets()) return Fail(kSftpNoConnection, Where::kSession, "] libssh2_init failed");
    Transfer transfer(server, std::move(stop), kFileGoodbye);
    if (const int rc = transfer.Open(remote_path); rc != kSftpOk) return rc;

    // Written under a temporary name beside the target; discarded unless committed. Only a
    // regular file is replaced.
    files::AtomicFile out(local_path);
    if (!out.Open()) {
        return Fail(kSftpLocalFileFailed, Where::kLocalFile, "] 新建本地文件失败 " + local_path.string() + " " + out.error());
    }
    std::array<char, kChunkSize> chunk{};
    for (;;) {
        const ssize_t n = transfer.Read(chunk);
        if (n == 0) break;
        if (n < 0) return transfer.ReadFailure(n);
        if (!out.Write(std::span(chunk).first(static_cast<std::size_t>(n)))) {
            return Fail(kSftpLocalFileFailed, Where::kLocalFile, "] local write failed " + out.error());
        }
    }
    if (!out.Commit()) return Fail(kSftpLocalFileFailed, Where::kLocalFile, "] local commit failed " + out.error());
    return kSftpOk;
}

int SFTP_Libssh2::DownloadToMemory(const ServerSettings& server, std::span<uint8_t> dest,
                                   const std::string& remote_path, std::stop_token stop,
                                   std::size_t* received_out) {
    if (received_out) *received_out = 0;
    if (!InitSockets()) return Fail(kSftpNoConnection, Where::kSession, "] libssh2_init failed");
    Transfer transfer(server, std::move(stop), kMemoryGoodbye);
    if (const int rc = transfer.Open(remote_path); rc != kSftpOk) return rc;

    std::array<char, kChunkSize> chunk{};
    std::size_t received = 0;
    while (received < dest.size()) {
        chunk.fill(0);
        const ssize_t n = transfer.Read(chunk);
        if (n == 0) break;
        if (n < 0) return transfer.ReadFailure(n);
        // Bytes past dest.size() are dropped.
        const std::size_t take = std::min(static_cast<std::size_t>(n), dest.size() - received);
        std::memcpy(dest.data() + received, chunk.data(), take);
        received += take;
        if (received_out) *received_out = received;
    }
    return kSftpOk;
}

std::string SFTP_Libssh2::last_error() const { return t_last_error; }

}  // namespace halvex::online

// SftpConnection (sftp_connection.h): a Transfer kept open across files.
namespace halvex::online {

struct SftpConnection::Parts {
    explicit Parts(ServerSettings s) : server(std::move(s)), transfer(server, {}, kFileGoodbye) {}
    ServerSettings server;  // the transfer refers to it
    Transfer transfer;
    bool started = false;
};

SftpConnection::SftpConnection(ServerSettings server) : parts_(std::make_unique<Parts>(std::move(server))) {}

SftpConnection::~SftpConnection() = default;

int SftpConnection::Start(std::stop_token stop) {
    if (!SFTP_Libssh2::InitSockets()) return Fail(kSftpNoConnection, Where::kSession, "] libssh2_init failed");
    parts_->transfer.SetStop(std::move(stop));
    const int rc = parts_->transfer.Start();
    parts_->started = rc == kSftpOk;
    return rc;
}

int SftpConnection::OpenFile(const std::string& remote_path, std::stop_token stop) {
    parts_->transfer.SetStop(std::move(stop));
    if (!parts_->transfer.CloseRemote()) return Fail(kSftpTransferFailed, Where::kRead, "] link lost");
    return parts_->transfer.OpenRemote(remote_path);
}

ssize_t SftpConnection::Read(std::span<char> chunk) { return parts_->transfer.Read(chunk); }

int SftpConnection::ReadFailure(ssize_t n) const { return parts_->transfer.ReadFailure(n); }

bool SftpConnection::CloseFile() { return parts_->transfer.CloseRemote(); }

bool SftpConnection::usable() const { return parts_->started && !parts_->transfer.broken(); }

}  // namespace halvex::online
