#pragma once
// The main window on a simulated pad whose general block holds a steady light of 200 and
// strengths 40 / 60, entered past the greeting, with the general settings screen a click away.
// Timers are ticked by hand; the pad records its trace.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "controller/trace_helpers.h"
#include "editors/editor_screens.h"
#include "editors/general_settings_screen.h"
#include "layout/general_layout.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/ui_test_support.h"

namespace halvex::test {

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

class GeneralScreenFixture : public ::testing::Test {
protected:
    GeneralScreenFixture()
    {
        (void)App();
        pad->SetTraceCapture(true);
    }


    void Start(GeneralStart start = {})
    {
        if (!attached_) bus.AttachController(pad);  // one pad however often the window starts
        attached_ = true;
        MainScreenOptions options;
        options.resource_folder = res_.path();
        options.data_folder = data_.path() + QLatin1Char('/');
        options.arguments = {QStringLiteral("test"), QStringLiteral("--language"), QString::number(start.language)};
        options.pause = [](std::chrono::milliseconds) {};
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
        dlg = std::make_unique<CqorinDlg>(bus, options);
        if (start.register_editors) RegisterEditorScreens(*dlg);
        dlg->show();
        Settle();
        if (!start.enter) return;
        dlg->OnVersionTimer();
        Settle();
        dlg->startup_window()->OnVersionTimer();
        Settle();
        dlg->startup_window()->OnVisibilityTimer();
        static_cast<QAbstractButton*>(dlg->startup_window()->Control(IDC_ENTER))->click();
        Settle();
    }

    // The device link has run what was asked of it, its outcomes have arrived, deletions are done.
    void Settle()
    {
        if (dlg) EXPECT_TRUE(dlg->link().WaitUntilIdle(std::chrono::seconds(10))) << "the device link never became idle";
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (dlg) EXPECT_TRUE(dlg->link().WaitUntilIdle(std::chrono::seconds(10))) << "the device link never became idle";
    }
    // Changes the pad made itself (unplug, plug, mode switch) reach the link and the screens.
    void Deliver()
    {
        bus.DeliverPendingChanges();
        Settle();
        Settle();
    }

    template <typename Screen>
    Screen* Open()
    {
        if (!dlg) return nullptr;
        for (HostedScreen* s : dlg->open_screens()) {
            if (auto* typed = dynamic_cast<Screen*>(s); typed != nullptr && !typed->closing()) return typed;
        }
        return nullptr;
    }
    CGeneralSeting* OpenGeneral()
    {
        dlg->OnCommand(IDC_GENERAL);
        Settle();
        return Open<CGeneralSeting>();
    }
    // Opens the screen and reads the pad's version on its timer.
    CGeneralSeting* OpenGeneralWithVersion()
    {
        CGeneralSeting* screen = OpenGeneral();
        if (screen == nullptr) return nullptr;
        screen->OnVersionTimer();
        Settle();
        return screen;
    }

    void Click(SkinScreen& screen, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(screen.Control(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
        Settle();
    }
    static bool Shown(SkinScreen& screen, int id) { return screen.Control(id)->isVisibleTo(&screen); }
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

    QTemporaryDir res_;
    QTemporaryDir data_;
    SimulatedDeviceBus bus;
    std::shared_ptr<SimulatedController> pad = SimulatedController::Create(GeneralPadState());
    std::unique_ptr<CqorinDlg> dlg;
    std::vector<QUrl> opened;    // what the web-site button asked the browser for
    bool browser_starts = true;
    bool attached_ = false;
};

}  // namespace halvex::test
