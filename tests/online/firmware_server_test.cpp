// The firmware version check and package download against a real sshd on 127.0.0.1
// (scripts/dev-sftp-server, one per program; needs root).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "online/dev_sftp_server.h"
#include "online/firmware_download.h"
#include "online/firmware_key_setting.h"
#include "online/firmware_version_check.h"
#include "online/test_sockets.h"

namespace halvex::online {
namespace {

using test::ClosedPort;
using test::DevSftpServer;
using test::SilentListener;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable or missing file gives an empty vector, with no error raised.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> SamplePackage(uint32_t version) {
    std::array<uint8_t, kFirmwareImageSize> image{};
    // Same kind of pattern as the other tests, with the version written big-endian into the last
    // two image bytes, so the package and its image agree.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 13 + (i >> 9));
    image[kFirmwareImageSize - 2] = static_cast<uint8_t>(version >> 8);
    image[kFirmwareImageSize - 1] = static_cast<uint8_t>(version);
    return MakeFirmwarePackage(image, version, DefaultFirmwareKey());
}

// The real client, whose first call goes to a port nobody listens on.
class FirstCallRefused : public RemoteFileReader {
public:
    // Both readers use the same library instance. The refused one differs only by its port, which
    // ClosedPort() gives as one with no listener.
    explicit FirstCallRefused(const ServerSettings& good) : good_(SFTP_Libssh2::Instance(), good) {
        ServerSettings bad = good;
        bad.port = ClosedPort();
        bad_ = std::make_unique<SftpFileReader>(SFTP_Libssh2::Instance(), bad);
    }
    MemoryDownload DownloadToMemory(std::span<uint8_t> dest, const std::string& path, std::stop_token stop) override {
        // The first call goes to the closed port and later calls to the real server. Each result
        // code is kept so the test can check the order of attempts.
        results.push_back((calls++ == 0 ? *bad_ : good_).DownloadToMemory(dest, path, stop).result);
        // Only the result code is passed on; the byte count is always 0.
        return {results.back(), 0};
    }
    int calls = 0;
    std::vector<int> results;

private:
    SftpFileReader good_;
    std::unique_ptr<SftpFileReader> bad_;
};

class FirmwareServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server().running()) << server().problem();
        // Tests overwrite ver.upt on the shared server, so its served bytes are saved here and
        // written back in TearDown.
        served_version_ = ReadFile(folder() / "ver.upt");
    }
    void TearDown() override {
        // The restore is skipped when the server is gone, since writing under its root would fail.
        if (server().running()) Put("ver.upt", served_version_);
    }

    static DevSftpServer& server() { return DevSftpServer::Shared(); }
    static fs::path folder() { return server().root() / "HX300/Firmware_updates_HX300_ES"; }
    static void Put(const fs::path& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = folder() / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        // The mode is set to 0644 explicitly so the file does not depend on the process umask.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
    }

    static ServerVersion Check(const ServerSettings& settings, std::size_t buffer_size,
                               std::stop_token stop = {}) {
        return CheckServerVersion(std::move(stop), SFTP_Libssh2::Instance(), settings, buffer_size);
    }
    static FirmwareDownload Download(const ServerSettings& settings) {
        return DownloadFirmwarePackage({}, SFTP_Libssh2::Instance(), settings, DefaultFirmwareKey());
    }

    std::vector<uint8_t> served_version_;
};

TEST_F(FirmwareServerTest, DevServerOffersFirmwareNewerThanTheSimulatedPadsWithItsPackage) {
    // The shared server starts out serving "1.60" with CR LF. That is the version the simulated
    // pad's image reports in the flasher tests.
    EXPECT_EQ(served_version_, Bytes("1.60\r\n"));
    const auto check = Check(server().Settings(), kStartupVersionBufferSize);
    ASSERT_TRUE(check.known) << SFTP_Libssh2::Instance().last_error();
    EXPECT_TRUE(IsNewerFirmware(check.text, QStringLiteral("1.52")));
    const auto download = Download(server().Settings());
    ASSERT_EQ(download.outcome, FirmwareDownloadOutcome::kPackageReady) << "scripts/dev-sftp-server made no package?";
    EXPECT_EQ(download.store->package_version(), 0x0160u);
    // The simulated pad reports the version its image ends with.
    const auto& image = download.store->firmware_image();
    EXPECT_EQ(image[kFirmwareImageSize - 2], 0x01);
    EXPECT_EQ(image[kFirmwareImageSize - 1], 0x60);

    const std::string halvexctl = std::string(HALVEX_BINARY_DIR) + "/tools/halvexctl/halvexctl firmware latest --settings " +
                                  server().Value("HALVEX_SFTP_SETTINGS");
    std::string output;
    // The command-line tool is checked against the same server. It must print the version and exit
    // 0, and with a closed port exit 1 with a message.
    EXPECT_EQ(test::RunCommand(halvexctl + " 2>/dev/null", output), 0) << output;
    EXPECT_EQ(output, "1.60\n");
    EXPECT_EQ(test::RunCommand(halvexctl + " --port " + std::to_string(ClosedPort()), output), 1) << output;
    EXPECT_NE(output.find("could not be read"), std::string::npos) << output;
}

TEST_F(FirmwareServerTest, VersionCheckComparesTheServersTextWithTheControllers) {
    const struct {
        const char* file;
        const char* controller;
        const char* text;
        bool newer;
    } cases[] = {
        {"1.60\r\n", "1.52", "1.60", true},
        {"1.52\r\n", "1.52", "1.52", false},
        {"1.05\r\n", "1.5", "1.05", false},  // text order: "1.5" is not older than "1.05"
    };
    for (const auto& c : cases) {
        Put("ver.upt", Bytes(c.file));
        // Each version file is read with both buffer sizes; either must succeed on the first
        // attempt and trim the CR LF.
        for (const std::size_t buffer : {kStartupVersionBufferSize, kSettingsVersionBufferSize}) {
            SCOPED_TRACE(std::string(c.file) + " buffer " + std::to_string(buffer));
            const auto result = Check(server().Settings(), buffer);
            ASSERT_TRUE(result.known) << SFTP_Libssh2::Instance().last_error();
            EXPECT_EQ(result.attempts, 1);
            EXPECT_EQ(result.text, QString::fromLatin1(c.text));
            EXPECT_EQ(IsNewerFirmware(result.text, QString::fromLatin1(c.controller)), c.newer);
        }
    }
}

TEST_F(FirmwareServerTest, FirstAttemptFailingThenSecondSucceedingStillGivesTheVersion) {
    Put("ver.upt", Bytes("1.60\r\n"));
    FirstCallRefused flaky(server().Settings());
    const auto result = CheckServerVersion({}, flaky, kSettingsVersionBufferSize);
    // The check retries once after a refused connection; results record the refusal then success,
    // and attempts counts both.
    EXPECT_EQ(flaky.results, (std::vector<int>{kSftpNoConnection, kSftpOk}));
    EXPECT_TRUE(result.known);
    EXPECT_EQ(result.attempts, 2);
    EXPECT_EQ(result.text, QStringLiteral("1.60"));
}

TEST_F(FirmwareServerTest, UnreachableServerGivesNoVersionAndNoServerWithoutHanging) {
    ServerSettings closed = server().Settings();
    closed.port = ClosedPort();
    const auto start = Clock::now();
    const auto check = Check(closed, kStartupVersionBufferSize);
    EXPECT_FALSE(check.known);
    // A closed port refuses at once, so both attempts and the download together must finish within
    // 2 seconds.
    EXPECT_EQ(check.attempts, 2);
    EXPECT_EQ(Download(closed).outcome, FirmwareDownloadOutcome::kNoServer);
    EXPECT_LT(Clock::now() - start, 2s);

    // A server that accepts and never speaks: the stop ends both attempts at once.
    const SilentListener silent;
    ServerSettings stalled = server().Settings();
    stalled.port = silent.port();
    std::stop_source stop;
    // The stop comes after 300 ms from another thread. The check must notice it while the listener
    // stays silent, so the whole call ends well under 1500 ms.
    std::jthread stopper([&] {
        std::this_thread::sleep_for(300ms);
        stop.request_stop();
    });
    const auto stalled_start = Clock::now();
    const auto stopped = Check(stalled, kSettingsVersionBufferSize, stop.get_token());
    EXPECT_LT(Clock::now() - stalled_start, 1500ms);
    EXPECT_FALSE(stopped.known);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.attempts, 1);
}

TEST_F(FirmwareServerTest, PackageNamedByTheVersionFileIsFetchedCheckedAndDecrypted) {
    const auto package = SamplePackage(0x0171);
    Put("ver.upt", Bytes("1.71\r\n"));
    // The package file is named by the version text plus .upt, so ver.upt decides which file is
    // fetched.
    Put("1.71.upt", package);
    const auto ready = Download(server().Settings());
    ASSERT_EQ(ready.outcome, FirmwareDownloadOutcome::kPackageReady) << SFTP_Libssh2::Instance().last_error();
    EXPECT_EQ(ready.store->package_version(), 0x0171u);
    EXPECT_EQ(ready.version_text, QStringLiteral("1.71"));

    // One byte longer than a package is read: cut, and still good.
    auto longer = package;
    longer.push_back(0x42);
    // The package plus one byte is 67,585 bytes. Only the package length is read, so the extra
    // byte is cut and the load succeeds.
    ASSERT_EQ(longer.size(), 67585u);
    Put("1.71.upt", longer);
    EXPECT_EQ(Download(server().Settings()).outcome, FirmwareDownloadOutcome::kPackageReady);
}

TEST_F(FirmwareServerTest, BadPackagesAndNamesAreDownloadFailures) {
    auto damaged = SamplePackage(0x0172);
    // Flipping one bit in the middle of the image breaks the CRC. The short package lacks the last
    // byte of its CRC.
    damaged[kFirmwareImageSize / 2] ^= 0x10;
    auto short_package = SamplePackage(0x0173);
    short_package.resize(kPackageMinSize - 1);
    Put("1.72.upt", damaged);
    Put("1.73.upt", short_package);
    // A good package where a version text with a path in it would lead.
    Put("../evil.upt", SamplePackage(0x0174));
    const struct {
        const char* version_file;
        int sftp_result;
        PackageFault fault;
    } cases[] = {
        {"1.72\r\n", kSftpOk, PackageFault::kCrcMismatch},
        {"1.73\r\n", kSftpOk, PackageFault::kTooShort},
        {"1.99\r\n", kSftpRemoteOpenFailed, PackageFault::kNone},  // no such package
        {"../evil", kSftpOk, PackageFault::kNone},                 // never fetched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version_file);
        Put("ver.upt", Bytes(c.version_file));
        const auto result = Download(server().Settings());
        EXPECT_EQ(result.outcome, FirmwareDownloadOutcome::kDownloadFailed);
        EXPECT_FALSE(result.store);
        EXPECT_EQ(result.sftp_result, c.sftp_result);
        EXPECT_EQ(result.package_fault, c.fault);
    }
    std::error_code ignored;
    // Removed here because TearDown restores only ver.upt; an error is ignored if the file is
    // already gone.
    fs::remove(folder() / "../evil.upt", ignored);
}

}  // namespace
}  // namespace halvex::online
