/*
 * Tests how server connection settings are formed: compiled-in defaults, a known-hosts lookup that
 * prefers an installed data folder over the program's own folder, and an INI file whose [server]
 * keys override the defaults one at a time. Relative paths in that file resolve against the file's
 * own folder. Any unusable value makes LoadFromFile return an empty result instead of partly
 * filled settings. The password file has its own checks, and their reasons are reported through an
 * optional problem string. The command-line tool must apply the same checks and refuse before it
 * connects.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "program_run.h"

#include "config/build_constants.h"
#include "config/build_info.h"
#include "online/server_settings.h"

namespace halvex::online {
namespace {

TEST(ServerSettings, DefaultsAreTheBuildConstantsWithKnownHostsBesideTheProgram) {
    const auto s = ServerSettings::Defaults();
    EXPECT_EQ(s.host, build::kServerHost);
    EXPECT_EQ(s.port, build::kServerPort);
    EXPECT_EQ(s.user, build::kServerUser);
    EXPECT_EQ(s.password, build::kServerPassword);
    // Only the file name is fixed; the folder depends on where the program runs, so the test
    // checks that the path is absolute rather than comparing it exactly.
    EXPECT_EQ(std::filesystem::path(s.known_hosts_file).filename(), build::kKnownHostsFile);
    EXPECT_TRUE(std::filesystem::path(s.known_hosts_file).is_absolute());
    EXPECT_EQ(s.connect_timeout, std::chrono::milliseconds(10'000));
    EXPECT_EQ(s.session_timeout, std::chrono::milliseconds(30'000));
}

TEST(ServerSettings, KnownHostsOfAnInstalledTreeElseBesideTheProgram) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::filesystem::path prefix = root.path().toStdString();
    const auto bin = prefix / "bin";
    std::filesystem::create_directories(bin);
    // With nothing installed under the prefix, the file beside the program is chosen.
    EXPECT_EQ(DefaultKnownHostsFile(bin), (bin / "known_hosts").string()) << "portable copy";
    const auto installed = (bin / build::kInstalledDataFromProgram / "known_hosts").lexically_normal();
    // Checks the layout constant itself: the installed file must sit three levels below the same
    // prefix as bin.
    EXPECT_EQ(installed.parent_path().parent_path().parent_path(), prefix) << "share/halvex/ of the same prefix";
    std::filesystem::create_directories(installed.parent_path());
    // An empty file is enough for the lookup to switch to the installed copy.
    std::ofstream(installed) << "";
    EXPECT_EQ(DefaultKnownHostsFile(bin), installed.string());
}

class ServerSettingsFile : public ::testing::Test {
protected:
    // Every call overwrites the same server.ini, so a loop of cases reuses one path.
    QString Write(const std::string& text) {
        const QString path = dir_.filePath("server.ini");
        std::ofstream(path.toStdString()) << text;
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(ServerSettingsFile, ValuesOverrideDefaultsAndRelativePathsFollowTheFile) {
    // The password file is named relative to server.ini's folder, and its line end must not become
    // part of the password.
    std::ofstream(dir_.filePath("pw").toStdString()) << "s3cret\n";
    const auto s = ServerSettings::LoadFromFile(
        Write("[server]\nhost=127.0.0.1\nport=2222\nuser=dev\npassword_file=pw\nknown_hosts=kh\n"
              "connect_timeout_ms=1500\nsession_timeout_ms=2500\n"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->host, "127.0.0.1");
    EXPECT_EQ(s->port, 2222);
    EXPECT_EQ(s->user, "dev");
    EXPECT_EQ(s->password, "s3cret");
    // kh comes back joined to the settings file's folder, not to the working directory.
    EXPECT_EQ(s->known_hosts_file, dir_.filePath("kh").toStdString());
    EXPECT_EQ(s->connect_timeout, std::chrono::milliseconds(1500));
    EXPECT_EQ(s->session_timeout, std::chrono::milliseconds(2500));
}

TEST_F(ServerSettingsFile, MissingKeysKeepTheDefaults) {
    const auto s = ServerSettings::LoadFromFile(Write("[server]\nport=2200\n"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->host, build::kServerHost);
    EXPECT_EQ(s->password, build::kServerPassword);
    EXPECT_EQ(s->port, 2200);
}

TEST_F(ServerSettingsFile, UnusableValuesRefuseTheFile) {
    // The file is refused for a port of 0 or 70000, a port that is not a number, a negative
    // time-out, or a password file that does not exist.
    for (const std::string bad : {"[server]\nport=0\n", "[server]\nport=70000\n", "[server]\nport=ssh\n",
                                  "[server]\nsession_timeout_ms=-5\n", "[server]\npassword_file=missing\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ServerSettings::LoadFromFile(Write(bad)));
    }
    // A missing settings file fails as well; it does not fall back to the defaults.
    EXPECT_FALSE(ServerSettings::LoadFromFile(dir_.filePath("absent.ini")));
}

TEST_F(ServerSettingsFile, PasswordFileMustBeASmallRegularFileWithAPassword) {
    const QString zero = dir_.filePath("zero");  // our own copy of /dev/zero's node
    ASSERT_EQ(::mknod(zero.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 5)), 0)
        << "cannot make a device node: " << std::strerror(errno) << " (this test needs root)";
    ASSERT_EQ(::mkfifo(dir_.filePath("fifo").toLocal8Bit().constData(), 0666), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    // One byte past kMaxPasswordFileSize, so the size limit is tested at its edge.
    std::ofstream(dir_.filePath("big").toStdString()) << std::string(kMaxPasswordFileSize + 1, 'x');
    // The first line is empty, so the file counts as holding no password even though a later line
    // has text.
    std::ofstream(dir_.filePath("empty").toStdString()) << "\r\nsecond line\n";
    struct Case {
        const char* file;
        const char* reason;
    };
    for (const Case c : {Case{"zero", "not a regular file"}, Case{"fifo", "not a regular file"},
                         Case{"folder", "not a regular file"}, Case{"big", "larger than 4096 bytes"},
                         Case{"empty", "holds no password"}, Case{"absent", "No such file"}}) {
        SCOPED_TRACE(c.file);
        std::string problem;
        EXPECT_FALSE(ServerSettings::LoadFromFile(Write(std::string("[server]\npassword_file=") + c.file + "\n"), &problem));
        // The problem text must name both the key and the reason, so a user can tell which setting
        // failed and why.
        EXPECT_NE(problem.find("password_file"), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }

    // A first line ending in CRLF and a file with no line end at all must give the same password.
    for (const std::string text : {"s3cret\r\nignored\n", "s3cret"}) {
        std::ofstream(dir_.filePath("pw").toStdString()) << text;
        const auto s = ServerSettings::LoadFromFile(Write("[server]\npassword_file=pw\n"));
        ASSERT_TRUE(s) << text;
        EXPECT_EQ(s->password, "s3cret");
    }
}

TEST_F(ServerSettingsFile, HalvexctlFetchRefusesAnUnusablePasswordFileBeforeConnecting) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    const QString settings = Write("[server]\nhost=127.0.0.1\nport=9\n");
    const test::ProgramRun run = test::RunProgram(
        test::kHalvexctl, {"fetch", "--settings", settings, "--password-file", dir_.filePath("folder"), "/x", dir_.filePath("x")});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.out.isEmpty()) << "no result code: nothing was attempted";
    EXPECT_TRUE(run.err.contains("--password-file")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("not a regular file")) << run.err.toStdString();
}

}  // namespace
}  // namespace halvex::online
