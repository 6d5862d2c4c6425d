// halvexctl: the command-line tool on the Halvex core.
#include <array>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

namespace halvexctl {
namespace {

constexpr std::array kCommands = {
    Command{"profile new", "OUT.zlvs", "write the default profile as a profile file", RunProfileNew},
    Command{"profile decode", "FILE.zlvs", "print a profile file as JSON", RunProfileDecode},
    Command{"profile encode", "IN.json OUT.zlvs", "write a profile file from JSON", RunProfileEncode},
    Command{"read", "", "read the controller image and print it as JSON", RunRead},
    Command{"version", "", "read and print the controller's firmware version", RunVersion},
    Command{"devices", "", "list the controller's HID interfaces in both modes and whether they open", RunDevices},
    Command{"activate", "IMAGE.json [--lighting on|off] [--vibration on|off] [--firmware-version TEXT]", "write an image to the controller (ACTIVATE PROFILES)", RunActivate},
    Command{"fetch", "[--settings FILE] [--server HOST] [--port N] [--user NAME] [--password-file FILE] [--known-hosts FILE] REMOTE_PATH LOCAL_FILE", "fetch one file from the maker's SFTP server; prints the result code", RunFetch},
    Command{"profiles list", "[--language N] [server options of fetch]", "list the profiles the maker's server publishes", RunProfilesList},
    Command{"profiles download", "[--language N] [--to DIR] [server options of fetch] (NAME... | --all)", "download published profiles into Zelvoprofile/ of the data folder (or DIR); exit 0 only when every one was fetched", RunProfilesDownload},
};

void PrintHelp(std::FILE* out) {
    std::fprintf(out,
                 "usage: halvexctl [--simulate[=STATE] [--update-mode]] [--record FILE] COMMAND [ARGS]\n\n"
                 "  --simulate[=STATE]  use the simulated controller (its memory kept in STATE)\n"
                 "  --update-mode       with --simulate: the simulated controller starts in update mode\n"
                 "  --record FILE       append every report exchanged to FILE\n\ncommands:\n");
    for (const auto& c : kCommands) {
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

}  // namespace

std::span<const Command> Commands() { return kCommands; }

int Fail(std::string_view message, int code) {
    std::cerr << "halvexctl: " << message << '\n';
    return code;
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
        } else if (arg == "--simulate") {
            options.simulate = true;
        } else if (arg.rfind("--simulate=", 0) == 0) {
            options.simulate = true;
            options.simulate_state = arg.substr(std::string("--simulate=").size());
        } else if (arg == "--update-mode") {
            options.simulate_update_mode = true;
        } else if (arg == "--record" && i + 1 < argc) {
            options.record_file = argv[++i];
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
