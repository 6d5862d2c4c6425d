// The virtual pad window drives the simulated pad: a held button shows in the pad's stream reports
// where live capture looks for it, and the plug buttons change the mode the bus sees.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controller/command_protocol.h"
#include "controller/command_sequences.h"
#include "sim/simulated_controller.h"
#include "sim/virtual_pad_window.h"
#include "ui/ui_test_support.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// Shows a pad window over a newly created simulated controller and opens a device slot on that
// same controller, so inputs held in the window can be read back through the protocol.
class VirtualPadWindowTest : public ::testing::Test {
protected:
    VirtualPadWindowTest()
    {
        window.show();
        device = pad->Open();
        // A no-op pause and a 30 ms read timeout keep command sequences from waiting in real time.
        protocol.set_pause([](std::chrono::milliseconds) {});
        protocol.set_read_timeout(30ms);
    }

    // Matches accessible names such as "Hold L1" and returns null when nothing matches, which
    // callers assert against.
    QPushButton* Find(const QString& accessible_name)
    {
        for (auto* button : window.findChildren<QPushButton*>()) {
            if (button->accessibleName() == accessible_name) return button;
        }
        return nullptr;
    }
    QPushButton* Named(const char* object_name) { return window.findChild<QPushButton*>(QString::fromLatin1(object_name)); }

    // Reads one stream report. A read that does not return exactly 64 bytes fails the current test
    // but still returns the zeroed report.
    NormalModeFirmware::PadReport Stream()
    {
        NormalModeFirmware::PadReport report{};
        EXPECT_EQ(device->Read(report, 30ms), 64);
        return report;
    }

    // Members are initialised in declaration order, so the application exists before the window is
    // built; moving this below window would create a widget with no application.
    QApplication& app = test::App();  // before any widget
    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    VirtualPadWindow window{pad};
    DeviceSlot device;
    // device is declared first, so it is constructed before protocol receives it; the constructor
    // body fills the slot afterwards.
    CommandProtocol protocol{device};
};

TEST_F(VirtualPadWindowTest, HeldButtonsReachThePadsStreamReportsAndReleaseClearsThem)
{
    struct Case {
        const char* label;
        std::size_t byte;
        // With no direction held, byte 5's low nibble reads 8, so □ gives 0x10 | 0x08 = 0x18,
        // while directions give 0 to 7 with no face bit set.
        uint8_t value;  // whole byte while held (byte 5 low nibble: hat)
    } const cases[] = {
        {"↑", 5, 0x00}, {"↗", 5, 0x01}, {"→", 5, 0x02}, {"↘", 5, 0x03}, {"↓", 5, 0x04},
        {"↙", 5, 0x05}, {"←", 5, 0x06}, {"↖", 5, 0x07}, {"□", 5, 0x18}, {"×", 5, 0x28},
        {"○", 5, 0x48}, {"△", 5, 0x88}, {"L1", 6, 0x01}, {"R1", 6, 0x02}, {"L2", 6, 0x04},
        {"R2", 6, 0x08}, {"L3", 6, 0x40}, {"R3", 6, 0x80}, {"Touch", 7, 0x02},
    };
    // Stream reports are read only after live capture is on.
    ASSERT_TRUE(CommandSequences(protocol).LiveCaptureOn());
    // Every release must bring the report back to exactly this, so any bit left set fails.
    const auto idle = Stream();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QPushButton* button = Find(QStringLiteral("Hold %1").arg(QString::fromUtf8(c.label)));
        ASSERT_NE(button, nullptr);
        QTest::mousePress(button, Qt::LeftButton);
        // Only the byte named by the case is checked while the button is held.
        EXPECT_EQ(Stream()[c.byte], c.value);
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_EQ(Stream(), idle);
    }
}

TEST_F(VirtualPadWindowTest, PlugButtonsSwitchBetweenUnpluggedNormalAndUpdateMode)
{
    QPushButton* plug = Named("plug");
    QPushButton* update = Named("plugUpdateMode");
    ASSERT_NE(plug, nullptr);
    ASSERT_NE(update, nullptr);
    // The window starts plugged in, in normal mode.
    EXPECT_TRUE(window.status_text().contains(QStringLiteral("normal mode")));

    // The plug button toggles, so from plugged in a single click unplugs.
    plug->click();
    EXPECT_FALSE(pad->plugged());
    EXPECT_TRUE(window.status_text().startsWith(QStringLiteral("Unplugged")));

    // From unplugged, the update-mode button plugs the pad straight into the boot loader, and the
    // status shows the factory firmware version.
    update->click();
    EXPECT_TRUE(pad->plugged());
    EXPECT_EQ(pad->mode(), SimMode::kBootLoader);
    EXPECT_TRUE(window.status_text().contains(QStringLiteral("update mode")));
    EXPECT_TRUE(window.status_text().contains(QStringLiteral("1.52")));

    // From update mode the plug button first unplugs, and only a second click plugs in again, this
    // time in normal mode.
    plug->click();  // unplug
    plug->click();  // and back in normal mode
    EXPECT_TRUE(pad->plugged());
    EXPECT_EQ(pad->mode(), SimMode::kNormal);
}

TEST_F(VirtualPadWindowTest, HoldingAnInputLeavesTheMainWindowActiveWithItsFocus)
{
    // Asked to show without activation; the offscreen platform has no window manager to honour
    // that, so the main window is activated after the pad window here.
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // This top-level window is activated after the pad window and must keep activation through
    // every press below.
    QWidget main_window;
    auto* cell = new QLineEdit(&main_window);  // stands in for a focused capture cell
    main_window.show();
    main_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main_window));
    cell->setFocus();

    // Presses every push button, the plug buttons included. Each press must leave the pad window
    // with no focus widget and the line edit still focused.
    for (auto* button : window.findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_EQ(window.focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), cell);
        QTest::mouseRelease(button, Qt::LeftButton);
    }
    EXPECT_EQ(QApplication::activeWindow(), &main_window);
}

TEST_F(VirtualPadWindowTest, IsNarrowEnoughToSitBesideTheMainWindowOnA1600PixelScreen)
{
    // 1600 less the 1280-pixel main window, a 16-pixel gap and a few pixels of window frames.
    constexpr int kRoomBeside = 1600 - 1280 - 16 - 8;
    // The room is 1600 - 1280 - 16 - 8 = 296 pixels. The size hint is checked before and after one
    // plug click, so the layouts on both sides of that click must fit.
    for (const char* step : {"unplugged", "plugged in"}) {
        SCOPED_TRACE(step);
        EXPECT_LE(window.sizeHint().width(), kRoomBeside);
        Named("plug")->click();
    }
}

TEST_F(VirtualPadWindowTest, ShowsTheLightAndMotorsThePadRunsWithIncludingAPreview)
{
    SimulatorState state = SimulatorState::Factory();
    // Sets only the low byte of light_value in block 0; with light_mode left at its factory zero,
    // the window reports a steady light.
    state.blocks[0][offsetof(GeneralBlock, light_value)] = 120;
    pad->SetState(state);
    // RefreshStatus is called after each change rather than relying on the window to update
    // itself.
    window.RefreshStatus();
    EXPECT_TRUE(window.live_text().contains(QStringLiteral("steady, brightness 120"))) << window.live_text().toStdString();
    EXPECT_TRUE(window.live_text().contains(QStringLiteral("left still, right still")));

    Block preview = state.blocks[0];
    preview[offsetof(GeneralBlock, light_mode)] = 2;
    // light_value is two bytes, low byte first: 0xD0 + 0x07 * 256 = 2000.
    preview[offsetof(GeneralBlock, light_value)] = 0xD0;  // 2000
    preview[offsetof(GeneralBlock, light_value) + 1] = 0x07;
    // Sends the block as a preview without committing it; the window shows mode 2 as pulsing, with
    // the value as the period in ms, and marks it as a preview.
    ASSERT_TRUE(CommandSequences(protocol).PreviewGeneral(preview));
    // With these arguments the window reports the right motor running and the left one still.
    ASSERT_TRUE(protocol.SendRumble(true, false));
    window.RefreshStatus();
    const QString live = window.findChild<QLabel*>(QStringLiteral("live"))->text();
    EXPECT_TRUE(live.contains(QStringLiteral("pulsing every 2000 ms (preview)"))) << live.toStdString();
    EXPECT_TRUE(live.contains(QStringLiteral("left still, right running")));

    ASSERT_TRUE(protocol.SendRumble(false, false));
    // Entering the boot loader leaves the live text empty, so the light and motor lines disappear.
    pad->EnterBootLoader();
    window.RefreshStatus();
    EXPECT_TRUE(window.live_text().isEmpty()) << "a boot loader runs no light";
}

}  // namespace
}  // namespace halvex
