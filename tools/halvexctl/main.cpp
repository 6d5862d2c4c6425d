// halvexctl: the command-line tool on the Halvex core.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "config/build_info.h"
#include "l10n/language.h"

namespace halvexctl {
namespace {

constexpr std::array kCommands = {
    Command{"profile new", "OUT.zlvs", "write the default profile as a profile file", RunProfileNew},
    Command{"profile decode", "FILE.zlvs", "print a profile file as JSON", RunProfileDecode},
    Command{"profile encode", "IN.json OUT.zlvs", "write a profile file from JSON", RunProfileEncode},
    Command{"read", "[--partial]", "read the controller image and print it as JSON (exit 1 when any part of it is not read)", RunRead},
    Command{"version", "", "read and print the controller's firmware version", RunVersion},
    Command{"devices", "", "list the controller's HID interfaces in both modes and whether they open", RunDevices},
    Command{"activate", "IMAGE.json [--lighting on|off] [--vibration on|off] [--firmware-version TEXT]", "write an image to the controller (ACTIVATE PROFILES)", RunActivate},
    Command{"fetch", "[--settings FILE] [--server HOST] [--port N] [--user NAME] [--password-file FILE] [--known-hosts FILE] REMOTE_PATH LOCAL_FILE", "fetch one file from the maker's SFTP server; prints the result code", RunFetch},
    Command{"data-folder", "", "print the data folder (MyProFile/, Zelvoprofile/, Downloadprofile/ below it), creating it", RunDataFolder},
    Command{"firmware pack", "IMAGE.bin --version X.YY OUT.upt [--settings FILE]", "make a firmware package of a 65,536-byte image", RunFirmwarePack},
    Command{"firmware check", "FILE.upt [--settings FILE]", "check a firmware package (CRC, decryption); prints its version and page count", RunFirmwareCheck},
    Command{"firmware latest", "[--settings FILE] [--server HOST] [--port N] [--user NAME] [--password-file FILE] [--known-hosts FILE]", "print the latest firmware version the maker's server names", RunFirmwareLatest},
    Command{"firmware flash", "FILE.upt [--backup-dir DIR] [--settings FILE]", "back up the controller, flash a package, restart and verify the version", RunFirmwareFlash},
    Command{"profiles list", "[--language N] [server options of fetch]", "list the profiles the maker's server publishes", RunProfilesList},
    Command{"profiles download", "[--language N] [--to DIR] [server options of fetch] (NAME... | --all)", "download published profiles into Zelvoprofile/ of the data folder (or DIR); exit 0 only when every one was fetched", RunProfilesDownload},
};

void PrintHelp(std::FILE* out) {
    std::fprintf(out,
                 "usage: halvexctl [--simulate[=STATE] [--update-mode]] [--record FILE] [--language N] [--data-folder DIR] COMMAND [ARGS]\n"
                 "       halvexctl --version\n\n"
                 "  --simulate[=STATE]  use the simulated controller (its memory kept in STATE)\n"
                 "  --update-mode       with --simulate: the simulated controller starts in update mode\n"
                 "  --record FILE       append every report exchanged to FILE\n"
                 "  --language N        language 0..10 whose code page holds profile names (read, activate);\n"
                 "                      otherwise the LanguageSelete setting\n"
                 "  --data-folder DIR   the data folder (default: the program's folder for a portable copy,\n"
                 "                      otherwise $XDG_DATA_HOME/halvex or ~/.local/share/halvex)\n"
                 "  --version           print the version\n\ncommands:\n");
    for (const auto& c : kCommands) {
        std::string head = std::string(c.name) + (c.usage.empty() ? "" : " " + std::string(c.usage));
        std::fprintf(out, "  %-36s %s\n", head.c_str(), std::string(c.summary).c_str());
    }
}

// True when word is the first word of commands with more words ("profile").
bool IsGroup(const std::string& word) {
    return std::any_of(kCommands.begin(), kCommands.end(),
                       [&](const Command& c) { return c.name.starts_with(word + " "); });
}

void PrintGroupHelp(std::FILE* out, const std::string& group) {
    std::fprintf(out, "usage: halvexctl %s COMMAND [ARGS]\n\ncommands:\n", group.c_str());
    for (const auto& c : kCommands) {
        if (!c.name.starts_with(group + " ")) continue;
        std::string head = std::string(c.name) + (c.usage.empty() ? "" : " " + std::string(c.usage));
        std::fprintf(out, "  %-36s %s\n", head.c_str(), std::string(c.summary).c_str());
    }
}

// Longest command name that matches the leading words of args.
const Command* Match(const std::vector<std::string>& words, std::size_t& used) {
    const Command* best = nullptr;
    for (const auto& c : kCommands) {
        std::string joined;
        for (std::size_t n = 0; n < words.size() && n < 3; ++n) {
            joined += (n ? " " : "") + words[n];
            if (joined == c.name && (!best || c.name.size() > best->name.size())) {
                best = &c;
                used = n + 1;
            }
        }
    }
    return best;
}

// A whole decimal number within 0..10.
std::optional<int> LanguageNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 0 || value >= halvex::kLanguageCount) return std::nullopt;
    return value;
}

}  // namespace

std::span<const Command> Commands() { return kCommands; }

int NameLanguage(const GlobalOptions& options) {
    return options.language ? *options.language : halvex::ParseLanguageText(halvex::ReadLanguageSetting());
}

int Fail(std::string_view message, int code) {
    std::cerr << "halvexctl: " << message << '\n';
    return code;
}

bool WriteStdout(std::string_view bytes) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return std::fflush(stdout) == 0 && written && !std::ferror(stdout);
}

}  // namespace halvexctl

int main(int argc, char** argv) {
    using namespace halvexctl;
    GlobalOptions options;
    std::vector<std::string> words;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp(stdout);
            return kExitOk;
        } else if (arg == "--version") {
            std::printf("halvexctl %.*s\n", static_cast<int>(halvex::build::kVersion.size()),
                        halvex::build::kVersion.data());
            return kExitOk;
        } else if (arg == "--data-folder" || arg.rfind("--data-folder=", 0) == 0) {
            const bool inline_value = arg != "--data-folder";
            if (!inline_value && i + 1 >= argc) return Fail("--data-folder needs a folder", kExitUsage);
            options.data_folder = inline_value ? arg.substr(std::string("--data-folder=").size()) : argv[++i];
            if (options.data_folder.empty()) return Fail("--data-folder needs a folder", kExitUsage);
        } else if (arg == "--simulate") {
            options.simulate = true;
        } else if (arg.rfind("--simulate=", 0) == 0) {
            options.simulate = true;
            options.simulate_state = arg.substr(std::string("--simulate=").size());
        } else if (arg == "--update-mode") {
            options.simulate_update_mode = true;
        } else if (arg == "--language") {
            const std::optional<int> language = i + 1 < argc ? LanguageNumber(argv[++i]) : std::nullopt;
            if (!language) return Fail("--language takes a language number 0..10", kExitUsage);
            options.language = language;
        } else if (arg == "--record") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return Fail("--record takes a file name", kExitUsage);
            options.record_file = std::filesystem::path(argv[++i]);
        } else if (arg.rfind("--", 0) == 0) {
            return Fail("unknown option " + arg + " (see --help)", kExitUsage);
        } else {
            break;
        }
    }
    for (; i < argc; ++i) words.emplace_back(argv[i]);
    if (words.empty()) {
        PrintHelp(stderr);
        return kExitUsage;
    }
    std::size_t used = 0;
    const Command* command = Match(words, used);
    if (!command && IsGroup(words[0])) {
        // "profile" alone or with --help: the commands of the group.
        const bool help = words.size() == 2 && (words[1] == "--help" || words[1] == "-h");
        PrintGroupHelp(help ? stdout : stderr, words[0]);
        return help ? kExitOk : kExitUsage;
    }
    if (!command) return Fail("unknown command '" + words[0] + "' (see --help)", kExitUsage);
    const std::vector<std::string> args(words.begin() + static_cast<long>(used), words.end());
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::printf("usage: halvexctl %s %s\n  %s\n", std::string(command->name).c_str(),
                        std::string(command->usage).c_str(), std::string(command->summary).c_str());
            return kExitOk;
        }
    }
    return command->run(options, args);
}
