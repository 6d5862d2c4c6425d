// The firmware notice of the start-up and general settings screens against the development server
// (scripts/dev-sftp-server: a real sshd on 127.0.0.1; needs root): newer, equal and text-ordered
// versions, a first attempt that fails, an unreachable server, and a screen closed while its check
// still waits for a server that never answers.
#include <chrono>
#include <fstream>
#include <thread>

#include <QElapsedTimer>
#include <QLabel>

#include "editors/general_screen_fixture.h"
#include "online/dev_sftp_server.h"
#include "online/firmware_version_check.h"
#include "online/sftp_libssh2.h"
#include "online/test_sockets.h"
#include "ui/stall_meter.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;
using online::kSettingsVersionBufferSize;
using online::kStartupVersionBufferSize;
using online::ServerSettings;
using online::SFTP_Libssh2;
using test::DevSftpServer;
namespace fs = std::filesystem;

// The check as the program runs it, against the given server.
FirmwareCheck ServerCheck(ServerSettings settings, std::size_t buffer)
{
    return [settings, buffer](std::stop_token stop) -> std::optional<QString> {
        const online::ServerVersion v = online::CheckServerVersion(stop, SFTP_Libssh2::Instance(), settings, buffer);
        if (!v.known) return std::nullopt;
        return v.text;
    };
}

// The real client, whose first call goes to a port nobody listens on.
class FirstCallRefused : public online::RemoteFileReader {
public:
    explicit FirstCallRefused(const ServerSettings& good) : good_(SFTP_Libssh2::Instance(), good)
    {
        ServerSettings bad = good;
        bad.port = test::ClosedPort();
        bad_ = std::make_unique<online::SftpFileReader>(SFTP_Libssh2::Instance(), bad);
    }
    online::MemoryDownload DownloadToMemory(std::span<uint8_t> dest, const std::string& path, std::stop_token stop) override
    {
        return (calls++ == 0 ? *bad_ : good_).DownloadToMemory(dest, path, stop);
    }
    int calls = 0;

private:
    online::SftpFileReader good_;
    std::unique_ptr<online::SftpFileReader> bad_;
};

class GeneralServerTest : public test::GeneralScreenFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server().running()) << server().problem();
        std::ifstream in(Folder() / "ver.upt", std::ios::binary);
        served_ = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void TearDown() override
    {
        if (server().running()) PutVersionFile(served_);
    }
    // Accounts of its own: starting a server sets its accounts' password, and the shared ones may
    // be in use by another test program at the same time.
    static DevSftpServer& server() { return DevSftpServer::ForProgram("halvexgeneral"); }
    static fs::path Folder() { return server().root() / "HX300/Firmware_updates_HX300_ES"; }
    static void PutVersionFile(const std::string& text)
    {
        std::ofstream(Folder() / "ver.upt", std::ios::binary | std::ios::trunc) << text;
        fs::permissions(Folder() / "ver.upt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                   fs::perms::others_read);
    }
    // The general settings screen with the pad's version read and the check's outcome arrived.
    CGeneralSeting* OpenChecked()
    {
        CGeneralSeting* screen = OpenGeneralWithVersion();
        if (screen == nullptr) return nullptr;
        EXPECT_TRUE(StallMeter::RunUntil([&] { return screen->firmware_check().check_finished; }, 20s))
            << "the check never reported";
        screen->OnNoticeTimer();
        return screen;
    }

    std::string served_;
};

TEST_F(GeneralServerTest, DevServerOffersNewerFirmwareThanTheSimulatedPad)
{
    EXPECT_EQ(served_, "1.60\r\n");
    Start({.settings_check = ServerCheck(server().Settings(), kSettingsVersionBufferSize),
           .startup_check = ServerCheck(server().Settings(), kStartupVersionBufferSize),
           .enter = false});
    InitializationInterface& greeting = *dlg->startup_window();
    ASSERT_TRUE(StallMeter::RunUntil([&] { return greeting.firmware_check().check_finished; }, 20s));
    greeting.OnVersionTimer();
    Settle();
    greeting.OnVisibilityTimer();
    EXPECT_TRUE(Shown(greeting, IDC_FIRMWARE_NOTICE)) << "the greeting's notice";
    static_cast<QAbstractButton*>(greeting.Control(IDC_ENTER))->click();
    Settle();
    CGeneralSeting* screen = OpenChecked();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->firmware_check().server_version, "1.60");
    EXPECT_TRUE(screen->firmware_notice_shown());
}

TEST_F(GeneralServerTest, NoticeOnlyForAServerTextThatComparesGreater)
{
    const struct {
        const char* file;
        uint8_t major, minor;  // the pad's firmware
        const char* pad_text;
        bool notice;
    } cases[] = {
        {"1.60\r\n", 0x01, 0x52, "1.52", true},
        {"1.52\r\n", 0x01, 0x52, "1.52", false},
        {"1.05\r\n", 0x01, 0x05, "1.5", false},  // text order: "1.5" is not older than "1.05"
        {"1.6", 0x01, 0x52, "1.52", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        PutVersionFile(c.file);
        pad->SetFirmwareVersion(c.major, c.minor);
        Start({.settings_check = ServerCheck(server().Settings(), kSettingsVersionBufferSize)});
        CGeneralSeting* screen = OpenChecked();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->controller_version(), QString::fromLatin1(c.pad_text));
        EXPECT_TRUE(screen->firmware_check().server_version_known);
        EXPECT_EQ(screen->firmware_notice_shown(), c.notice);
        dlg.reset();
    }
}

TEST_F(GeneralServerTest, AFirstAttemptThatFailsIsFollowedByASecondThatShowsTheNotice)
{
    auto flaky = std::make_shared<FirstCallRefused>(server().Settings());
    Start({.settings_check = [flaky](std::stop_token stop) -> std::optional<QString> {
        const online::ServerVersion v = online::CheckServerVersion(stop, *flaky, kSettingsVersionBufferSize);
        if (!v.known) return std::nullopt;
        return v.text;
    }});
    CGeneralSeting* screen = OpenChecked();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(flaky->calls, 2);
    EXPECT_TRUE(screen->firmware_notice_shown());
}

TEST_F(GeneralServerTest, UnreachableServerShowsNoNoticeAndNothingWaitsForIt)
{
    ServerSettings closed = server().Settings();
    closed.port = test::ClosedPort();
    Start({.settings_check = ServerCheck(closed, kSettingsVersionBufferSize)});
    CGeneralSeting* screen = OpenChecked();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->firmware_check().server_version_known);
    EXPECT_FALSE(screen->firmware_notice_shown());
    dlg.reset();

    // A server that takes the connection and never speaks: leaving does not wait for it, and the
    // stopped check's late outcome goes nowhere.
    const test::SilentListener silent;
    ServerSettings stalled = server().Settings();
    stalled.port = silent.port();
    Start({.settings_check = ServerCheck(stalled, kSettingsVersionBufferSize)});
    screen = OpenGeneralWithVersion();
    ASSERT_NE(screen, nullptr);
    StallMeter::RunFor(200ms);
    EXPECT_FALSE(screen->firmware_check().check_finished);
    QElapsedTimer clock;
    clock.start();
    Click(*screen, layout::general::kBack);
    EXPECT_LT(clock.elapsed(), 200) << "leaving waited for the server";
    EXPECT_EQ(Open<CGeneralSeting>(), nullptr);
    EXPECT_TRUE(StallMeter::RunUntil([&] { return dlg->jobs().running() == 0; }, 3s)) << "the check was not stopped";
    StallMeter::RunFor(50ms);
    EXPECT_TRUE(MainControlsShown());
}

}  // namespace
}  // namespace halvex
