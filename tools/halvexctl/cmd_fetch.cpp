// halvexctl fetch: one file from the maker's server (or the one the settings name).
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include <QString>
#include <vector>

#include "commands.h"
#include "server_options.h"
#include "online/server_settings.h"
#include "online/sftp_libssh2.h"

namespace halvexctl {
namespace {

using halvex::online::SFTP_Libssh2;

// Set only by OnInterrupt and read only by the watcher thread in RunFetch.
std::atomic<bool> g_interrupted{false};
// Only a lock-free atomic may be stored from a signal handler with defined behaviour.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnInterrupt(int) { g_interrupted.store(true); }

struct FetchArgs {
    ServerOptions server;
    std::vector<std::string> paths;
};

// TakeServerOption may step i past an option's value. What remains must be exactly two plain
// words, REMOTE_PATH then LOCAL_FILE, and any other "--" word fails.
[[nodiscard]] std::optional<FetchArgs> Parse(std::span<const std::string> args) {
    FetchArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionTaken taken = TakeServerOption(args, i, out.server);
        if (taken == OptionTaken::kMissingValue) return std::nullopt;
        if (taken == OptionTaken::kYes) continue;
        if (args[i].rfind("--", 0) == 0) return std::nullopt;
        out.paths.push_back(args[i]);
    }
    if (out.paths.size() != 2) return std::nullopt;
    return out;
}

}  // namespace

int RunFetch(const GlobalOptions&, std::span<const std::string> args) {
    const auto parsed = Parse(args);
    if (!parsed) {
        return Fail("usage: fetch " + std::string(kServerOptionsUsage) + " REMOTE_PATH LOCAL_FILE", kExitUsage);
    }
    std::string problem;
    const auto settings = ResolveServerSettings(parsed->server, problem);
    if (!settings) return Fail(problem, kExitUsage);

    // The handlers are installed before the watcher starts and stay installed after RunFetch
    // returns.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    // A signal handler may only set a flag; this watcher turns it into a stop request.
    std::stop_source interrupt;
    // Polling every 20 ms means a signal becomes a stop request about 20 ms later at most.
    std::jthread watcher([&interrupt](std::stop_token done) {
        constexpr std::chrono::milliseconds kWatchPeriod{20};
        // done is the jthread's own token, stopped by request_stop below or when watcher is
        // destroyed.
        while (!done.stop_requested()) {
            if (g_interrupted.load()) {
                interrupt.request_stop();
                return;
            }
            std::this_thread::sleep_for(kWatchPeriod);
        }
    });
    auto& client = SFTP_Libssh2::Instance();
    // The download gets the interrupt token, so Ctrl-C can end it early.
    const int result = client.DownloadToFile(*settings, parsed->paths[0], parsed->paths[1], interrupt.get_token());
    // The download is over, so the watcher is told to stop; the jthread joins it when RunFetch
    // returns.
    watcher.request_stop();
    // The numeric result is printed on stdout even when it is a failure, before the failure exit.
    if (!WriteStdout(std::to_string(result) + "\n")) return Fail("cannot write to standard output");
    if (result != halvex::online::kSftpOk) return Fail("fetch failed with result " + std::to_string(result));
    return kExitOk;
}

}  // namespace halvexctl
