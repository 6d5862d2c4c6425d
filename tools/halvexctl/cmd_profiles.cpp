// halvexctl profiles list / download: the profile download's list and download workers from the
// command line, against the maker's server (or the one the settings name).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QFile>
#include <QString>
#include <QStringList>

#include "commands.h"
#include "l10n/language.h"
#include "online/profile_download.h"
#include "online/server_profile_source.h"
#include "online/sftp_libssh2.h"
#include "profile/ansi_code_page.h"
#include "profile/profile_file.h"
#include "server_options.h"
#include "app/data_folder.h"

namespace halvexctl {
namespace {

namespace online = halvex::online;
namespace fs = std::filesystem;
using online::DownloadEvent;
using online::ProfileListEntry;
using online::TotalFailure;

constexpr std::string_view kListUsage = "[--language N] [SERVER OPTIONS]";
constexpr std::string_view kDownloadUsage = "[--language N] [--to DIR] [SERVER OPTIONS] (NAME... | --all)";

// The parsed words of both subcommands. Only download mode sets to, all and names. The server
// options are left for ResolveServerSettings to turn into settings.
struct ProfilesArgs {
    ServerOptions server;
    std::optional<std::string> language;
    std::optional<std::string> to;
    bool all = false;
    std::vector<std::string> names;
};

// Walks the words once. Each word goes to TakeServerOption before anything else, and a server
// option missing its value ends the parse. Here download selects which extra words are accepted.
[[nodiscard]] std::optional<ProfilesArgs> Parse(std::span<const std::string> args, bool download) {
    ProfilesArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionTaken taken = TakeServerOption(args, i, out.server);
        if (taken == OptionTaken::kMissingValue) return std::nullopt;
        if (taken == OptionTaken::kYes) continue;
        const std::string& a = args[i];
        if (a == "--language" || (download && a == "--to")) {
            // An option that needs a value but is the last word is a usage error rather than a
            // silently empty value.
            if (i + 1 >= args.size()) return std::nullopt;
            (a == "--to" ? out.to : out.language) = args[++i];
        } else if (download && a == "--all") {
            out.all = true;
        } else if (a.rfind("--", 0) == 0 || !download) {
            return std::nullopt;
        } else {
            out.names.push_back(a);
        }
    }
    // Exactly one of --all or names is required. For example, --all with "a" gives true == true,
    // and neither gives false == false; both are refused.
    if (download && out.all == !out.names.empty()) return std::nullopt;  // one or the other
    return out;
}

// A name from the server as the terminal may show it: control characters as \xNN.
std::string Printable(const ProfileListEntry& entry) {
    // Works on the name's UTF-8 bytes. Bytes of 0x80 and above pass through, so multibyte
    // characters print intact, and only C0 controls and DEL are escaped.
    std::string text;
    for (const char c : entry.name.toStdString()) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            char escaped[5];
            // Writes four characters plus the terminator, hence the five-byte buffer. A tab (0x09)
            // becomes \x09 and DEL becomes \x7F.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
            text += escaped;
        } else {
            text += c;
        }
    }
    return text;
}

// Builds an argument list carrying --language N only when it was given, and lets LoadLanguage pick
// the language from it. The list worker decodes names with the code page of that language.
const halvex::AnsiCodePage& CodePage(const ProfilesArgs& a) {
    QStringList arguments{QStringLiteral("halvexctl")};
    if (a.language) arguments << QStringLiteral("--language") << QString::fromStdString(*a.language);
    return halvex::AnsiCodePage::ForLanguage(halvex::LoadLanguage(arguments).language);
}

// Only kServerContact gets its own wording. Every other failure kind reads as a failed download.
std::string FailureText(TotalFailure failure) {
    return failure == TotalFailure::kServerContact ? "the server could not be contacted" : "the download failed";
}

// The list, or nothing after printing why.
[[nodiscard]] std::optional<std::vector<ProfileListEntry>> FetchList(online::ProfileSource& source,
                                                                     const ProfilesArgs& a, std::stop_token stop) {
    const online::ListOutcome list = online::RunListWorker(source, CodePage(a), stop);
    // Cancellation is checked before failure, so an interrupt reports "interrupted" rather than an
    // attempt count.
    if (list.cancelled) {
        (void)Fail("interrupted");
        return std::nullopt;
    }
    if (list.failure != TotalFailure::kNone) {
        (void)Fail("profile list: " + FailureText(list.failure) + " after " + std::to_string(list.attempts) +
                   " attempts (last result " + std::to_string(list.last_code) + ")");
        return std::nullopt;
    }
    return list.entries;
}

// The data folder by the tool's rule (--data-folder first), prepared with its profile folders.
fs::path DataFolder(const GlobalOptions& options) {
    // An empty data_folder is passed through, and SetUpDataFolder applies its usual rule. Qt's
    // decodeName and encodeName convert in both directions with the local file-name encoding,
    // keeping argv's bytes.
    const halvex::DataFolderSetup setup = halvex::SetUpDataFolder(QFile::decodeName(options.data_folder.c_str()));
    return fs::path(QFile::encodeName(setup.folder).toStdString());
}

}  // namespace

int RunProfilesList(const GlobalOptions&, std::span<const std::string> args) {
    const auto parsed = Parse(args, false);
    if (!parsed) return Fail("usage: profiles list " + std::string(kListUsage), kExitUsage);
    std::string problem;
    const auto settings = ResolveServerSettings(parsed->server, problem);
    // Bad server options are a usage error (exit 2), like a bad word.
    if (!settings) return Fail(problem, kExitUsage);

    // Its token is the stop token handed to the list worker, whose outcome reports cancelled.
    const InterruptStop interrupt;
    online::ServerProfileSource source(*settings);
    const auto entries = FetchList(source, *parsed, interrupt.token());
    // FetchList has already printed the reason.
    if (!entries) return kExitFailure;
    for (const ProfileListEntry& entry : *entries) {
        // Downloadable names print as received. Refused names go through Printable, and their
        // refusal reason comes from RefusalText.
        if (entry.downloadable()) {
            std::printf("%s\n", entry.name.toStdString().c_str());
        } else {
            std::printf("refused %s: %s\n", Printable(entry).c_str(), std::string(online::RefusalText(entry.refusal)).c_str());
        }
    }
    return kExitOk;
}

int RunProfilesDownload(const GlobalOptions& options, std::span<const std::string> args) {
    const auto parsed = Parse(args, true);
    if (!parsed) return Fail("usage: profiles download " + std::string(kDownloadUsage), kExitUsage);
    std::string problem;
    const auto settings = ResolveServerSettings(parsed->server, problem);
    if (!settings) return Fail(problem, kExitUsage);

    const InterruptStop interrupt;
    online::ServerProfileSource source(*settings);
    const auto entries = FetchList(source, *parsed, interrupt.token());
    if (!entries) return kExitFailure;

    // The batch in list order; a name asked for that cannot be fetched fails the run.
    bool all_asked_fetchable = true;
    std::vector<online::DownloadItem> batch;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const ProfileListEntry& entry = (*entries)[i];
        // A name is asked for when --all is set or when some given name equals it exactly. Each
        // list entry enters the batch at most once, even if its name was given twice.
        const bool asked = parsed->all || std::find_if(parsed->names.begin(), parsed->names.end(), [&](const std::string& n) {
                                              return QString::fromStdString(n) == entry.name;
                                          }) != parsed->names.end();
        if (!asked) continue;
        if (!entry.downloadable()) {
            std::printf("refused %s: %s\n", Printable(entry).c_str(), std::string(online::RefusalText(entry.refusal)).c_str());
            // A refused entry fails the run only when it was named. Under --all it is reported and
            // skipped.
            all_asked_fetchable = all_asked_fetchable && parsed->all;  // --all skips what it may not fetch
            continue;
        }
        // The id is the entry's index in the list; name_of and the progress events use it to find
        // the entry again.
        batch.push_back({static_cast<int>(i), entry});
    }
    // A second pass over the given names reports those the server did not list. A name missing
    // twice from the list is reported twice.
    for (const std::string& name : parsed->names) {
        const bool listed = std::any_of(entries->begin(), entries->end(),
                                        [&](const ProfileListEntry& e) { return e.name == QString::fromStdString(name); });
        if (!listed) {
            std::printf("not listed %s\n", name.c_str());
            all_asked_fetchable = false;
        }
    }
    // With nothing to fetch, the status depends only on what was asked. For example, --all over a
    // list where every entry is refused exits 0.
    if (batch.empty()) return all_asked_fetchable ? kExitOk : kExitFailure;

    // --to DIR is used as given. Otherwise the files go to kMakerProfileFolder below the data
    // folder, which DataFolder creates along with its profile folders.
    const fs::path folder = parsed->to ? fs::path(*parsed->to) : DataFolder(options) / halvex::kMakerProfileFolder;
    const auto name_of = [&](int id) { return Printable((*entries)[static_cast<std::size_t>(id)]); };
    const online::DownloadOutcome outcome = online::RunDownloadWorker(
        source, batch, folder, interrupt.token(), [&](const DownloadEvent& event) {
            if (event.kind == DownloadEvent::Kind::kItemFetched) {
                std::printf("fetched %s\n", name_of(event.item).c_str());
            } else if (event.kind == DownloadEvent::Kind::kItemFailed) {
                std::printf("failed %s: result %d (attempt %d of %d)\n", name_of(event.item).c_str(), event.code,
                            event.attempt, online::kAttempts);
            }
            std::fflush(stdout);
        });
    // An interrupt ends the run before the per-item report.
    if (outcome.cancelled) return Fail("interrupted");
    // last_code is indexed like batch. Items that ended at kSftpOk are skipped, and kNotTried
    // marks items the worker never reached.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (outcome.last_code[i] == online::kSftpOk) continue;
        const std::string why = outcome.last_code[i] == online::kNotTried ? "never tried"
                                                                         : "last result " + std::to_string(outcome.last_code[i]);
        std::printf("not fetched %s (%s)\n", name_of(batch[i].id).c_str(), why.c_str());
    }
    // A total failure exits 1 after the unfetched items are listed.
    if (outcome.failure != TotalFailure::kNone) {
        return Fail(FailureText(outcome.failure) + " after " + std::to_string(online::kAttempts) + " attempts");
    }
    std::printf("%zu of %zu fetched into %s\n", outcome.fetched.size(), batch.size(), folder.c_str());
    // Even when every batched item arrived, a named profile that was refused or not listed still
    // makes the exit status 1.
    return all_asked_fetchable ? kExitOk : kExitFailure;
}

}  // namespace halvexctl
