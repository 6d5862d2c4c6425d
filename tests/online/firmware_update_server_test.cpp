// The firmware update screen against a real sshd on 127.0.0.1 (scripts/dev-sftp-server, one per
// program; needs root) and the simulated pad: the offer and the whole update end to end, and the
// server failures the screen shows. Fails, never skips, without the server.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/main_screen.h"
#include "layout/general_layout.h"
#include "online/dev_sftp_server.h"
#include "online/firmware_download.h"
#include "online/firmware_key_setting.h"
#include "online/firmware_update_screen.h"
#include "online/sftp_libssh2.h"
#include "online/test_sockets.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/ui_test_support.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
namespace table = layout::firmware;
using test::DevSftpServer;
using namespace std::chrono_literals;

constexpr int kWaitMs = 20000;
const QString kResources = QStringLiteral(HALVEX_BINARY_DIR "/");

// Reads the whole file as raw bytes; SetUp uses it to save the served version file before any case
// rewrites it.
std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FirmwareScreenServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared server must already be running, and the assertion prints its problem text, so
        // without it every test fails rather than being skipped.
        ASSERT_TRUE(server().running()) << server().problem();
        ASSERT_TRUE(online::SFTP_Libssh2::InitSockets());
        // Kept so that TearDown can put the original ver.upt back after the failure cases
        // overwrite it.
        served_version_ = ReadFile(Folder() / "ver.upt");
        // The pad is attached before Start builds the window on this bus.
        bus_.AttachController(pad_);
    }
    void TearDown() override
    {
        // The window and its screen are destroyed first, before the version file is restored.
        dlg_.reset();
        // Writing the saved bytes back undoes any Put from a case, so later tests are served the
        // original version text.
        if (server().running()) Put("ver.upt", served_version_);
    }

    static DevSftpServer& server() { return DevSftpServer::Shared(); }
    // The server-side folder that holds ver.upt and the packages, under the server's root.
    static fs::path Folder() { return server().root() / "HX300/Firmware_updates_HX300_ES"; }
    // Overwrites or creates the file, then sets owner read-write and read for group and others, so
    // that accounts other than the writer's can read it.
    static void Put(const fs::path& name, const std::vector<uint8_t>& bytes)
    {
        const fs::path path = Folder() / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
    }

    // The window with the screen registered as the program registers it, on these settings.
    void Start(const online::ServerSettings& settings)
    {
        MainScreenOptions options;
        options.resource_folder = kResources;
        options.data_folder = data_.path();
        options.arguments = {QStringLiteral("test"), QStringLiteral("--language"), QStringLiteral("0")};
        // Pauses return at once, so the window's waits cost no time in the test.
        options.pause = [](std::chrono::milliseconds) {};
        // Timers are ticked by hand rather than by real time.
        options.timers_ticked_by_hand = true;
        dlg_ = std::make_unique<CqorinDlg>(bus_, options);
        // Replaces the registration of the firmware screen; the settings are captured by value, so
        // each Start, with a closed port or a stalled listener, reaches its own download.
        dlg_->SetScreenFactory(layout::general::kFirmwareUpdate, [this, settings](ScreenHost& host) {
            FirmwareUpdateOptions firmware;
            firmware.held = &held_;
            // The download goes through the libssh2 client singleton with the default key, so the
            // real network and package check are used, and it gets the screen's stop token.
            firmware.download = [settings](std::stop_token stop) {
                return online::DownloadFirmwarePackage(std::move(stop), online::SFTP_Libssh2::Instance(), settings,
                                                       online::DefaultFirmwareKey());
            };
            // Backups go into the temporary data folder; the end-to-end test expects a non-empty
            // backup path.
            firmware.backup_folder = data_.filePath(QStringLiteral("backups"));
            // A no-op pause for the screen's timed steps.
            firmware.pause = [](std::chrono::milliseconds, std::stop_token) {};
            return new CUpdataFirmware(host, std::move(firmware));
        });
        // Screens are opened only once the window reports its image read done; that wait is
        // bounded by kWaitMs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg_->image_read_done(); }, kWaitMs));
    }
    CUpdataFirmware* Open()
    {
        // qobject_cast gives null if the opened screen is not a CUpdataFirmware, and the callers
        // assert on that; the opener receives the messages the screen sends when it closes.
        screen_ = qobject_cast<CUpdataFirmware*>(dlg_->OpenScreen(layout::general::kFirmwareUpdate));
        if (screen_) screen_->set_opener(&opener_);
        // screen_ is a QPointer, so it turns null once the screen is deleted, which is how the
        // tests see it close.
        return screen_.data();
    }
    // Waits until the picture leaves kContacting; on a time-out an EXPECT failure is recorded, and
    // kContacting is returned if the screen is already gone.
    FirmwarePicture Settled()
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return screen_ && screen_->model().picture() != FirmwarePicture::kContacting; }, kWaitMs));
        return screen_ ? screen_->model().picture() : FirmwarePicture::kContacting;
    }
    // Assumes the control with this id is a button.
    void Click(int id) { static_cast<QAbstractButton*>(screen_->Control(id))->click(); }

    // Members are initialised in declaration order, so the application exists before the pad, the
    // window and any widget.
    QApplication& app_ = test::App();  // before any widget
    std::shared_ptr<SimulatedController> pad_ = SimulatedController::Create();
    // The state the screen writes into: the controller's firmware text and the store that holds
    // the downloaded image.
    FirmwareUpdateState held_;
    test::MessageSink opener_;
    std::unique_ptr<CqorinDlg> dlg_;
    QPointer<CUpdataFirmware> screen_;

private:
    QTemporaryDir data_;
    SimulatedDeviceBus bus_;
    std::vector<uint8_t> served_version_;
};

TEST_F(FirmwareScreenServerTest, TheDevServersFirmwareIsOfferedAndFlashedEndToEnd)
{
    // The real server's own settings, so the version file and the package come over SFTP.
    Start(server().Settings());
    ASSERT_NE(Open(), nullptr);
    // On failure the message carries the libssh2 client's last error.
    ASSERT_EQ(Settled(), FirmwarePicture::kQuestion) << online::SFTP_Libssh2::Instance().last_error();
    // The package's text 1.60 is newer than the pad's 1.52, which is why the question picture is
    // shown.
    EXPECT_EQ(screen_->model().package_text(), QStringLiteral("1.60"));
    EXPECT_EQ(held_.controller_firmware_text, QStringLiteral("1.52"));
    Click(table::kYes);
    // Yes starts the flash; the wait ends once the model no longer reports flashing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen_->model().flashing(); }, kWaitMs));
    ASSERT_EQ(screen_->model().picture(), FirmwarePicture::kSuccess);
    EXPECT_FALSE(screen_->backup().path.isEmpty());
    Click(table::kOk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen_.isNull(); }, kWaitMs));
    ASSERT_EQ(opener_.received.size(), 1u);
    // The opener gets exactly one message, with the version as 0x0160, that is major 0x01 and
    // minor 0x60 for the text "1.60".
    EXPECT_EQ(opener_.received.front(), (test::Received{WM_FIRMWARE_UPDATED, 0x0160, 0}));
    // After the flash the pad returns to normal mode and reports minor 0x60.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pad_->mode() == SimMode::kNormal; }, kWaitMs));
    EXPECT_EQ(pad_->state().firmware_minor, 0x60);
}

TEST_F(FirmwareScreenServerTest, ServerFailuresShowTheServerFailurePictureAndKeepNothing)
{
    const struct {
        const char* name;
        // Plain text without a terminating zero.
        const char* version_file;  // served ver.upt; null: unchanged
        bool closed_port;
    } cases[] = {
        {"server unreachable", nullptr, true},
        {"package missing", "1.99\r\n", false},
        {"version text naming no file", "../x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the real server's settings.
        online::ServerSettings settings = server().Settings();
        // A port that nothing listens on, so the connection itself fails.
        if (c.closed_port) settings.port = test::ClosedPort();
        // The text is written without a terminating zero; "1.99" names a package that is not on
        // the server, and "../x" is not accepted as a package name; ver.upt stays rewritten until
        // TearDown restores it.
        if (c.version_file) Put("ver.upt", std::vector<uint8_t>(c.version_file, c.version_file + std::strlen(c.version_file)));
        Start(settings);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Settled(), FirmwarePicture::kServerFailure);
        // The server failure picture shows the OK button.
        EXPECT_FALSE(screen_->Control(table::kOk)->isHidden());
        // Nothing is left in the held store after a failure.
        EXPECT_FALSE(held_.store.image_ready());
        Click(table::kOk);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen_.isNull(); }, kWaitMs));
        // No update message reaches the opener.
        EXPECT_TRUE(opener_.received.empty());
        EXPECT_EQ(pad_->mode(), SimMode::kNormal);
        // Each case builds a new window in Start, so the old one is destroyed here.
        dlg_.reset();
    }
}

TEST_F(FirmwareScreenServerTest, AStalledServerDoesNotHoldTheScreen)
{
    // The stalled settings point at this listener's port.
    const test::SilentListener silent;
    online::ServerSettings stalled = server().Settings();
    stalled.port = silent.port();
    Start(stalled);
    ASSERT_NE(Open(), nullptr);
    // After 200 ms the screen is still contacting, as no answer has come.
    QTest::qWait(200);
    EXPECT_EQ(screen_->model().picture(), FirmwarePicture::kContacting);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    const auto before = std::chrono::steady_clock::now();
    QCoreApplication::sendEvent(screen_.data(), &escape);
    // Escape must return within 50 ms, so closing does not wait for the stalled download.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 50ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen_.isNull(); }, kWaitMs));
    // The job gives up on its stop, well before the connection's own time-outs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg_->jobs().running() == 0; }, 3000));
    EXPECT_FALSE(held_.store.image_ready());
}

}  // namespace
}  // namespace halvex
