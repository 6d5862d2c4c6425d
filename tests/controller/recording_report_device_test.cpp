/*
 * Checks that RecordingReportDevice passes each call through to the wrapped device and appends one
 * line per exchange to a trace file, as OUT or IN followed by lowercase hex. A scripted inner
 * device supplies fixed replies, or fails every call once gone is set. Each test gets its own file
 * in the test temp directory, which SetUp clears first. The expected texts show that the recorder
 * logs only the bytes a read returned, that failed reads leave no line, and that Create refuses a
 * path it cannot open.
 */
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "controller/recording_report_device.h"

namespace halvex {
namespace {

// A pad that answers every input report with a fixed reply and can be unplugged.
class ScriptedDevice final : public ReportDevice {
public:
    bool gone = false;
    bool SetOutputReport(std::span<const uint8_t>) override { return !gone; }
    // Fills only bytes 1 and 2, so the caller's report ID stays in byte 0 and byte 3 stays zero,
    // hence "IN 01a50f00".
    bool GetInputReport(std::span<uint8_t> r, std::chrono::milliseconds) override {
        if (gone) return false;
        r[1] = 0xA5;
        r[2] = 0x0F;
        return true;
    }
    // Sets only byte 0 but returns 2, so the trace shows "IN ab00": the recorder logs the count of
    // bytes returned.
    int Read(std::span<uint8_t> b, std::chrono::milliseconds) override {
        if (gone) return -1;
        b[0] = 0xAB;
        return 2;
    }
    bool Write(std::span<const uint8_t>) override { return !gone; }
};

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RecordingReportDeviceTest : public ::testing::Test {
protected:
    // One file per test: ctest runs the cases of this program in parallel.
    std::filesystem::path trace =
        std::filesystem::path(::testing::TempDir()) /
        (std::string("recording_trace_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    // Clears what an earlier run left, so the file holds only this test's lines.
    void SetUp() override { std::filesystem::remove(trace); }
};

TEST_F(RecordingReportDeviceTest, WritesTheSimulatorTraceFormat) {
    auto inner = std::make_unique<ScriptedDevice>();
    auto device = RecordingReportDevice::Create(std::move(inner), trace.string());
    ASSERT_TRUE(device);
    const std::array<uint8_t, 3> out{0x05, 0xA5, 0x71};
    std::array<uint8_t, 4> in{0x01, 0, 0, 0};
    std::array<uint8_t, 4> streamed{};
    const std::array<uint8_t, 2> raw{0x00, 0xE1};
    EXPECT_TRUE(device->SetOutputReport(out));
    EXPECT_TRUE(device->GetInputReport(in, std::chrono::milliseconds(10)));
    EXPECT_EQ(device->Read(streamed, std::chrono::milliseconds(10)), 2);
    EXPECT_TRUE(device->Write(raw));
    EXPECT_EQ(ReadAll(trace), "OUT 05a571\nIN 01a50f00\nIN ab00\nOUT 00e1\n");
}

TEST_F(RecordingReportDeviceTest, FailedExchangeRecordsNoReplyAndStillFails) {
    auto inner = std::make_unique<ScriptedDevice>();
    inner->gone = true;
    auto device = RecordingReportDevice::Create(std::move(inner), trace.string());
    ASSERT_TRUE(device);
    std::array<uint8_t, 4> in{0x01};
    const std::array<uint8_t, 1> out{0x05};
    EXPECT_FALSE(device->SetOutputReport(out));
    EXPECT_FALSE(device->GetInputReport(in, std::chrono::milliseconds(10)));
    EXPECT_EQ(device->Read(in, std::chrono::milliseconds(10)), -1);
    // Only the output attempt leaves a line; the failed GetInputReport and Read add none.
    EXPECT_EQ(ReadAll(trace), "OUT 05\n");
}

TEST_F(RecordingReportDeviceTest, UnwritableTraceIsRefused) {
    EXPECT_FALSE(RecordingReportDevice::Create(std::make_unique<ScriptedDevice>(), "/nonexistent-dir/trace.txt"));
}

}  // namespace
}  // namespace halvex
