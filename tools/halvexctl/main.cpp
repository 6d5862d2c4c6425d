// halvexctl: the command-line tool on the Halvex core.
#include <array>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "config/build_info.h"
#include "l10n/language.h"

namespace halvexctl {
namespace {

// The order here is the order --help and the group footers list the commands. A name with a space
// is split by main into a group subcommand and a command below it; for example, "firmware pack"
// becomes "firmware" then "pack".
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

// Printed by UsageFormatter as the top-level usage line, after "usage: halvexctl".
constexpr std::string_view kTopUsage =
    "[--simulate[=STATE] [--update-mode]] [--record FILE] [--language N] [--data-folder DIR] COMMAND [ARGS]\n"
    "       halvexctl --version\n"
    "       halvexctl help COMMAND";

constexpr std::string_view kExitCodes =
    "exit status: 0 ok, 1 the operation failed, 2 usage error";

// A bare --simulate: the in-memory pad. No file name is a single unit separator.
constexpr std::string_view kSimulateInMemory = "\x1f";

// The usage lines that the commands have always printed, kept in place of CLI11's generic one.
class UsageFormatter : public CLI::Formatter {
public:
    // Keyed by the CLI11 app object. Apps without an entry, such as one added later, get CLI11's
    // default usage line.
    void SetUsage(const CLI::App* app, std::string usage) { usages_[app] = std::move(usage); }
    std::string make_usage(const CLI::App* app, std::string name) const override {
        const auto found = usages_.find(app);
        if (found == usages_.end()) return CLI::Formatter::make_usage(app, std::move(name));
        // An empty usage gives "usage: NAME" with no trailing space. For example, "version" prints
        // "usage: ... version".
        return "usage: " + name + (found->second.empty() ? "" : " " + found->second) + "\n";
    }
    std::string make_option_name(const CLI::Option* opt, bool is_positional) const override {
        // --simulate's value is optional and only ever given with '='.
        if (opt->get_name() == "--simulate") return "--simulate[=STATE]";
        return CLI::Formatter::make_option_name(opt, is_positional);
    }

private:
    std::map<const CLI::App*, std::string> usages_;
};

// Joins the name and its arguments, for example "profile encode IN.json OUT.zlvs". A command with
// no arguments adds no trailing space.
std::string CommandLine(const Command& c) {
    return std::string(c.name) + (c.usage.empty() ? "" : " " + std::string(c.usage));
}

// The commands whose names start with prefix ("" for all), one per line with their arguments.
std::string CommandList(std::string_view prefix) {
    std::string list = "commands:\n";
    for (const auto& c : kCommands) {
        // main passes a group word plus a space as the prefix, so "profile " lists only the three
        // profile commands and leaves out "profiles list".
        if (!c.name.starts_with(prefix)) continue;
        constexpr std::size_t kColumn = 36;
        const std::string head = CommandLine(c);
        list += "  " + head;
        // A long command line gets its summary on a line of its own.
        list += head.size() <= kColumn ? std::string(kColumn + 1 - head.size(), ' ') : "\n" + std::string(kColumn + 3, ' ');
        list += std::string(c.summary) + "\n";
    }
    return list;
}

// What main parses into; the CLI11 tree points at it.
struct Parsed {
    // Lives on main's stack, and every subcommand callback captures it by reference. CLI11 writes
    // the options and files into it during parse.
    GlobalOptions options;
    std::string simulate;  // --simulate's value, kSimulateInMemory when bare
    const Command* command = nullptr;
    // Filled in by the callback of the command that ran: --partial first, then the profile files,
    // then any words CLI11 left over.
    std::vector<std::string> args;              // the command's arguments, as the command parses them
    bool partial = false;                        // read --partial
    std::string first, second;                   // the files of the profile commands
    std::vector<std::string> help_topic;         // help COMMAND...
};

// The commands whose whole syntax CLI11 knows; the others take their arguments as given and
// check them themselves.
bool DeclareArguments(CLI::App& sub, const Command& c, Parsed& p) {
    // When this returns false, main lets the subcommand accept extras, so every word after the
    // command name reaches the command unchecked. That applies to every command other than the
    // four handled here.
    const std::string_view name = c.name;
    if (name == "read") {
        sub.add_flag("--partial", p.partial, "print an image that was not wholly read, marked partial");
        return true;
    }
    if (name == "profile new") {
        sub.add_option("OUT.zlvs", p.first, "the profile file to write")->required();
        return true;
    }
    if (name == "profile decode") {
        sub.add_option("FILE.zlvs", p.first, "the profile file to read")->required();
        return true;
    }
    if (name == "profile encode") {
        sub.add_option("IN.json", p.first, "the JSON to encode")->required();
        sub.add_option("OUT.zlvs", p.second, "the profile file to write")->required();
        return true;
    }
    return false;
}

// Follows the words down from the root one subcommand at a time. An unknown word makes
// get_subcommand throw OptionNotFound, which yields nullptr, and an empty list yields the root app
// itself.
CLI::App* FindCommand(CLI::App& app, const std::vector<std::string>& words) {
    CLI::App* at = &app;
    for (const auto& w : words) {
        try {
            at = at->get_subcommand(w);
        } catch (const CLI::OptionNotFound&) {
            return nullptr;
        }
    }
    return at;
}

}  // namespace

std::span<const Command> Commands() { return kCommands; }

int NameLanguage(const GlobalOptions& options) {
    // --language wins. Otherwise the stored setting's text is parsed into a language number.
    return options.language ? *options.language : halvex::ParseLanguageText(halvex::ReadLanguageSetting());
}

int Fail(std::string_view message, int code) {
    // The message and code are independent, so callers choose kExitUsage or kExitFailure with one
    // call.
    std::cerr << "halvexctl: " << message << '\n';
    return code;
}

bool WriteStdout(std::string_view bytes) {
    // The flush comes first in the && chain, so it always runs even after a short write. ferror
    // also catches errors from earlier writes to stdout.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return std::fflush(stdout) == 0 && written && !std::ferror(stdout);
}

}  // namespace halvexctl

int main(int argc, char** argv) {
    using namespace halvexctl;
    Parsed p;
    auto formatter = std::make_shared<UsageFormatter>();
    CLI::App app("The command-line tool for the Halvex wired game controller.", "halvexctl");
    app.formatter(formatter);
    formatter->SetUsage(&app, std::string(kTopUsage));
    app.footer(CommandList("") + "\n" + std::string(kExitCodes));
    // A run without a command is a parse error. "help" counts as one, and so does a group followed
    // by its command.
    app.require_subcommand(1);
    app.set_version_flag("--version", "halvexctl " + std::string(halvex::build::kVersion), "print the version");

    // The text in braces is the flag's default value. A bare --simulate stores kSimulateInMemory
    // in p.simulate, while --simulate=FILE stores FILE.
    CLI::Option* simulate = app.add_flag("--simulate{" + std::string(kSimulateInMemory) + "}", p.simulate,
                 "use the simulated controller (its memory kept in STATE)");
    app.add_flag("--update-mode", p.options.simulate_update_mode,
                 "with --simulate: the simulated controller starts in update mode");
    std::string record;
    app.add_option("--record", record, "append every report exchanged to FILE")
        ->type_name("FILE")
        ->check([](const std::string& v) { return v.empty() ? std::string("--record takes a file name") : std::string(); });
    // -1 means not given. The range check admits only 0 through kLanguageCount - 1, so any value
    // the user gives is non-negative.
    int language = -1;
    app.add_option("--language", language,
                   "language 0..10 whose code page holds profile names (read, activate); otherwise the LanguageSelete setting")
        ->type_name("N")
        ->check(CLI::Range(0, halvex::kLanguageCount - 1));
    app.add_option("--data-folder", p.options.data_folder,
                   "the data folder (default: the program's folder for a portable copy, otherwise "
                   "$XDG_DATA_HOME/halvex or ~/.local/share/halvex)")
        ->type_name("DIR")
        ->check([](const std::string& v) { return v.empty() ? std::string("--data-folder needs a folder") : std::string(); });

    CLI::App* help = app.add_subcommand("help", "print the help of a command");
    formatter->SetUsage(help, "COMMAND");
    help->add_option("COMMAND", p.help_topic, "the command, as \"profile new\" or profile new");

    // Maps a group word to its app, created on the group's first command. Later commands of the
    // same group hang below the same app.
    std::map<std::string, CLI::App*> groups;
    for (const auto& c : kCommands) {
        const std::string name(c.name);
        const auto space = name.find(' ');
        CLI::App* parent = &app;
        if (space != std::string::npos) {
            const std::string group = name.substr(0, space);
            auto& g = groups[group];
            if (!g) {
                g = app.add_subcommand(group, group + " commands");
                // Each group requires one command. A bare "halvexctl profile" therefore raises
                // RequiredError, and the handler below answers it with the group's help.
                g->require_subcommand(1);
                formatter->SetUsage(g, "COMMAND [ARGS]");
                g->footer(CommandList(group + " "));
            }
            parent = g;
        }
        // A grouped command is registered under its second word, for example "new" below
        // "profile".
        CLI::App* sub = parent->add_subcommand(space == std::string::npos ? name : name.substr(space + 1),
                                               std::string(c.summary));
        formatter->SetUsage(sub, std::string(c.usage));
        sub->footer(std::string(kExitCodes));
        if (!DeclareArguments(*sub, c, p)) sub->allow_extras();
        // The callback runs after a successful parse, records which table entry ran and flattens
        // the parsed values into args. Empty file strings are skipped, so args holds only files
        // actually given.
        sub->callback([&p, &c, sub] {
            p.command = &c;
            if (p.partial) p.args.emplace_back("--partial");
            for (const auto* file : {&p.first, &p.second}) {
                if (!file->empty()) p.args.push_back(*file);
            }
            for (const auto& a : sub->remaining()) p.args.push_back(a);
        });
    }

    // With no arguments at all, the full help goes to stderr with exit 2, since nothing was asked
    // for.
    if (argc < 2) {
        std::fputs(app.help().c_str(), stderr);
        return kExitUsage;
    }
    try {
        // argv's bytes go through untouched: file names stay whatever the locale makes of them.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // An explicit --help is a success: the help goes to stdout with exit 0.
        std::fputs(app.help().c_str(), stdout);
        return kExitOk;
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
        return kExitOk;
    } catch (const CLI::RequiredError& e) {
        // An unknown word is what the user wants to hear about, not the command it hid.
        if (const auto unknown = app.remaining(); !unknown.empty()) {
            // A leading "-" decides whether the word is reported as an option or as a command.
            const bool option = unknown.front().starts_with('-');
            return Fail(std::string(option ? "unknown option " : "unknown command ") + unknown.front() + " (see --help)",
                        kExitUsage);
        }
        // A group without its command: the commands of the group.
        for (const auto& [name, group] : groups) {
            // A group that was parsed but has no command parsed below it is the bare-group case,
            // and it prints that group's help with the usage status.
            if (group->parsed() && group->get_subcommands().empty()) {
                std::fputs(group->help("halvexctl").c_str(), stderr);
                return kExitUsage;
            }
        }
        return Fail(std::string(e.what()) + " (see --help)", kExitUsage);
    } catch (const CLI::ParseError& e) {
        return Fail(std::string(e.what()) + " (see --help)", kExitUsage);
    }

    if (help->parsed()) {
        // "help profile new" and "help 'profile new'" alike.
        std::vector<std::string> words;
        for (const auto& t : p.help_topic) {
            // Splits every word at spaces, so "help 'profile new'" and "help profile new" both
            // become the words profile and new.
            for (const auto& w : CLI::detail::split(t, ' ')) {
                if (!w.empty()) words.push_back(w);
            }
        }
        CLI::App* topic = FindCommand(app, words);
        // "help help" finds the help subcommand itself and is refused like an unknown name. An
        // empty topic finds the root app and falls through to print the top-level help.
        if (!topic || topic == help) {
            if (words.empty()) return std::fputs(app.help().c_str(), stdout), kExitOk;
            return Fail("no command '" + CLI::detail::join(words, " ") + "' (see --help)", kExitUsage);
        }
        // For a two-word topic the group word joins the program name, so the usage line names the
        // whole path, as in "halvexctl profile new".
        std::fputs(topic->help("halvexctl" + (words.size() > 1 ? " " + words.front() : std::string())).c_str(), stdout);
        return kExitOk;
    }

    // count() is above zero only when the flag appeared. The sentinel value keeps simulate_state
    // empty, which selects the in-memory pad.
    if (simulate->count() > 0) {
        p.options.simulate = true;
        if (p.simulate != kSimulateInMemory) p.options.simulate_state = p.simulate;
    }
    // The check refuses an empty value, so an empty string here means --record was not given.
    if (!record.empty()) p.options.record_file = std::filesystem::path(record);
    if (language >= 0) p.options.language = language;
    if (!p.command) return Fail("no command (see --help)", kExitUsage);
    // The command receives the options gathered from the top-level flags, together with the args
    // its callback assembled.
    return p.command->run(p.options, p.args);
}
