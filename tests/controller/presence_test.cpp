// Finding the pad, start-up, arrival and removal on the simulated bus, as the device link does
// them on its own thread, and the order in which the screens hear of a change.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/build_constants.h"
#include "controller/command_sequences.h"
#include "controller/device_link.h"
#include "controller/link_test_support.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"

namespace halvex {
namespace {

using testing::CoreApp;
using testing::QuickLinkOptions;

// Where the slot names sit inside block 0 of the simulator state, which Pad fills laid out as a
// GeneralBlock.
constexpr std::size_t kNamesOffset = offsetof(GeneralBlock, profile_names);

// A pad whose slot names are given (empty: no name) and whose first profile starts with marker.
std::shared_ptr<SimulatedController> Pad(const std::vector<std::string>& names, uint8_t marker = 0) {
    // Each name is copied without a terminator into its own kProfileNameSize-wide field, so slot s
    // starts at kNamesOffset + s * kProfileNameSize. An empty string copies nothing and leaves the
    // factory bytes, which the tests expect to read back as the DefaultN name.
    SimulatorState state = SimulatorState::Factory();
    for (std::size_t s = 0; s < names.size(); ++s) {
        std::copy(names[s].begin(), names[s].end(), state.blocks[0].begin() + kNamesOffset + s * kProfileNameSize);
    }
    // Block 1 holds the first profile; its first byte is the marker that later checks look for in
    // the image to prove the profile blocks were read.
    state.blocks[1][0] = marker;
    return SimulatedController::Create(state);
}

// A script that fails to parse fails the test with the parser's message, and nothing is handed to
// the pad.
void SetFaults(SimulatedController& pad, const std::string& text) {
    auto parsed = SimFaults::Parse(text);
    ASSERT_TRUE(parsed.faults) << parsed.error;
    pad.SetFaults(*parsed.faults);
}

// The image lives here as it does in the main screen: the link reads into copies, the first
// handler of a change takes the read image over.
class PresenceTest : public ::testing::Test {
protected:
    // CoreApp must exist before the link delivers queued outcomes. The image source hands the link
    // a copy of the current image, and the MainScreen subscription copies a freshly read image
    // back, as the main screen does.
    PresenceTest() {
        (void)CoreApp();
        link.SetImageSource([this] { return image; });
        main_screen = link.RegisterForDeviceChanges(DeviceChangeOrder::MainScreen, [this](const DeviceChangeEvent& e) {
            if (e.image_read) image = *e.read_image;
        });
    }

    // The outcome replaces the image even when nothing was read, and image_read_ok stays false
    // with no pad or with only the boot loader; Settle waits until that callback has run.
    void Start() {
        link.Start(image, &receiver, [this](LinkStartOutcome outcome) {
            image = outcome.image;
            image_read_ok = outcome.image_read_ok;
        });
        Settle();
    }
    void Settle() { testing::Settle(link); }
    std::vector<QString> Names() const {
        std::vector<QString> n;
        for (int s = 0; s < kSlotCount; ++s) n.push_back(image.GetProfileName(s));
        return n;
    }
    // Changes the pad made itself (unplug, mode switch) reach the link here.
    void Deliver() {
        // Changes the simulated pad makes by itself wait on the bus until they are delivered here;
        // Settle then lets the link handle them and deliver each outcome.
        bus.DeliverPendingChanges();
        Settle();
    }

    ControllerImage image;
    bool image_read_ok = false;
    QObject receiver;
    SimulatedDeviceBus bus;
    // Members are built in declaration order, so the bus exists before the link that watches it
    // and outlives it on destruction; main_screen ends before the link it subscribes to.
    DeviceLink link{bus, QuickLinkOptions()};
    DeviceChangeSubscription main_screen;
};

// Names the image shows for every slot that has no name from the pad, and for all four when
// nothing was read.
const std::vector<QString> kDefaultNames = {"Default0", "Default1", "Default2", "Default3"};

TEST_F(PresenceTest, StartInUpdateModeOpensTheBootLoaderAndFallsBackToDefaultNames) {
    auto pad = Pad({"Race", "", "", ""});
    // In its boot loader the pad is opened in update mode but no image is read, so its stored
    // "Race" never appears.
    pad->EnterBootLoader();
    bus.AttachController(pad);
    Start();
    EXPECT_TRUE(link.update_mode());
    EXPECT_TRUE(link.device_open());
    EXPECT_FALSE(image_read_ok);
    EXPECT_EQ(Names(), kDefaultNames);
}

TEST_F(PresenceTest, UpdateModeIdentityIsSearchedBeforeTheNormalOne) {
    auto normal = Pad({"Race"});
    auto boot = Pad({});
    boot->EnterBootLoader();
    bus.AttachController(normal);
    bus.AttachController(boot);
    Start();
    EXPECT_TRUE(link.update_mode());
    // With both identities present the boot loader wins, and zero game controllers shows that the
    // normal pad was never counted.
    EXPECT_EQ(link.game_controller_count(), 0);  // the normal pad was not even looked for
}

TEST_F(PresenceTest, UpdateModeInterfaceThatCannotBeOpenedIsSkipped) {
    (void)bus.Plug(build::kUpdateModeVendorId, build::kUpdateModeProductId, nullptr, DeviceAccess::PermissionDenied);
    bus.AttachController(Pad({"Race"}));
    Start();
    EXPECT_FALSE(link.update_mode());
    EXPECT_TRUE(image_read_ok);
    EXPECT_EQ(image.GetProfileName(0), "Race");
}

TEST_F(PresenceTest, StartWithoutPadThenPlugInReadsTheWholeImage) {
    Start();
    EXPECT_FALSE(link.device_open());
    EXPECT_FALSE(image_read_ok);
    EXPECT_EQ(Names(), kDefaultNames);

    // Subscribed only after Start. The arrival is heard by the main screen first, with the image
    // refreshed, then by the editor, which already sees the device open.
    std::vector<std::string> heard;
    auto main_screen = link.RegisterForDeviceChanges(DeviceChangeOrder::MainScreen, [&](const DeviceChangeEvent& e) {
        heard.push_back(e.image_refreshed ? "main:refresh" : "main");
    });
    auto editor = link.RegisterForDeviceChanges(DeviceChangeOrder::OtherScreen, [&](const DeviceChangeEvent&) {
        heard.push_back(link.device_open() ? "editor:shown" : "editor:hidden");
    });
    // Slots 1 and 3 have no name, so they read back as Default1 and Default3, while the 0x42
    // marker proves block 1 was read.
    bus.AttachController(Pad({"Race", "", "Drift", ""}, 0x42));
    Settle();
    EXPECT_TRUE(link.device_open());
    EXPECT_EQ(image.BlockImage(1)[0], 0x42);
    EXPECT_EQ(Names(), (std::vector<QString>{"Race", "Default1", "Drift", "Default3"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"main:refresh", "editor:shown"}));
}

TEST_F(PresenceTest, UnplugHidesScreensAndReplugShowsThePadsCurrentContents) {
    auto pad = Pad({"Race"});
    bus.AttachController(pad);
    Start();
    ASSERT_TRUE(image_read_ok);
    std::vector<bool> open_when_heard;
    auto editor = link.RegisterForDeviceChanges(DeviceChangeOrder::OtherScreen,
                                                    [&](const DeviceChangeEvent&) { open_when_heard.push_back(link.device_open()); });
    pad->Unplug();
    Deliver();
    EXPECT_FALSE(link.device_open());
    EXPECT_EQ(link.game_controller_count(), 0);

    // The pad's contents change while it is away, so the replug has to read "Rally" anew rather
    // than keep the old image.
    SimulatorState changed = pad->state();
    const std::string name = "Rally";
    std::copy(name.begin(), name.end(), changed.blocks[0].begin() + kNamesOffset);
    pad->SetState(changed);
    pad->Plug();
    Deliver();
    EXPECT_TRUE(link.device_open());
    EXPECT_EQ(image.GetProfileName(0), "Rally");
    EXPECT_EQ(open_when_heard, (std::vector<bool>{false, true}));
}

TEST_F(PresenceTest, UnrelatedDeviceArrivalReReadsTheImageOverUnsavedChanges) {
    bus.AttachController(Pad({"Race"}));
    Start();
    image.SetProfileName(0, "Edited only in memory");
    // An arrival of any device makes the link open the pad once more and read it again, which
    // overwrites the edit made only in memory.
    const int opens = bus.open_count();
    (void)bus.Plug(0x046d, 0xc52b, nullptr);  // a mouse receiver
    Settle();
    EXPECT_EQ(bus.open_count(), opens + 1);
    EXPECT_EQ(image.GetProfileName(0), "Race");
    EXPECT_TRUE(link.device_open());
}

TEST_F(PresenceTest, UnrelatedDeviceLeavingInUpdateModeKeepsTheBootLoaderOpen) {
    // In update mode, the removal of some other device leaves the boot loader open and update mode
    // on.
    auto pad = Pad({});
    pad->EnterBootLoader();
    bus.AttachController(pad);
    const std::string mouse = bus.Plug(0x046d, 0xc52b, nullptr);
    Start();
    ASSERT_TRUE(link.update_mode());
    ASSERT_TRUE(bus.Unplug(mouse));
    Settle();
    EXPECT_TRUE(link.device_open());
    EXPECT_TRUE(link.update_mode());
}

TEST_F(PresenceTest, OnlyTheFirstPadOfTheNormalIdentityIsUsed) {
    bus.AttachController(Pad({"First"}));
    bus.AttachController(Pad({"Second"}));
    Start();
    EXPECT_EQ(link.game_controller_count(), 1);
    EXPECT_EQ(image.GetProfileName(0), "First");
}

TEST_F(PresenceTest, ArrivalWhoseSessionFailsKeepsThePreviousOutcome) {
    auto pad = Pad({"Race"});
    bus.AttachController(pad);
    Start();
    ASSERT_TRUE(image_read_ok);
    SetFaults(*pad, "no-reply:71");
    image.SetProfileName(0, "Kept");
    // Starts true so that a handler that never ran cannot pass the check; only a delivered event
    // with no read sets it false.
    bool read_again = true;
    auto screen = link.RegisterForDeviceChanges(DeviceChangeOrder::OtherScreen,
                                                [&](const DeviceChangeEvent& e) { read_again = e.image_read; });
    (void)bus.Plug(0x046d, 0xc52b, nullptr);
    Settle();
    EXPECT_FALSE(read_again);
    EXPECT_EQ(image.GetProfileName(0), "Kept");
}

TEST_F(PresenceTest, ArrivalWhoseGeneralBlockFailsItsSumClearsTheOutcomeButKeepsNames) {
    auto pad = Pad({"Race"});
    bus.AttachController(pad);
    Start();
    // Makes the sum read back for block 0 wrong: the event reports no refresh, yet the names from
    // the earlier start stay in the image.
    SetFaults(*pad, "read-sum-bad:0");
    // Starts true for the same reason as read_again above: only a delivered event can clear it.
    bool refreshed = true;
    auto main_screen = link.RegisterForDeviceChanges(DeviceChangeOrder::MainScreen,
                                                         [&](const DeviceChangeEvent& e) { refreshed = e.image_refreshed; });
    (void)bus.Plug(0x046d, 0xc52b, nullptr);
    Settle();
    EXPECT_FALSE(refreshed);
    EXPECT_EQ(image.GetProfileName(0), "Race");
}

// A block read whose sum cannot be asked for counts as read (the protocol's rule), so only the
// names tell: the general block never arrived, and the removal follows.
TEST_F(PresenceTest, PadVanishingDuringTheImageReadNeitherHangsNorInventsContent) {
    auto pad = Pad({"Race"});
    // The pad unplugs itself partway through the start-up read.
    SetFaults(*pad, "unplug-after:40");
    bus.AttachController(pad);
    // The measurement spans Start, including its Settle, so a read that stalled on the vanished
    // pad would show up here even if it ended later.
    const auto started = std::chrono::steady_clock::now();
    Start();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(Names(), kDefaultNames);
    Deliver();  // the removal the pad made during the read
    EXPECT_FALSE(link.device_open());
}

TEST_F(PresenceTest, SwitchToUpdateModeIsARemovalThenAnArrivalOfTheBootLoader) {
    auto pad = Pad({"Race"});
    bus.AttachController(pad);
    Start();
    std::vector<DeviceChange> heard;
    auto screen = link.RegisterForDeviceChanges(DeviceChangeOrder::OtherScreen,
                                                    [&](const DeviceChangeEvent& e) { heard.push_back(e.change); });
    // A null receiver means no queued result is sent back; the job runs on the link thread with
    // the link's protocol.
    link.Submit(nullptr, [](CommandProtocol& protocol) { ASSERT_TRUE(CommandSequences(protocol).EnterUpdateMode()); });
    Settle();
    // Settle runs the job; Deliver then hands over the pad's removal and the boot loader's
    // arrival, which the screen hears in that order.
    Deliver();
    EXPECT_EQ(heard, (std::vector<DeviceChange>{DeviceChange::Removal, DeviceChange::Arrival}));
    EXPECT_TRUE(link.update_mode());
    EXPECT_TRUE(link.device_open());
}

TEST_F(PresenceTest, PadBackInItsNormalModeEndsUpdateModeAndIsReadAgain) {
    auto pad = Pad({"Race"});
    pad->EnterBootLoader();
    bus.AttachController(pad);
    Start();
    ASSERT_TRUE(link.update_mode());
    ASSERT_EQ(Names(), kDefaultNames);
    pad->ExitBootLoader();  // the new firmware starts: the boot loader leaves, the pad arrives
    Deliver();
    EXPECT_TRUE(link.device_open());
    EXPECT_FALSE(link.update_mode());
    EXPECT_EQ(image.GetProfileName(0), "Race");

    // Unplugged in update mode and plugged back in normal mode: the same.
    pad->EnterBootLoader();
    Deliver();
    ASSERT_TRUE(link.update_mode());
    // While the pad is unplugged nothing corrects update mode; only plugging it back in normal
    // mode clears the flag.
    pad->Unplug();
    Deliver();
    EXPECT_FALSE(link.device_open());
    EXPECT_TRUE(link.update_mode()) << "nothing is there to say otherwise";
    pad->ExitBootLoader();
    pad->Plug();
    Deliver();
    EXPECT_FALSE(link.update_mode());
}

TEST_F(PresenceTest, DroppedLinkStopsListeningToTheBus) {
    {
        // A link that is started and then destroyed within this scope; the Plug after it must find
        // nothing left listening, and the test passes by not crashing.
        DeviceLink short_lived{bus, QuickLinkOptions()};
        short_lived.Start(image, nullptr, {});
    }
    (void)bus.Plug(0x046d, 0xc52b, nullptr);  // must not reach the destroyed link
    SUCCEED();
}

}  // namespace
}  // namespace halvex
