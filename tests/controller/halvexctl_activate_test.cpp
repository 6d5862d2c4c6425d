// halvexctl activate and read round-trip an image through a simulated pad's state file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "sim/simulator_state.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;

// Path of the built halvexctl program, under the build tree named by HALVEX_BINARY_DIR.
const std::string kTool = std::string(HALVEX_BINARY_DIR) + "/tools/halvexctl/halvexctl";

// Reads a whole file as bytes; a file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the command through the shell with both simulator variables unset, so a fault list or trace
// from the test environment cannot leak in. Returns the exit code, or -1 if the shell did not exit
// normally.
int Shell(const std::string& command) {
    const int status = std::system(("env -u HALVEX_SIM_FAULTS -u HALVEX_SIM_TRACE " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A pad memory with arbitrary bytes wherever the image holds data (names non-empty so that no
// default name is filled in), zeros where blocks are only padding.
SimulatorState ArbitraryState() {
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random(1234);
    SimulatorState state = SimulatorState::Factory();
    for (int b = 0; b < kBlockCount; ++b) {
        // Block 0 fills kGeneralBlockSize bytes and each other block kProfileRecordSize; bytes
        // beyond that stay as Factory left them.
        const std::size_t used = b == 0 ? kGeneralBlockSize : kProfileRecordSize;
        auto& block = state.blocks[static_cast<std::size_t>(b)];
        for (std::size_t i = 0; i < used; ++i) block[i] = static_cast<uint8_t>(random());
    }
    for (std::size_t s = 0; s < kSlotCount; ++s) {
        // Slot s gets the letter 'A' + s as the first byte of its name, so no name is empty.
        state.blocks[0][offsetof(GeneralBlock, profile_names) + s * kProfileNameSize] = static_cast<uint8_t>('A' + s);
    }
    // The leading int32 is cleared so that only its first byte, set to 2 next, is non-zero.
    std::fill_n(state.blocks[0].begin(), sizeof(int32_t), uint8_t{0});
    state.blocks[0][0] = 2;  // active_slot must name a slot
    state.low_sensitivity = {1, 0, 0, 1};
    return state;
}

class HalvexctlActivateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kTool)) << kTool << " is not built";
        fs::create_directories(dir);
        // Files left by an earlier run are removed, so each step writes afresh and b.state starts
        // absent.
        for (const char* f : {"a.state", "b.state", "a.json", "b.json", "trace"}) fs::remove(dir / f);
    }
    // One folder per test: ctest runs them in parallel.
    fs::path dir = fs::path(::testing::TempDir()) /
                   (std::string("halvexctl_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(HalvexctlActivateTest, ActivateThenReadRoundTripsTheImageByteForByte) {
    const SimulatorState original = ArbitraryState();
    // Save returns an empty string on success.
    ASSERT_EQ(original.Save(QString::fromStdString((dir / "a.state").string())), "");
    const std::string sim_a = kTool + " --simulate=" + (dir / "a.state").string();
    const std::string sim_b = kTool + " --simulate=" + (dir / "b.state").string();

    ASSERT_EQ(Shell(sim_a + " read > " + (dir / "a.json").string()), 0);
    // activate writes the image read from a into b's state file, which the run creates.
    ASSERT_EQ(Shell(sim_b + " activate " + (dir / "a.json").string() + " > /dev/null"), 0);
    EXPECT_EQ(Slurp(dir / "b.state"), Slurp(dir / "a.state"));  // blocks, switches, firmware
    ASSERT_EQ(Shell(sim_b + " read > " + (dir / "b.json").string()), 0);
    EXPECT_EQ(Slurp(dir / "b.json"), Slurp(dir / "a.json"));
}

TEST_F(HalvexctlActivateTest, FailedActivationExitsOneAndNamesTheCommittedBlocks) {
    ASSERT_EQ(Shell(kTool + " --simulate read > " + (dir / "a.json").string()), 0);
    const std::string out = (dir / "trace").string();
    // The fault makes block 3's write fail, while the remaining blocks are still committed and
    // listed on stdout.
    const int code = Shell("HALVEX_SIM_FAULTS=reject-write:3 " + kTool + " --simulate activate " + (dir / "a.json").string() +
                         " > " + out + " 2>/dev/null");
    EXPECT_EQ(code, 1);
    const std::string printed = Slurp(out);
    EXPECT_NE(printed.find("committed blocks: 0 1 2 4"), std::string::npos) << printed;
    EXPECT_NE(printed.find("failed blocks: 3"), std::string::npos) << printed;
}

TEST_F(HalvexctlActivateTest, StateFileThatCannotBeWrittenFailsTheRunBeforeAnythingIsCommitted) {
    ASSERT_EQ(Shell(kTool + " --simulate read > " + (dir / "a.json").string()), 0);
    const std::string out = (dir / "out").string();
    const int code = Shell(kTool + " --simulate=" + (dir / "no-such-folder/p.state").string() + " activate " +
                           (dir / "a.json").string() + " > " + out + " 2>&1");
    EXPECT_EQ(code, 1);
    const std::string printed = Slurp(out);
    // The missing folder is reported before any block is written, so no commit summary appears.
    EXPECT_EQ(printed.find("committed"), std::string::npos) << printed;
    EXPECT_NE(printed.find("no-such-folder does not exist"), std::string::npos) << printed;
}

TEST_F(HalvexctlActivateTest, RecordWritesTheExchangeInTheTraceFormat) {
    ASSERT_EQ(Shell(kTool + " --simulate --record " + (dir / "trace").string() + " version > /dev/null"), 0);
    const std::string trace = Slurp(dir / "trace");
    EXPECT_EQ(trace.rfind("OUT 05a5715a8e00", 0), 0u) << trace;  // SESSION_OPEN first
    EXPECT_NE(trace.find("\nIN 01a5"), std::string::npos);
}

TEST_F(HalvexctlActivateTest, BadArgumentsAreUsageErrors) {
    // Exit code 2 marks usage errors: an empty --record path, activate without a file, and an
    // unknown --lighting value. A file that cannot be read fails the run with code 1 instead.
    EXPECT_EQ(Shell(kTool + " --simulate --record '' version 2>/dev/null"), 2);
    EXPECT_EQ(Shell(kTool + " --simulate activate 2>/dev/null"), 2);
    EXPECT_EQ(Shell(kTool + " --simulate activate x.json --lighting maybe 2>/dev/null"), 2);
    EXPECT_EQ(Shell(kTool + " --simulate activate /nonexistent.json 2>/dev/null"), 1);
}

}  // namespace
}  // namespace halvex
