// The firmware update walked end to end as a user walks it, on the main window with the screens
// wired as halvex wires them (RegisterProgramScreens), real timers, the real picture set, and a
// simulated pad on a simulated bus: main screen → General → Firmware update → Yes → the flash →
// OK → general settings checks the version the pad comes back with → Back to the main screen.
// Beside the good road: a pad that comes back with another firmware or not at all, a flash that
// fails and is done again with the held package or ends with the pad back on its old firmware,
// a pad plugged in in update mode after start-up, and the bus's notices of the pad switching modes
// arriving while the flash runs.
//
// Clicks go through the window at the control's place, so a control hidden under another screen
// cannot be clicked by mistake. Only the package download is scripted (a held, verified package
// made with the program's key), and the flash's pauses are shortened.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "app/main_screen.h"
#include "app/program_screens.h"
#include "app/startup_screen.h"
#include "controller/recording_device_bus.h"
#include "controller/trace_helpers.h"
#include "editors/curve_screen.h"
#include "editors/general_settings_screen.h"
#include "layout/curve_layout.h"
#include "layout/firmware_layout.h"
#include "layout/general_layout.h"
#include "layout/startup_layout.h"
#include "online/firmware_key_setting.h"
#include "online/firmware_package.h"
#include "online/firmware_update_screen.h"
#include "online/firmware_update_state.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/fitted_label.h"
#include "ui/ui_test_support.h"

namespace halvex {
namespace {

namespace general = layout::general;
namespace firmware = layout::firmware;
using namespace std::chrono_literals;

constexpr int kWaitMs = 15000;
constexpr uint32_t kPackageVersion = 0x0160;
constexpr uint8_t kOldMajor = 0x01;
constexpr uint8_t kOldMinor = 0x50;  // older than 1.52: activation sends no sensitivity switches
constexpr std::chrono::milliseconds kShortPause{20};
const QString kResources = QStringLiteral(HALVEX_BINARY_DIR "/");

using FirmwareImage = std::array<uint8_t, kFirmwareImageSize>;

// A firmware image whose last two bytes name its version, as the boot loader reads them.
FirmwareImage NewImage(uint8_t major, uint8_t minor)
{
    FirmwareImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 29 + (i >> 9) + 3);
    image[kFirmwareImageSize - 2] = major;
    image[kFirmwareImageSize - 1] = minor;
    return image;
}

// Holds the flash at its pauses while closed.
class PauseGate {
public:
    void Close()
    {
        const std::lock_guard lock(mutex_);
        open_ = false;
    }
    void Open()
    {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        wake_.notify_all();
    }
    void Pass()
    {
        std::unique_lock lock(mutex_);
        held_ = !open_;
        wake_.wait(lock, [this] { return open_; });
        held_ = false;
    }
    [[nodiscard]] bool holding() const { return held_; }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool open_ = true;
    std::atomic<bool> held_{false};
};

SimulatorState OldFirmwareState()
{
    SimulatorState state = SimulatorState::Factory();
    state.firmware_major = kOldMajor;
    state.firmware_minor = kOldMinor;
    return state;
}

class FirmwareRoadTest : public ::testing::Test {
protected:
    FirmwareRoadTest() { package_ = online::MakeFirmwarePackage(NewImage(0x01, 0x60), kPackageVersion, online::DefaultFirmwareKey()); }
    ~FirmwareRoadTest() override
    {
        gate.Open();
        dlg.reset();
    }

    // The main window as halvex builds it, past the greeting, with the pad's version read (a pad
    // in its normal mode). recorded: every report to and from the pad is kept in a trace file.
    void Start(bool recorded = false)
    {
        ASSERT_TRUE(QFileInfo::exists(kResources + "res/English/general/firmware/contacserver.png"))
            << "the picture set is missing: build the skin-pictures target";
        pad->SetTraceCapture(true);
        bus.AttachController(pad);
        DeviceBus* window_bus = &bus;
        if (recorded) {
            std::string error;
            recording_ = RecordingDeviceBus::Create(bus, RecordedTracePath().toStdString(), error);
            ASSERT_TRUE(recording_) << error;
            window_bus = recording_.get();
        }
        MainScreenOptions options;
        options.resource_folder = kResources;
        options.data_folder = data_.path() + QLatin1Char('/');
        options.arguments = {QStringLiteral("test"), QStringLiteral("--language"), QStringLiteral("0")};
        options.pause = [](std::chrono::milliseconds) {};
        options.read_timeout = 200ms;
        options.now = [ticks = std::make_shared<int>(0)] {
            return std::chrono::steady_clock::time_point{} + std::chrono::seconds(++*ticks);
        };
        dlg = std::make_unique<CqorinDlg>(*window_bus, options);
        ProgramScreenOptions screens;
        screens.data_folder = options.data_folder;
        screens.firmware_held = &held;
        screens.firmware_download = [this](std::stop_token) { return Download(); };
        screens.flash_pause = [this](std::chrono::milliseconds wanted, std::stop_token stop) {
            gate.Pass();
            online::SleepUnlessStopped(std::min(wanted, kShortPause), stop);
        };
        RegisterProgramScreens(*dlg, std::move(screens));
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        QWidget* enter = dlg->startup_window()->Control(IDC_ENTER);
        ASSERT_TRUE(QTest::qWaitFor([&] { return enter->isVisible(); }, kWaitMs)) << "the greeting never offered Enter";
        ClickOn(*enter);
        if (pad->mode() == SimMode::kBootLoader) return;  // Enter led to general settings
        ASSERT_TRUE(MainControlsShown());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->state().firmware_version.isEmpty(); }, kWaitMs));
        ASSERT_EQ(dlg->state().firmware_version, QStringLiteral("1.50"));
    }
    // What of these reports a boot loader does not speak (any report id but 0), as report id and
    // command code of each; empty when there is none.
    static std::string StrayReports(const std::vector<std::vector<uint8_t>>& out)
    {
        std::string strays;
        for (const auto& r : out) {
            if (r.size() <= kCodeOffset) {
                strays += " (short report)";
            } else if (r[0] != kRawReportId) {
                strays += " " + std::to_string(r[0]) + ":" + std::to_string(r[kCodeOffset]);
            }
        }
        return strays;
    }
    QString RecordedTracePath() const { return data_.filePath(QStringLiteral("pad-trace.txt")); }
    // The host-to-pad reports of the recorded trace, each as its bytes.
    std::vector<std::vector<uint8_t>> RecordedOut() const
    {
        QFile file(RecordedTracePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<std::string> lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty()) lines.push_back(line.toStdString());
        }
        std::vector<std::vector<uint8_t>> out;
        for (auto& r : testing::ParseTrace(lines)) {
            if (r.out) out.push_back(std::move(r.bytes));
        }
        return out;
    }

    online::FirmwareDownload Download()
    {
        ++downloads;
        online::FirmwareDownload out;
        out.outcome = online::FirmwareDownloadOutcome::kPackageReady;
        out.store = std::make_unique<online::FirmwareStore>();
        if (online::LoadFirmwarePackage(package_, online::DefaultFirmwareKey(), *out.store) != online::PackageFault::kNone) {
            out.store.reset();
            out.outcome = online::FirmwareDownloadOutcome::kDownloadFailed;
        }
        return out;
    }

    // The link has run what was asked of it, its outcomes have arrived, deletions are done.
    void Settle()
    {
        EXPECT_TRUE(dlg->link().WaitUntilIdle(10s)) << "the device link never became idle";
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A click through the window where the control is: it must be what is on top there. Settles
    // afterwards unless the click starts something the test holds.
    void ClickOn(QWidget& control, bool settle = true)
    {
        ASSERT_TRUE(control.isVisible()) << control.accessibleName().toStdString() << " is not shown";
        const QPoint at = control.mapTo(dlg.get(), control.rect().center());
        QWidget* top = dlg->childAt(at);
        ASSERT_TRUE(top == &control || control.isAncestorOf(top))
            << control.accessibleName().toStdString() << " is covered by "
            << (top ? top->metaObject()->className() : "nothing");
        QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        if (settle) Settle();
    }
    void ClickOn(SkinScreen& screen, int id, bool settle = true)
    {
        QWidget* control = screen.Control(id);
        ASSERT_NE(control, nullptr) << id;
        ClickOn(*control, settle);
    }
    void ClickMain(int id) { ClickOn(*dlg->Control(id)); }

    template <typename Screen>
    Screen* Find() const
    {
        for (HostedScreen* s : dlg->open_screens()) {
            if (auto* typed = dynamic_cast<Screen*>(s); typed != nullptr && !typed->closing()) return typed;
        }
        return nullptr;
    }
    CGeneralSeting* General() const { return Find<CGeneralSeting>(); }
    CUpdataFirmware* Update() const { return Find<CUpdataFirmware>(); }
    bool MainControlsShown() const { return dlg->Control(IDC_CURVE)->isVisibleTo(&dlg->screen()); }
    static bool Shown(SkinScreen& screen, int id) { return screen.Control(id)->isVisibleTo(&screen); }
    // General settings' own controls, as they are when nothing covers them.
    static bool OwnControlsShown(CGeneralSeting& screen)
    {
        return Shown(screen, general::kBrightness) && Shown(screen, general::kFirmwareUpdate) &&
               Shown(screen, general::kBack) && Shown(screen, 1009);
    }

    // From the main screen to general settings, with the pad's version on its label.
    CGeneralSeting* OpenGeneral(const QString& version)
    {
        ClickMain(IDC_GENERAL);
        CGeneralSeting* screen = General();
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr) return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->version_label()->text() == version; }, kWaitMs))
            << "version label: " << screen->version_label()->text().toStdString();
        return screen;
    }
    // 1205, then the question once the screen knows both versions.
    CUpdataFirmware* OpenUpdate(CGeneralSeting& screen)
    {
        ClickOn(screen, general::kFirmwareUpdate);
        CUpdataFirmware* update = Update();
        EXPECT_NE(update, nullptr);
        if (update == nullptr) return nullptr;
        EXPECT_EQ(update->opener(), &screen);
        EXPECT_FALSE(OwnControlsShown(screen));
        EXPECT_TRUE(QTest::qWaitFor([&] { return update->model().picture() != FirmwarePicture::kContacting; }, kWaitMs));
        return update;
    }
    // Yes, and the flash to its end.
    void Flash(CUpdataFirmware& update)
    {
        ASSERT_EQ(update.model().picture(), FirmwarePicture::kQuestion);
        ClickOn(update, firmware::kYes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !update.model().flashing(); }, kWaitMs)) << "the flash never ended";
        // The bus's notices of the pad's mode switches, handled once the flash let go of the link.
        Settle();
        QTest::qWait(50);
        Settle();
    }
    // OK on the outcome picture; the update screen goes.
    void LeaveUpdate(CUpdataFirmware& update)
    {
        const QPointer<CUpdataFirmware> guard(&update);
        ClickOn(update, firmware::kOk);
        ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kWaitMs)) << "the update screen stayed";
        Settle();
    }
    // The wait after a flash to its verdict (a pad that stays away takes 101 polls: hurried here).
    PostUpdateCheck::Verdict WaitForVerdict(CGeneralSeting& screen, bool hurry = false)
    {
        const auto done = [&] {
            return screen.post_update() && screen.post_update()->verdict() != PostUpdateCheck::Verdict::kWaiting &&
                   screen.post_update()->verdict() != PostUpdateCheck::Verdict::kReading;
        };
        for (int i = 0; hurry && i < PostUpdateCheck::kMaxPolls && !done(); ++i) screen.OnPostUpdateTimer();
        EXPECT_TRUE(QTest::qWaitFor(done, kWaitMs)) << "the wait after the flash never ended";
        Settle();
        return screen.post_update() ? screen.post_update()->verdict() : PostUpdateCheck::Verdict::kWaiting;
    }
    // Back from general settings to the main screen.
    void BackToMain(CGeneralSeting& screen)
    {
        const QPointer<CGeneralSeting> guard(&screen);
        ClickOn(screen, general::kBack);
        EXPECT_FALSE(guard && guard->quit_prompt_up()) << "Back asked whether to quit";
        ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kWaitMs)) << "general settings stayed";
        Settle();
        EXPECT_TRUE(MainControlsShown());
    }
    // The main screen is usable with the pad back from its boot loader: its version is read
    // again, and activation writes the pad, with the sensitivity switches only when its firmware
    // takes them (1.52 and later).
    void ExpectMainScreenWorksWithTheNewFirmware() { ExpectMainScreenWorksWith(QStringLiteral("1.60"), true); }
    void ExpectMainScreenWorksWith(const QString& version, bool sensitivity)
    {
        ASSERT_TRUE(MainControlsShown());
        EXPECT_FALSE(dlg->not_detected_window()->isVisible());
        EXPECT_FALSE(dlg->link().update_mode());
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->state().firmware_version == version; }, kWaitMs))
            << "the main screen holds firmware " << dlg->state().firmware_version.toStdString();
        Settle();
        (void)pad->TakeTrace();
        ClickMain(IDC_ACTIVATE);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->activation_running(); }, kWaitMs));
        Settle();
        EXPECT_TRUE(dlg->update_mode_notice() == nullptr || dlg->update_mode_notice()->isHidden());
        const auto sent = testing::SentCommands(testing::ParseTrace(pad->TakeTrace()));
        const auto switches = std::count_if(sent.begin(), sent.end(), [](const testing::Sent& s) { return s.code == SENSITIVITY_SET; });
        if (sensitivity) {
            EXPECT_GE(switches, kSlotCount);
        } else {
            EXPECT_EQ(switches, 0);
        }
        ClickMain(IDC_ACTIVATION_OK);
        EXPECT_TRUE(MainControlsShown());
    }
    void Fault(const std::string& text)
    {
        const auto parsed = SimFaults::Parse(text);
        ASSERT_TRUE(parsed.faults) << parsed.error;
        pad->SetFaults(*parsed.faults);
    }
    // A pad change the bus announces as it happens (its notices come through the event loop).
    void AwaitBus(const std::function<bool()>& done)
    {
        ASSERT_TRUE(QTest::qWaitFor(done, kWaitMs));
        QTest::qWait(50);
        Settle();
    }

    QApplication& app_ = test::App();  // before any widget
    FirmwareUpdateState held;          // outlives the window, as halvex's does
    std::shared_ptr<SimulatedController> pad = SimulatedController::Create(OldFirmwareState());
    SimulatedDeviceBus bus;
    PauseGate gate;
    std::atomic<int> downloads{0};

private:
    QTemporaryDir data_;
    std::unique_ptr<RecordingDeviceBus> recording_;

protected:
    std::unique_ptr<CqorinDlg> dlg;  // goes before the buses it uses

private:
    std::vector<uint8_t> package_;
};

TEST_F(FirmwareRoadTest, UpdateFromTheMainScreenIsVerifiedAndTheMainScreenWorksWithTheNewFirmware)
{
    Start();
    CGeneralSeting* screen = OpenGeneral(QStringLiteral("1.50"));
    ASSERT_NE(screen, nullptr);
    CUpdataFirmware* update = OpenUpdate(*screen);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(downloads, 1);
    Flash(*update);
    ASSERT_EQ(update->model().picture(), FirmwarePicture::kSuccess);
    EXPECT_EQ(pad->mode(), SimMode::kBootLoader) << "the pad waits in its boot loader until the screen is left";

    LeaveUpdate(*update);
    EXPECT_EQ(Update(), nullptr);
    ASSERT_EQ(General(), screen);
    EXPECT_EQ(screen->version_label()->text(), QStringLiteral("1.60")) << "shown at once";
    EXPECT_EQ(WaitForVerdict(*screen), PostUpdateCheck::Verdict::kVerified);
    EXPECT_EQ(screen->version_label()->text(), QStringLiteral("1.60"));
    EXPECT_FALSE(screen->update_notice_shown());
    EXPECT_FALSE(screen->shows_update_mode());
    EXPECT_TRUE(OwnControlsShown(*screen));
    EXPECT_FALSE(Shown(*screen, general::kFirmwareOk));
    EXPECT_EQ(pad->state().firmware_minor, 0x60);

    BackToMain(*screen);
    ExpectMainScreenWorksWithTheNewFirmware();
}

TEST_F(FirmwareRoadTest, APadBackWithAnotherFirmwareIsSaidAndTheUpdateAsksAgainAtOnce)
{
    Start();
    CGeneralSeting* screen = OpenGeneral(QStringLiteral("1.50"));
    ASSERT_NE(screen, nullptr);
    CUpdataFirmware* update = OpenUpdate(*screen);
    ASSERT_NE(update, nullptr);
    Flash(*update);
    ASSERT_EQ(update->model().picture(), FirmwarePicture::kSuccess);
    // The pad restarts into its old firmware: off the bus, then back as 1.50.
    pad->Unplug();
    AwaitBus([&] { return !dlg->link().device_open(); });
    LeaveUpdate(*update);
    pad->SetFirmwareVersion(kOldMajor, kOldMinor);
    pad->ExitBootLoader();
    pad->Plug();
    ASSERT_EQ(WaitForVerdict(*screen), PostUpdateCheck::Verdict::kOtherVersion);
    ASSERT_TRUE(screen->update_notice_shown());
    EXPECT_TRUE(screen->update_notice()->text().contains(u"1.50"));
    EXPECT_TRUE(screen->update_notice()->text().contains(u"1.60"));
    EXPECT_EQ(screen->version_label()->text(), QStringLiteral("1.50"));
    EXPECT_TRUE(OwnControlsShown(*screen));

    // Offered again: the held package, no download, and the pad's own version asks the question.
    update = OpenUpdate(*screen);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(downloads, 1);
    EXPECT_FALSE(screen->update_notice_shown()) << "the notice gives way to the update screen";
    EXPECT_EQ(update->model().picture(), FirmwarePicture::kQuestion)
        << "the pad reports 1.50, yet the screen says it is up to date";
    Flash(*update);
    LeaveUpdate(*update);
    EXPECT_EQ(WaitForVerdict(*screen), PostUpdateCheck::Verdict::kVerified);
    EXPECT_FALSE(screen->update_notice_shown());
    BackToMain(*screen);
    ExpectMainScreenWorksWithTheNewFirmware();
}

TEST_F(FirmwareRoadTest, APadThatDoesNotComeBackIsSaidAndTheUpdateAsksAgainWithTheHeldPackage)
{
    Start();
    CGeneralSeting* screen = OpenGeneral(QStringLiteral("1.50"));
    ASSERT_NE(screen, nullptr);
    CUpdataFirmware* update = OpenUpdate(*screen);
    ASSERT_NE(update, nullptr);
    Flash(*update);
    pad->Unplug();
    AwaitBus([&] { return !dlg->link().device_open(); });
    LeaveUpdate(*update);
    ASSERT_EQ(WaitForVerdict(*screen, /*hurry=*/true), PostUpdateCheck::Verdict::kNotBack);
    ASSERT_TRUE(screen->update_notice_shown());
    EXPECT_TRUE(OwnControlsShown(*screen));
    EXPECT_FALSE(dlg->not_detected_window()->isVisible()) << "general settings stays with its notice";

    update = OpenUpdate(*screen);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(update->model().picture(), FirmwarePicture::kQuestion);
    // The pad turns up again, still in its boot loader; the held package goes on.
    pad->Plug();
    AwaitBus([&] { return dlg->link().device_open(); });
    ASSERT_EQ(Update(), update) << "the pad's return closed the update screen";
    Flash(*update);
    ASSERT_EQ(update->model().picture(), FirmwarePicture::kSuccess);
    LeaveUpdate(*update);
    EXPECT_EQ(WaitForVerdict(*screen), PostUpdateCheck::Verdict::kVerified);
    EXPECT_FALSE(screen->update_notice_shown());
    BackToMain(*screen);
    ExpectMainScreenWorksWithTheNewFirmware();
}

struct FailedFlashCase {
    const char* name;
    const char* fault;
    bool vanishes;  // the pad is off the bus afterwards until plugged in again
};

class FailedFlashRoadTest : public FirmwareRoadTest, public ::testing::WithParamInterface<FailedFlashCase> {};

TEST_P(FailedFlashRoadTest, ThePadStaysInUpdateModeAndTheHeldPackageFlashesOnReopening)
{
    const FailedFlashCase& c = GetParam();
    Start();
    CGeneralSeting* screen = OpenGeneral(QStringLiteral("1.50"));
    ASSERT_NE(screen, nullptr);
    CUpdataFirmware* update = OpenUpdate(*screen);
    ASSERT_NE(update, nullptr);
    Fault(c.fault);
    Flash(*update);
    ASSERT_EQ(update->model().picture(), FirmwarePicture::kDataFailure);
    Fault("");
    LeaveUpdate(*update);
    ASSERT_EQ(General(), screen) << "a failed flash leaves general settings up";
    EXPECT_TRUE(dlg->link().update_mode());
    EXPECT_TRUE(screen->shows_update_mode());
    EXPECT_FALSE(screen->post_update());
    EXPECT_TRUE(OwnControlsShown(*screen));
    EXPECT_FALSE(MainControlsShown());
    EXPECT_FALSE(dlg->not_detected_window()->isVisible());
    if (c.vanishes) {
        EXPECT_FALSE(dlg->link().device_open());
        pad->Plug();
        AwaitBus([&] { return dlg->link().device_open(); });
        ASSERT_EQ(General(), screen);
    }
    // Back in update mode asks whether to quit; No keeps the screen.
    ClickOn(*screen, general::kBack);
    EXPECT_TRUE(screen->quit_prompt_up());
    ClickOn(*screen, general::kPromptNo);
    EXPECT_TRUE(OwnControlsShown(*screen));

    update = OpenUpdate(*screen);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(downloads, 1) << "the held package, no download";
    Flash(*update);
    ASSERT_EQ(update->model().picture(), FirmwarePicture::kSuccess);
    LeaveUpdate(*update);
    EXPECT_EQ(WaitForVerdict(*screen), PostUpdateCheck::Verdict::kVerified);
    EXPECT_EQ(screen->version_label()->text(), QStringLiteral("1.60"));
    EXPECT_FALSE(screen->update_notice_shown());
    EXPECT_FALSE(screen->shows_update_mode());
    BackToMain(*screen);
    ExpectMainScreenWorksWithTheNewFirmware();
}

TEST_P(FailedFlashRoadTest, ThePadBackWithItsOldFirmwareBringsBackTheMainScreen)
{
    const FailedFlashCase& c = GetParam();
    Start();
    CGeneralSeting* screen = OpenGeneral(QStringLiteral("1.50"));
    ASSERT_NE(screen, nullptr);
    const QPointer<CGeneralSeting> guard(screen);
    CUpdataFirmware* update = OpenUpdate(*screen);
    ASSERT_NE(update, nullptr);
    Fault(c.fault);
    Flash(*update);
    ASSERT_EQ(update->model().picture(), FirmwarePicture::kDataFailure);
    Fault("");
    LeaveUpdate(*update);
    ASSERT_EQ(General(), screen);
    // The pad is power-cycled and starts its old firmware: no flash to check, so the road through
    // update mode ends on the main screen.
    if (!c.vanishes) {
        pad->Unplug();
        AwaitBus([&] { return !dlg->link().device_open(); });
        ASSERT_EQ(General(), screen);
    }
    pad->ExitBootLoader();
    pad->Plug();
    AwaitBus([&] { return dlg->link().device_open() && !dlg->link().update_mode(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kWaitMs)) << "general settings stayed";
    Settle();
    ExpectMainScreenWorksWith(QStringLiteral("1.50"), false);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedFlashRoadTest,
                         ::testing::Values(FailedFlashCase{"WrongPageCheck", "bad-check:5", false},
                                           FailedFlashCase{"PadVanishesMidFlash", "unplug-at-page:40", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareRoadTest, APadPluggedInInUpdateModeAfterStartUpIsUpdatedAndTheMainScreenComesBack)
{
    Start(/*recorded=*/true);
    ClickMain(IDC_CURVE);  // whatever is open gives way
    pad->Unplug();
    AwaitBus([&] { return !dlg->link().device_open(); });
    const std::size_t before_boot_loader = RecordedOut().size();
    pad->EnterBootLoader();
    pad->Plug();
    AwaitBus([&] { return dlg->link().device_open(); });
    ASSERT_TRUE(dlg->link().update_mode());
    CGeneralSeting* screen = General();
    ASSERT_NE(screen, nullptr) << "a pad in update mode leads to general settings";
    EXPECT_TRUE(screen->shows_update_mode());
    EXPECT_FALSE(dlg->not_detected_window()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->version_label()->text() == QStringLiteral("1.50"); }, kWaitMs));

    CUpdataFirmware* update = OpenUpdate(*screen);
    ASSERT_NE(update, nullptr);
    Flash(*update);
    ASSERT_EQ(update->model().picture(), FirmwarePicture::kSuccess);
    const auto out = RecordedOut();
    EXPECT_EQ(StrayReports({out.begin() + static_cast<std::ptrdiff_t>(before_boot_loader), out.end()}), "");
    LeaveUpdate(*update);
    EXPECT_EQ(WaitForVerdict(*screen), PostUpdateCheck::Verdict::kVerified);
    ASSERT_EQ(General(), screen) << "the verdict stays on the screen to be read";
    EXPECT_EQ(screen->version_label()->text(), QStringLiteral("1.60"));
    EXPECT_FALSE(screen->update_notice_shown());
    EXPECT_FALSE(dlg->link().update_mode());
    // Back: the slot's editor that gave way comes back, and its Back leads to the main screen.
    const QPointer<CGeneralSeting> guard(screen);
    ClickOn(*screen, general::kBack);
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kWaitMs));
    Settle();
    CCurve* curve = Find<CCurve>();
    ASSERT_NE(curve, nullptr);
    ClickOn(*curve, layout::curve::kBack);
    Settle();
    EXPECT_EQ(Find<CCurve>(), nullptr);
    ExpectMainScreenWorksWithTheNewFirmware();
}

TEST_F(FirmwareRoadTest, APadStartingInUpdateModeHearsOnlyBootLoaderReportsUntilItRunsItsNewFirmware)
{
    pad->EnterBootLoader();
    Start(/*recorded=*/true);
    CGeneralSeting* screen = General();
    ASSERT_NE(screen, nullptr) << "Enter in update mode leads to general settings";
    EXPECT_TRUE(screen->shows_update_mode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->version_label()->text() == QStringLiteral("1.50"); }, kWaitMs));
    QTest::qWait(300);  // the windows' timers run meanwhile
    CUpdataFirmware* update = OpenUpdate(*screen);
    ASSERT_NE(update, nullptr);
    Flash(*update);
    ASSERT_EQ(update->model().picture(), FirmwarePicture::kSuccess);
    // Everything the program wrote so far went to the boot loader, in its own reports.
    const auto out = RecordedOut();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(StrayReports(out), "");

    LeaveUpdate(*update);
    EXPECT_EQ(WaitForVerdict(*screen), PostUpdateCheck::Verdict::kVerified);
    EXPECT_FALSE(screen->shows_update_mode());
    BackToMain(*screen);
    ExpectMainScreenWorksWithTheNewFirmware();
}

TEST_F(FirmwareRoadTest, TheBussNoticesOfThePadSwitchingModesDuringTheFlashCloseNothing)
{
    Start();
    CGeneralSeting* screen = OpenGeneral(QStringLiteral("1.50"));
    ASSERT_NE(screen, nullptr);
    CUpdataFirmware* update = OpenUpdate(*screen);
    ASSERT_NE(update, nullptr);
    const QPointer<CGeneralSeting> general_guard(screen);
    const QPointer<CUpdataFirmware> update_guard(update);

    // Held at the boot loader's settle: the pad has left the bus as a game controller and come
    // back as a boot loader, and the bus has told the window so.
    gate.Close();
    ClickOn(*update, firmware::kYes, /*settle=*/false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.holding(); }, kWaitMs));
    EXPECT_EQ(pad->mode(), SimMode::kBootLoader);
    QTest::qWait(100);
    EXPECT_TRUE(update->model().flashing());
    gate.Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !update->model().flashing(); }, kWaitMs));
    Settle();
    QTest::qWait(100);
    Settle();

    const auto expect_nothing_closed = [&](const char* when) {
        ASSERT_TRUE(general_guard && !general_guard->closing()) << when;
        ASSERT_TRUE(update_guard && !update_guard->closing()) << when;
        EXPECT_TRUE(update_guard->isVisible()) << when;
        const QPoint middle(640, 200);
        QWidget* top = dlg->childAt(middle);
        EXPECT_TRUE(top == update_guard.data() || update_guard->isAncestorOf(top))
            << when << ": the update screen is covered by " << (top ? top->metaObject()->className() : "nothing");
        EXPECT_FALSE(dlg->not_detected_window()->isVisible()) << when;
        EXPECT_FALSE(MainControlsShown()) << when;
    };
    expect_nothing_closed("after the flash");
    EXPECT_EQ(update->model().picture(), FirmwarePicture::kSuccess);
    EXPECT_TRUE(dlg->link().update_mode());

    // The pad in its boot loader goes and comes back (a loose cable): still nothing closes.
    pad->Unplug();
    AwaitBus([&] { return !dlg->link().device_open(); });
    expect_nothing_closed("after the boot loader left");
    pad->Plug();
    AwaitBus([&] { return dlg->link().device_open(); });
    expect_nothing_closed("after the boot loader came back");

    // Leaving: the pad restarts into its new firmware (gone as a boot loader, back as a game
    // controller); general settings stays to check it.
    LeaveUpdate(*update);
    ASSERT_TRUE(general_guard && !general_guard->closing());
    EXPECT_EQ(WaitForVerdict(*screen), PostUpdateCheck::Verdict::kVerified);
    EXPECT_EQ(General(), screen);
    EXPECT_FALSE(MainControlsShown());
    EXPECT_TRUE(OwnControlsShown(*screen));
}

}  // namespace
}  // namespace halvex
