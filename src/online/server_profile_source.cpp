/*
 * Implements ProfileSource over one kept SftpSession. Every session call runs under mutex_, so
 * concurrent workers make their transfers one at a time on the same connection.
 */
#include "online/server_profile_source.h"

#include "online/profile_list.h"
#include "online/sftp_libssh2.h"

namespace halvex::online {

ServerProfileSource::ServerProfileSource(ServerSettings server) : session_(std::move(server)) {}

bool ServerProfileSource::connected() const {
    const std::lock_guard lock(mutex_);
    return session_.connected();
}

// Takes no lock, so a lookup does not wait behind a running transfer. Only whether the host
// resolves is used; the address is dropped.
bool ServerProfileSource::Resolve() {
    return SFTP_Libssh2::ResolveServer(session_.settings().host).has_value();
}

int ServerProfileSource::FetchList(QByteArray& out, std::stop_token stop) {
    const std::lock_guard lock(mutex_);
    // kMaxProfileListSize is passed as the limit for the list's buffer.
    return session_.FetchToBuffer(std::string(kProfileListPath), kMaxProfileListSize, out, std::move(stop));
}

int ServerProfileSource::FetchProfile(const QByteArray& raw_name, const std::filesystem::path& local_path,
                                      std::stop_token stop) {
    const std::lock_guard lock(mutex_);
    return session_.FetchToFile(RemoteProfilePath(raw_name), local_path, std::move(stop));
}

int ServerProfileSource::connections_made() const {
    const std::lock_guard lock(mutex_);
    return session_.connections_made();
}

}  // namespace halvex::online
