#pragma once
// One halvexctl command: a name, a usage line, a short help text and the function that runs it.
// Commands write results to stdout and a one-line message to stderr on failure.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace halvexctl {

enum ExitCode : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// Options that stand before the command name.
// File names are kept as the bytes argv gave, whatever the locale makes of them.
struct GlobalOptions {
    bool simulate = false;
    std::filesystem::path simulate_state;  // empty: in-memory simulated pad
    bool simulate_update_mode = false;     // the simulated pad starts in its boot loader
    std::optional<std::filesystem::path> record_file;  // trace of the exchange with the pad
    std::optional<int> language;  // 0..10; its code page converts profile names (else the setting)
    std::string data_folder;     // --data-folder; empty: the usual rule
};

// The language whose code page read and activate use for profile names: --language, otherwise the
// LanguageSelete setting, as the tool itself does.
[[nodiscard]] int NameLanguage(const GlobalOptions& options);

struct Command {
    std::string_view name;     // may hold a space: "profile new"
    std::string_view usage;    // arguments after the name
    std::string_view summary;  // one line for --help
    int (*run)(const GlobalOptions& options, std::span<const std::string> args);
};

// The table of every command, defined in main.cpp.
std::span<const Command> Commands();

// Prints "halvexctl: message" to stderr and returns code.
int Fail(std::string_view message, int code = kExitFailure);

// Writes a result to stdout and flushes it; false when it did not all arrive (a full disk under a
// redirected backup), which fails the command.
[[nodiscard]] bool WriteStdout(std::string_view bytes);

}  // namespace halvexctl
