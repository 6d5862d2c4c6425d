#pragma once
// What the commands that talk to the maker's server share: the server options (a settings file,
// then single values that override it) and Ctrl-C turned into a stop request.

#include <atomic>
#include <cstddef>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "online/server_settings.h"

namespace halvexctl {

inline constexpr std::string_view kServerOptionsUsage =
    "[--settings FILE] [--server HOST] [--port N] [--user NAME] [--password-file FILE] [--known-hosts FILE]";

struct ServerOptions {
    std::optional<std::string> settings_file, host, port, user, password_file, known_hosts;
};

enum class OptionTaken { kNo, kYes, kMissingValue };

// Takes args[i] and its value when args[i] is a server option (i then points at the value).
[[nodiscard]] OptionTaken TakeServerOption(std::span<const std::string> args, std::size_t& i, ServerOptions& out);

// The settings file (or the user's settings), then the command-line values; nullopt with a message.
[[nodiscard]] std::optional<halvex::online::ServerSettings> ResolveServerSettings(const ServerOptions& options,
                                                                                  std::string& problem);

// While it exists, SIGINT and SIGTERM request a stop of token() (a handler may only set a flag; a
// watcher thread turns that into the request).
class InterruptStop {
public:
    InterruptStop();
    ~InterruptStop();
    InterruptStop(const InterruptStop&) = delete;
    InterruptStop& operator=(const InterruptStop&) = delete;
    [[nodiscard]] std::stop_token token() const { return source_.get_token(); }

private:
    std::stop_source source_;
    std::jthread watcher_;
};

}  // namespace halvexctl
