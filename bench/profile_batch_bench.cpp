// A batch of profile files from the development server on 127.0.0.1: the profile download's
// workers (one session: the list, then 50 files of 1542 bytes) against OpenSSH's `sftp -b`
// fetching the same list and files in one session, alternately in the same run. Prints each
// median and their ratio; exits 1 when the ratio is above the 1.5 budget. Needs root (it starts
// the server with scripts/dev-sftp-server) and the OpenSSH client.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "online/dev_sftp_server.h"
#include "online/profile_download.h"
#include "online/server_profile_source.h"
#include "online/sftp_libssh2.h"

namespace {

namespace fs = std::filesystem;
using namespace halvex;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 50;
constexpr std::size_t kFileSize = 1542;
constexpr int kRounds = 7;
constexpr double kBudget = 1.5;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string Name(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "Bench profile %02d", i);
    return name;
}

// Our workers, from a fresh source: connect, list, 50 files.
double RunOurs(const online::ServerSettings& settings, const fs::path& into) {
    fs::remove_all(into);
    const auto start = Clock::now();
    online::ServerProfileSource source(settings);
    const online::ListOutcome list = online::RunListWorker(source, AnsiCodePage::Windows(1252), {});
    std::vector<online::DownloadItem> batch;
    for (std::size_t i = 0; i < list.entries.size(); ++i) batch.push_back({int(i), list.entries[i]});
    const online::DownloadOutcome outcome = online::RunDownloadWorker(source, batch, into, {}, {});
    const double ms = Ms(Clock::now() - start);
    if (list.failure != online::TotalFailure::kNone || outcome.fetched.size() != std::size_t(kFiles) ||
        source.connections_made() != 1) {
        std::fprintf(stderr, "profile_batch_bench: our batch failed (%zu fetched)\n", outcome.fetched.size());
        std::exit(2);
    }
    return ms;
}

// For scale: a connection, a login and an SFTP start per file, as the client's one-shot call does.
double RunPerFile(const online::ServerSettings& settings, const fs::path& into) {
    fs::remove_all(into);
    fs::create_directories(into);
    auto& client = online::SFTP_Libssh2::Instance();
    const auto start = Clock::now();
    int rc = client.DownloadToFile(settings, std::string(online::kProfileListPath), into / "profiles.zlvs");
    for (int i = 1; i <= kFiles && rc == 0; ++i) {
        rc = client.DownloadToFile(settings, "/HX300/Profiles_HX300_ES/" + Name(i) + ".zlvs", into / (Name(i) + ".zlvs"));
    }
    const double ms = Ms(Clock::now() - start);
    if (rc != 0) {
        std::fprintf(stderr, "profile_batch_bench: a one-shot download failed: %d %s\n", rc, client.last_error().c_str());
        std::exit(2);
    }
    return ms;
}

double RunSftp(const std::string& command, const fs::path& into) {
    fs::remove_all(into);
    fs::create_directories(into);
    const auto start = Clock::now();
    std::string output;
    const int rc = test::RunCommand(command, output);
    const double ms = Ms(Clock::now() - start);
    const auto fetched = std::distance(fs::directory_iterator(into), fs::directory_iterator());
    if (rc != 0 || fetched != kFiles + 1) {
        std::fprintf(stderr, "profile_batch_bench: sftp -b failed (exit %d, %ld files):\n%s\n", rc, long(fetched),
                     output.c_str());
        std::exit(2);
    }
    return ms;
}

}  // namespace

int main() {
    // An account of its own: test programs running meanwhile set their account's password.
    auto& server = test::DevSftpServer::ForProgram("halvexbench");
    if (!server.running()) {
        std::fprintf(stderr, "profile_batch_bench: %s\n", server.problem().c_str());
        return 2;
    }
    const fs::path folder = server.root() / "HX300/Profiles_HX300_ES";
    const fs::path work = fs::temp_directory_path() / ("halvex-batch-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);

    // 50 published profiles of 1542 bytes, each different, and a list naming exactly them.
    std::ofstream list(folder / "profiles.zlvs", std::ios::binary);
    for (int i = 1; i <= kFiles; ++i) {
        std::string bytes(kFileSize, '\0');
        for (std::size_t b = 0; b < kFileSize; ++b) bytes[b] = char((b * 31 + std::size_t(i) * 7) & 0xFF);
        std::ofstream(folder / (Name(i) + ".zlvs"), std::ios::binary) << bytes;
        ::chmod((folder / (Name(i) + ".zlvs")).c_str(), 0644);
        list << Name(i) << "\r\n";
    }
    list.close();

    // OpenSSH's client in one session: password from an askpass helper, the same known_hosts.
    const fs::path askpass = work / "askpass";
    std::ofstream(askpass) << "#!/bin/sh\ncat '" << (server.state() / "password").string() << "'\n";
    ::chmod(askpass.c_str(), 0700);
    const fs::path batch = work / "batch";
    {
        std::ofstream out(batch);
        out << "get \"/HX300/Profiles_HX300_ES/profiles.zlvs\" \"" << (work / "sftp").string() << "/\"\n";
        for (int i = 1; i <= kFiles; ++i) {
            out << "get \"/HX300/Profiles_HX300_ES/" << Name(i) << ".zlvs\" \"" << (work / "sftp").string() << "/\"\n";
        }
    }
    const std::string sftp = "SSH_ASKPASS='" + askpass.string() + "' SSH_ASKPASS_REQUIRE=force DISPLAY=none sftp -q "
                             "-o BatchMode=no -o PubkeyAuthentication=no -o PreferredAuthentications=password "
                             "-o StrictHostKeyChecking=yes -o UserKnownHostsFile='" +
                             server.Value("HALVEX_SFTP_KNOWN_HOSTS") + "' -P " + server.Value("HALVEX_SFTP_PORT") +
                             " -b '" + batch.string() + "' " + server.Value("HALVEX_SFTP_USER") + "@127.0.0.1 </dev/null";

    std::vector<double> ours, theirs, per_file;
    (void)RunOurs(server.Settings(), work / "ours");  // warm both up once
    (void)RunSftp(sftp, work / "sftp");
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(RunOurs(server.Settings(), work / "ours"));
        theirs.push_back(RunSftp(sftp, work / "sftp"));
        if (round < 3) per_file.push_back(RunPerFile(server.Settings(), work / "per-file"));
    }
    fs::remove_all(work);

    const double ratio = Median(ours) / Median(theirs);
    std::printf("list + %d profile files of %zu bytes on 127.0.0.1, median of %d rounds:\n", kFiles, kFileSize, kRounds);
    std::printf("  profile download workers (one session): %8.1f ms\n", Median(ours));
    std::printf("  OpenSSH sftp -b (one session):          %8.1f ms\n", Median(theirs));
    std::printf("  one connection per file (for scale):    %8.1f ms\n", Median(per_file));
    std::printf("  ratio: %.2f (budget %.1f)\n", ratio, kBudget);
    return ratio <= kBudget ? 0 : 1;
}
