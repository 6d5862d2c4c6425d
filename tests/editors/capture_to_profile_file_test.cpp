// From the simulated pad's buttons to the profile file and back into the pad: the live input
// report streamed after "live capture on" drives the remapping and macro capture, Save writes the
// slot's file, and ACTIVATE PROFILES stores the same bytes in the pad.
#include <gtest/gtest.h>

#include "controller/activation.h"
#include "controller/command_sequences.h"
#include "editors/input_symbols.h"
#include "editors/macro_model.h"
#include "editors/mapping_model.h"
#include "editor_test_support.h"
#include "sim/simulated_controller.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

class CaptureToFileTest : public ::testing::Test {
protected:
    // The slot starts from the default profile with macro 0. Pauses do nothing and reads time out
    // after 30 ms, so a pad that streams nothing costs little.
    CaptureToFileTest() {
        ApplyDefaultProfile(slot.record());
        slot.macro() = 0;
        device = pad->Open();
        protocol.set_pause([](std::chrono::milliseconds) {});
        protocol.set_read_timeout(30ms);
    }

    // What a link thread publishes: the pad's latest report, or nothing when the read failed.
    const InputReport* ReadReport() {
        // Only a full-size read counts. A short or failed read gives nullptr, the same as no
        // report, and that is what the model sees before capture is on.
        const int n = device->Read(report, 30ms);
        return n == static_cast<int>(report.size()) ? &report : nullptr;
    }

    // The active profile slot n is kept in pad block n + 1, after block 0, which holds the names.
    Block PadBlockOfSlot() { return pad->state().blocks[static_cast<std::size_t>(slot.image.active_slot() + 1)]; }

    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    test::EditorSlot slot;
    DeviceSlot device;
    CommandProtocol protocol{device};
    CommandSequences sequences{protocol};
    InputReport report{};
    InputReport previous{};
};

TEST_F(CaptureToFileTest, PadButtonRemappedThroughCaptureReachesTheFileAndThePad) {
    MappingModel mapping(slot.main, previous);
    ASSERT_EQ(ReadReport(), nullptr) << "the pad streams nothing before capture is on";

    // The first tick that wants capture asks for capture on; capture_open becomes true only once
    // the result of LiveCaptureOn is handed back.
    MappingTick tick = mapping.CaptureTick(true, IDC_MAP_CROSS, ReadReport());
    ASSERT_TRUE(tick.request_capture_on);
    mapping.CaptureOnFinished(sequences.LiveCaptureOn());
    ASSERT_TRUE(mapping.capture_open());

    ASSERT_TRUE(pad->SetInputPressed(kInputTriangle, true));
    tick = mapping.CaptureTick(true, IDC_MAP_CROSS, ReadReport());
    EXPECT_EQ(tick.assigned_code, kInputTriangle);
    // Triangle is released before touch is pressed, so the tick for L1 sees touch alone.
    ASSERT_TRUE(pad->SetInputPressed(kInputTriangle, false));
    ASSERT_TRUE(pad->SetInputPressed(kInputTouch, true));
    (void)mapping.CaptureTick(true, IDC_MAP_L1, ReadReport());
    ASSERT_TRUE(pad->SetInputPressed(kInputTouch, false));

    const MappingSave saved = mapping.Save();
    ASSERT_TRUE(saved.file.ok()) << saved.file.message.toStdString();
    const ProfileFileContent file = slot.ReadFile();
    EXPECT_EQ(file.record.button_map[kInputCross], kInputTriangle);
    EXPECT_EQ(file.record.button_map[kInputL1], kInputTouch);

    const MappingLeave leave = mapping.Back();
    EXPECT_EQ(leave.exit, MappingExit::kToMainScreen);
    ASSERT_TRUE(leave.stream_off);
    EXPECT_TRUE(sequences.StreamOff());
    EXPECT_EQ(ReadReport(), nullptr) << "the stream stops with STREAM_STOP";

    // Activation stores the edited slot in the pad, where the button_map bytes are found at the
    // record's offset within the slot's block.
    ASSERT_TRUE(ActivateProfiles(protocol, slot.image, {}, QStringLiteral("1.52")).success);
    const Block block = PadBlockOfSlot();
    EXPECT_EQ(block[offsetof(ProfileRecord, button_map) + kInputCross], kInputTriangle);
    EXPECT_EQ(block[offsetof(ProfileRecord, button_map) + kInputL1], kInputTouch);
}

TEST_F(CaptureToFileTest, MacroRecordedFromThePadIsSavedAndReopened) {
    MacroModel macros(slot.main);
    ASSERT_TRUE(sequences.LiveCaptureOn());  // at entry
    ASSERT_TRUE(macros.Modify(0));
    ASSERT_TRUE(pad->SetInputPressed(kInputPovUp, true));
    ASSERT_TRUE(pad->SetInputPressed(kInputPovRight, true));
    (void)macros.CaptureTick(true, true, ReadReport());
    ASSERT_TRUE(pad->SetInputPressed(kInputPovUp, false));
    ASSERT_TRUE(pad->SetInputPressed(kInputPovRight, false));
    ASSERT_TRUE(macros.Plus());
    ASSERT_TRUE(pad->SetInputPressed(kInputR3, true));
    (void)macros.CaptureTick(true, true, ReadReport());
    ASSERT_TRUE(pad->SetInputPressed(kInputR3, false));
    // Hold-time item 2 is stored as 128, which the reopened text shows as medium.
    macros.SetHoldTimeItem(2);
    ASSERT_TRUE(macros.AddStep());
    ASSERT_TRUE(pad->SetInputPressed(kInputCircle, true));
    (void)macros.CaptureTick(true, true, ReadReport());
    ASSERT_TRUE(macros.AddStep());
    ASSERT_TRUE(macros.Save().file.ok());

    // The first step is 5 combined with R3's bit, which shows that R3, captured after Plus, joined
    // the same step rather than starting a new one.
    const uint32_t first = 5u | 1u << kInputR3;
    const ProfileFileContent file = slot.ReadFile();
    EXPECT_EQ(file.record.macro_buttons[0][0].get(), first);
    EXPECT_EQ(file.record.macro_buttons[0][1].get(), 1u << kInputCircle);
    EXPECT_EQ(file.record.macro_times[0][0].get(), 128);

    MacroModel reopened(slot.main);
    EXPECT_EQ(reopened.RowAccessibleText(0), QStringLiteral("Up-right + R3, medium; Circle, no hold"));
    // Leaving asks for the stream to stop, which the test then sends itself with StreamOff.
    EXPECT_TRUE(reopened.Back().stream_off);
    EXPECT_TRUE(sequences.StreamOff());

    ASSERT_TRUE(ActivateProfiles(protocol, slot.image, {}, QStringLiteral("1.52")).success);
    const Block block = PadBlockOfSlot();
    EXPECT_EQ(ReadLe32(block, offsetof(ProfileRecord, macro_buttons)), first);
}

}  // namespace
}  // namespace halvex
