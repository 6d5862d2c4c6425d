#pragma once
// Test fixture: one real sshd per test program, started with scripts/dev-sftp-server on 127.0.0.1.

#include <filesystem>
#include <map>
#include <string>

#include "online/server_settings.h"

namespace halvex::test {

class DevSftpServer {
public:
    // Starts the server the first time; later calls return the same one. Stopped at exit. The
    // accounts are user and user + "-key" (a program that must not share them with the tests
    // names its own on the first call).
    static DevSftpServer& Shared(const std::string& user = "halvextest");
    ~DevSftpServer();

    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] const std::string& problem() const { return problem_; }

    // Settings pointing at the server with a working account.
    [[nodiscard]] online::ServerSettings Settings() const { return settings_; }
    [[nodiscard]] std::string Value(const std::string& key) const;
    [[nodiscard]] std::filesystem::path root() const { return Value("HALVEX_SFTP_ROOT"); }
    [[nodiscard]] std::filesystem::path state() const { return state_; }
    [[nodiscard]] std::string key_user() const { return Value("HALVEX_SFTP_KEY_USER"); }

    // sshd's log from a byte offset; LogSize() marks a point before an action.
    [[nodiscard]] std::uintmax_t LogSize() const;
    [[nodiscard]] std::string LogSince(std::uintmax_t offset) const;
    // Waits up to two seconds for text to appear in the log after offset.
    [[nodiscard]] bool WaitForLog(std::uintmax_t offset, const std::string& text) const;
    // The log lines of the first connection made after offset, once sshd logged its end (lines
    // of other connections carry other client ports); empty if none ended within two seconds.
    [[nodiscard]] std::string ConnectionLog(std::uintmax_t offset) const;

private:
    explicit DevSftpServer(const std::string& user);
    bool running_ = false;
    std::string problem_;
    std::filesystem::path state_;
    std::map<std::string, std::string> values_;
    online::ServerSettings settings_;
};

// Runs a shell command; its exit status, with stdout and stderr in output.
int RunCommand(const std::string& command, std::string& output);

}  // namespace halvex::test
