// The main screen and the start-up screen on the offscreen platform with the simulated bus: start
// with and without a pad, plugging, update mode, activation outcomes, the quit flow, the back-button
// switches, the swallowed keys and the version timer.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "controller/trace_helpers.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/block_progress_bar.h"
#include "ui/hosted_screen.h"
#include "ui/hover_button.h"
#include "ui/layout_geometry.h"
#include "ui/my_static.h"
#include "ui/ui_test_support.h"

namespace halvex {
namespace {

using halvex::testing::ParseTrace;
using halvex::testing::SentCommands;

// Flat colours of the test picture set, far enough apart to tell by one pixel.
const QColor kNormalColour(90, 90, 90);
const QColor kDimmedColour(20, 20, 20);
const QColor kSuccessColour(0, 200, 0);
const QColor kFailureColour(200, 0, 0);
const QColor kQuitColour(0, 0, 200);
const QColor kStartupColour(200, 200, 0);
const QColor kNotDetectedColour(200, 0, 200);

// A point of the screen no control covers.
constexpr QPoint kFreePoint{640, 90};

// Byte offset of the name area inside the general block. Pad() and the tests use it to write names
// straight into the simulator's block 0.
constexpr std::size_t kNamesOffset = offsetof(GeneralBlock, profile_names);

bool Near(const QColor& a, const QColor& b)
{
    // Each channel may differ by up to 12. For example, (100, 85, 90) is near (90, 90, 90), but
    // (20, 20, 20) is not.
    constexpr int kTolerance = 12;  // the JPEG pictures are not exact
    return std::abs(a.red() - b.red()) <= kTolerance && std::abs(a.green() - b.green()) <= kTolerance &&
           std::abs(a.blue() - b.blue()) <= kTolerance;
}

void WritePicture(const QString& path, const QColor& colour, bool alpha)
{
    // A 16 by 16 flat picture is enough, because the tests only sample one pixel of each scaled
    // picture. Overlay pictures get an alpha channel and are saved as PNG.
    QImage image(16, 16, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // A failed ASSERT here ends only this helper; the calling test goes on and fails later on the
    // missing picture.
    ASSERT_TRUE(image.save(path, path.endsWith(u".jpg") ? "JPG" : "PNG", 100)) << path.toStdString();
}

std::shared_ptr<SimulatedController> Pad(const std::vector<std::string>& names = {})
{
    SimulatorState state = SimulatorState::Factory();
    for (std::size_t s = 0; s < names.size(); ++s) {
        // Names are written one after another at kProfileNameSize strides from the name offset. An
        // empty string leaves that slot's factory bytes, which the screen then shows as its
        // default name.
        std::copy(names[s].begin(), names[s].end(), state.blocks[0].begin() + kNamesOffset + s * kProfileNameSize);
    }
    auto pad = SimulatedController::Create(state);
    // Trace capture lets tests read back, through TakeTrace, the commands the program sent.
    pad->SetTraceCapture(true);
    return pad;
}

// A firmware check that knows the server's version at once.
FirmwareCheck KnownVersionCheck(QString version)
{
    // The stop token is ignored because this check returns at once.
    return [version](std::stop_token) -> std::optional<QString> { return version; };
}

class MainScreenTest : public ::testing::Test {
protected:
    MainScreenTest()
    {
        (void)test::App();
        // The screens load their pictures from res/<language folder>/ under the resource folder.
        // Only the English set is written, which the other languages used below evidently fall
        // back to.
        const QString english = res_.path() + QStringLiteral("/res/English/");
        WritePicture(english + "main/nsbackg.jpg", kNormalColour, false);
        WritePicture(english + "main/mainbkgmask.jpg", kDimmedColour, false);
        WritePicture(english + "main/writesucess.png", kSuccessColour, true);
        WritePicture(english + "main/writefailed.png", kFailureColour, true);
        WritePicture(english + "main/quitmain.png", kQuitColour, true);
        WritePicture(english + "init/initbackg.jpg", kStartupColour, false);
        WritePicture(english + "init/notdetected.png", kNotDetectedColour, true);
    }

    void Start(FirmwareCheck check = {}, int language = 0,
               bool timers_by_hand = true)
    {
        MainScreenOptions options;
        options.resource_folder = res_.path();
        options.data_folder = data_.path();
        // The language reaches the screen the way a user would give it, as --language on the
        // command line.
        options.arguments = {QStringLiteral("test"), QStringLiteral("--language"), QString::number(language)};
        options.web_site = QStringLiteral("https://example.invalid/");
        options.pause = [](std::chrono::milliseconds) {};
        options.firmware_check = std::move(check);
        options.timers_ticked_by_hand = timers_by_hand;
        // The screen reads the time only through this member, so tests move the clock by changing
        // now.
        options.now = [this] { return now; };
        // Every requested address is recorded, and browser_starts decides whether the open is
        // reported as a success.
        options.open_url = [this](const QUrl& url) {
            opened.push_back(url);
            return browser_starts;
        };
        dlg = std::make_unique<CqorinDlg>(bus, options);
        dlg->show();
        Settle();
    }

    // The device link has run what was asked of it and its outcomes have arrived.
    void Settle()
    {
        // The guard makes Settle harmless after dlg has been reset. The ASSERT leaves only this
        // helper.
        if (dlg) ASSERT_TRUE(dlg->link().WaitUntilIdle(std::chrono::seconds(10))) << "the device link never became idle";
    }

    void Plug(std::shared_ptr<SimulatedController> p)
    {
        pad = std::move(p);
        bus.AttachController(pad);
        Settle();
    }
    // Changes the pad made itself (unplug, plug, new state) reach the screens.
    void Deliver()
    {
        // The simulated bus holds plug and unplug changes until asked, so the test decides when
        // the screens hear of them.
        bus.DeliverPendingChanges();
        Settle();
    }

    // The greeting after the pad answered: versions read (timer 1111's too unless told), Enter clicked.
    void EnterMainScreen(bool main_version_read = true)
    {
        // Ticking the main screen's version timer is optional, so ActivationTest can enter without
        // the firmware version having been read.
        if (main_version_read) dlg->OnVersionTimer();
        dlg->startup_window()->OnVersionTimer();
        Settle();
        dlg->startup_window()->OnVisibilityTimer();
        ASSERT_TRUE(Visible(*dlg->startup_window(), IDC_ENTER));
        Click(*dlg->startup_window(), IDC_ENTER);
        now += std::chrono::seconds(1);  // past the guard on Exit
    }

    void Click(SkinScreen& screen, int id)
    {
        // Posted events and device work are both finished before the caller checks anything.
        static_cast<QAbstractButton*>(screen.Control(id))->click();
        QCoreApplication::processEvents();
        Settle();
    }
    void Click(int id) { Click(dlg->screen(), id); }
    // isVisibleTo asks about the widget relative to its screen, so the answer does not depend on
    // whether a covering window is currently shown.
    static bool Visible(SkinScreen& screen, int id) { return screen.Control(id)->isVisibleTo(&screen); }
    bool Visible(int id) { return Visible(dlg->screen(), id); }
    // Reads the selected look of a hover button, which marks the chosen half of a switch pair or
    // the chosen slot.
    bool Active(int id) { return static_cast<CHoverButton*>(dlg->Control(id))->state().active; }

    // Which of the main screen's controls can be seen, in id order.
    std::vector<int> VisibleMainControls()
    {
        std::vector<int> ids;
        for (int id : kAllControls) {
            if (Visible(id)) ids.push_back(id);
        }
        return ids;
    }
    // Every control, in id order; the normal set is all but the three overlay buttons.
    static constexpr int kAllControls[] = {
        IDC_EXIT, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1097, 1098, 1099, 1100,
        IDC_PROFILE_NAME, IDC_WEB_SITE, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206,
        IDC_QUIT_YES, IDC_QUIT_NO, IDC_ACTIVATION_OK};
    // The last three entries of kAllControls are the quit question's Yes and No and the activation
    // outcome's OK. Those three never show together with the normal set.
    const std::vector<int> kNormalSet{std::begin(kAllControls), std::end(kAllControls) - 3};

    // ScreenPixel renders only the main screen. WindowPixel renders the whole dialog, so it also
    // shows the greeting or the not-detected window when one lies on top.
    QColor ScreenPixel() { return test::Render(dlg->screen()).pixelColor(kFreePoint); }
    QColor WindowPixel() { return test::Render(*dlg).pixelColor(kFreePoint); }
    QString Label() { return static_cast<CMyStatic*>(dlg->Control(IDC_PROFILE_NAME))->text(); }
    std::vector<QString> Names()
    {
        std::vector<QString> n;
        for (int s = 0; s < kSlotCount; ++s) n.push_back(dlg->image().GetProfileName(s));
        return n;
    }
    std::array<uint8_t, kSlotCount> BackBytes()
    {
        const auto& map = dlg->image().GetProfile(dlg->image().active_slot()).button_map;
        // These are the four back-button bytes of the active slot, the same bytes the switch pairs
        // write.
        return {map[26], map[27], map[28], map[29]};
    }

    QTemporaryDir res_;
    QTemporaryDir data_;
    SimulatedDeviceBus bus;
    std::shared_ptr<SimulatedController> pad;
    std::unique_ptr<CqorinDlg> dlg;
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    bool browser_starts = true;
    std::vector<QUrl> opened;
};

// When no name is available, each slot falls back to "Default" followed by its index.
const std::vector<QString> kDefaultNames = {"Default0", "Default1", "Default2", "Default3"};

TEST_F(MainScreenTest, StartWithoutPadShowsDefaultNamesAndTheNotDetectedPictureWithQuitOnly)
{
    Start();
    EXPECT_EQ(Names(), kDefaultNames);
    EXPECT_EQ(Label(), "Default0");
    auto& greeting = *dlg->startup_window();
    // Ticking the visibility timer lays out the greeting's buttons. Before that tick, neither
    // Enter nor Quit has been decided.
    greeting.OnVisibilityTimer();
    EXPECT_TRUE(greeting.isVisible());
    EXPECT_FALSE(Visible(greeting, IDC_ENTER));
    EXPECT_TRUE(Visible(greeting, IDC_QUIT));
    EXPECT_FALSE(Visible(greeting, IDC_FIRMWARE_NOTICE));
    EXPECT_TRUE(VisibleMainControls().empty());
    // The greeting itself carries the not-detected picture at start, while the separate
    // not-detected window stays hidden.
    EXPECT_TRUE(Near(WindowPixel(), kNotDetectedColour)) << WindowPixel().name().toStdString();
    EXPECT_FALSE(dlg->not_detected_window()->isVisible());
}

TEST_F(MainScreenTest, PluggingInAfterAStartWithoutPadRefreshesNamesAndOffersEnter)
{
    Start();
    // The pad arrives after start. Its empty second name shows as Default1, and the caption and
    // file path follow slot 0.
    Plug(Pad({"Race", "", "Drift"}));
    EXPECT_EQ(Names(), (std::vector<QString>{"Race", "Default1", "Drift", "Default3"}));
    EXPECT_EQ(Label(), "Race");
    EXPECT_EQ(dlg->model().current_profile_path(), data_.path() + "/MyProFile/Race.zlvs");
    auto& greeting = *dlg->startup_window();
    // The greeting's version timer starts only once a pad is there to answer.
    EXPECT_TRUE(greeting.version_timer_running());
    greeting.OnVersionTimer();
    Settle();
    // This is the simulator's factory firmware version.
    EXPECT_EQ(greeting.controller_version(), "1.52");
    EXPECT_FALSE(greeting.version_timer_running());
    greeting.OnVisibilityTimer();
    EXPECT_TRUE(Visible(greeting, IDC_ENTER));
    EXPECT_FALSE(Visible(greeting, IDC_QUIT));
    EXPECT_TRUE(Near(WindowPixel(), kStartupColour)) << WindowPixel().name().toStdString();
    Click(greeting, IDC_ENTER);
    EXPECT_TRUE(dlg->state().startup_done);
    EXPECT_EQ(VisibleMainControls(), kNormalSet);
    EXPECT_TRUE(Near(WindowPixel(), kNormalColour));
}

// The screens place every control of their layout table there, with its picture and its name.
TEST_F(MainScreenTest, EveryControlSitsWhereItsLayoutTablePutsIt)
{
    Start();
    // The main window has a fixed size of 1280 by 720, and the greeting covers all of it.
    EXPECT_EQ(dlg->size(), QSize(1280, 720));
    for (const layout::Row& row : layout::main_screen::kControls) {
        SCOPED_TRACE(row.id);
        QWidget* control = dlg->Control(row.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), ToQRect(row.rect));
        if (!row.name.empty()) {
            // The name caption's says which name it holds too.
            EXPECT_TRUE(control->accessibleName().startsWith(ToQString(row.name))) << control->accessibleName().toStdString();
        }
        // Every control, whether or not it has a layout name, must carry an accessible name.
        EXPECT_FALSE(control->accessibleName().isEmpty());
    }
    auto& greeting = *dlg->startup_window();
    EXPECT_EQ(greeting.geometry(), QRect(0, 0, 1280, 720));
    for (const layout::Row& row : layout::startup::kControls) {
        SCOPED_TRACE(row.id);
        ASSERT_NE(greeting.Control(row.id), nullptr);
        EXPECT_EQ(greeting.Control(row.id)->geometry(), ToQRect(row.rect));
    }
}

TEST_F(MainScreenTest, EnterStopsTheStreamShowsTheMainControlsAndEndsTheGreeting)
{
    // Plugging the pad before Start lets the first image read see it.
    Plug(Pad());
    Start();
    dlg->OnVersionTimer();
    Settle();
    auto* greeting = dlg->startup_window();
    greeting->OnVersionTimer();
    Settle();
    greeting->OnVisibilityTimer();
    (void)pad->TakeTrace();
    Click(*greeting, IDC_ENTER);
    const auto sent = SentCommands(ParseTrace(pad->TakeTrace()));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, SESSION_OPEN);
    // Enter sends exactly two commands, in this order: a session open, then a stream stop.
    EXPECT_EQ(sent[1].code, STREAM_STOP);
    EXPECT_TRUE(dlg->state().startup_done);
    EXPECT_EQ(VisibleMainControls(), kNormalSet);
    // The greeting is deleted later, so it is gone only after the posted deletions have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dlg->startup_window(), nullptr);
    EXPECT_FALSE(dlg->not_detected_window()->isVisible());
}

TEST_F(MainScreenTest, ReplugBeforeEnterReadsTheVersionAgain)
{
    Plug(Pad());
    Start();
    auto& greeting = *dlg->startup_window();
    greeting.OnVersionTimer();
    Settle();
    ASSERT_EQ(greeting.controller_version(), "1.52");
    pad->Unplug();
    Deliver();
    // Unplugging stops the greeting's version timer, because nothing would answer.
    EXPECT_FALSE(greeting.version_timer_running());
    // The minor byte 0x60 is later shown as "1.60", so the version is printed from its bytes in
    // hex digits.
    pad->SetFirmwareVersion(1, 0x60);
    pad->Plug();
    Deliver();
    // A replug forgets the earlier version and starts the timer again.
    EXPECT_FALSE(greeting.controller_version_known());
    EXPECT_TRUE(greeting.version_timer_running());
    greeting.OnVersionTimer();
    Settle();
    EXPECT_EQ(greeting.controller_version(), "1.60");
    EXPECT_TRUE(greeting.controller_version_known());
}

TEST_F(MainScreenTest, StartInUpdateModeLeadsFromEnterToTheGeneralSettingsScreen)
{
    auto boot = Pad({"Race"});
    // In boot-loader mode the pad's "Race" is not read, so the names below stay the defaults.
    boot->EnterBootLoader();
    Plug(boot);
    QWidget* general = nullptr;
    Start();
    // This editor factory is set after Start, which is still in time because the factory is used
    // only when Enter asks for the general settings screen.
    dlg->SetEditorFactory(kEditorGeneral, [&general](ScreenHost& host) {
        general = new HostedScreen(host);
        return static_cast<HostedScreen*>(general);
    });
    EXPECT_TRUE(dlg->link().update_mode());
    EXPECT_EQ(Names(), kDefaultNames);
    auto& greeting = *dlg->startup_window();
    greeting.OnVersionTimer();
    Settle();
    EXPECT_TRUE(greeting.controller_version_known());
    EXPECT_TRUE(greeting.version_timer_running());  // the boot loader is asked again and again
    greeting.OnVisibilityTimer();
    ASSERT_TRUE(Visible(greeting, IDC_ENTER));
    Click(greeting, IDC_ENTER);
    // In update mode, Enter asks for the general settings editor instead of the main controls and
    // hides the main controls behind it.
    EXPECT_EQ(dlg->last_requested_editor(), kEditorGeneral);
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->isVisible());
    EXPECT_FALSE(dlg->state().main_controls_visible);
    EXPECT_TRUE(VisibleMainControls().empty());
}

TEST_F(MainScreenTest, EnterInUpdateModeWithoutAGeneralSettingsScreenShowsTheMainControls)
{
    auto boot = Pad();
    boot->EnterBootLoader();
    Plug(boot);
    Start();
    auto& greeting = *dlg->startup_window();
    greeting.OnVersionTimer();
    Settle();
    greeting.OnVisibilityTimer();
    ASSERT_TRUE(Visible(greeting, IDC_ENTER));
    Click(greeting, IDC_ENTER);
    // The editor is still requested, but with no factory for it the main controls come up.
    EXPECT_EQ(dlg->last_requested_editor(), kEditorGeneral);
    EXPECT_TRUE(dlg->state().main_controls_visible);
    EXPECT_EQ(VisibleMainControls(), kNormalSet);
}

TEST_F(MainScreenTest, UnplugAfterStartUpShowsNotDetectedOverEverythingAndReplugRestoresTheMainControls)
{
    Plug(Pad({"Race"}));
    Start();
    EnterMainScreen();
    ASSERT_EQ(VisibleMainControls(), kNormalSet);

    pad->Unplug();
    Deliver();
    auto& not_detected = *dlg->not_detected_window();
    EXPECT_TRUE(not_detected.isVisible());
    not_detected.OnVisibilityTimer();
    EXPECT_FALSE(Visible(not_detected, IDC_ENTER));
    EXPECT_TRUE(Visible(not_detected, IDC_QUIT));
    EXPECT_TRUE(VisibleMainControls().empty());
    EXPECT_TRUE(Near(WindowPixel(), kNotDetectedColour)) << WindowPixel().name().toStdString();

    // The pad's contents change while it is unplugged, so a reread on replug can be told apart by
    // the new name.
    pad->SetState([] {
        SimulatorState s = SimulatorState::Factory();
        const std::string name = "Rally";
        std::copy(name.begin(), name.end(), s.blocks[0].begin() + kNamesOffset);
        return s;
    }());
    pad->Plug();
    Deliver();
    EXPECT_FALSE(not_detected.isVisible());
    EXPECT_EQ(VisibleMainControls(), kNormalSet);
    EXPECT_EQ(Label(), "Rally");  // the image was read again
    // After the replug, the next visibility tick hides Quit again.
    not_detected.OnVisibilityTimer();
    EXPECT_FALSE(Visible(not_detected, IDC_QUIT));
}

TEST_F(MainScreenTest, QuitFromTheNotDetectedWindowEndsTheProgram)
{
    Plug(Pad());
    Start();
    EnterMainScreen();
    pad->Unplug();
    Deliver();
    Click(*dlg->not_detected_window(), IDC_QUIT);
    EXPECT_FALSE(dlg->isVisible());
    // Quit here closes the dialog as rejected, without the quit question.
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

TEST_F(MainScreenTest, PadWhoseGeneralBlockNamesNoSlotStartsOnSlotOne)
{
    SimulatorState state = SimulatorState::Factory();
    state.blocks[0][0] = 7;  // active_slot 7
    const std::string name = "Race";
    std::copy(name.begin(), name.end(), state.blocks[0].begin() + kNamesOffset);
    pad = SimulatedController::Create(state);
    bus.AttachController(pad);
    Start();
    // The out-of-range active slot falls back to slot 0, and the caption, the path and the slot
    // buttons all follow it.
    EXPECT_EQ(dlg->image().active_slot(), 0);
    EXPECT_EQ(Label(), "Race");
    EXPECT_TRUE(Active(IDC_SLOT_1));
}

TEST_F(MainScreenTest, GreetingPaintsBeforeThePadIsReadAndNamesFollowTheRead)
{
    auto slow = Pad({"Race"});
    // This fault slows every exchange, so the image read is still running right after
    // construction.
    slow->SetFaults(*SimFaults::Parse("slow:2").faults);
    Plug(slow);
    MainScreenOptions options;
    options.resource_folder = res_.path();
    options.data_folder = data_.path();
    options.arguments = {QStringLiteral("test")};
    options.pause = [](std::chrono::milliseconds) {};
    options.timers_ticked_by_hand = true;
    // The dialog is built directly, without Start's Settle, so the checks below run while the read
    // is in progress.
    dlg = std::make_unique<CqorinDlg>(bus, options);
    dlg->show();
    // The read takes a while on this pad; the window is there and painted meanwhile.
    EXPECT_FALSE(dlg->image_read_done());
    // The greeting is painted before the read ends. Its visibility timer starts only once the
    // names are known.
    EXPECT_TRUE(Near(WindowPixel(), kStartupColour)) << WindowPixel().name().toStdString();
    EXPECT_FALSE(dlg->startup_window()->visibility_timer_running());
    Settle();
    EXPECT_TRUE(dlg->image_read_done());
    EXPECT_EQ(Label(), "Race");
    EXPECT_TRUE(dlg->startup_window()->visibility_timer_running());
    EXPECT_TRUE(dlg->version_timer_running());
}

TEST_F(MainScreenTest, ActivationKeepsTheWindowAliveAndHoldsBackInputUntilItEnds)
{
    Plug(Pad({"Race", "Drift"}));
    Start();
    EnterMainScreen();
    // The slow fault keeps the activation running long enough for the blocked inputs below.
    pad->SetFaults(*SimFaults::Parse("slow:2").faults);
    dlg->OnCommand(IDC_ACTIVATE);
    ASSERT_TRUE(dlg->activation_running());
    EXPECT_FALSE(dlg->Control(IDC_ACTIVATE)->isEnabled());
    EXPECT_TRUE(dlg->activation_progress()->isVisible());
    EXPECT_EQ(dlg->activation_progress()->done(), 0);
    // A slot change or a switch would change the image being written: both wait it out.
    static_cast<QAbstractButton*>(dlg->Control(IDC_SLOT_1 + 1))->click();
    dlg->OnCommand(IDC_SLOT_1 + 1);
    dlg->OnCommand(IDC_SHORTCUTS_OFF);
    dlg->OnCommand(IDC_ACTIVATE);
    EXPECT_EQ(dlg->image().active_slot(), 0);
    EXPECT_EQ(dlg->state().shortcuts_on[0], 1);
    Settle();
    EXPECT_FALSE(dlg->activation_running());
    // The progress bar counts every block before it hides.
    EXPECT_EQ(dlg->activation_progress()->done(), kBlockCount);
    EXPECT_FALSE(dlg->activation_progress()->isVisible());
    EXPECT_EQ(VisibleMainControls(), std::vector<int>{IDC_ACTIVATION_OK});
    EXPECT_TRUE(Near(ScreenPixel(), kSuccessColour)) << ScreenPixel().name().toStdString();
    const auto sent = SentCommands(ParseTrace(pad->TakeTrace()));
    // The trace must hold exactly five block commits for a write that went through.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const auto& s) { return s.code == COMMIT_BLOCK; }), 5);
    Click(IDC_ACTIVATION_OK);
    // OK gives the Activate button back and brings the normal set back.
    EXPECT_TRUE(dlg->Control(IDC_ACTIVATE)->isEnabled());
    EXPECT_EQ(VisibleMainControls(), kNormalSet);
}

// The greeting goes with Enter while its version read is still on the wire: the read ends on the
// link, and its outcome finds no greeting to deliver to (under ASan a late delivery would show).
TEST_F(MainScreenTest, ScreenClosedWhileItsReadRunsGetsNoLateDelivery)
{
    Plug(Pad());
    Start();
    dlg->OnVersionTimer();
    Settle();
    QPointer<InitializationInterface> greeting = dlg->startup_window();
    greeting->OnVisibilityTimer();
    // This much longer delay keeps the version read on the wire while Enter is clicked.
    pad->SetFaults(*SimFaults::Parse("slow:20").faults);
    greeting->OnVersionTimer();  // submitted; takes a while
    static_cast<QAbstractButton*>(greeting->Control(IDC_ENTER))->click();
    // The greeting's deletion runs here, before the read's outcome has come back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(greeting);
    // Settling lets that outcome arrive. With the greeting gone, nothing is delivered and the
    // start-up still counts as done.
    Settle();
    EXPECT_TRUE(dlg->state().startup_done);
    EXPECT_EQ(VisibleMainControls(), kNormalSet);
}

TEST_F(MainScreenTest, MainScreenDestroyedWhileAnActivationRunsEndsCleanly)
{
    Plug(Pad());
    Start();
    EnterMainScreen();
    pad->SetFaults(*SimFaults::Parse("slow:5").faults);
    (void)pad->TakeTrace();
    dlg->OnCommand(IDC_ACTIVATE);
    ASSERT_TRUE(dlg->activation_running());
    const auto started = std::chrono::steady_clock::now();
    // The reset must end within a second, before all blocks are committed.
    dlg.reset();  // stops the write within one exchange and joins the link
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    QCoreApplication::processEvents();
    const auto sent = SentCommands(ParseTrace(pad->TakeTrace()));
    // Fewer than the five commits of a full write shows the write was cut short.
    EXPECT_LT(std::count_if(sent.begin(), sent.end(), [](const auto& s) { return s.code == COMMIT_BLOCK; }), 5);
}

struct ActivationCase {
    const char* name;
    const char* faults;  // nullptr: no pad at all
    bool success;
    bool version_read = true;  // timer 1111 has read the firmware version
};

// gtest prints parameters with this overload, so failures name the case instead of dumping its
// bytes.
void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }

class ActivationTest : public MainScreenTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, ShowsTheOutcomePictureWithOnlyOkThenReturns)
{
    const ActivationCase& c = GetParam();
    Plug(Pad({"Race"}));
    Start();
    EnterMainScreen(c.version_read);
    // A null fault string means the pad is unplugged before the activation. An empty string parses
    // to no faults at all.
    if (c.faults == nullptr) {
        pad->Unplug();
        Deliver();
    } else {
        auto parsed = SimFaults::Parse(c.faults);
        ASSERT_TRUE(parsed.faults) << parsed.error;
        pad->SetFaults(*parsed.faults);
    }
    // The command is sent directly because, with the pad gone, the not-detected window covers the
    // Activate button.
    dlg->OnCommand(IDC_ACTIVATE);  // the button itself, unless the pad is gone and it is covered
    Settle();
    EXPECT_TRUE(dlg->state().activation_result_shown);
    EXPECT_EQ(VisibleMainControls(), std::vector<int>{IDC_ACTIVATION_OK});
    EXPECT_TRUE(Near(ScreenPixel(), c.success ? kSuccessColour : kFailureColour)) << ScreenPixel().name().toStdString();
    // After an activation, success or not, image_read_ok is false.
    EXPECT_FALSE(dlg->state().image_read_ok);

    dlg->HideMainControls();
    dlg->ShowMainControls();  // a closing child screen must not bring the normal controls back
    EXPECT_EQ(VisibleMainControls(), std::vector<int>{IDC_ACTIVATION_OK});

    Click(IDC_ACTIVATION_OK);
    EXPECT_FALSE(dlg->state().activation_result_shown);
    EXPECT_EQ(VisibleMainControls(), kNormalSet);
    EXPECT_TRUE(Near(ScreenPixel(), kNormalColour));
}

// Each case's name becomes its test name through the last lambda.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ActivationTest,
    ::testing::Values(ActivationCase{"Success", "", true},
                      ActivationCase{"NoController", nullptr, false},
                      ActivationCase{"SessionOpenNotAnswered", "no-reply:71", false},
                      ActivationCase{"BlockFailsFiveTimes", "reject-write:2", false},
                      ActivationCase{"CommitNotAnswered", "no-reply:7c", false},
                      ActivationCase{"SensitivityNotAcknowledged", "sens-nak:3", false},
                      // Without a version no switch is written, so its fault cannot fail the write.
                      ActivationCase{"VersionNotYetReadSkipsTheSwitches", "sens-nak:3", true, false}),
    [](const ::testing::TestParamInfo<ActivationCase>& info) { return std::string(info.param.name); });

TEST_F(MainScreenTest, QuitQuestionNoReturnsAndYesClosesTheSessionAndTheDevice)
{
    Plug(Pad());
    Start();
    EnterMainScreen();
    // The one-second advance in EnterMainScreen has put the clock past the Exit guard, so the
    // first click asks.
    Click(IDC_EXIT);
    EXPECT_TRUE(dlg->state().quit_confirm_shown);
    EXPECT_EQ(VisibleMainControls(), (std::vector<int>{IDC_QUIT_YES, IDC_QUIT_NO}));
    EXPECT_TRUE(Near(ScreenPixel(), kQuitColour));
    // No removes the question and the quit picture and returns to the normal set.
    Click(IDC_QUIT_NO);
    EXPECT_FALSE(dlg->state().quit_confirm_shown);
    EXPECT_EQ(VisibleMainControls(), kNormalSet);
    EXPECT_TRUE(Near(ScreenPixel(), kNormalColour));

    Click(IDC_EXIT);
    (void)pad->TakeTrace();
    Click(IDC_QUIT_YES);
    const auto sent = SentCommands(ParseTrace(pad->TakeTrace()));
    // Yes sends exactly one command, the session close, and then releases the device and every
    // game controller before accepting the dialog.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, SESSION_CLOSE);
    EXPECT_FALSE(dlg->link().device_open());
    EXPECT_EQ(dlg->link().game_controller_count(), 0);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(MainScreenTest, DoubleClickOnEnterDoesNotAskToQuitButExitWorksAMomentLater)
{
    Plug(Pad());
    Start();
    dlg->OnVersionTimer();
    Settle();
    auto* greeting = dlg->startup_window();
    greeting->OnVersionTimer();
    Settle();
    greeting->OnVisibilityTimer();
    // The centre of Enter is mapped into the dialog's coordinates, so both clicks land at one
    // window point whatever lies there.
    const QPoint spot = greeting->mapTo(dlg.get(), greeting->Control(IDC_ENTER)->geometry().center());
    // Both clicks of the double-click land where the mouse is; the second finds Exit there.
    const auto click_at_spot = [&] {
        QWidget* target = dlg->childAt(spot);
        EXPECT_NE(target, nullptr);
        if (target == nullptr) return static_cast<QWidget*>(nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(dlg.get(), spot));
        QCoreApplication::processEvents();
        // Running the deferred deletions removes the greeting, so the second click finds the main
        // screen's Exit under the same point.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Settle();
        return target;
    };
    EXPECT_EQ(click_at_spot(), greeting->Control(IDC_ENTER));
    // EnterMainScreen was not used, so the clock stands only 250 ms after Enter, which is inside
    // the Exit guard, and the second click does nothing.
    now += std::chrono::milliseconds(250);
    EXPECT_EQ(click_at_spot(), dlg->Control(IDC_EXIT));
    EXPECT_FALSE(dlg->state().quit_confirm_shown);
    EXPECT_EQ(VisibleMainControls(), kNormalSet);

    // Once the clock passes the guard, the same Exit click asks to quit.
    now += kExitGuard;
    Click(IDC_EXIT);
    EXPECT_TRUE(dlg->state().quit_confirm_shown);
}

TEST_F(MainScreenTest, WebSiteButtonWithoutABrowserShowsTheAddress)
{
    Plug(Pad());
    Start();
    EnterMainScreen();
    Click(IDC_WEB_SITE);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.invalid/")));
    // A browser that starts leaves no notice.
    EXPECT_EQ(dlg->web_site_notice(), nullptr) << "a browser started: nothing more to say";

    browser_starts = false;
    Click(IDC_WEB_SITE);
    ASSERT_NE(dlg->web_site_notice(), nullptr);
    EXPECT_TRUE(dlg->web_site_notice()->isVisible());
    const auto* notice = qobject_cast<QLabel*>(dlg->web_site_notice());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().contains(QStringLiteral("https://example.invalid/"))) << notice->text().toStdString();
    // The notice's accessible name is the text itself, including the address.
    EXPECT_EQ(notice->accessibleName(), notice->text());
    // It covers no control the user may want next.
    for (int id : kNormalSet) {
        SCOPED_TRACE(id);
        // The notice must not overlap any of the normal controls.
        EXPECT_FALSE(notice->geometry().intersects(dlg->Control(id)->geometry()));
    }
}

TEST_F(MainScreenTest, WindowManagerCloseEndsAtOnceWithoutQuestionOrSessionClose)
{
    Plug(Pad());
    Start();
    EnterMainScreen();
    (void)pad->TakeTrace();
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    // A window-manager close rejects the dialog without asking and sends nothing to the pad,
    // unlike Yes, which sends a session close.
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->state().quit_confirm_shown);
    EXPECT_TRUE(pad->TakeTrace().empty());
}

struct SwitchCase {
    int button;
    bool shortcuts_before;
    std::array<uint8_t, kSlotCount> bytes_after;
    int active_button;  // the one of the pair drawn selected afterwards
};

TEST_F(MainScreenTest, BackButtonSwitchesWriteTheirBytesIntoTheActiveRecord)
{
    Plug(Pad());
    Start();
    EnterMainScreen();
    // Slot 2 is made active, so only its record may change.
    Click(IDC_SLOT_1 + 2);
    // The cases run in order, each starting from the previous one's outcome. shortcuts_before
    // checks that chain before each click.
    const SwitchCase cases[] = {
        {IDC_SHORTCUTS_ON, true, {9, 8, 11, 10}, IDC_SHORTCUTS_ON},
        {IDC_MACRO_ON, true, {30, 30, 30, 30}, IDC_MACRO_ON},
        {IDC_MACRO_OFF, true, {31, 31, 31, 31}, IDC_MACRO_OFF},
        {IDC_SHORTCUTS_OFF, true, {32, 32, 32, 32}, IDC_SHORTCUTS_OFF},
        // With the shortcuts off the macro pair only changes its look.
        {IDC_MACRO_ON, false, {32, 32, 32, 32}, IDC_MACRO_ON},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(dlg->state().shortcuts_on[2] == 1, c.shortcuts_before);
        Click(c.button);
        EXPECT_EQ(BackBytes(), c.bytes_after);
        EXPECT_TRUE(Active(c.active_button));
        // The two buttons of a pair have consecutive ids with the odd one first. An odd id's
        // partner is id + 1 and an even id's is id - 1.
        const int other = c.active_button % 2 == 1 ? c.active_button + 1 : c.active_button - 1;
        EXPECT_FALSE(Active(other));
    }
    for (int s : {0, 1, 3}) {
        const auto& map = dlg->image().GetProfile(s).button_map;
        // The other slots never receive the all-off byte 32 that slot 2 got.
        EXPECT_NE(map[26], 32) << "slot " << s << " must be untouched";
    }
}

TEST_F(MainScreenTest, LightingAndVibrationPairsFollowTheirSwitch)
{
    // No pad is needed, because these switches only change the screen's state and looks.
    Start();
    Click(IDC_LIGHTING_OFF);
    Click(IDC_VIBRATION_OFF);
    EXPECT_EQ(dlg->state().lighting_on, 0);
    EXPECT_EQ(dlg->state().vibration_on, 0);
    EXPECT_TRUE(Active(IDC_LIGHTING_OFF) && !Active(IDC_LIGHTING_ON));
    EXPECT_TRUE(Active(IDC_VIBRATION_OFF) && !Active(IDC_VIBRATION_ON));
    Click(IDC_LIGHTING_ON);
    EXPECT_TRUE(Active(IDC_LIGHTING_ON) && !Active(IDC_LIGHTING_OFF));
}

TEST_F(MainScreenTest, ChoosingASlotFollowsItsNameAndReopensItsEditor)
{
    Plug(Pad({"Race", "", "Drift"}));
    Start();
    EnterMainScreen();
    Click(IDC_SLOT_1 + 2);
    EXPECT_EQ(dlg->image().active_slot(), 2);
    EXPECT_EQ(Label(), "Drift");
    EXPECT_TRUE(Active(IDC_SLOT_1 + 2));
    EXPECT_FALSE(Active(IDC_SLOT_1));
    Click(IDC_MAPPING);
    EXPECT_EQ(dlg->state().slot_editor[2], SlotEditor::Mapping);
    // Choosing the mapping editor without a factory still remembers the choice for slot 2.
    EXPECT_EQ(VisibleMainControls(), kNormalSet);  // no mapping screen yet: nothing changes
    Click(IDC_SLOT_1);
    // Slot 0 has no remembered editor, so the last request stays the one made for slot 2.
    EXPECT_EQ(dlg->last_requested_editor(), kEditorMapping);  // remembered for slot 2 only
    dlg->SetEditorFactory(kEditorMapping, [](ScreenHost& host) { return new HostedScreen(host); });
    Click(IDC_SLOT_1 + 2);
    // With a factory now set, returning to slot 2 reopens its mapping editor, which hides the main
    // controls.
    EXPECT_FALSE(dlg->state().main_controls_visible);
}

TEST_F(MainScreenTest, NamesUseTheCodePageOfTheRunningLanguageFromPadToCaptionToFileAndBack)
{
    struct Case {
        int language;
        std::string bytes;  // as the pad holds the name
        QString text;
    };
    const Case cases[] = {
        {0, "Caf\xe9", QStringLiteral("Café")},                            // English: 1252
        {7, "\xa3\xf3\x64\x9f", QStringLiteral("Łódź")},                 // Polish: 1250
        {8, "\xcf\xf0\xe8\xe2\xe5\xf2", QStringLiteral("Привет")},     // Russian: 1251
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Each case starts from a fresh dialog; the first reset has nothing to delete.
        dlg.reset();
        Plug(Pad({c.bytes}));
        Start({}, c.language);
        EnterMainScreen();
        EXPECT_EQ(Label(), c.text);
        EXPECT_EQ(dlg->model().current_profile_path(), data_.path() + "/MyProFile/" + c.text + ".zlvs");
        // What a rename to the shown text writes back, activated onto the pad.
        dlg->image().SetProfileName(0, Label());
        dlg->OnCommand(IDC_ACTIVATE);
        const Block general = pad->state().blocks[0];
        // The name area must hold the original bytes followed by a terminating null.
        EXPECT_EQ(std::string(general.begin() + kNamesOffset, general.begin() + kNamesOffset + c.bytes.size() + 1),
                  c.bytes + '\0');
        // The pad is unplugged so the next case can attach its own. The changes are delivered but
        // not settled, because the dialog is reset next anyway.
        pad->Unplug();
        bus.DeliverPendingChanges();
    }
}

TEST_F(MainScreenTest, AnEditorReplacingItselfFromItsOwnHandlerIsDeletedAfterwards)
{
    Start();
    QPointer<QPushButton> old_tab;
    dlg->SetEditorFactory(kEditorCurve, [&old_tab](ScreenHost& owner) {
        auto* editor = new HostedScreen(owner);
        // Like an editor's tab strip: a click inside the editor reopens the editor for the slot.
        old_tab = new QPushButton(editor);
        // The handler reopens the editor from inside the click of a button that belongs to the
        // editor being replaced.
        QObject::connect(old_tab, &QPushButton::clicked, old_tab, [&owner] { owner.OpenEditorForSlot(kEditorCurve); });
        return editor;
    });
    dlg->OpenEditorForSlot(kEditorCurve);
    ASSERT_TRUE(old_tab);
    QPointer<QPushButton> first = old_tab;
    first->click();  // must not delete the button under its own signal
    EXPECT_TRUE(first);
    // The replaced editor is hidden at once, while its deletion waits for the deferred deletions.
    EXPECT_FALSE(first->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    // old_tab now points to the button made by the second factory call.
    EXPECT_TRUE(old_tab);  // the new editor's button
}

TEST_F(MainScreenTest, SwitchesChangedMessageRedrawsThePairs)
{
    Start();
    dlg->state().shortcuts_on[0] = 0;
    dlg->state().macro_on[0] = 0;
    // The message redraws both pairs from the state just changed, without a click.
    EXPECT_TRUE(SendMessage(dlg.get(), WM_SWITCHES_CHANGED));
    EXPECT_TRUE(Active(IDC_SHORTCUTS_OFF));
    EXPECT_TRUE(Active(IDC_MACRO_OFF));
}

TEST_F(MainScreenTest, EnterEscapeAndSpaceAreSwallowed)
{
    Plug(Pad());
    Start();
    EnterMainScreen();
    auto* exit = dlg->Control(IDC_EXIT);
    exit->setFocus();
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        // Each key is sent both to the dialog and to the focused Exit button. Neither target may
        // close the window or raise the quit question.
        for (QWidget* target : {static_cast<QWidget*>(dlg.get()), exit}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            QCoreApplication::sendEvent(target, &release);
        }
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(dlg->state().quit_confirm_shown);
    }
}

TEST_F(MainScreenTest, KeyboardAloneWalksEveryControlInReadingOrderAndActivatesTheFocusedOne)
{
    Plug(Pad());
    Start();
    EnterMainScreen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dlg->activateWindow();
    // Key clicks go to the focus widget, which exists only while the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get())) << "the main window never became active";
    const std::vector<int> reading_order = {
        1097, 1098, 1099, 1100, IDC_GENERAL, IDC_NEW_PROFILE, IDC_PROFILE_NAME,
        IDC_CONTROLLER_PROFILES, IDC_MY_PROFILES, IDC_DOWNLOAD_PROFILES, IDC_MAKER_PROFILES,
        IDC_CURVE, IDC_MAPPING, IDC_TRIGGERS, IDC_MACROS,
        IDC_SHORTCUTS_ON, IDC_SHORTCUTS_OFF, IDC_MACRO_ON, IDC_MACRO_OFF,
        IDC_LIGHTING_ON, IDC_LIGHTING_OFF, IDC_VIBRATION_ON, IDC_VIBRATION_OFF,
        IDC_WEB_SITE, IDC_ACTIVATE, IDC_EXIT};
    // The reading order holds as many ids as the normal set, so the walk covers each normal
    // control once.
    ASSERT_EQ(reading_order.size(), kNormalSet.size());
    // Returns 0 when the focus is on nothing in kAllControls, which makes a stray focus show up in
    // the comparison.
    const auto focused_id = [this]() -> int {
        QWidget* focus = QApplication::focusWidget();
        for (int id : kAllControls) {
            if (dlg->Control(id) == focus) return id;
        }
        return 0;
    };
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing holds the focus";
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    };

    dlg->Control(IDC_EXIT)->setFocus(Qt::TabFocusReason);
    std::vector<int> walked;
    for (std::size_t i = 0; i < reading_order.size(); ++i) {
        // Starting from Exit, the first Tab wraps round to the first slot button.
        press(Qt::Key_Tab);
        walked.push_back(focused_id());
        EXPECT_FALSE(QApplication::focusWidget()->accessibleName().isEmpty()) << walked.back();
    }
    EXPECT_EQ(walked, reading_order) << "Tab from Exit wraps round every control once, in reading order";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused_id(), IDC_ACTIVATE) << "Shift+Tab goes back";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused_id(), IDC_WEB_SITE);

    // The arrow keys walk the slot strip round, moving only the focus.
    const int active_before = dlg->image().active_slot();
    dlg->Control(1097)->setFocus(Qt::TabFocusReason);
    struct ArrowCase {
        int key;
        int expected;
    } const arrows[] = {{Qt::Key_Down, 1098}, {Qt::Key_Right, 1099}, {Qt::Key_Down, 1100},
                        {Qt::Key_Down, IDC_GENERAL}, {Qt::Key_Down, 1097}, {Qt::Key_Up, IDC_GENERAL},
                        {Qt::Key_Left, 1100}};
    for (const ArrowCase& c : arrows) {
        press(c.key);
        EXPECT_EQ(focused_id(), c.expected);
    }
    EXPECT_EQ(dlg->image().active_slot(), active_before);

    // F2 clicks the focused control; Enter, Escape and Space still do nothing.
    dlg->Control(1098)->setFocus(Qt::TabFocusReason);
    for (int key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) press(key);
    EXPECT_EQ(dlg->image().active_slot(), active_before);
    // kActivationKey clicks the focused control, so pressing it on the second slot button makes
    // slot 1 active.
    press(kActivationKey);
    EXPECT_EQ(dlg->image().active_slot(), 1);
    EXPECT_TRUE(Active(1098));
    dlg->Control(IDC_PROFILE_NAME)->setFocus(Qt::TabFocusReason);
    press(kActivationKey);
    EXPECT_EQ(dlg->last_requested_screen(), IDC_PROFILE_NAME);
    dlg->Control(IDC_EXIT)->setFocus(Qt::TabFocusReason);
    press(kActivationKey);
    // EnterMainScreen put the clock past the Exit guard, so activating Exit asks to quit.
    EXPECT_TRUE(dlg->state().quit_confirm_shown);
}

TEST_F(MainScreenTest, LongProfileNameIsCutBeforeThePencilAndKeptWholeInTooltipAndAccessibleName)
{
    // This name is long enough to be elided in the caption but is written whole to the pad.
    const std::string long_name(31, 'W');
    Plug(Pad({long_name, "Short"}));
    Start();
    EnterMainScreen();
    auto* caption = static_cast<CMyStatic*>(dlg->Control(IDC_PROFILE_NAME));
    const QString whole = QString::fromStdString(long_name);
    ASSERT_EQ(caption->text(), whole);
    EXPECT_EQ(caption->toolTip(), whole);
    EXPECT_EQ(caption->accessibleName(), QStringLiteral("Profile name: ") + whole);
    EXPECT_TRUE(caption->font().bold());
    EXPECT_EQ(caption->font().pixelSize(), kProfileNameCaptionPixels);
    const QRect area = caption->elided_text_area();
    ASSERT_FALSE(area.isEmpty());
    // Only the drawn text is cut, ending in the ellipsis character. The text, tooltip and
    // accessible name keep the whole name.
    EXPECT_TRUE(caption->DrawnText().endsWith(QChar(0x2026))) << caption->DrawnText().toStdString();

    // Nothing is drawn outside the text area: the pencil and the frame stay as they were.
    const QImage with_name = test::Render(*caption);
    caption->setText(QString());
    const QImage without = test::Render(*caption);
    for (int x = 0; x < with_name.width(); ++x) {
        // Only columns outside the elided text area are compared, so any difference there means
        // text was drawn over the pencil or the frame.
        if (x >= area.left() && x <= area.right()) continue;
        for (int y = 0; y < with_name.height(); ++y) {
            ASSERT_EQ(with_name.pixel(x, y), without.pixel(x, y)) << "text drawn at " << x << "," << y;
        }
    }
    EXPECT_NE(with_name, without) << "the name was not drawn at all";

    // Choosing the second slot replaces the caption with a short name, which is drawn whole.
    Click(1098);
    EXPECT_EQ(caption->DrawnText(), QStringLiteral("Short"));
    EXPECT_EQ(caption->accessibleName(), QStringLiteral("Profile name: Short"));
}

TEST_F(MainScreenTest, VersionTimerStopsOnceTheVersionIsRead)
{
    Start();
    EXPECT_TRUE(dlg->version_timer_running());
    // With no pad the read fails, so the timer keeps running and the version stays empty.
    dlg->OnVersionTimer();  // no pad: keeps trying
    EXPECT_TRUE(dlg->version_timer_running());
    EXPECT_TRUE(dlg->state().firmware_version.isEmpty());
    Plug(Pad());
    dlg->OnVersionTimer();
    Settle();
    EXPECT_EQ(dlg->state().firmware_version, "1.52");
    EXPECT_FALSE(dlg->version_timer_running());
}

TEST_F(MainScreenTest, TimersRunOnTheirOwnUntilTheVersionsAreRead)
{
    Plug(Pad());
    // The timers here run on their own, not ticked by the test, so each check waits up to two
    // seconds.
    Start({}, 0, false);
    auto* greeting = dlg->startup_window();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg->version_timer_running(); }, 2000));
    EXPECT_EQ(dlg->state().firmware_version, "1.52");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Visible(*greeting, IDC_ENTER); }, 2000));
    EXPECT_TRUE(greeting->controller_version_known());
    EXPECT_FALSE(greeting->version_timer_running());
    EXPECT_TRUE(greeting->visibility_timer_running());
}

struct NoticeCase {
    const char* server_version;
    bool shown;
};

TEST_F(MainScreenTest, FirmwareNoticeShowsOnlyForANewerServerVersionInTheUsersLanguage)
{
    for (const NoticeCase c : {NoticeCase{"1.52", false}, NoticeCase{"1.60", true}}) {
        SCOPED_TRACE(c.server_version);
        dlg.reset();
        Plug(Pad());
        // Language 2 is used, so the notice text must come from that language's row whether it is
        // shown or not.
        Start(KnownVersionCheck(QString::fromLatin1(c.server_version)), 2);
        auto& greeting = *dlg->startup_window();
        // The check's outcome arrives asynchronously, so the test waits up to five seconds for it
        // before laying out the greeting.
        ASSERT_TRUE(QTest::qWaitFor([&] { return greeting.firmware_check().check_finished; }, 5000));
        greeting.OnVersionTimer();
        Settle();
        greeting.OnVisibilityTimer();
        // The notice is shown only when the server's version is newer than the pad's 1.52. An
        // equal version shows nothing.
        EXPECT_EQ(Visible(greeting, IDC_FIRMWARE_NOTICE), c.shown);
        EXPECT_EQ(greeting.firmware_notice_text(), QStringLiteral("Neue Firmware verfügbar!"));
        // The pad is unplugged before the next case attaches a fresh one.
        pad->Unplug();
        Deliver();
    }
}

}  // namespace
}  // namespace halvex
