/*
 * Starts and stops a real sshd for the tests through scripts/dev-sftp-server, reads back what that
 * script wrote, and searches sshd's log. The constructor runs the script with a per-process state
 * folder, parses server.env into key and value pairs, and loads the settings file named by
 * HALVEX_SFTP_SETTINGS. running_ is set only when both steps succeed; otherwise problem_ says why.
 * Each server is a function-local static, so it starts on first use and is stopped by its
 * destructor at program exit. The log helpers take an offset from LogSize, read before an action,
 * and poll the log after it for up to two seconds.
 */
#include "online/dev_sftp_server.h"

#include <QString>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace halvex::test {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Adds 2>&1 so stderr lands in output too; returns -1 if the pipe cannot be opened or the command
// did not exit normally, otherwise its exit status.
int RunCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DevSftpServer& DevSftpServer::Shared() {
    // Made on the first call only; every later call returns the same server.
    static DevSftpServer server("test", "halvextest", "");
    return server;
}

// Two separate statics, one for each flag value, each with its own state name and account.
DevSftpServer& DevSftpServer::WithRsaHostKey(bool allow_ssh_rsa) {
    if (allow_ssh_rsa) {
        static DevSftpServer older("rsa-sha1", "halvexrsa1", "--host-key rsa --allow-ssh-rsa");
        return older;
    }
    static DevSftpServer current("rsa", "halvexrsa", "--host-key rsa");
    return current;
}

DevSftpServer& DevSftpServer::ForProgram(const std::string& user) {
    // Initialised on the first call only, so later calls get that server whatever user they pass.
    static DevSftpServer server(user, user, "");
    return server;
}

DevSftpServer::DevSftpServer(const std::string& name, const std::string& user, const std::string& extra_arguments) {
    // /run: sshd wants every folder above the chroot owned by root and closed to others.
    state_ = "/run/halvex-dev-sftp/" + name + "-" + std::to_string(::getpid());
    const std::string script = std::string(HALVEX_SOURCE_DIR) + "/scripts/dev-sftp-server";
    const std::string command = script + " start --background --state " + state_.string() + " --user " + user +
                                " --key-user " + user + "-key " + extra_arguments + " --halvexctl " +
                                HALVEX_BINARY_DIR + "/tools/halvexctl/halvexctl";
    std::string output;
    if (RunCommand(command, output) != 0) {
        problem_ = "cannot start sshd with scripts/dev-sftp-server (the SFTP tests need root and "
                   "openssh-server):\n" + output;
        return;
    }
    std::istringstream env(ReadAll(state_ / "server.env"));
    for (std::string line; std::getline(env, line);) {
        // Splits each line at its first '='; lines without one are skipped, and a repeated key
        // keeps its last value.
        if (const auto eq = line.find('='); eq != std::string::npos) values_[line.substr(0, eq)] = line.substr(eq + 1);
    }
    std::string why;
    const auto settings =
        online::ServerSettings::LoadFromFile(QString::fromStdString(Value("HALVEX_SFTP_SETTINGS")), &why);
    if (!settings) {
        problem_ = "the dev server's settings file does not load: " + why;
        return;
    }
    settings_ = *settings;
    running_ = true;
}

DevSftpServer::~DevSftpServer() {
    // state_ is set before the script runs, so even a server that failed to start runs stop and
    // has its folder removed.
    if (state_.empty()) return;
    std::string output;
    (void)RunCommand(std::string(HALVEX_SOURCE_DIR) + "/scripts/dev-sftp-server stop --state " + state_.string(),
                     output);
    std::error_code ignored;
    std::filesystem::remove_all(state_, ignored);
}

std::string DevSftpServer::Value(const std::string& key) const {
    const auto it = values_.find(key);
    // A key that server.env did not have gives an empty string.
    return it == values_.end() ? std::string() : it->second;
}

std::uintmax_t DevSftpServer::LogSize() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(Value("HALVEX_SFTP_LOG"), error);
    // A log that does not exist yet counts as size 0.
    return error ? 0 : size;
}

std::string DevSftpServer::LogSince(std::uintmax_t offset) const {
    const std::string all = ReadAll(Value("HALVEX_SFTP_LOG"));
    // An offset at or past the end gives nothing, so text logged before the offset is never
    // searched.
    return offset < all.size() ? all.substr(offset) : std::string();
}

bool DevSftpServer::WaitForLog(std::uintmax_t offset, const std::string& text) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        if (LogSince(offset).find(text) != std::string::npos) return true;
        // Polls every 20 ms until the two-second deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string DevSftpServer::ConnectionLog(std::uintmax_t offset) const {
    const std::string kOpening = "Connection from 127.0.0.1 port ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string log = LogSince(offset);
        if (const auto at = log.find(kOpening); at != std::string::npos) {
            const std::string port = "port " + log.substr(at + kOpening.size(), log.find(' ', at + kOpening.size()) - at - kOpening.size());
            std::string lines;
            bool ended = false;
            std::istringstream in(log);
            for (std::string line; std::getline(in, line);) {
                const auto end = line.find(port);
                if (end == std::string::npos) continue;
                const char next = end + port.size() < line.size() ? line[end + port.size()] : ' ';
                if (std::isdigit(static_cast<unsigned char>(next))) continue;  // port 4123 is not port 41234
                lines += line + "\n";
                ended = ended || line.find("Disconnected from") != std::string::npos ||
                        line.find("Connection closed by") != std::string::npos;
            }
            // Returns only once a line of that port shows a disconnect or close; otherwise it
            // reads the log again until the deadline.
            if (ended) return lines;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

}  // namespace halvex::test
