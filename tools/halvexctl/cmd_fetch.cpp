// halvexctl fetch: one file from the maker's server (or the one the settings name).
#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

#include <QString>

#include "commands.h"
#include "online/server_settings.h"
#include "online/sftp_libssh2.h"

namespace halvexctl {
namespace {

using halvex::online::ServerSettings;
using halvex::online::SFTP_Libssh2;

std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnInterrupt(int) { g_interrupted.store(true); }

struct FetchArgs {
    std::optional<std::string> settings_file, host, port, user, password_file, known_hosts;
    std::vector<std::string> paths;
};

[[nodiscard]] std::optional<FetchArgs> Parse(std::span<const std::string> args) {
    FetchArgs out;
    const std::pair<const char*, std::optional<std::string>*> options[] = {
        {"--settings", &out.settings_file}, {"--server", &out.host},          {"--port", &out.port},
        {"--user", &out.user},              {"--password-file", &out.password_file},
        {"--known-hosts", &out.known_hosts},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool matched = false;
        for (const auto& [name, target] : options) {
            if (args[i] != name) continue;
            if (i + 1 >= args.size()) return std::nullopt;
            *target = args[++i];
            matched = true;
        }
        if (matched) continue;
        if (args[i].rfind("--", 0) == 0) return std::nullopt;
        out.paths.push_back(args[i]);
    }
    if (out.paths.size() != 2) return std::nullopt;
    return out;
}

// Settings file (or the user's settings), then the command-line overrides; nullopt with a message.
[[nodiscard]] std::optional<ServerSettings> Settings(const FetchArgs& a, std::string& problem) {
    std::string why;
    std::optional<ServerSettings> s =
        a.settings_file ? ServerSettings::LoadFromFile(QString::fromStdString(*a.settings_file), &why)
                        : ServerSettings::Load(&why);
    // Unlike the screens, a command-line run does not fall back to the build's server and password.
    if (!s || !why.empty()) return problem = "unusable settings: " + why, std::nullopt;
    if (a.host) s->host = *a.host;
    if (a.user) s->user = *a.user;
    if (a.known_hosts) s->known_hosts_file = *a.known_hosts;
    if (a.port) {
        char* end = nullptr;
        const long port = std::strtol(a.port->c_str(), &end, 10);
        if (*end || port <= 0 || port > 65535) return problem = "bad port " + *a.port, std::nullopt;
        s->port = static_cast<uint16_t>(port);
    }
    if (a.password_file) {
        auto password = halvex::online::ReadPasswordFile(*a.password_file, why);
        if (!password) return problem = "--password-file: " + why, std::nullopt;
        s->password = std::move(*password);
    }
    return s;
}

}  // namespace

int RunFetch(const GlobalOptions&, std::span<const std::string> args) {
    const auto parsed = Parse(args);
    if (!parsed) {
        return Fail("usage: fetch [--settings FILE] [--server HOST] [--port N] [--user NAME] "
                    "[--password-file FILE] [--known-hosts FILE] REMOTE_PATH LOCAL_FILE", kExitUsage);
    }
    std::string problem;
    const auto settings = Settings(*parsed, problem);
    if (!settings) return Fail(problem, kExitUsage);

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    auto& client = SFTP_Libssh2::Instance();
    const int result = client.DownloadToFile(*settings, parsed->paths[0], parsed->paths[1], &g_interrupted);
    if (!WriteStdout(std::to_string(result) + "\n")) return Fail("cannot write to standard output");
    if (result != halvex::online::kSftpOk) return Fail("fetch failed with result " + std::to_string(result));
    return kExitOk;
}

}  // namespace halvexctl
