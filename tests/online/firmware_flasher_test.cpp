// The flasher on the simulated pad, its trace compared with the exact report sequence, and the
// failures a flash can meet: a wrong page check, a vanished pad, a boot loader that never comes.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "controller/boot_loader_reports.h"
#include "controller/command_sequences.h"
#include "controller/controller_presence.h"
#include "controller/trace_helpers.h"
#include "online/boot_loader_trace.h"
#include "online/controller_backup.h"
#include "online/firmware_flasher.h"
#include "online/firmware_key_setting.h"
#include "online/firmware_package.h"
#include "profile/image_json.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"

namespace halvex::online {
namespace {

using namespace std::chrono_literals;
using halvex::testing::ParseTrace;
using halvex::testing::TracedReport;
using halvex::testing::Boot;
using halvex::testing::Expected;
using halvex::testing::Order;
using halvex::testing::OutReports;

constexpr uint32_t kPackageVersion = 0x0160;

// Builds the test image: byte i is (i * 29 + i / 512 + 3) mod 256, so i = 513 gives 14881 mod 256
// = 33. The last two bytes are then set to 0x01, 0x60, big-endian kPackageVersion, which the pad
// later reports as "1.60".
std::array<uint8_t, kFirmwareImageSize> NewImage() {
    std::array<uint8_t, kFirmwareImageSize> image{};
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 29 + (i >> 9) + 3);
    // The simulated pad reports the version its image ends with.
    image[kFirmwareImageSize - 2] = 0x01;
    image[kFirmwareImageSize - 1] = 0x60;
    return image;
}

class FlasherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts with a verified package from image_ in store_. A test that needs an
        // empty store clears it afterwards.
        ASSERT_EQ(LoadFirmwarePackage(MakeFirmwarePackage(image_, kPackageVersion, DefaultFirmwareKey()),
                                      DefaultFirmwareKey(), store_),
                  PackageFault::kNone);
        bus_.AttachController(pad_);
        // The protocol's own pauses do nothing and reads give up after 20 ms, so retries and
        // missing replies cost almost no wall time.
        protocol_.set_pause([](std::chrono::milliseconds) {});
        protocol_.set_read_timeout(20ms);
        pad_->SetTraceCapture(true);
    }

    void Fault(const std::string& text) {
        // An empty text parses to no faults; the page-zero test relies on this to flash again on a
        // healthy pad.
        const auto parsed = SimFaults::Parse(text);
        ASSERT_TRUE(parsed.faults) << parsed.error;
        pad_->SetFaults(*parsed.faults);
    }
    // The pad as the device link would have it open; the trace starts here.
    void OpenPad() {
        // Opening the controller makes its own reports. They are taken and dropped so that Trace()
        // holds only what the flasher sends.
        presence_.OpenController();
        (void)pad_->TakeTrace();
    }
    // Hooks tie the flasher to presence_ and record stages, progress and pauses. The pause hook
    // only records and never sleeps, so counting pauses counts the waits the flasher asked for.
    FlashHooks Hooks() {
        FlashHooks hooks;
        hooks.open_update_mode_device = [this] { return presence_.OpenUpdateModeDevice(); };
        hooks.entering_update_mode = [this] { presence_.set_update_mode(true); };
        hooks.release_game_controller = [this] { presence_.ReleaseGameController(); };
        hooks.stage = [this](FlashStage s) { stages_.push_back(s); };
        hooks.progress = [this](int p) { progress_.push_back(p); };
        hooks.pause = [this](std::chrono::milliseconds d, std::stop_token) { pauses_.push_back(d); };
        return hooks;
    }
    // The records are cleared on each call, so a test that flashes twice checks only the second
    // run. Passed hooks replace the recording ones entirely.
    FlashOutcome Flash(std::stop_token stop = {}, std::optional<FlashHooks> hooks = {}) {
        progress_.clear();
        pauses_.clear();
        stages_.clear();
        return FirmwareFlasher(protocol_, hooks ? *hooks : Hooks()).Run(store_, presence_.update_mode(), stop);
    }
    std::vector<TracedReport> Trace() { return ParseTrace(pad_->TakeTrace()); }
    bool BootExitSent(const std::vector<TracedReport>& trace) const { return halvex::testing::BootExitSent(trace); }
    // Gives 0 through last inclusive; Steps(129) is 130 values and Steps(0) is the single value 0.
    std::vector<int> Steps(int last) const {
        std::vector<int> steps;
        for (int p = 0; p <= last; ++p) steps.push_back(p);
        return steps;
    }

    const std::array<uint8_t, kFirmwareImageSize> image_ = NewImage();
    FirmwareStore store_;
    std::shared_ptr<SimulatedController> pad_ = SimulatedController::Create();
    SimulatedDeviceBus bus_;
    ControllerImage controller_;
    DeviceSlot device_;
    // protocol_ and presence_ take device_ by reference. Members are built in declaration order,
    // so device_ must stay above them.
    CommandProtocol protocol_{device_};
    ControllerPresence presence_{device_, protocol_, bus_};
    std::vector<int> progress_;
    std::vector<std::chrono::milliseconds> pauses_;
    std::vector<FlashStage> stages_;
};

TEST_F(FlasherTest, FullFlashFromNormalModeWritesTheExactReportSequence) {
    OpenPad();
    ASSERT_FALSE(presence_.update_mode());
    const FlashOutcome outcome = Flash();
    ASSERT_EQ(outcome.result, FlashResult::kSuccess);
    EXPECT_TRUE(outcome.update_mode);
    EXPECT_TRUE(presence_.update_mode());
    EXPECT_EQ(outcome.controller_firmware_text, QStringLiteral("1.60"));
    EXPECT_EQ(outcome.boot_loader_tries, 1);
    EXPECT_EQ(stages_, (std::vector{FlashStage::kSwitchingToUpdateMode, FlashStage::kWaitingForBootLoader,
                                    FlashStage::kFlashing}));
    EXPECT_EQ(pauses_, (std::vector{FirmwareFlasher::kBootLoaderSettle}));
    EXPECT_EQ(progress_, Steps(129));  // 0, then 129 steps

    auto trace = Trace();
    // Normal mode: SESSION_OPEN and ENTER_UPDATE_MODE, each answered.
    ASSERT_GE(trace.size(), 4u);
    // The first four traced reports are the normal-mode pair of commands, each followed by its
    // reply. They are checked and then removed, so the rest can be compared with the boot-loader
    // sequence alone.
    EXPECT_EQ(halvex::testing::SentCommands({trace.begin(), trace.begin() + 4}),
              (std::vector<halvex::testing::Sent>{{SESSION_OPEN, 0}, {ENTER_UPDATE_MODE, 0}}));
    trace.erase(trace.begin(), trace.begin() + 4);

    Expected expected;
    expected.Out(Boot(BOOT_QUERY), true);  // the boot loader is there
    expected.Out(Boot(BOOT_QUERY), true);  // flashing starts
    // Page 16 is written first without its check, then every other page is written and checked in
    // order, and page 16 is written again with its check last.
    expected.Page(image_, 16, false);
    for (std::size_t page = 0; page < 128; ++page) {
        if (page != 16) expected.Page(image_, page, true);
    }
    expected.Page(image_, 16, true);
    expected.Out(Boot(BOOT_QUERY), true);
    EXPECT_EQ(expected.out.size(), 1420u);
    EXPECT_EQ(Order(trace), expected.order);
    // Comparing whole reports rather than named fields means any byte the Expected builder leaves
    // at zero must also be zero on the wire.
    EXPECT_EQ(OutReports(trace), expected.out);  // every byte, so unnamed bytes are zero
    EXPECT_FALSE(BootExitSent(trace));

    EXPECT_EQ(pad_->flash(), std::vector<uint8_t>(image_.begin(), image_.end()));
    EXPECT_EQ(pad_->mode(), SimMode::kBootLoader);
}

TEST_F(FlasherTest, AfterBootExitThePadReturnsInNormalModeWithThePackagesVersion) {
    pad_->EnterBootLoader();
    OpenPad();
    ASSERT_TRUE(presence_.update_mode());
    ASSERT_EQ(Flash().result, FlashResult::kSuccess);
    // The boot exit is sent by the test, not the flasher, which leaves the pad in the boot loader.
    // device_ is dropped so that reopen has to find the pad again as a game controller.
    ASSERT_TRUE(SendBootExit(*device_));
    device_.reset();

    std::vector<std::chrono::milliseconds> waits;
    const auto reopen = [this] {
        presence_.FindGameController();
        device_ = presence_.OpenGameControllerPath();
        return device_ != nullptr;
    };
    ASSERT_TRUE(WaitForControllerReturn(reopen, [&](auto d, std::stop_token) { waits.push_back(d); }, {}));
    // The first reopen succeeds, so there are no poll pauses, only the one settle wait.
    EXPECT_EQ(waits, (std::vector{kReturnSettle}));
    EXPECT_EQ(pad_->mode(), SimMode::kNormal);
    QString version;
    ASSERT_TRUE(CommandSequences(protocol_).ReadVersion(version));
    EXPECT_EQ(version, QStringLiteral("1.60"));
    // The version read back from the pad must match the stored package version, and a different
    // version text must not.
    EXPECT_TRUE(ReportsPackageVersion(version, store_.package_version()));
    EXPECT_FALSE(ReportsPackageVersion(QStringLiteral("1.52"), store_.package_version()));
}

TEST_F(FlasherTest, PageZeroMismatchStopsAfterItsCheckAndTheHeldPackageFlashesAgain) {
    pad_->EnterBootLoader();
    OpenPad();
    // The fault makes the pad answer page 0's check with the bitwise complement of the right
    // value, as the next checks show.
    Fault("bad-check:0");
    const FlashOutcome failed = Flash();
    EXPECT_EQ(failed.result, FlashResult::kPageCheckMismatch);
    EXPECT_EQ(failed.failed_page, 0);
    EXPECT_EQ(failed.expected_check, store_.page_checks()[0]);
    EXPECT_EQ(failed.received_check, ~store_.page_checks()[0]);
    EXPECT_FALSE(failed.check_reply_missing);
    // No page was counted as done, so progress saw only its first 0.
    EXPECT_EQ(progress_, Steps(0));

    const auto trace = Trace();
    Expected expected;
    expected.Out(Boot(BOOT_QUERY), true);
    expected.Out(Boot(BOOT_QUERY), true);
    expected.Page(image_, 16, false);  // written once, never verified
    expected.Page(image_, 0, true);
    EXPECT_EQ(Order(trace), expected.order);
    EXPECT_FALSE(BootExitSent(trace));
    EXPECT_EQ(pad_->mode(), SimMode::kBootLoader);

    // The failed run left store_ holding its package, so a second flash needs no reload once the
    // fault is cleared.
    Fault("");
    EXPECT_EQ(Flash().result, FlashResult::kSuccess);
    EXPECT_EQ(pad_->flash(), std::vector<uint8_t>(image_.begin(), image_.end()));
}

TEST_F(FlasherTest, CheckWithoutAReplyIsAMismatchWhateverTheBufferHolds) {
    pad_->EnterBootLoader();
    OpenPad();
    // The pad gives no reply to the check; the flasher must report a mismatch with
    // check_reply_missing set, not compare whatever stale bytes it holds.
    Fault("no-reply:e5");
    const FlashOutcome failed = Flash();
    EXPECT_EQ(failed.result, FlashResult::kPageCheckMismatch);
    EXPECT_EQ(failed.failed_page, 0);
    EXPECT_TRUE(failed.check_reply_missing);
}

TEST_F(FlasherTest, PadVanishingMidFlashIsAWriteFailureAndFlashesAgainOnceBack) {
    pad_->EnterBootLoader();
    OpenPad();
    Fault("unplug-at-page:40");
    const FlashOutcome failed = Flash();
    EXPECT_EQ(failed.result, FlashResult::kWriteFailed);
    EXPECT_EQ(failed.failed_page, 40);
    // Pages 0 to 39 less page 16 make 39 verified pages. Page 16 is only checked at the end.
    EXPECT_EQ(failed.progress, 39);  // pages 0..39 verified, all but 16
    EXPECT_FALSE(BootExitSent(Trace()));

    // The pad returns still in the boot loader, so the next flash skips the switch to update mode.
    pad_->Plug();  // comes back in update mode
    ASSERT_EQ(pad_->mode(), SimMode::kBootLoader);
    EXPECT_EQ(Flash().result, FlashResult::kSuccess);
}

TEST_F(FlasherTest, BootLoaderThatNeverAppearsEndsAfterTheLastTry) {
    OpenPad();
    Fault("boot-loader:absent");
    const FlashOutcome outcome = Flash();
    EXPECT_EQ(outcome.result, FlashResult::kBootLoaderNotFound);
    // With no boot loader the flasher gives up after 251 tries. Each try asks for two pauses, one
    // of them kBootLoaderSettle, hence 502 pauses.
    EXPECT_EQ(outcome.boot_loader_tries, 251);
    // Update mode was still entered, because the command was sent before the waiting began;
    // device_ ends empty because no update-mode device opened.
    EXPECT_TRUE(outcome.update_mode);
    EXPECT_EQ(pauses_.size(), 2u * 251u);
    EXPECT_EQ(std::count(pauses_.begin(), pauses_.end(), FirmwareFlasher::kBootLoaderSettle), 251);
    EXPECT_TRUE(progress_.empty());
    EXPECT_FALSE(device_);
}

TEST_F(FlasherTest, BootLoaderThatIsNotReadyEndsAtOnce) {
    pad_->EnterBootLoader();
    OpenPad();
    Fault("boot-loader:busy");
    const FlashOutcome outcome = Flash();
    EXPECT_EQ(outcome.result, FlashResult::kBootLoaderNotReady);
    EXPECT_EQ(outcome.boot_loader_tries, 1);
    // Only a single query and its reply are on the wire; a busy answer ends the run without a
    // retry.
    EXPECT_EQ(Order(Trace()), (std::vector<std::string>{"OUT e1", "IN e1"}));
}

TEST_F(FlasherTest, WithoutAVerifiedPackageNothingIsSent) {
    OpenPad();
    // Clearing after SetUp's load shows the flasher checks the store before it touches the pad.
    // Nothing is traced and update mode is not entered.
    ClearFirmwareStore(store_);
    EXPECT_EQ(Flash().result, FlashResult::kNoPackage);
    EXPECT_TRUE(Trace().empty());
    EXPECT_FALSE(presence_.update_mode());
}

TEST_F(FlasherTest, StopIsHonouredBetweenPagesOnly) {
    pad_->EnterBootLoader();
    OpenPad();
    std::stop_source stop;
    FlashHooks hooks = Hooks();
    // The stop is asked for from inside the progress hook at 10, while a page is complete; the
    // token is only checked before the next page starts.
    hooks.progress = [&](int p) {
        progress_.push_back(p);
        if (p == 10) stop.request_stop();
    };
    const FlashOutcome outcome = Flash(stop.get_token(), hooks);
    EXPECT_EQ(outcome.result, FlashResult::kStopped);
    EXPECT_EQ(outcome.progress, 10);
    // The last page went through to its check; no page was begun after it.
    const auto order = Order(Trace());
    // The trace must end with a check out and its reply; a page write after them would mean a page
    // began after the stop.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 2], "OUT e5");
    EXPECT_EQ(order.back(), "IN e5");
}

TEST_F(FlasherTest, StopWhileWaitingForTheBootLoaderEndsTheWait) {
    OpenPad();
    Fault("boot-loader:absent");
    std::stop_source stop;
    FlashHooks hooks = Hooks();
    hooks.pause = [&](std::chrono::milliseconds d, std::stop_token) {
        pauses_.push_back(d);
        // Two pauses per try put pauses 1 and 2 in try 1, 3 and 4 in try 2, and 5 in try 3, so the
        // stop during the fifth ends the wait at 3 tries.
        if (pauses_.size() == 5) stop.request_stop();
    };
    const FlashOutcome outcome = Flash(stop.get_token(), hooks);
    EXPECT_EQ(outcome.result, FlashResult::kStopped);
    EXPECT_EQ(outcome.boot_loader_tries, 3);
}

TEST(ControllerReturn, PollsEvery200MsUpTo101TimesThenSettlesOneSecond) {
    const struct {
        int opens_on_call;  // 0: never
        bool returned;
        std::size_t polls;
    } cases[] = {{1, true, 0}, {4, true, 3}, {102, true, 101}, {0, false, 101}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens_on_call);
        int calls = 0;
        std::vector<std::chrono::milliseconds> waits;
        const bool returned = WaitForControllerReturn([&] { return ++calls == c.opens_on_call; },
                                                      [&](auto d, std::stop_token) { waits.push_back(d); }, {});
        EXPECT_EQ(returned, c.returned);
        EXPECT_EQ(std::count(waits.begin(), waits.end(), kReturnPollPause), static_cast<long>(c.polls));
        EXPECT_EQ(std::count(waits.begin(), waits.end(), kReturnSettle), c.returned ? 1 : 0);
    }
}

TEST(ControllerBackupFile, TimestampedJsonThatReadsBackAndNeverOverwrites) {
    QTemporaryDir dir;
    ControllerImage image;
    image.context.general.light_mode.set(2);
    image.GetProfile(1).stick_curve[0][3].set(0.25f);
    // A fixed timestamp makes the file name predictable: controller-, date as yyyyMMdd, a dash,
    // time as HHmmss, then .json.
    const QDateTime when(QDate(2025, 1, 2), QTime(3, 4, 5));
    // The nested folder does not exist yet, so the first save must create it.
    const QString folder = dir.filePath("data/backups");

    const auto first = SaveControllerBackup(image, folder, when);
    ASSERT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.path, folder + "/controller-20250102-030405.json");
    const auto second = SaveControllerBackup(image, folder, when);
    // A name already taken gets -2 before the extension instead of being overwritten.
    EXPECT_EQ(second.path, folder + "/controller-20250102-030405-2.json");

    QFile file(first.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject json;
    // ParseJsonObject and ImageFromJson return false when they succeed, hence ASSERT_FALSE.
    ASSERT_FALSE(ParseJsonObject(file.readAll(), json));
    ControllerImage back;
    ASSERT_FALSE(ImageFromJson(json, back));
    EXPECT_EQ(back.context.general.light_mode.get(), 2);
    EXPECT_EQ(back.GetProfile(1).stick_curve[0][3].get(), 0.25f);

    // A plain file named "file" makes the folder "file/backups" impossible to create. The save
    // must then give an empty path and an error text.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const auto refused = SaveControllerBackup(image, dir.filePath("file/backups"), when);
    EXPECT_TRUE(refused.path.isEmpty());
    EXPECT_FALSE(refused.error.isEmpty());
}

}  // namespace
}  // namespace halvex::online
