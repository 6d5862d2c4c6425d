#pragma once
// The maker's server as the source of the profile download: one SFTP session kept for the list
// and for every batch the screen starts, so a batch costs one login rather than one per file.
// Safe to call from several workers; they take turns.

#include <mutex>

#include "online/profile_source.h"
#include "online/server_settings.h"
#include "online/sftp_session.h"

namespace halvex::online {

class ServerProfileSource : public ProfileSource {
public:
    explicit ServerProfileSource(ServerSettings server);

    [[nodiscard]] bool connected() const override;
    [[nodiscard]] bool Resolve() override;
    [[nodiscard]] int FetchList(QByteArray& out, std::stop_token stop) override;
    [[nodiscard]] int FetchProfile(const QByteArray& raw_name, const std::filesystem::path& local_path,
                                   std::stop_token stop) override;

    [[nodiscard]] int connections_made() const;

private:
    mutable std::mutex mutex_;
    SftpSession session_;
};

}  // namespace halvex::online
