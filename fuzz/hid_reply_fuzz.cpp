// Arbitrary pad replies fed to the protocol: every input report and streamed read comes from the
// fuzz input, in slices; the first byte of a slice decides whether that call fails or how many
// bytes it returns. Runs every reader of replies, and the image read sequence followed by what the
// main screen does with a read image (names, active slot, back-button switches).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "controller/command_protocol.h"
#include "controller/command_sequences.h"
#include "controller/report_device.h"
#include "app/main_screen_model.h"

namespace {

using namespace halvex;

constexpr uint8_t kFailMarker = 0xF0;  // a control byte at or above this makes the call fail

class FuzzedDevice : public ReportDevice {
public:
    explicit FuzzedDevice(std::span<const uint8_t> data) : data_(data) {}

    bool SetOutputReport(std::span<const uint8_t> report) override { return Outgoing(report); }
    bool Write(std::span<const uint8_t> report) override { return Outgoing(report); }
    bool GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds) override { return Next(report) >= 0; }
    int Read(std::span<uint8_t> buffer, std::chrono::milliseconds) override { return Next(buffer); }

private:
    // Sending fails once the script is used up, so every loop of the protocol ends.
    bool Outgoing(std::span<const uint8_t>) { return !data_.empty(); }
    int Next(std::span<uint8_t> out) {
        if (data_.empty()) return -1;
        const uint8_t control = data_[0];
        data_ = data_.subspan(1);
        if (control >= kFailMarker) return -1;
        const std::size_t n = std::min({static_cast<std::size_t>(control), out.size(), data_.size()});
        std::copy_n(data_.begin(), n, out.begin());
        data_ = data_.subspan(n);
        return static_cast<int>(n);
    }
    std::span<const uint8_t> data_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ControllerImage image;
    DeviceSlot device = std::make_unique<FuzzedDevice>(std::span(data, size));
    CommandProtocol protocol(device);
    protocol.set_pause([](std::chrono::milliseconds) {});
    CommandSequences sequences(protocol);

    uint8_t b6 = kSensitivityQueryByte;
    (void)protocol.SendCommandPair(SENSITIVITY_GET, 1, b6, true);
    (void)protocol.SendCommandPair(SENSITIVITY_SET, 1, b6, false);
    Block block{};
    (void)protocol.ReadBlock(1, block);
    (void)protocol.WriteBlock(2, block);
    QString text;
    (void)protocol.ReadStreamedVersion(text);
    bool ok = false;
    text = protocol.QueryUpdateModeVersion(&ok);
    (void)sequences.ReadVersion(text);

    const ImageReadResult read = sequences.ReadImage(image);
    MainScreenModel model(image, QStringLiteral("/nonexistent/"));
    model.AfterImageRead(read.session_opened && read.last_block_read, true);
    for (int slot = 0; slot < kSlotCount; ++slot) (void)model.ChooseSlot(slot);
    (void)model.ChooseSlot(image.active_slot());
    model.SetShortcuts(false);
    model.SetMacros(true);
    return 0;
}
