#pragma once
// The main window on the simulated pad, as the screen tests start it: PadWindowFixture shows it
// with timers ticked by hand (or real ones) and goes past the greeting's Enter, waits for the
// device link between steps and finds the open screens; PadStallFixture adds the stall meter for
// the tests that run on real timers. GeneralScreenFixture is that window on a pad whose general
// block holds a steady light of 200 and strengths 40 / 60, the general settings screen a click
// away; its pad records its trace.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "controller/trace_helpers.h"
#include "editors/editor_screens.h"
#include "editors/general_settings_screen.h"
#include "layout/general_layout.h"
#include "profile/profile_file.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/stall_meter.h"
#include "ui/ui_test_support.h"

namespace halvex::test {

// A picture file of one flat colour; JPEG pictures at full quality.
inline void WritePicture(const QString& path, const QImage& image)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(image.save(path, path.endsWith(u".jpg") ? "JPG" : "PNG", 100)) << path.toStdString();
}
inline void WritePicture(const QString& path, const QColor& colour, QSize size = QSize(16, 16))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    WritePicture(path, image);
}

// A factory pad whose first slots carry these profile names.
inline std::shared_ptr<SimulatedController> NamedPad(const std::vector<std::string>& names)
{
    constexpr std::size_t kNamesOffset = offsetof(GeneralBlock, profile_names);
    SimulatorState state = SimulatorState::Factory();
    for (std::size_t s = 0; s < names.size(); ++s) {
        std::copy(names[s].begin(), names[s].end(), state.blocks[0].begin() + kNamesOffset + s * kProfileNameSize);
    }
    return SimulatedController::Create(state);
}

struct WindowStart {
    bool register_editors = true;
    bool wait_for_focus = false;  // active first: capture runs only with the focus
    bool settle = true;           // waits on the link once shown; not where the thread is measured
    bool enter = true;            // then past the greeting, its timers ticked by the test
};

class PadWindowFixture : public ::testing::Test {
protected:
    PadWindowFixture() { (void)App(); }

    // The pad joins the bus once, however often the window starts.
    void AttachPad()
    {
        if (!attached_) bus.AttachController(pad);
        attached_ = true;
    }
    void MakeProfileFolder() { ASSERT_TRUE(QDir(data_.path()).mkpath(QStringLiteral("MyProFile"))); }

    // Timers the test ticks itself and pauses that take no time; "--language" when given.
    MainScreenOptions HandTickedOptions(std::optional<int> language = std::nullopt) const
    {
        MainScreenOptions options;
        options.resource_folder = res_.path();
        options.data_folder = data_.path() + QLatin1Char('/');
        options.arguments = {QStringLiteral("test")};
        if (language) options.arguments << QStringLiteral("--language") << QString::number(*language);
        options.pause = [](std::chrono::milliseconds) {};
        options.timers_ticked_by_hand = true;
        return options;
    }
    // Real pauses, real timers, the default read bound.
    MainScreenOptions RealTimeOptions() const
    {
        MainScreenOptions options;
        options.resource_folder = res_.path();
        options.data_folder = data_.path();
        options.arguments = {QStringLiteral("test")};
        return options;
    }

    // Creates and shows the window and, as asked, goes past the greeting.
    void ShowWindow(MainScreenOptions options, WindowStart start = {})
    {
        dlg = std::make_unique<CqorinDlg>(bus, std::move(options));
        if (start.register_editors) RegisterEditorScreens(*dlg);
        dlg->show();
        if (start.wait_for_focus) {
            dlg->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get())) << "capture needs the focus: the platform gives none";
        }
        if (!start.settle) return;
        Settle();  // the image read on the device link
        if (start.enter) EnterPastGreeting();
    }
    // The version timers tick, Enter shows and is clicked.
    void EnterPastGreeting()
    {
        dlg->OnVersionTimer();
        Settle();
        dlg->startup_window()->OnVersionTimer();
        Settle();
        dlg->startup_window()->OnVisibilityTimer();
        static_cast<QAbstractButton*>(dlg->startup_window()->Control(IDC_ENTER))->click();
        Settle();
    }

    // The device link has run what was asked of it, its outcomes have arrived, deletions are done.
    virtual void Settle()
    {
        WaitForLink();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void WaitForLink()
    {
        if (dlg) {
            EXPECT_TRUE(dlg->link().WaitUntilIdle(std::chrono::seconds(10))) << "the device link never became idle";
        }
    }

    // The open screen of this type that is not closing, if any.
    template <typename Screen>
    Screen* Open()
    {
        if (!dlg) return nullptr;
        for (HostedScreen* s : dlg->open_screens()) {
            if (auto* typed = dynamic_cast<Screen*>(s); typed != nullptr && !typed->closing()) return typed;
        }
        return nullptr;
    }
    // The main screen's command, then the screen it opened.
    template <typename Screen>
    Screen* OpenFrom(int command)
    {
        dlg->OnCommand(command);
        Settle();
        return Open<Screen>();
    }

    void Click(SkinScreen& screen, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(screen.Control(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
        Settle();
    }
    static bool Shown(SkinScreen& screen, int id) { return screen.Control(id)->isVisibleTo(&screen); }

    int slot() { return dlg->image().active_slot(); }
    ProfileRecord& Record() { return dlg->image().GetProfile(slot()); }
    QString FilePath() { return dlg->model().current_profile_path(); }
    std::optional<ProfileFileContent> ReadFile()
    {
        ProfileFileContent content;
        if (!ReadProfileFile(FilePath(), content).ok()) return std::nullopt;
        return content;
    }

    QTemporaryDir res_;
    QTemporaryDir data_;
    SimulatedDeviceBus bus;
    std::shared_ptr<SimulatedController> pad;
    std::unique_ptr<CqorinDlg> dlg;
    bool attached_ = false;
};

// With real timers: a 1 ms timer on the user-interface thread measures the largest gap. The bound
// is generous: it catches a handler that waits on the pad, not the noise of a shared machine.
class PadStallFixture : public PadWindowFixture {
protected:
    static constexpr std::chrono::milliseconds kStallBound{200};
    static constexpr std::chrono::seconds kWaitBound{20};  // for the pad's work itself, slow on purpose

    // Once the greeting shows Enter, clicks it and waits for the main screen, the thread running.
    void EnterWhenShown()
    {
        ASSERT_TRUE(StallMeter::RunUntil([this] { return Shown(*dlg->startup_window(), IDC_ENTER); }, kWaitBound));
        static_cast<QAbstractButton*>(dlg->startup_window()->Control(IDC_ENTER))->click();
        ASSERT_TRUE(StallMeter::RunUntil([this] { return dlg->state().startup_done; }, kWaitBound));
    }

    // Stops the meter, records the largest gap under property and checks it against the bound.
    void StopAndExpectNoStall(const std::string& property)
    {
        meter.Stop();
        const auto largest = std::chrono::duration_cast<std::chrono::milliseconds>(meter.largest_gap());
        RecordProperty(property, static_cast<int>(largest.count()));
        EXPECT_LT(meter.largest_gap(), kStallBound)
            << property << ": the user-interface thread stalled " << largest.count() << " ms";
    }

    StallMeter meter;
};

namespace general = layout::general;

inline constexpr uint16_t kStoredBrightness = 200;
inline constexpr uint8_t kStoredLeft = 40;
inline constexpr uint8_t kStoredRight = 60;

inline SimulatorState GeneralPadState()
{
    SimulatorState state = SimulatorState::Factory();
    GeneralBlock general_block{};
    CopyFromBytes(general_block, std::span(state.blocks[0]).first<sizeof(GeneralBlock)>());
    general_block.light_mode.set(kSteadyLight);
    general_block.light_value.set(kStoredBrightness);
    general_block.vibration_left = kStoredLeft;
    general_block.vibration_right = kStoredRight;
    const std::string name = "Race";
    std::copy(name.begin(), name.end(), general_block.profile_names[0].begin());
    CopyToBytes(general_block, std::span(state.blocks[0]).first<sizeof(GeneralBlock)>());
    return state;
}

struct GeneralStart {
    int language = 0;
    FirmwareCheck settings_check;        // the general settings screen's server check
    FirmwareCheck startup_check;         // the greeting's
    std::chrono::milliseconds read_timeout{200};
    bool register_editors = true;
    bool enter = true;                   // past the greeting
    bool timers_by_hand = true;
};

class GeneralScreenFixture : public PadWindowFixture {
protected:
    GeneralScreenFixture()
    {
        pad = SimulatedController::Create(GeneralPadState());
        pad->SetTraceCapture(true);
    }

    void Start(GeneralStart start = {})
    {
        AttachPad();
        MainScreenOptions options = HandTickedOptions(start.language);
        options.timers_ticked_by_hand = start.timers_by_hand;
        options.read_timeout = start.read_timeout;
        options.settings_firmware_check = std::move(start.settings_check);
        options.firmware_check = std::move(start.startup_check);
        options.web_site = QStringLiteral("https://example.invalid/");
        options.open_url = [this](const QUrl& url) {
            opened.push_back(url);
            return browser_starts;
        };
        options.now = [ticks = std::make_shared<int>(0)] {
            return std::chrono::steady_clock::time_point{} + std::chrono::seconds(++*ticks);
        };
        ShowWindow(std::move(options), {.register_editors = start.register_editors, .enter = start.enter});
    }

    // The link is idle again after the outcomes' own follow-ups too.
    void Settle() override
    {
        PadWindowFixture::Settle();
        WaitForLink();
    }
    // Changes the pad made itself (unplug, plug, mode switch) reach the link and the screens.
    void Deliver()
    {
        bus.DeliverPendingChanges();
        Settle();
        Settle();
    }

    CGeneralSeting* OpenGeneral() { return OpenFrom<CGeneralSeting>(IDC_GENERAL); }
    // Opens the screen and reads the pad's version on its timer.
    CGeneralSeting* OpenGeneralWithVersion()
    {
        CGeneralSeting* screen = OpenGeneral();
        if (screen == nullptr) return nullptr;
        screen->OnVersionTimer();
        Settle();
        return screen;
    }

    bool MainControlsShown() { return dlg->Control(IDC_CURVE)->isVisibleTo(&dlg->screen()); }

    // The host-to-pad reports of the trace since the last call.
    std::vector<testing::TracedReport> Sent()
    {
        std::vector<testing::TracedReport> out;
        for (auto& r : testing::ParseTrace(pad->TakeTrace())) {
            if (r.out) out.push_back(std::move(r));
        }
        return out;
    }

    std::vector<QUrl> opened;    // what the web-site button asked the browser for
    bool browser_starts = true;
};

}  // namespace halvex::test
