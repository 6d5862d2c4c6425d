// The simulated boot loader driven through raw 65-byte reports in the order the flasher uses.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <zlib.h>

#include "controller/command_protocol.h"
#include "controller/command_sequences.h"
#include "sim/simulated_controller.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;
using Report = std::array<uint8_t, 65>;

// Builds a 65-byte boot loader request. Byte 0 stays zero and bytes 1–4 hold the 0xA5/0x5A framing
// around the code and its Complement. With an address, the address goes little-endian into bytes
// 5–8 and byte9 into byte 9; without one, bytes 5–64 stay zero.
Report Request(uint8_t code, std::optional<uint32_t> address = {}, uint8_t byte9 = 0) {
    Report r{0x00, 0xA5, code, 0x5A, Complement(code)};
    if (address) {
        WriteLe32(r, 5, *address);
        r[9] = byte9;
    }
    return r;
}

// Fills a whole firmware image with a pattern that changes from byte to byte and also every 512
// bytes (through i >> 9), so a frame written to the wrong place changes a page's CRC. For example,
// i = 513 gives 513 * 31 + 1 = 15904, kept as its low byte 32. The two version bytes are then
// overwritten with major and minor.
std::vector<uint8_t> Image(uint8_t major, uint8_t minor) {
    std::vector<uint8_t> image(kFirmwareImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
    image[kFirmwareVersionOffset] = major;
    image[kFirmwareVersionOffset + 1] = minor;
    return image;
}

// The zlib CRC-32 of one flash page of the image, starting at page * kFlashPageSize. It is the
// value BOOT_PAGE_CHECK is expected to report.
uint32_t PageCrc(const std::vector<uint8_t>& image, std::size_t page) {
    return static_cast<uint32_t>(crc32(0L, image.data() + page * kFlashPageSize, kFlashPageSize));
}

class BootLoaderTest : public ::testing::Test {
protected:
    // The pad enters the boot loader before the handle is opened, because a handle only serves the
    // mode it was opened in (see HandlesBelongToOneModeAndIdentityFollowsTheMode).
    BootLoaderTest() {
        pad->EnterBootLoader();
        device = pad->Open();
    }
    // Sends one report and waits at most 20ms for one reply. It returns nullopt when nothing comes
    // back, so a test can assert that the loader stayed silent. A failed write is only an
    // expectation, so the read is still tried.
    std::optional<Report> Exchange(const Report& request) {
        EXPECT_TRUE(device->Write(request));
        Report reply{};
        if (device->Read(reply, 20ms) <= 0) return std::nullopt;
        return reply;
    }
    // Opens a page with its byte address and, in byte 9, its number cast to a byte; no reply to
    // BOOT_PAGE_BEGIN is read. It then writes kFramesPerPage data reports: byte 0 is zero and each
    // carries kFlashFrameSize image bytes from byte 1 on.
    void SendPage(const std::vector<uint8_t>& image, std::size_t page) {
        ASSERT_TRUE(Exchange(Request(BOOT_PAGE_BEGIN, page * kFlashPageSize, static_cast<uint8_t>(page))));
        for (std::size_t frame = 0; frame < kFramesPerPage; ++frame) {
            Report data{};
            const auto from = image.begin() + static_cast<std::ptrdiff_t>(page * kFlashPageSize + frame * kFlashFrameSize);
            std::copy(from, from + kFlashFrameSize, data.begin() + 1);
            ASSERT_TRUE(device->Write(data));
        }
    }
    // Ends the open page, then asks for the check value of the page at that address. The value is
    // read little-endian from bytes 5–8 and is 0 when no reply arrives, which is also what an
    // invalid address answers.
    uint32_t EndAndCheck(std::size_t page) {
        EXPECT_TRUE(Exchange(Request(BOOT_PAGE_END)));
        const auto reply = Exchange(Request(BOOT_PAGE_CHECK, page * kFlashPageSize, 1));
        return reply ? ReadLe32(*reply, 5) : 0;
    }

    std::shared_ptr<SimulatedController> pad = SimulatedController::Create();
    std::unique_ptr<ReportDevice> device;
};

TEST_F(BootLoaderTest, QueryReportsReadyStateAndFirmwareVersion) {
    const auto reply = Exchange(Request(BOOT_QUERY));
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)[5], 0x00);
    EXPECT_EQ((*reply)[6], 0x31);
    EXPECT_EQ((*reply)[7], 0x01);
    EXPECT_EQ((*reply)[8], 0x52);

    // With the loader not ready, byte 6 of the query reply must differ from the ready value.
    pad->SetBootLoaderReady(false);
    EXPECT_NE((*Exchange(Request(BOOT_QUERY)))[6], 0x31);
}

TEST_F(BootLoaderTest, FullFlashInTheFlashersOrderVerifiesEveryPageAndBootsTheNewVersion) {
    QTemporaryDir dir;
    pad->SetStatePath(dir.filePath("pad.state"));
    const auto image = Image(0x01, 0x60);
    ASSERT_TRUE(Exchange(Request(BOOT_QUERY)));
    // Page 16 is sent once without end or check, as the flasher does. The second pass after the
    // loop must overwrite it, or the flash would not equal the image.
    SendPage(image, 16);  // first pass of page 16: no end, no check
    for (std::size_t page = 0; page < 128; ++page) {
        if (page == 16) continue;
        SendPage(image, page);
        EXPECT_EQ(EndAndCheck(page), PageCrc(image, page)) << page;
    }
    SendPage(image, 16);
    EXPECT_EQ(EndAndCheck(16), PageCrc(image, 16));
    // After all 128 pages, the simulated flash must match the image byte for byte.
    EXPECT_EQ(pad->flash(), image);

    const auto query = Exchange(Request(BOOT_QUERY));
    EXPECT_EQ((*query)[7], 0x01);
    EXPECT_EQ((*query)[8], 0x60);

    // BOOT_EXIT switches the pad back to normal mode and stores the new minor version in the state
    // file set above.
    ASSERT_TRUE(device->Write(Request(BOOT_EXIT)));
    EXPECT_EQ(pad->mode(), SimMode::kNormal);
    EXPECT_EQ(SimulatorState::Load(dir.filePath("pad.state")).state->firmware_minor, 0x60);

    // A new handle opened in normal mode reads the flashed version bytes 0x01 and 0x60 as "1.60".
    // The pause is replaced by a no-op so the sequence does not sleep.
    DeviceSlot device;
    device = pad->Open();
    CommandProtocol protocol(device);
    protocol.set_pause([](std::chrono::milliseconds) {});
    QString version;
    EXPECT_TRUE(CommandSequences(protocol).ReadVersion(version));
    EXPECT_EQ(version, QStringLiteral("1.60"));
}

TEST_F(BootLoaderTest, DataFramesAreRawEvenWhenTheyLookLikeCommands) {
    std::vector<uint8_t> image(kFirmwareImageSize, 0);
    // Frame 0 of page 3 starts with a BOOT_EXIT header.
    const Report exit_like = Request(BOOT_EXIT);
    // Image bytes copied from report bytes 1–64 make frame 0's data report identical to a
    // BOOT_EXIT request. The pad must stay in the boot loader, and the bytes must be stored as
    // data.
    std::copy(exit_like.begin() + 1, exit_like.end(), image.begin() + 3 * kFlashPageSize);
    SendPage(image, 3);
    EXPECT_EQ(pad->mode(), SimMode::kBootLoader);
    EXPECT_EQ(EndAndCheck(3), PageCrc(image, 3));
}

TEST_F(BootLoaderTest, UnwrittenPagesCheckAsErasedFlashAndBadAddressesAsZero) {
    const std::vector<uint8_t> erased(kFlashPageSize, 0xFF);
    // Page 5 was never written, so its check is the CRC of a page of 0xFF bytes. Address 100 and
    // the address just past the image both answer 0.
    EXPECT_EQ(ReadLe32(*Exchange(Request(BOOT_PAGE_CHECK, 5 * kFlashPageSize, 1)), 5),
              static_cast<uint32_t>(crc32(0L, erased.data(), kFlashPageSize)));
    EXPECT_EQ(ReadLe32(*Exchange(Request(BOOT_PAGE_CHECK, 100, 1)), 5), 0u);
    EXPECT_EQ(ReadLe32(*Exchange(Request(BOOT_PAGE_CHECK, kFirmwareImageSize, 1)), 5), 0u);
}

TEST_F(BootLoaderTest, NoReplyFaultSilencesABootCommand) {
    // The no-reply fault leaves the boot query unanswered. The protocol's update-mode query then
    // returns "0.00" and clears ok, within its 10ms read bound.
    pad->SetFaults(*SimFaults::Parse("no-reply:e1").faults);
    EXPECT_FALSE(Exchange(Request(BOOT_QUERY)));
    DeviceSlot device;
    device = pad->Open();
    CommandProtocol protocol(device);
    protocol.set_read_timeout(10ms);
    bool ok = true;
    EXPECT_EQ(protocol.QueryUpdateModeVersion(&ok), QStringLiteral("0.00"));
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace halvex
