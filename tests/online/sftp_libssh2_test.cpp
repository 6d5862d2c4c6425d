// SFTP client against a real sshd on 127.0.0.1 (scripts/dev-sftp-server, one per program).
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <random>
#include <stop_token>
#include <thread>
#include <vector>

#include "online/dev_sftp_server.h"
#include "online/test_sockets.h"
#include "online/sftp_libssh2.h"

#include <libssh2.h>

namespace halvex::online {
namespace {

using test::ClosedPort;
using test::DevSftpServer;
using test::SilentListener;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

// Folder that SetUpTestSuite fills on the development server; remote names are formed by appending
// to it.
constexpr auto kTestFolder = "/HX300/test/";
// A file the development server already publishes; tests compare downloads with its copy under
// server().root().
constexpr auto kVersionFile = "/HX300/Firmware_updates_HX300_ES/ver.upt";

// The same size and seed always give the same bytes, and the two seeds keep the test files
// distinct.
std::vector<uint8_t> Pattern(std::size_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    std::mt19937 random(seed);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SftpTest : public ::testing::Test {
protected:
    // Runs once per suite. If the server is down it returns quietly, and each test's SetUp then
    // fails with the server's problem.
    static void SetUpTestSuite() {
        auto& server = DevSftpServer::Shared();
        if (!server.running()) return;
        fs::create_directories(server.root() / "HX300/test");
        Put("big.bin", Pattern(100'000, 1));
        Put("three-thousand.bin", Pattern(3000, 2));
        Put("empty.bin", {});
    }
    void SetUp() override {
        ASSERT_TRUE(server().running()) << server().problem();
        ASSERT_TRUE(SFTP_Libssh2::InitSockets());
        // The local folder is named by process ID, so separate test programs never share it;
        // TearDown removes it after every test.
        local_ = fs::temp_directory_path() / ("halvex-sftp-test-" + std::to_string(::getpid()));
        fs::create_directories(local_);
    }
    void TearDown() override { fs::remove_all(local_); }

    static DevSftpServer& server() { return DevSftpServer::Shared(); }
    static void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = server().root() / "HX300/test" / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        // Read access for group and others lets the server's session account read the file even if
        // it does not own it.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
    }
    static std::vector<uint8_t> Served(const std::string& name) { return ReadFile(server().root() / "HX300/test" / name); }

    // Files left in the local folder (a failed download leaves none, not even a temporary one).
    [[nodiscard]] std::size_t LocalFiles() const {
        // Counts every kind of entry, including fifos, devices, folders and links; the refusal
        // test relies on this when it expects 4.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(local_), fs::directory_iterator()));
    }

    // One shared client for every test and thread; the two-thread test shows that last_error is
    // kept per calling thread.
    SFTP_Libssh2& client_ = SFTP_Libssh2::Instance();
    fs::path local_;
};

TEST_F(SftpTest, FileAndMemoryDownloadsDeliverTheServedBytes) {
    for (const std::string name : {"big.bin", "three-thousand.bin"}) {
        SCOPED_TRACE(name);
        const fs::path target = local_ / name;
        EXPECT_EQ(client_.DownloadToFile(server().Settings(), kTestFolder + name, target), kSftpOk);
        EXPECT_EQ(ReadFile(target), Served(name));

        // The buffer is sized to the served file, so a complete download fills it exactly.
        std::vector<uint8_t> memory(Served(name).size());
        EXPECT_EQ(client_.DownloadToMemory(server().Settings(), memory, kTestFolder + name), kSftpOk);
        EXPECT_EQ(memory, Served(name));
    }
}

TEST_F(SftpTest, DownloadToFileReplacesAnExistingFile) {
    const fs::path target = local_ / "ver.upt";
    // This content is longer than the served file, so a download that only overwrote the start
    // would leave a tail and fail the comparison.
    std::ofstream(target) << "an older and longer version file";
    ASSERT_EQ(client_.DownloadToFile(server().Settings(), kVersionFile, target), kSftpOk);
    EXPECT_EQ(ReadFile(target), ReadFile(server().root() / "HX300/Firmware_updates_HX300_ES/ver.upt"));
    // Exactly one entry: no temporary copy is left beside the target.
    EXPECT_EQ(LocalFiles(), 1u);
}

TEST_F(SftpTest, MemoryDownloadStopsAtExpectedSizeAndLeavesTheRestUntouched) {
    constexpr uint8_t kUntouched = 0xEE;
    constexpr std::size_t kGuard = 64;
    struct Case {
        const char* remote;
        std::size_t expected_size;
        std::size_t filled;  // bytes of dest the server's file fills
    };
    // Worked case: a 3000-byte file read into a 4096-byte span fills 3000 bytes, and the remaining
    // 1096 span bytes plus the 64 guard bytes keep kUntouched.
    const Case cases[] = {
        {"three-thousand.bin", 2500, 2500},  // larger file: exactly expected_size, nothing after
        {"three-thousand.bin", 1024, 1024},  // a chunk boundary
        {"three-thousand.bin", 4096, 3000},  // shorter file: the rest stays as it was
        {"three-thousand.bin", 0, 0},        // nothing is read
        {"empty.bin", 16, 0},                // zero-length file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remote) + " into " + std::to_string(c.expected_size));
        // The guard bytes lie past the span handed to the client, so any write beyond
        // expected_size shows up as a changed guard byte.
        std::vector<uint8_t> buffer(c.expected_size + kGuard, kUntouched);
        const int rc = client_.DownloadToMemory(server().Settings(), std::span(buffer).first(c.expected_size),
                                                kTestFolder + std::string(c.remote));
        ASSERT_EQ(rc, kSftpOk);
        const auto served = Served(c.remote);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + static_cast<long>(c.filled), served.begin()));
        EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<long>(c.filled), buffer.end(),
                                [](uint8_t b) { return b == kUntouched; }));
    }
}

TEST_F(SftpTest, ZeroLengthRemoteFileGivesAnEmptyLocalFile) {
    const fs::path target = local_ / "empty.bin";
    ASSERT_EQ(client_.DownloadToFile(server().Settings(), std::string(kTestFolder) + "empty.bin", target), kSftpOk);
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), 0u);
}

// How a call's settings differ from the working ones, and what it must give.
struct FailureCase {
    const char* name;
    // Applied to a copy of the working settings; the server is passed in for cases that need its
    // key user or its state folder.
    std::function<void(ServerSettings&, const DevSftpServer&)> change;
    std::string remote;
    int expected;
    // What sshd's log of the connection shows: a text it holds, or that no user name (and so no
    // password) ever reached the server. Empty and false: not checked (no connection is made).
    std::string log_has;
    bool no_login_attempt = false;
};

const std::string kVersion = kVersionFile;

// A key-only user and a wrong password fail after connecting, so sshd logs them. The last four
// cases fail before any login, and both host-key cases must log no user name and no password.
std::vector<FailureCase> FailureCases() {
    return {
        {"publickey-only user: clean disconnect",
         [](ServerSettings& s, const DevSftpServer& d) { s.user = d.key_user(); }, kVersion, kSftpNoPasswordMethod,
         ":11: Normal Shutdown"},
        {"wrong password", [](ServerSettings& s, const DevSftpServer&) { s.password = "not-the-password"; }, kVersion,
         kSftpPasswordRejected, "Failed password for halvextest"},
        {"missing remote file", [](ServerSettings&, const DevSftpServer&) {}, "/HX300/test/nothing-here.bin",
         kSftpRemoteOpenFailed, "Accepted password"},
        {"remote path is a folder, reads fail", [](ServerSettings&, const DevSftpServer&) {}, "/HX300",
         kSftpTransferFailed, "Accepted password"},
        {"closed port", [](ServerSettings& s, const DevSftpServer&) { s.port = ClosedPort(); }, kVersion,
         kSftpNoConnection, ""},
        {"unknown host key",
         [](ServerSettings& s, const DevSftpServer&) {
             // The shipped placeholder: readable (a connection is made) but trusting nothing.
             s.known_hosts_file = std::string(HALVEX_SOURCE_DIR) + "/packaging/known_hosts";
         },
         kVersion, kSftpNoConnection, "", true},
        {"changed host key",
         [](ServerSettings& s, const DevSftpServer& d) {
             // Same host and port, another ed25519 key.
             s.known_hosts_file = (d.state() / "changed_known_hosts").string();
             // Writes a known-hosts line for the server's own host and port but with another key,
             // so the host is known and its key does not match.
             std::ofstream(s.known_hosts_file)
                 << "[127.0.0.1]:" << s.port
                 << " ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIHo2hRfNjO8n9yuJbXGcGbhtxkqLcWOdL3hOEkrhTcHb\n";
         },
         kVersion, kSftpNoConnection, "", true},
        {"unreadable known-hosts file",
         [](ServerSettings& s, const DevSftpServer& d) { s.known_hosts_file = (d.state() / "missing").string(); },
         kVersion, kSftpNoConnection, ""},
    };
}

TEST_F(SftpTest, FailuresGiveTheirResultCodeAndSendNoPasswordBeforeTheKeyIsTrusted) {
    for (const auto& c : FailureCases()) {
        for (const bool to_file : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (to_file ? " (file)" : " (memory)"));
            ServerSettings settings = server().Settings();
            c.change(settings, server());
            // Marks the log position before the call, so ConnectionLog returns only this
            // connection's lines.
            const auto log_mark = server().LogSize();
            const fs::path target = local_ / "out.bin";
            std::vector<uint8_t> memory(64);
            const int rc = to_file ? client_.DownloadToFile(settings, c.remote, target)
                                   : client_.DownloadToMemory(settings, memory, c.remote);
            EXPECT_EQ(rc, c.expected);
            // Every failure must leave a message and no local file, not even a partly written
            // target.
            EXPECT_FALSE(client_.last_error().empty());
            EXPECT_EQ(LocalFiles(), 0u);
            if (c.log_has.empty() && !c.no_login_attempt) continue;
            const std::string log = server().ConnectionLog(log_mark);
            ASSERT_FALSE(log.empty()) << "sshd logged no finished connection:\n" << server().LogSince(log_mark);
            if (!c.log_has.empty()) {
                EXPECT_NE(log.find(c.log_has), std::string::npos) << log;
            }
            // Neither the test account name nor the word password may appear: the connection ended
            // at the host-key check.
            if (c.no_login_attempt) {
                EXPECT_EQ(log.find("halvextest"), std::string::npos) << log;
                EXPECT_EQ(log.find("password"), std::string::npos) << log;
            }
        }
    }
}

// File and memory downloads send disconnect descriptions that differ only by a trailing period, so
// the log shows which operation closed the session.
TEST_F(SftpTest, DisconnectDescriptionNamesTheOperation) {
    auto log_mark = server().LogSize();
    ASSERT_EQ(client_.DownloadToFile(server().Settings(), kVersion, local_ / "v"), kSftpOk);
    // Matching the \r ends the description exactly, so "Normal Shutdown.\r" from the memory case
    // cannot satisfy this check.
    EXPECT_NE(server().ConnectionLog(log_mark).find(":11: Normal Shutdown\r"), std::string::npos);

    log_mark = server().LogSize();
    std::array<uint8_t, 8> buffer{};
    ASSERT_EQ(client_.DownloadToMemory(server().Settings(), buffer, kVersion), kSftpOk);
    EXPECT_NE(server().ConnectionLog(log_mark).find(":11: Normal Shutdown.\r"), std::string::npos);
}

TEST_F(SftpTest, MissingLocalFolderFailsAfterTheRemoteFileWasOpened) {
    const fs::path target = local_ / "no-such-folder" / "v";
    // The remote file is opened first: a missing one is reported before the local folder is looked at.
    EXPECT_EQ(client_.DownloadToFile(server().Settings(), "/HX300/test/absent", target), kSftpRemoteOpenFailed);
    // With the remote file present, the missing folder is what fails, and the message names it.
    EXPECT_EQ(client_.DownloadToFile(server().Settings(), kVersion, target), kSftpLocalFileFailed);
    EXPECT_NE(client_.last_error().find("no-such-folder"), std::string::npos);
}

TEST_F(SftpTest, LocalTargetThatIsNotARegularFileIsRefusedAndKeptAsItWas) {
    const fs::path fifo = local_ / "fifo";
    const fs::path device = local_ / "full";  // our own copy of /dev/full's node
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0) << "mknod needs root";
    fs::create_directory(local_ / "folder");
    // The link points at the device, so it is not a regular file whether or not it is followed;
    // afterwards it must still be a link.
    fs::create_symlink(device, local_ / "link");
    for (const fs::path& target : {fifo, device, local_ / "folder", local_ / "link"}) {
        SCOPED_TRACE(target.string());
        EXPECT_EQ(client_.DownloadToFile(server().Settings(), kVersion, target), kSftpLocalFileFailed);
        EXPECT_NE(client_.last_error().find("not a regular file"), std::string::npos) << client_.last_error();
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_TRUE(fs::is_symlink(local_ / "link"));
    // All four prepared entries remain and nothing was added beside them.
    EXPECT_EQ(LocalFiles(), 4u);
}

// The listener's port replaces the server's, so the call waits for a reply that never comes. The
// bounds around the 600 ms time-out allow it to end 50 ms early or up to 900 ms late.
TEST_F(SftpTest, StalledServerTimesOutWithinTheSessionTimeout) {
    const SilentListener listener;
    ServerSettings settings = server().Settings();
    settings.port = listener.port();
    settings.session_timeout = milliseconds(600);
    const auto start = Clock::now();
    // An empty span: the call fails before anything could be written.
    EXPECT_EQ(client_.DownloadToMemory(settings, {}, kVersion), kSftpNoConnection);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, milliseconds(550));
    EXPECT_LT(took, milliseconds(1500));
}

TEST_F(SftpTest, StopRequestEndsAStalledCallWithinASecond) {
    const SilentListener listener;
    ServerSettings settings = server().Settings();
    settings.port = listener.port();  // session time-out stays at 30 s
    std::stop_source cancel;
    std::thread closer([&] {
        std::this_thread::sleep_for(milliseconds(200));
        cancel.request_stop();
    });
    const auto start = Clock::now();
    EXPECT_EQ(client_.DownloadToFile(settings, kVersion, local_ / "v", cancel.get_token()), kSftpCancelled);
    closer.join();
    // Stop is requested at 200 ms, and the call must return within a second after that, far below
    // the 30 s session time-out.
    EXPECT_LT(Clock::now() - start, milliseconds(200 + 1000));
    EXPECT_EQ(LocalFiles(), 0u);
}

// A remote file large enough that the transfer is still running when the test acts on it.
class LongTransferTest : public SftpTest {
protected:
    static void SetUpTestSuite() {
        SftpTest::SetUpTestSuite();
        if (!server().running()) return;
        // Sparse: costs no disk.
        const fs::path path = server().root() / "HX300/test/huge.bin";
        std::ofstream(path).flush();
        // 4ull << 30 is 4 GiB; the unsigned long long operand keeps the shift from overflowing an
        // int.
        fs::resize_file(path, 4ull << 30);
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    static constexpr auto kHuge = "/HX300/test/huge.bin";

    // Signals every process of the test account (the session serving this client).
    static void SignalAccount(int signal) {
        // Output and exit status are discarded, so whether anything was signalled is not checked.
        std::string output;
        (void)test::RunCommand("pkill -" + std::to_string(signal) + " -u halvextest", output);
    }
};

TEST_F(LongTransferTest, CancelPartWayRemovesThePartialFile) {
    std::stop_source cancel;
    int rc = kSftpOk;
    Clock::time_point returned;
    std::thread worker([&] {
        rc = client_.DownloadToFile(server().Settings(), kHuge, local_ / "huge.bin", cancel.get_token());
        returned = Clock::now();
    });
    // After half a second the 4 GiB transfer is still running, so the stop lands in the middle of
    // it.
    std::this_thread::sleep_for(milliseconds(500));
    const auto cancelled_at = Clock::now();
    cancel.request_stop();
    worker.join();
    EXPECT_EQ(rc, kSftpCancelled);
    // Measured from the stop request, not from the start, so the time spent transferring does not
    // count.
    EXPECT_LT(returned - cancelled_at, milliseconds(1000));
    EXPECT_EQ(LocalFiles(), 0u);
}

// At 400 ms the account's processes are stopped, which freezes the server mid-transfer; with a 500
// ms session time-out the call must end as a transfer failure.
TEST_F(LongTransferTest, ServerStallingPartWayIsATransferFailureAndLeavesNoFile) {
    ServerSettings settings = server().Settings();
    settings.session_timeout = milliseconds(500);
    int rc = kSftpOk;
    std::thread worker([&] { rc = client_.DownloadToFile(settings, kHuge, local_ / "huge.bin"); });
    std::this_thread::sleep_for(milliseconds(400));
    SignalAccount(SIGSTOP);
    // The worker has returned before the session is killed, so the result reflects the stall and
    // not a dropped connection; killing and continuing afterwards leaves no frozen process for
    // later tests.
    worker.join();
    SignalAccount(SIGKILL);
    SignalAccount(SIGCONT);
    EXPECT_EQ(rc, kSftpTransferFailed);
    EXPECT_EQ(LocalFiles(), 0u);
}

TEST_F(SftpTest, TwoThreadsDownloadAtOnceAndKeepTheirOwnLastError) {
    std::vector<uint8_t> first(100'000), second(3000);
    // -99 stands for no result yet, so a call that never ran fails its check.
    int rc_first = -99, rc_second = -99, rc_missing = -99, rc_password = -99;
    std::string error_missing, error_password;
    std::thread a([&] {
        rc_first = client_.DownloadToMemory(server().Settings(), first, std::string(kTestFolder) + "big.bin");
        // This reuses first after it was filled; the later comparison with big.bin shows that the
        // failed call left the buffer as it was.
        rc_missing = client_.DownloadToMemory(server().Settings(), first, "/HX300/test/absent");
        error_missing = client_.last_error();
    });
    std::thread b([&] {
        ServerSettings wrong = server().Settings();
        wrong.password = "wrong";
        rc_second = client_.DownloadToMemory(server().Settings(), second, std::string(kTestFolder) + "three-thousand.bin");
        // Likewise second must still hold three-thousand.bin after the rejected login.
        rc_password = client_.DownloadToMemory(wrong, second, kVersion);
        error_password = client_.last_error();
    });
    a.join();
    b.join();
    EXPECT_EQ(rc_first, kSftpOk);
    EXPECT_EQ(rc_second, kSftpOk);
    EXPECT_EQ(first, Served("big.bin"));
    EXPECT_EQ(second, Served("three-thousand.bin"));
    EXPECT_EQ(rc_missing, kSftpRemoteOpenFailed);
    EXPECT_EQ(rc_password, kSftpPasswordRejected);
    // Each thread's message must carry the tag of its own failure, not the other thread's.
    EXPECT_NE(error_missing.find("[SFTP_Libssh2][8]"), std::string::npos) << error_missing;
    EXPECT_NE(error_password.find("[SFTP_Libssh2][6]"), std::string::npos) << error_password;
}

// Asks libssh2 which host-key methods this build supports. The names array is freed only when the
// count is positive, and the session is freed either way.
bool LibraryHasRsaSha2HostKeys() {
    LIBSSH2_SESSION* session = libssh2_session_init();
    const char** names = nullptr;
    const int count = libssh2_session_supported_algs(session, LIBSSH2_METHOD_HOSTKEY, &names);
    bool found = false;
    for (int i = 0; i < count; ++i) found = found || std::string(names[i]) == "rsa-sha2-256";
    if (count > 0) libssh2_free(session, static_cast<void*>(names));
    libssh2_session_free(session);
    return found;
}

TEST_F(SftpTest, ServerWithOnlyAnRsaHostKeyIsReachedWheneverTheLibraryCanVerifyIt) {
    // Both a server that still allows ssh-rsa signatures and one that allows SHA-2 only are tried.
    // The second is expected to work only when the library offers rsa-sha2-256.
    for (const bool allow_ssh_rsa : {true, false}) {
        SCOPED_TRACE(allow_ssh_rsa ? "server still accepting ssh-rsa" : "current server, SHA-2 signatures only");
        const DevSftpServer& rsa = DevSftpServer::WithRsaHostKey(allow_ssh_rsa);
        ASSERT_TRUE(rsa.running()) << rsa.problem();
        const auto log_mark = rsa.LogSize();
        std::array<uint8_t, 4> version{};
        const int rc = client_.DownloadToMemory(rsa.Settings(), version, kVersion);
        if (allow_ssh_rsa || LibraryHasRsaSha2HostKeys()) {
            EXPECT_EQ(rc, kSftpOk) << client_.last_error() << rsa.LogSince(log_mark);
            EXPECT_EQ(std::string(version.begin(), version.end()), "1.60");  // what the development server publishes
        } else {
            // libssh2 before 1.11 verifies RSA host keys with SHA-1 only: the failure names why.
            EXPECT_EQ(rc, kSftpNoConnection);
            EXPECT_NE(client_.last_error().find("no rsa-sha2-256/512 host keys"), std::string::npos) << client_.last_error();
            EXPECT_TRUE(rsa.WaitForLog(log_mark, "Their offer: ssh-rsa ")) << rsa.LogSince(log_mark);
        }
    }
}

// Success gives exit status 0 and output "0". Each failure gives exit status 1 with the result
// code on the first line: 4 for a missing remote file, 1 for a key-only user, 2 for a wrong
// password.
TEST_F(SftpTest, HalvexctlFetchPrintsTheResultAndExitsZeroOnlyOnSuccess) {
    const std::string tool = std::string(HALVEX_BINARY_DIR) + "/tools/halvexctl/halvexctl";
    const std::string settings = server().Value("HALVEX_SFTP_SETTINGS");
    std::string output;
    const fs::path target = local_ / "ver.upt";
    EXPECT_EQ(test::RunCommand(tool + " fetch --settings " + settings + " " + kVersionFile + " " + target.string(), output), 0)
        << output;
    EXPECT_EQ(output, "0\n");
    EXPECT_EQ(ReadFile(target), ReadFile(server().root() / "HX300/Firmware_updates_HX300_ES/ver.upt"));

    EXPECT_EQ(test::RunCommand(tool + " fetch --settings " + settings + " /HX300/absent " + target.string(), output), 1);
    EXPECT_EQ(output.substr(0, 2), "4\n") << output;

    // Overrides beat the settings file.
    EXPECT_EQ(test::RunCommand(tool + " fetch --settings " + settings + " --user " + server().key_user() + " " +
                                   kVersionFile + " " + target.string(), output), 1);
    EXPECT_EQ(output.substr(0, 2), "1\n") << output;
    const fs::path password = local_ / "password";
    // The --password-file contents replace the settings file's password, so this wrong one gives
    // code 2.
    std::ofstream(password) << "wrong\n";
    EXPECT_EQ(test::RunCommand(tool + " fetch --settings " + settings + " --password-file " + password.string() + " " +
                                   kVersionFile + " " + target.string(), output), 1);
    EXPECT_EQ(output.substr(0, 2), "2\n") << output;
}

}  // namespace
}  // namespace halvex::online
