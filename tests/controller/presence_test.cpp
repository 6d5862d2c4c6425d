// Finding the pad, start-up, arrival and removal on the simulated bus, and the order in which the
// screens hear of a change.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/build_constants.h"
#include "controller/controller_presence.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"

namespace halvex {
namespace {

constexpr std::size_t kNamesOffset = offsetof(GeneralBlock, profile_names);

// A pad whose slot names are given (empty: no name) and whose first profile starts with marker.
std::shared_ptr<SimulatedController> Pad(const std::vector<std::string>& names, uint8_t marker = 0) {
    SimulatorState state = SimulatorState::Factory();
    for (std::size_t s = 0; s < names.size(); ++s) {
        std::copy(names[s].begin(), names[s].end(), state.blocks[0].begin() + kNamesOffset + s * kProfileNameSize);
    }
    state.blocks[1][0] = marker;
    return SimulatedController::Create(state);
}

void SetFaults(SimulatedController& pad, const std::string& text) {
    auto parsed = SimFaults::Parse(text);
    ASSERT_TRUE(parsed.faults) << parsed.error;
    pad.SetFaults(*parsed.faults);
}

class PresenceTest : public ::testing::Test {
protected:
    PresenceTest() { protocol.set_pause([](std::chrono::milliseconds) {}); }

    std::vector<QString> Names() const {
        std::vector<QString> n;
        for (int s = 0; s < kSlotCount; ++s) n.push_back(image.GetProfileName(s));
        return n;
    }
    // Changes the pad made itself (unplug, mode switch) reach the listeners here.
    void Deliver() { bus.DeliverPendingChanges(); }

    ControllerImage image;
    CommandProtocol protocol{image.context};
    SimulatedDeviceBus bus;
    ControllerPresence presence{image, protocol, bus};
};

const std::vector<QString> kDefaultNames = {"Default0", "Default1", "Default2", "Default3"};

TEST_F(PresenceTest, StartInUpdateModeOpensTheBootLoaderAndFallsBackToDefaultNames) {
    auto pad = Pad({"Race", "", "", ""});
    pad->EnterBootLoader();
    bus.AttachController(pad);
    presence.Start();
    EXPECT_TRUE(presence.update_mode());
    EXPECT_TRUE(presence.device_open());
    EXPECT_FALSE(presence.image_read_ok());
    EXPECT_EQ(Names(), kDefaultNames);
}

TEST_F(PresenceTest, UpdateModeIdentityIsSearchedBeforeTheNormalOne) {
    auto normal = Pad({"Race"});
    auto boot = Pad({});
    boot->EnterBootLoader();
    bus.AttachController(normal);
    bus.AttachController(boot);
    presence.Start();
    EXPECT_TRUE(presence.update_mode());
    EXPECT_EQ(presence.game_controller_count(), 0);  // the normal pad was not even looked for
}

TEST_F(PresenceTest, UpdateModeInterfaceThatCannotBeOpenedIsSkipped) {
    (void)bus.Plug(build::kUpdateModeVendorId, build::kUpdateModeProductId, nullptr, DeviceAccess::PermissionDenied);
    bus.AttachController(Pad({"Race"}));
    presence.Start();
    EXPECT_FALSE(presence.update_mode());
    EXPECT_TRUE(presence.image_read_ok());
    EXPECT_EQ(image.GetProfileName(0), "Race");
}

TEST_F(PresenceTest, StartWithoutPadThenPlugInReadsTheWholeImage) {
    presence.Start();
    EXPECT_FALSE(presence.device_open());
    EXPECT_FALSE(presence.image_read_ok());
    EXPECT_EQ(Names(), kDefaultNames);

    std::vector<std::string> heard;
    auto main_screen = presence.RegisterForDeviceChanges(DeviceChangeOrder::MainScreen, [&](const DeviceChangeEvent& e) {
        heard.push_back(e.image_refreshed ? "main:refresh" : "main");
    });
    auto editor = presence.RegisterForDeviceChanges(DeviceChangeOrder::OtherScreen, [&](const DeviceChangeEvent&) {
        heard.push_back(presence.device_open() ? "editor:shown" : "editor:hidden");
    });
    bus.AttachController(Pad({"Race", "", "Drift", ""}, 0x42));
    EXPECT_TRUE(presence.device_open());
    EXPECT_TRUE(presence.image_read_ok());
    EXPECT_EQ(image.BlockImage(1)[0], 0x42);
    EXPECT_EQ(Names(), (std::vector<QString>{"Race", "Default1", "Drift", "Default3"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"main:refresh", "editor:shown"}));
}

TEST_F(PresenceTest, UnplugHidesScreensAndReplugShowsThePadsCurrentContents) {
    auto pad = Pad({"Race"});
    bus.AttachController(pad);
    presence.Start();
    ASSERT_TRUE(presence.image_read_ok());
    std::vector<bool> open_when_heard;
    auto editor = presence.RegisterForDeviceChanges(DeviceChangeOrder::OtherScreen,
                                                    [&](const DeviceChangeEvent&) { open_when_heard.push_back(presence.device_open()); });
    pad->Unplug();
    Deliver();
    EXPECT_FALSE(presence.device_open());
    EXPECT_FALSE(presence.game_controller_device().has_value());

    SimulatorState changed = pad->state();
    const std::string name = "Rally";
    std::copy(name.begin(), name.end(), changed.blocks[0].begin() + kNamesOffset);
    pad->SetState(changed);
    pad->Plug();
    Deliver();
    EXPECT_TRUE(presence.device_open());
    EXPECT_EQ(image.GetProfileName(0), "Rally");
    EXPECT_EQ(open_when_heard, (std::vector<bool>{false, true}));
}

TEST_F(PresenceTest, UnrelatedDeviceArrivalReReadsTheImageOverUnsavedChanges) {
    bus.AttachController(Pad({"Race"}));
    presence.Start();
    image.SetProfileName(0, "Edited only in memory");
    const int opens = bus.open_count();
    (void)bus.Plug(0x046d, 0xc52b, nullptr);  // a mouse receiver
    EXPECT_EQ(bus.open_count(), opens + 1);
    EXPECT_EQ(image.GetProfileName(0), "Race");
    EXPECT_TRUE(presence.device_open());
}

TEST_F(PresenceTest, UnrelatedDeviceLeavingInUpdateModeKeepsTheBootLoaderOpen) {
    auto pad = Pad({});
    pad->EnterBootLoader();
    bus.AttachController(pad);
    const std::string mouse = bus.Plug(0x046d, 0xc52b, nullptr);
    presence.Start();
    ASSERT_TRUE(presence.update_mode());
    ASSERT_TRUE(bus.Unplug(mouse));
    EXPECT_TRUE(presence.device_open());
    EXPECT_TRUE(presence.update_mode());
}

TEST_F(PresenceTest, OnlyTheFirstPadOfTheNormalIdentityIsUsed) {
    bus.AttachController(Pad({"First"}));
    bus.AttachController(Pad({"Second"}));
    presence.Start();
    EXPECT_EQ(presence.game_controller_count(), 1);
    EXPECT_EQ(image.GetProfileName(0), "First");
}

TEST_F(PresenceTest, ArrivalWhoseSessionFailsKeepsThePreviousOutcome) {
    auto pad = Pad({"Race"});
    bus.AttachController(pad);
    presence.Start();
    ASSERT_TRUE(presence.image_read_ok());
    SetFaults(*pad, "no-reply:71");
    image.SetProfileName(0, "Kept");
    (void)bus.Plug(0x046d, 0xc52b, nullptr);
    EXPECT_TRUE(presence.image_read_ok());
    EXPECT_EQ(image.GetProfileName(0), "Kept");
}

TEST_F(PresenceTest, ArrivalWhoseGeneralBlockFailsItsSumClearsTheOutcomeButKeepsNames) {
    auto pad = Pad({"Race"});
    bus.AttachController(pad);
    presence.Start();
    SetFaults(*pad, "read-sum-bad:0");
    bool refreshed = true;
    auto main_screen = presence.RegisterForDeviceChanges(DeviceChangeOrder::MainScreen,
                                                         [&](const DeviceChangeEvent& e) { refreshed = e.image_refreshed; });
    (void)bus.Plug(0x046d, 0xc52b, nullptr);
    EXPECT_FALSE(presence.image_read_ok());
    EXPECT_FALSE(refreshed);
}

// A block read whose sum cannot be asked for counts as read (the protocol's rule), so only the
// names tell: the general block never arrived, and the removal follows.
TEST_F(PresenceTest, PadVanishingDuringTheImageReadNeitherHangsNorInventsContent) {
    auto pad = Pad({"Race"});
    SetFaults(*pad, "unplug-after:40");
    bus.AttachController(pad);
    const auto started = std::chrono::steady_clock::now();
    presence.Start();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(Names(), kDefaultNames);
    Deliver();  // the removal the pad made during the read
    EXPECT_FALSE(presence.device_open());
}

TEST_F(PresenceTest, SwitchToUpdateModeIsARemovalThenAnArrivalOfTheBootLoader) {
    auto pad = Pad({"Race"});
    bus.AttachController(pad);
    presence.Start();
    std::vector<DeviceChange> heard;
    auto screen = presence.RegisterForDeviceChanges(DeviceChangeOrder::OtherScreen,
                                                    [&](const DeviceChangeEvent& e) { heard.push_back(e.change); });
    ASSERT_TRUE(protocol.SendCommand(SESSION_OPEN, 0));
    (void)protocol.SendCommand(ENTER_UPDATE_MODE, 0);
    Deliver();
    EXPECT_EQ(heard, (std::vector<DeviceChange>{DeviceChange::Removal, DeviceChange::Arrival}));
    EXPECT_TRUE(presence.update_mode());
    EXPECT_TRUE(presence.device_open());
}

TEST_F(PresenceTest, DroppedPresenceStopsListeningToTheBus) {
    {
        ControllerPresence short_lived{image, protocol, bus};
        short_lived.Start();
    }
    (void)bus.Plug(0x046d, 0xc52b, nullptr);  // must not reach the destroyed presence
    SUCCEED();
}

}  // namespace
}  // namespace halvex
