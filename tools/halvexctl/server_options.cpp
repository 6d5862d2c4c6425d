/*
 * Parses the server command-line options, merges them over the saved server settings, and turns
 * SIGINT or SIGTERM into a std::stop_source request. A command's own parser calls TakeServerOption
 * on each argument; ResolveServerSettings then loads a file and applies each value that was given.
 * InterruptStop shares one process-wide flag and the process's handlers, so two overlapping
 * instances would share them too.
 */
#include "server_options.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <utility>

#include <QString>

namespace halvexctl {
namespace {

using halvex::online::ServerSettings;

std::atomic<bool> g_interrupted{false};
// The handler only stores into this flag, which a signal handler may do only when the atomic is
// lock-free.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnInterruptSignal(int) { g_interrupted.store(true); }

constexpr long kMaxPort = 65535;

}  // namespace

OptionTaken TakeServerOption(std::span<const std::string> args, std::size_t& i, ServerOptions& out) {
    const std::pair<const char*, std::optional<std::string>*> options[] = {
        {"--settings", &out.settings_file}, {"--server", &out.host},          {"--port", &out.port},
        {"--user", &out.user},              {"--password-file", &out.password_file},
        {"--known-hosts", &out.known_hosts},
    };
    for (const auto& [name, target] : options) {
        // Exact match only, so a joined form such as --port=22 is not taken here.
        if (args[i] != name) continue;
        // A name as the last argument leaves i unchanged and reports kMissingValue.
        if (i + 1 >= args.size()) return OptionTaken::kMissingValue;
        *target = args[++i];
        return OptionTaken::kYes;
    }
    return OptionTaken::kNo;
}

std::optional<ServerSettings> ResolveServerSettings(const ServerOptions& a, std::string& problem) {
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
        // strtol must consume the whole string: for "22x" end points at x and the port is refused;
        // 0, negatives and anything above 65535 are refused too, so the cast to uint16_t cannot
        // wrap.
        const long port = std::strtol(a.port->c_str(), &end, 10);
        if (*end || port <= 0 || port > kMaxPort) return problem = "bad port " + *a.port, std::nullopt;
        s->port = static_cast<uint16_t>(port);
    }
    if (a.password_file) {
        auto password = halvex::online::ReadPasswordFile(*a.password_file, why);
        if (!password) return problem = "--password-file: " + why, std::nullopt;
        s->password = std::move(*password);
    }
    return s;
}

InterruptStop::InterruptStop() {
    // Cleared first, so a signal caught under an earlier instance does not stop this one at once.
    g_interrupted.store(false);
    std::signal(SIGINT, OnInterruptSignal);
    std::signal(SIGTERM, OnInterruptSignal);
    // Polls every 20 ms because the stop request is not made from the handler itself; the thread
    // ends after its one request or when the destructor asks.
    watcher_ = std::jthread([this](std::stop_token done) {
        constexpr std::chrono::milliseconds kWatchPeriod{20};
        while (!done.stop_requested()) {
            if (g_interrupted.load()) {
                source_.request_stop();
                return;
            }
            std::this_thread::sleep_for(kWatchPeriod);
        }
    });
}

InterruptStop::~InterruptStop() {
    // Stopping and joining the watcher first means it no longer touches source_ once the
    // destructor goes on.
    watcher_.request_stop();
    watcher_.join();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace halvexctl
