#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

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
    EXPECT_EQ(DefaultKnownHostsFile(bin), (bin / "known_hosts").string()) << "portable copy";
    const auto installed = (bin / build::kInstalledDataFromProgram / "known_hosts").lexically_normal();
    EXPECT_EQ(installed.parent_path().parent_path().parent_path(), prefix) << "share/halvex/ of the same prefix";
    std::filesystem::create_directories(installed.parent_path());
    std::ofstream(installed) << "";
    EXPECT_EQ(DefaultKnownHostsFile(bin), installed.string());
}

class ServerSettingsFile : public ::testing::Test {
protected:
    QString Write(const std::string& text) {
        const QString path = dir_.filePath("server.ini");
        std::ofstream(path.toStdString()) << text;
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(ServerSettingsFile, ValuesOverrideDefaultsAndRelativePathsFollowTheFile) {
    std::ofstream(dir_.filePath("pw").toStdString()) << "s3cret\n";
    const auto s = ServerSettings::LoadFromFile(
        Write("[server]\nhost=127.0.0.1\nport=2222\nuser=dev\npassword_file=pw\nknown_hosts=kh\n"
              "connect_timeout_ms=1500\nsession_timeout_ms=2500\n"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->host, "127.0.0.1");
    EXPECT_EQ(s->port, 2222);
    EXPECT_EQ(s->user, "dev");
    EXPECT_EQ(s->password, "s3cret");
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
    for (const std::string bad : {"[server]\nport=0\n", "[server]\nport=70000\n", "[server]\nport=ssh\n",
                                  "[server]\nsession_timeout_ms=-5\n", "[server]\npassword_file=missing\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ServerSettings::LoadFromFile(Write(bad)));
    }
    EXPECT_FALSE(ServerSettings::LoadFromFile(dir_.filePath("absent.ini")));
}

}  // namespace
}  // namespace halvex::online
