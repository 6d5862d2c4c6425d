// The firmware update screen on the host with the simulated pad: the pictures and buttons of each
// step, the exact reports of a flash through the screen, leaving (BOOT_EXIT and the new version for
// the opener only after a success), the held package across openings, every failure with the
// simulator's faults, and that the screen neither waits for the network nor lets itself be left
// while it flashes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/main_screen.h"
#include "controller/command_sequences.h"
#include "controller/trace_helpers.h"
#include "layout/general_layout.h"
#include "online/boot_loader_trace.h"
#include "online/firmware_key_setting.h"
#include "online/firmware_package.h"
#include "online/firmware_update_screen.h"
#include "profile/image_json.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/block_progress_bar.h"
#include "ui/hover_button.h"
#include "ui/layout_geometry.h"
#include "ui/ui_test_support.h"

namespace halvex {
namespace {

namespace table = layout::firmware;
using namespace std::chrono_literals;
using online::FirmwareDownload;
using online::FirmwareDownloadOutcome;
using testing::Boot;
using testing::BootExitSent;
using testing::Expected;
using testing::FirmwareImage;
using testing::Order;
using testing::OutReports;
using testing::ParseTrace;
using testing::SentCommands;
using testing::TracedReport;

// Upper bound for every QTest::qWaitFor poll.
constexpr int kWaitMs = 10000;
// Reads "1.60" as text, above the "1.52" the simulated pad streams by default, so a plain opening
// reaches the question.
constexpr uint32_t kPackageVersion = 0x0160;
// HALVEX_BINARY_DIR is a build-time macro; the picture set is looked for under it.
const QString kResources = QStringLiteral(HALVEX_BINARY_DIR "/");

// Fills the image with a pattern that changes with the index and again every 512 bytes (i >> 9),
// so no two pages are alike and a misplaced page shows in the trace. The last two bytes become
// 0x01 and 0x60 to match kPackageVersion, so after a flash the pad reports 1.60.
FirmwareImage NewImage()
{
    FirmwareImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 37 + (i >> 9) + 11);
    // The simulated pad reports the version its image ends with.
    image[kFirmwareImageSize - 2] = 0x01;
    image[kFirmwareImageSize - 1] = 0x60;
    return image;
}

// The package download as the screen's job runs it, scripted.
struct ScriptedDownload {
    // The outcome and package are set by the test; calls and stop_seen are atomics because the
    // screen may run the script off the test thread.
    FirmwareDownloadOutcome outcome = FirmwareDownloadOutcome::kPackageReady;
    bool wait_for_stop = false;  // blocks until the screen asks it to stop, then answers anyway
    std::atomic<int> calls{0};
    std::atomic<bool> stop_seen{false};
    std::vector<uint8_t> package;

    // When the script says ready, the package is loaded into a new store with the default key. If
    // loading fails, the result becomes kDownloadFailed with no store, so a ready result never
    // carries a store that did not load.
    FirmwareDownload operator()(std::stop_token stop)
    {
        ++calls;
        if (wait_for_stop) {
            while (!stop.stop_requested()) std::this_thread::sleep_for(2ms);
            stop_seen = true;
        }
        FirmwareDownload out;
        out.outcome = outcome;
        if (outcome == FirmwareDownloadOutcome::kPackageReady) {
            out.store = std::make_unique<online::FirmwareStore>();
            if (online::LoadFirmwarePackage(package, online::DefaultFirmwareKey(), *out.store) !=
                online::PackageFault::kNone) {
                out.store.reset();
                out.outcome = FirmwareDownloadOutcome::kDownloadFailed;
            }
        }
        return out;
    }
};

// Holds the flash at its first pause (the boot loader's settle) until released.
class PauseGate {
public:
    void Close() { open_ = false; }
    // open_ is set under the lock before notify_all, so a Pass that has checked the predicate but
    // not yet waited cannot miss the wake-up.
    void Open()
    {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        wake_.notify_all();
    }
    // held_ is true only while the caller is blocked on a closed gate. holding() lets the test see
    // that the flash has reached its pause.
    void Pass()
    {
        std::unique_lock lock(mutex_);
        held_ = !open_;
        wake_.wait(lock, [this] { return open_.load(); });
        held_ = false;
    }
    [[nodiscard]] bool holding() const { return held_; }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> open_{true};
    std::atomic<bool> held_{false};
};

// Builds the package from image_ at kPackageVersion with the default key and puts the default pad
// on the fixture's bus.
class FirmwareScreenTest : public ::testing::Test {
protected:
    FirmwareScreenTest()
    {
        download->package = online::MakeFirmwarePackage(image_, kPackageVersion, online::DefaultFirmwareKey());
        bus_->AttachController(pad);
    }
    // Members are destroyed in reverse order, so bus_ would go before dlg. Resetting dlg here ends
    // the window, which was built on *bus_, while the bus still exists.
    ~FirmwareScreenTest() override { dlg.reset(); }

    // A factory-fresh pad on a bus of its own (the window on the old one goes first).
    void NewPad()
    {
        // The window was built on the old bus, so it is dropped before that bus is replaced.
        dlg.reset();
        pad = SimulatedController::Create();
        bus_ = std::make_unique<SimulatedDeviceBus>();
        bus_->AttachController(pad);
    }

    // Must run before Open. It checks that the pictures exist and starts the window with a no-op
    // pause, hand-ticked timers and a 200 ms read timeout. It then registers the firmware screen's
    // factory, so each opening shares held, the download script, the backup folder and a pause
    // that counts and passes the gate. It returns once the pad's image has been read and the link
    // is idle.
    void Start()
    {
        ASSERT_TRUE(QFileInfo::exists(kResources + "res/English/general/firmware/contacserver.png"))
            << "the picture set is missing: build the skin-pictures target";
        MainScreenOptions options;
        options.resource_folder = kResources;
        options.data_folder = data_.path();
        options.arguments = {QStringLiteral("test"), QStringLiteral("--language"), QStringLiteral("0")};
        options.pause = [](std::chrono::milliseconds) {};
        options.timers_ticked_by_hand = true;
        options.read_timeout = 200ms;
        dlg = std::make_unique<CqorinDlg>(*bus_, options);
        dlg->SetScreenFactory(layout::general::kFirmwareUpdate, [this](ScreenHost& host) {
            FirmwareUpdateOptions firmware;
            firmware.held = &held;
            // Copies the shared pointer, so the script outlives the fixture's handle for as long
            // as the callable lives. Its counters stay shared with the test.
            firmware.download = [script = download](std::stop_token stop) { return (*script)(std::move(stop)); };
            firmware.backup_folder = BackupFolder();
            firmware.pause = [this](std::chrono::milliseconds, std::stop_token) {
                ++pauses;
                gate.Pass();
            };
            firmware.version_wait = 2s;
            return new CUpdataFirmware(host, std::move(firmware));
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->image_read_done(); }, kWaitMs));
        ASSERT_TRUE(dlg->link().WaitUntilIdle(5s));
    }
    // Opens the screen as general settings does, with the sink as its opener.
    CUpdataFirmware* Open()
    {
        // qobject_cast yields null if something else opened. screen is a QPointer and turns null
        // when the screen is destroyed, which is how the tests see that it left.
        HostedScreen* opened = dlg->OpenScreen(layout::general::kFirmwareUpdate);
        screen = qobject_cast<CUpdataFirmware*>(opened);
        if (screen) screen->set_opener(&opener);
        return screen.data();
    }
    // Opens the screen and waits until it shows something other than the contacting picture.
    CUpdataFirmware* OpenAndSettle()
    {
        Open();
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->model().picture() != FirmwarePicture::kContacting; }, kWaitMs));
        return screen.data();
    }
    // A flash counts as ended once the model stops flashing and the link has drained what it
    // queued.
    bool WaitForFlashEnd()
    {
        return QTest::qWaitFor([&] { return screen && !screen->model().flashing(); }, kWaitMs) &&
               dlg->link().WaitUntilIdle(5s);
    }
    void Click(int id) { static_cast<QAbstractButton*>(screen->Control(id))->click(); }
    bool Shown(int id) const { return !screen->Control(id)->isHidden(); }
    // Sent straight to the screen, so the test sees how the screen itself treats Escape.
    void PressEscape()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(screen.data(), &press);
    }
    // Leaves with OK and lets the screen go and the link run what leaving asked of it.
    void LeaveWithOk()
    {
        ASSERT_TRUE(Shown(table::kOk));
        Click(table::kOk);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, kWaitMs));
        ASSERT_TRUE(dlg->link().WaitUntilIdle(5s));
    }
    void Fault(const std::string& text)
    {
        const auto parsed = SimFaults::Parse(text);
        ASSERT_TRUE(parsed.faults) << parsed.error;
        pad->SetFaults(*parsed.faults);
    }
    // Takes the pad's trace, which empties it, so each call returns only the reports since the
    // previous one.
    std::vector<TracedReport> Trace() { return ParseTrace(pad->TakeTrace()); }
    QString BackupFolder() const { return QDir(data_.path()).filePath(QStringLiteral("backups")); }
    QStringList Backups() const { return QDir(BackupFolder()).entryList({QStringLiteral("*.json")}, QDir::Files); }
    // Keeps only the WM_FIRMWARE_UPDATED messages, which tell the opener of a new version.
    std::vector<test::Received> Updates() const
    {
        std::vector<test::Received> out;
        for (const auto& r : opener.received) {
            if (r.message == WM_FIRMWARE_UPDATED) out.push_back(r);
        }
        return out;
    }
    // The reports of a flash from normal mode, up to the boot loader's first answer: the backup's
    // image read, then SESSION_OPEN and ENTER_UPDATE_MODE.
    static std::size_t NormalModePrefix(const std::vector<TracedReport>& trace)
    {
        // Finds the first outgoing raw report with byte 0 zero and BOOT_QUERY at byte 2. If there
        // is none it returns trace.size(), so erasing up to it clears the whole trace.
        for (std::size_t i = 0; i < trace.size(); ++i) {
            if (trace[i].out && trace[i].bytes.size() == kRawReportSize && trace[i].bytes[0] == 0x00 &&
                trace[i].bytes[2] == BOOT_QUERY) {
                return i;
            }
        }
        return trace.size();
    }

    // Declared first, so the QApplication exists before any member that may create widgets.
    QApplication& app_ = test::App();  // before any widget
    const FirmwareImage image_ = NewImage();
    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    std::shared_ptr<ScriptedDownload> download = std::make_shared<ScriptedDownload>();
    // Lives in the fixture rather than the screen, so the package and version text survive from
    // one opening to the next.
    FirmwareUpdateState held;
    // Counts the flash's pauses, each of which also passes the gate.
    std::atomic<int> pauses{0};
    PauseGate gate;
    test::MessageSink opener;
    std::unique_ptr<CqorinDlg> dlg;
    QPointer<CUpdataFirmware> screen;

private:
    QTemporaryDir data_;
    std::unique_ptr<SimulatedDeviceBus> bus_ = std::make_unique<SimulatedDeviceBus>();
};

TEST_F(FirmwareScreenTest, WholeUpdateFromNormalModeThroughTheScreen)
{
    Start();
    pad->SetTraceCapture(true);
    ASSERT_NE(Open(), nullptr);
    // Right after opening, before the download result arrives, only the contacting picture is up.
    EXPECT_EQ(screen->model().picture(), FirmwarePicture::kContacting);
    EXPECT_FALSE(Shown(table::kOk) || Shown(table::kYes) || Shown(table::kNo) || Shown(table::kProgress));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->model().picture() != FirmwarePicture::kContacting; }, kWaitMs));

    // The pad's version from its stream (1.52), older than the package's 1.60: the question.
    EXPECT_EQ(held.controller_firmware_text, QStringLiteral("1.52"));
    EXPECT_EQ(screen->model().picture(), FirmwarePicture::kQuestion);
    EXPECT_EQ(screen->model().package_text(), QStringLiteral("1.60"));
    EXPECT_TRUE(Shown(table::kYes) && Shown(table::kNo));
    EXPECT_FALSE(Shown(table::kOk) || Shown(table::kProgress));
    // The one download from the first opening.
    EXPECT_EQ(download->calls, 1);
    ASSERT_TRUE(dlg->link().WaitUntilIdle(5s));
    (void)pad->TakeTrace();

    // Records every value the bar is set to during the flash.
    QSignalSpy steps(&screen->progress_bar(), &BlockProgressBar::doneChanged);
    Click(table::kYes);
    EXPECT_EQ(screen->model().picture(), FirmwarePicture::kFlashing);
    EXPECT_TRUE(Shown(table::kProgress));
    EXPECT_FALSE(Shown(table::kOk) || Shown(table::kYes) || Shown(table::kNo));
    ASSERT_TRUE(WaitForFlashEnd());

    EXPECT_EQ(screen->model().picture(), FirmwarePicture::kSuccess);
    EXPECT_TRUE(Shown(table::kOk));
    EXPECT_FALSE(Shown(table::kProgress));
    EXPECT_EQ(held.controller_firmware_text, QStringLiteral("1.60"));
    // 129 steps, one at a time, each reaching the bar.
    ASSERT_EQ(steps.count(), 129);
    // Signal i carries i + 1, so the bar went 1, 2, …, 129 without skipping.
    for (int i = 0; i < steps.count(); ++i) EXPECT_EQ(steps.at(i).at(0).toInt(), i + 1);

    auto trace = Trace();
    const std::size_t prefix = NormalModePrefix(trace);
    // The commands before the boot loader's first query: the backup's image read, opened by
    // SESSION_OPEN, then SESSION_CLOSE, SESSION_OPEN and ENTER_UPDATE_MODE. Four is the least this
    // can be.
    const auto sent = SentCommands({trace.begin(), trace.begin() + static_cast<std::ptrdiff_t>(prefix)});
    // The backup's image read comes first, then the switch.
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent.front(), (testing::Sent{SESSION_OPEN, 0}));
    EXPECT_EQ(sent[sent.size() - 3], (testing::Sent{SESSION_CLOSE, 0}));
    EXPECT_EQ(sent[sent.size() - 2], (testing::Sent{SESSION_OPEN, 0}));
    EXPECT_EQ(sent.back(), (testing::Sent{ENTER_UPDATE_MODE, 0}));
    // Leaves only the boot loader's part, to be matched report by report against the expected
    // flash.
    trace.erase(trace.begin(), trace.begin() + static_cast<std::ptrdiff_t>(prefix));
    Expected expected;
    expected.Out(Boot(BOOT_QUERY), true);  // the boot loader is there
    expected.WholeFlash(image_);
    EXPECT_EQ(Order(trace), expected.order);
    EXPECT_EQ(OutReports(trace), expected.out);  // every byte: what no field names is zero
    // BOOT_EXIT waits for the screen to be left, so the pad stays in its boot loader.
    EXPECT_FALSE(BootExitSent(trace));
    EXPECT_EQ(pad->mode(), SimMode::kBootLoader);
    EXPECT_EQ(pauses.load(), 1);  // the boot loader's settle, found at the first try

    // The backup: the pad's image as it was, readable by halvexctl activate.
    ASSERT_EQ(Backups().size(), 1);
    // The single file in the backup folder is the one the screen reports.
    EXPECT_EQ(screen->backup().path, QDir(BackupFolder()).filePath(Backups().front()));
    QFile file(screen->backup().path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject json;
    // Both calls return something true on failure, so ASSERT_FALSE requires a readable file and
    // image.
    ASSERT_FALSE(ParseJsonObject(file.readAll(), json));
    ControllerImage backed_up;
    ASSERT_FALSE(ImageFromJson(json, backed_up));
    // The backed-up light mode equals the one the window read at start, so the backup is the image
    // as it was.
    EXPECT_EQ(backed_up.context.general.light_mode.get(), dlg->image().context.general.light_mode.get());

    // Leaving: BOOT_EXIT, then the opener hears of the new version; the pad restarts into it.
    EXPECT_TRUE(Updates().empty());
    LeaveWithOk();
    const auto after = Trace();
    ASSERT_FALSE(after.empty());
    // BOOT_EXIT is the first report after leaving, and the opener hears of 0x0160 only after it.
    EXPECT_TRUE(BootExitSent({after.begin(), after.begin() + 1}));
    EXPECT_EQ(OutReports({after.begin(), after.begin() + 1}).front(), Boot(BOOT_EXIT));
    EXPECT_EQ(Updates(), (std::vector<test::Received>{{WM_FIRMWARE_UPDATED, 0x0160, 0}}));
    // The pad restarts into the flashed image and reports 0x01 and 0x60 from its last two bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pad->mode() == SimMode::kNormal; }, kWaitMs));
    EXPECT_EQ(pad->state().firmware_major, 0x01);
    EXPECT_EQ(pad->state().firmware_minor, 0x60);
    EXPECT_EQ(pad->flash(), std::vector<uint8_t>(image_.begin(), image_.end()));
}

TEST_F(FirmwareScreenTest, PageZeroMismatchStopsAfterItsCheckAndTheHeldPackageFlashesOnReopening)
{
    Start();
    pad->SetTraceCapture(true);
    // Makes page 0's check come back wrong.
    Fault("bad-check:0");
    ASSERT_NE(OpenAndSettle(), nullptr);
    ASSERT_EQ(screen->model().picture(), FirmwarePicture::kQuestion);
    ASSERT_TRUE(dlg->link().WaitUntilIdle(5s));
    (void)pad->TakeTrace();
    Click(table::kYes);
    ASSERT_TRUE(WaitForFlashEnd());
    EXPECT_EQ(screen->model().picture(), FirmwarePicture::kDataFailure);
    EXPECT_EQ(screen->model().flash_result(), kFlashNone);

    auto trace = Trace();
    trace.erase(trace.begin(), trace.begin() + static_cast<std::ptrdiff_t>(NormalModePrefix(trace)));
    // Two boot loader queries, then page 16 written without being verified, then page 0, whose
    // check differs. Nothing follows it.
    Expected expected;
    expected.Out(Boot(BOOT_QUERY), true);
    expected.Out(Boot(BOOT_QUERY), true);
    expected.Page(image_, 16, false);  // written once, never verified
    expected.Page(image_, 0, true);    // its check differs: nothing after it
    EXPECT_EQ(Order(trace), expected.order);

    LeaveWithOk();
    EXPECT_FALSE(BootExitSent(Trace()));
    EXPECT_TRUE(Updates().empty());
    // The failed flash leaves the link and the pad in update mode, with no BOOT_EXIT and no
    // message.
    EXPECT_TRUE(dlg->link().update_mode());
    EXPECT_EQ(pad->mode(), SimMode::kBootLoader);

    // Opened again: the held package, no download; the boot loader's version; the question.
    Fault("");
    ASSERT_NE(OpenAndSettle(), nullptr);
    EXPECT_EQ(download->calls, 1);
    ASSERT_EQ(screen->model().picture(), FirmwarePicture::kQuestion);
    ASSERT_TRUE(dlg->link().WaitUntilIdle(5s));
    const auto query = Trace();
    // The reopening's only traffic is one query report and its answer: the boot loader's version,
    // with no download.
    EXPECT_EQ(Order(query), (std::vector<std::string>{"OUT e1", "IN e1"}));
    Click(table::kYes);
    ASSERT_TRUE(WaitForFlashEnd());
    ASSERT_EQ(screen->model().picture(), FirmwarePicture::kSuccess);
    auto second = Trace();
    Expected again;
    again.Out(Boot(BOOT_QUERY), true);
    again.WholeFlash(image_);
    EXPECT_EQ(Order(second), again.order);  // in update mode already: no backup, no switch
    // Still the single backup from the first try.
    EXPECT_EQ(Backups().size(), 1);
    LeaveWithOk();
    EXPECT_TRUE(BootExitSent(Trace()));
    EXPECT_EQ(Updates(), (std::vector<test::Received>{{WM_FIRMWARE_UPDATED, 0x0160, 0}}));
}

TEST_F(FirmwareScreenTest, SecondOpeningWithAHeldPackageAsksAtOnceWithoutTraffic)
{
    Start();
    ASSERT_NE(OpenAndSettle(), nullptr);
    ASSERT_EQ(screen->model().picture(), FirmwarePicture::kQuestion);
    // No ends the screen without a message.
    Click(table::kNo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, kWaitMs));
    ASSERT_TRUE(dlg->link().WaitUntilIdle(5s));
    EXPECT_TRUE(Updates().empty());

    pad->SetTraceCapture(true);
    // The held package and version let the question come up before any event is handled, with no
    // reports and no second download.
    ASSERT_NE(Open(), nullptr);
    // Before any event is handled.
    EXPECT_EQ(screen->model().picture(), FirmwarePicture::kQuestion);
    EXPECT_TRUE(Shown(table::kYes) && Shown(table::kNo));
    ASSERT_TRUE(dlg->link().WaitUntilIdle(5s));
    EXPECT_EQ(download->calls, 1);
    EXPECT_TRUE(pad->TakeTrace().empty());
}

TEST_F(FirmwareScreenTest, EqualOrNewerControllerVersionsShowUpToDateAndLeaveQuietly)
{
    const struct {
        uint8_t major, minor;
        FirmwarePicture picture;
    } cases[] = {
        {0x01, 0x60, FirmwarePicture::kUpToDate},  // 1.60 against 1.60
        {0x01, 0x61, FirmwarePicture::kUpToDate},
        {0x01, 0x05, FirmwarePicture::kQuestion},  // streamed as "1.5": below "1.60"
        {0x01, 0x06, FirmwarePicture::kQuestion},  // "1.6" is a prefix of "1.60": below it
        {0x01, 0x07, FirmwarePicture::kUpToDate},  // "1.7" above "1.60", as text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(c.major, 0, 16).arg(c.minor, 0, 16).toStdString());
        // Cleared so each case downloads and learns the version anew.
        held = {};
        // Set before Start so the pad streams this version when the window starts.
        pad->SetFirmwareVersion(c.major, c.minor);
        Start();
        pad->SetTraceCapture(true);
        ASSERT_NE(OpenAndSettle(), nullptr);
        EXPECT_EQ(screen->model().picture(), c.picture);
        if (c.picture == FirmwarePicture::kUpToDate) {
            EXPECT_TRUE(Shown(table::kOk));
            EXPECT_FALSE(Shown(table::kYes) || Shown(table::kNo) || Shown(table::kProgress));
            LeaveWithOk();
            EXPECT_FALSE(BootExitSent(Trace()));
            EXPECT_TRUE(Updates().empty());
            EXPECT_EQ(pad->mode(), SimMode::kNormal);
        }
        // Each case starts its own window, so the previous one goes first.
        dlg.reset();
    }
}

TEST_F(FirmwareScreenTest, EveryFailureShowsItsPictureWithOkAndLeavesNothingSent)
{
    const struct {
        const char* name;
        const char* faults;
        FirmwareDownloadOutcome download;
        FirmwarePicture picture;
        bool update_mode;  // afterwards
    } cases[] = {
        {"server unreachable", "", FirmwareDownloadOutcome::kNoServer, FirmwarePicture::kServerFailure, false},
        {"download failed", "", FirmwareDownloadOutcome::kDownloadFailed, FirmwarePicture::kServerFailure, false},
        {"wrong page check", "bad-check:5", FirmwareDownloadOutcome::kPackageReady, FirmwarePicture::kDataFailure, true},
        {"pad vanishes mid-flash", "unplug-at-page:40", FirmwareDownloadOutcome::kPackageReady,
         FirmwarePicture::kDataFailure, true},
        {"boot loader never appears", "boot-loader:absent", FirmwareDownloadOutcome::kPackageReady,
         FirmwarePicture::kDeviceNotFound, true},
        {"boot loader not ready", "boot-loader:busy", FirmwareDownloadOutcome::kPackageReady,
         FirmwarePicture::kDeviceNotFound, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pad, bus and held state per case, so no fault, mode or package carries over.
        NewPad();
        held = {};
        download->outcome = c.download;
        // Reset so the reopening check below can expect exactly two calls.
        download->calls = 0;
        Start();
        ASSERT_NE(OpenAndSettle(), nullptr);
        if (c.download == FirmwareDownloadOutcome::kPackageReady) {
            ASSERT_EQ(screen->model().picture(), FirmwarePicture::kQuestion);
            // Faults are set only after the question, so the download and version query run clean.
            Fault(c.faults);
            Click(table::kYes);
            ASSERT_TRUE(WaitForFlashEnd());
        }
        // Turned on after the failure, so the trace holds only what leaving sends.
        pad->SetTraceCapture(true);
        EXPECT_EQ(screen->model().picture(), c.picture);
        EXPECT_TRUE(Shown(table::kOk));
        EXPECT_FALSE(Shown(table::kYes) || Shown(table::kNo) || Shown(table::kProgress));
        // The package stays held whenever it loaded, even if the flash failed.
        EXPECT_EQ(held.store.image_ready(), c.download == FirmwareDownloadOutcome::kPackageReady);
        LeaveWithOk();
        EXPECT_FALSE(BootExitSent(Trace()));
        EXPECT_TRUE(Updates().empty());
        EXPECT_EQ(dlg->link().update_mode(), c.update_mode);
        // A server failure holds nothing and leaves normal mode, so opening again downloads a
        // second time.
        if (!c.update_mode) {
            // Nothing held: the next opening downloads again.
            ASSERT_NE(OpenAndSettle(), nullptr);
            EXPECT_EQ(download->calls, 2);
            screen->Leave();
        }
    }
}

TEST_F(FirmwareScreenTest, VanishedPadFlashesWithTheHeldPackageOnceItIsBack)
{
    Start();
    ASSERT_NE(OpenAndSettle(), nullptr);
    Fault("unplug-at-page:40");
    Click(table::kYes);
    ASSERT_TRUE(WaitForFlashEnd());
    ASSERT_EQ(screen->model().picture(), FirmwarePicture::kDataFailure);
    LeaveWithOk();

    Fault("");
    // The pad returns still in its boot loader, so once the link reopens it is in update mode.
    pad->Plug();  // back, still in its boot loader
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->link().device_open(); }, kWaitMs));
    ASSERT_TRUE(dlg->link().update_mode());
    ASSERT_NE(OpenAndSettle(), nullptr);
    ASSERT_EQ(screen->model().picture(), FirmwarePicture::kQuestion);
    // The package held from the failed flash is reused; nothing is downloaded.
    EXPECT_EQ(download->calls, 1);
    Click(table::kYes);
    ASSERT_TRUE(WaitForFlashEnd());
    EXPECT_EQ(screen->model().picture(), FirmwarePicture::kSuccess);
    LeaveWithOk();
    EXPECT_EQ(Updates(), (std::vector<test::Received>{{WM_FIRMWARE_UPDATED, 0x0160, 0}}));
    EXPECT_EQ(pad->flash(), std::vector<uint8_t>(image_.begin(), image_.end()));
}

TEST_F(FirmwareScreenTest, AnImageThatCannotBeBackedUpIsNeverSwitchedOrFlashed)
{
    Start();
    ASSERT_NE(OpenAndSettle(), nullptr);
    ASSERT_TRUE(dlg->link().WaitUntilIdle(5s));
    pad->SetTraceCapture(true);
    // Spoils the image read that the backup needs.
    Fault("read-sum-bad:2");
    Click(table::kYes);
    ASSERT_TRUE(WaitForFlashEnd());
    EXPECT_EQ(screen->model().picture(), FirmwarePicture::kDataFailure);
    // No backup was written and its error is set, so the screen neither enters update mode nor
    // flashes.
    EXPECT_TRUE(screen->backup().path.isEmpty());
    EXPECT_FALSE(screen->backup().error.isEmpty());
    EXPECT_TRUE(Backups().isEmpty());
    for (const auto& sent : SentCommands(Trace())) EXPECT_NE(sent.code, ENTER_UPDATE_MODE);
    EXPECT_EQ(pad->mode(), SimMode::kNormal);
    EXPECT_FALSE(dlg->link().update_mode());
    LeaveWithOk();
    EXPECT_TRUE(Updates().empty());
}

TEST_F(FirmwareScreenTest, WhileFlashingTheScreenCannotBeLeft)
{
    Start();
    ASSERT_NE(OpenAndSettle(), nullptr);
    // Closing the gate holds the flash at its first pause, the boot loader's settle.
    gate.Close();
    Click(table::kYes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.holding(); }, kWaitMs));
    // Watches the window under the screen, to see that Escape is not passed down to it.
    QSignalSpy rejected(dlg.get(), &QDialog::rejected);
    // Neither Escape nor Leave ends the screen while it flashes; it keeps the wait cursor.
    PressEscape();
    screen->Leave();
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen.isNull());
    EXPECT_FALSE(screen->closing());
    EXPECT_EQ(screen->model().picture(), FirmwarePicture::kFlashing);
    EXPECT_EQ(screen->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(rejected.count(), 0);  // nor did Escape reach the window below
    // Releases the pause so the flash can finish with success.
    gate.Open();
    ASSERT_TRUE(WaitForFlashEnd());
    EXPECT_EQ(screen->model().picture(), FirmwarePicture::kSuccess);
    EXPECT_NE(screen->cursor().shape(), Qt::WaitCursor);
    // Escape leaves once it is done, as OK does.
    PressEscape();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, kWaitMs));
    EXPECT_EQ(Updates(), (std::vector<test::Received>{{WM_FIRMWARE_UPDATED, 0x0160, 0}}));
}

TEST_F(FirmwareScreenTest, ClosingWhileDownloadingReturnsAtOnceAndTheLateResultIsDropped)
{
    // The download blocks until the screen asks it to stop.
    download->wait_for_stop = true;
    Start();
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return download->calls == 1; }, kWaitMs));
    const auto before = std::chrono::steady_clock::now();
    PressEscape();
    // Escape must return at once, without waiting for the download to finish.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 50ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return download->stop_seen.load(); }, kWaitMs));
    // The job has ended; processEvents delivers whatever result it posted late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->jobs().running() == 0; }, kWaitMs));
    QCoreApplication::processEvents();
    // The job answered "ready" after its stop: nothing of it is held.
    EXPECT_FALSE(held.store.image_ready());
    EXPECT_TRUE(Updates().empty());
}

TEST_F(FirmwareScreenTest, PackageReadyWithoutAVerifiedPackageSendsNothing)
{
    download->wait_for_stop = true;
    Start();
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(dlg->link().WaitUntilIdle(5s));
    pad->SetTraceCapture(true);
    // Sent by hand while the download is still blocked, so no verified store exists.
    SendMessage(screen.data(), WM_FW_PACKAGE_READY);
    // Without a store the screen shows the server failure and sends no reports.
    EXPECT_EQ(screen->model().picture(), FirmwarePicture::kServerFailure);
    EXPECT_TRUE(Shown(table::kOk));
    ASSERT_TRUE(dlg->link().WaitUntilIdle(5s));
    EXPECT_TRUE(pad->TakeTrace().empty());
}

TEST_F(FirmwareScreenTest, TheProgressBarDrawsItsStepsInTheScreensLook)
{
    Start();
    ASSERT_NE(OpenAndSettle(), nullptr);
    // The flash is held at its pause, so the bar is shown with nothing done and can be set by
    // hand.
    gate.Close();
    Click(table::kYes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.holding(); }, kWaitMs));
    BlockProgressBar& bar = screen->progress_bar();
    EXPECT_EQ(bar.geometry(), ToQRect(layout::At(table::kControls, table::kProgress).rect));
    EXPECT_EQ(bar.steps(), 129);
    // Sets the bar, renders the screen and counts the columns on the bar's middle row whose colour
    // passes the accent test.
    const auto accent_columns = [&](int done) {
        bar.SetDone(done);
        const QImage image = test::Render(*screen);
        const QRect r = bar.geometry();
        int columns = 0;
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, r.center().y());
            columns += c.green() > 140 && c.blue() > 140 && c.red() < 120;  // the accent, not the well
        }
        return columns;
    };
    const int none = accent_columns(0);
    const int third = accent_columns(43);
    const int all = accent_columns(129);
    EXPECT_EQ(none, 0);
    EXPECT_GT(third, 0);
    // 43 of 129 is a third; the drawn share may differ from that by 0.03.
    EXPECT_NEAR(static_cast<double>(third) / all, 1.0 / 3.0, 0.03);
    // The cells fill the bar but for its inset and the gaps between them (about 294 of 432 px).
    EXPECT_GT(all, 250);
    // Lets the flash finish before the fixture is torn down.
    gate.Open();
    ASSERT_TRUE(WaitForFlashEnd());
}

}  // namespace
}  // namespace halvex
