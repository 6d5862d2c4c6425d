#pragma once
// The server options of the commands that reach the maker's server (fetch, firmware latest):
// a settings file, then single values on the command line over it.

#include <optional>
#include <span>
#include <string>
#include <string_view>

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

}  // namespace halvexctl
