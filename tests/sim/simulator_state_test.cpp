/*
 * Tests the simulated pad's stored state: its factory contents, the fixed 7686-byte file layout,
 * the refusal of files of any other size, and a simulated controller writing the file back only
 * once something changes. The file holds the five blocks end to end, then the four low-sensitivity
 * flags, then the major and minor firmware bytes. Save returns an empty string on success. Load
 * returns an optional state together with an error text, and it loads a missing file as the
 * factory state.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "controller/command_protocol.h"
#include "sim/simulated_controller.h"
#include "sim/simulator_state.h"

namespace halvex {
namespace {

// Returns an empty array when the file cannot be opened, so a missing file shows up as a size
// mismatch in the caller's assertion.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SimulatorState, FactoryHoldsDefaultProfilesEmptyGeneralAndFirmware152) {
    const SimulatorState s = SimulatorState::Factory();
    const ProfileRecord record = DefaultProfileRecord();
    // Blocks 1 to 4 each start with the default profile record and are zero past its
    // kProfileRecordSize bytes, while block 0 is zero throughout.
    for (int block = 1; block <= 4; ++block) {
        EXPECT_EQ(std::memcmp(s.blocks[block].data(), &record, sizeof record), 0) << block;
        EXPECT_TRUE(std::all_of(s.blocks[block].begin() + kProfileRecordSize, s.blocks[block].end(),
                                [](uint8_t b) { return b == 0; }));
    }
    EXPECT_TRUE(std::all_of(s.blocks[0].begin(), s.blocks[0].end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(s.low_sensitivity, (std::array<uint8_t, 4>{0, 0, 0, 0}));
    // These two bytes are the version the virtual pad window shows as "1.52" in update mode.
    EXPECT_EQ(s.firmware_major, 0x01);
    EXPECT_EQ(s.firmware_minor, 0x52);
}

TEST(SimulatorState, FileIsTheBlocksThenFlagsThenVersionAndRoundTrips) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pad.state");
    SimulatorState s = SimulatorState::Factory();
    // Marks the first byte of block 0 and the last byte of block 4. Since 7680 bytes hold five
    // blocks, each is 1536 long, so that last byte lands at 4 * 1536 + 1535 = 7679.
    s.blocks[0][0] = 0xA0;
    s.blocks[4][kBlockSize - 1] = 0xA4;
    s.low_sensitivity = {1, 0, 1, 0};
    s.firmware_major = 2;
    s.firmware_minor = 0x07;
    ASSERT_EQ(s.Save(path), "");
    const QByteArray bytes = ReadAll(path);
    // 7680 block bytes + 4 flag bytes + 2 version bytes = 7686.
    ASSERT_EQ(bytes.size(), 7686);
    EXPECT_EQ(uint8_t(bytes[0]), 0xA0);
    EXPECT_EQ(uint8_t(bytes[7679]), 0xA4);
    // The flags {1, 0, 1, 0} occupy 7680 to 7683, so only 7680 and 7682 read 1.
    EXPECT_EQ(uint8_t(bytes[7680]), 1);
    EXPECT_EQ(uint8_t(bytes[7682]), 1);
    EXPECT_EQ(uint8_t(bytes[7684]), 2);
    EXPECT_EQ(uint8_t(bytes[7685]), 7);
    // Save must leave nothing but the target file behind, so any intermediate file it writes is
    // gone before it returns.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"pad.state"});  // no temporary left

    const auto loaded = SimulatorState::Load(path);
    ASSERT_TRUE(loaded.state) << loaded.error;
    // Comparing serialized bytes checks every field at once.
    EXPECT_EQ(loaded.state->Serialize(), s.Serialize());
}

TEST(SimulatorState, MissingFileIsFactoryAndWrongSizeIsRefused) {
    QTemporaryDir dir;
    // A missing file is not an error: Load still returns a state, and it equals the factory one.
    const auto missing = SimulatorState::Load(dir.filePath("none"));
    ASSERT_TRUE(missing.state);
    EXPECT_EQ(missing.state->Serialize(), SimulatorState::Factory().Serialize());

    // Empty, one byte short and one byte long are all refused, and each error text names the
    // expected size.
    for (int size : {0, 7685, 7687}) {
        QFile f(dir.filePath("bad"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(size, '\0'));
        f.close();
        const auto loaded = SimulatorState::Load(f.fileName());
        EXPECT_FALSE(loaded.state) << size;
        EXPECT_NE(loaded.error.find("7686"), std::string::npos) << size;
    }
}

TEST(SimulatorState, PadWritesItsStateBackAfterCommitAndSensitivityWrite) {
    // Clears both variables so FromEnvironment builds a pad without the faults or tracing they
    // would switch on.
    qunsetenv("HALVEX_SIM_FAULTS");
    qunsetenv("HALVEX_SIM_TRACE");
    QTemporaryDir dir;
    const QString path = dir.filePath("pad.state");
    auto setup = SimulatedController::FromEnvironment(path);
    ASSERT_TRUE(setup.controller) << setup.error;
    DeviceSlot device;
    device = setup.controller->Open();
    CommandProtocol protocol(device);
    ASSERT_TRUE(protocol.SendCommand(SESSION_OPEN, 0));
    // Opening a session changes nothing, so no file is written yet.
    EXPECT_FALSE(QFile::exists(path));  // nothing changed yet

    uint8_t low = 1;
    // Argument 3 lands at byte 7682, which is flag index 2, so this command counts its index from
    // 1.
    ASSERT_TRUE(protocol.SendCommandPair(SENSITIVITY_SET, 3, low, false));
    ASSERT_EQ(ReadAll(path).size(), 7686);
    EXPECT_EQ(uint8_t(ReadAll(path)[7682]), 1);

    Block block{};
    block[0] = 0x3C;
    ASSERT_TRUE(protocol.WriteBlock(2, block));
    // WriteBlock only stages the data: offset 2 * kBlockSize still holds block 2's factory byte
    // until COMMIT_BLOCK saves it.
    EXPECT_EQ(uint8_t(ReadAll(path)[2 * kBlockSize]), SimulatorState::Factory().blocks[2][0]);  // not yet committed
    ASSERT_TRUE(protocol.SendCommand(COMMIT_BLOCK, 2));
    EXPECT_EQ(uint8_t(ReadAll(path)[2 * kBlockSize]), 0x3C);

    // A second pad on the same file starts where the first stopped.
    auto again = SimulatedController::FromEnvironment(path);
    // A new controller on the same path loads the saved file instead of the factory state.
    ASSERT_TRUE(again.controller);
    EXPECT_EQ(again.controller->state().blocks[2][0], 0x3C);
    EXPECT_EQ(again.controller->state().low_sensitivity[2], 1);
}

}  // namespace
}  // namespace halvex
