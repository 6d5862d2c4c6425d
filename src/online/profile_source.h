#pragma once
// Where the profile download's workers get the list and the profile files from: the maker's
// server (ServerProfileSource), or a stand-in in tests and picture runs. Calls block and take the
// worker's stop token; results are the SFTP client's result codes.

#include <filesystem>
#include <stop_token>

#include <QByteArray>

namespace halvex::online {

class ProfileSource {
public:
    virtual ~ProfileSource() = default;

    // A connection is open, so the server's name need not be looked up again.
    [[nodiscard]] virtual bool connected() const = 0;
    // Looks the server's name up; false when it is unknown.
    [[nodiscard]] virtual bool Resolve() = 0;
    // The list file's bytes.
    [[nodiscard]] virtual int FetchList(QByteArray& out, std::stop_token stop) = 0;
    // The profile file named raw_name on the server, into local_path (complete or not at all).
    [[nodiscard]] virtual int FetchProfile(const QByteArray& raw_name, const std::filesystem::path& local_path,
                                           std::stop_token stop) = 0;
};

}  // namespace halvex::online
