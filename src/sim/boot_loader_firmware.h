#pragma once
// The simulated pad's boot loader: BOOT_QUERY (state word and firmware version), page begin, eight
// raw 64-byte data frames, page end, page check (CRC-32 of the 512 bytes in flash) and BOOT_EXIT.
//
// The firmware version lives in the flashed image itself: its last two bytes (offsets 0xFFFE and
// 0xFFFF) are the major and minor version. BOOT_QUERY reports them, the normal mode streams them in
// bytes 61/62, and writing the last page changes them. So a firmware image meant for the simulator
// ends with its version bytes (0x01, 0x52 for 1.52); an image ending in 0xFF 0xFF reports "none".

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "controller/boot_loader_reports.h"
#include "sim/sim_faults.h"
#include "sim/simulator_state.h"

namespace halvex {

inline constexpr std::size_t kFirmwareVersionOffset = kFirmwareImageSize - 2;  // major, then minor

using RawReport = std::array<uint8_t, 65>;

struct BootOutcome {
    std::optional<RawReport> reply;
    bool version_changed = false;  // the page holding the version bytes was written
    bool exit = false;             // BOOT_EXIT: start the flashed firmware
    std::optional<std::size_t> page_begun;  // BOOT_PAGE_BEGIN of this page
};

class BootLoaderFirmware {
public:
    BootLoaderFirmware(SimulatorState& state, const SimFaults& faults);

    [[nodiscard]] BootOutcome OnWrite(std::span<const uint8_t> report);
    // Entering the boot loader: no page in progress, version bytes as the pad's state holds them.
    void Restart();
    void set_ready(bool ready) { ready_ = ready; }
    [[nodiscard]] const std::vector<uint8_t>& flash() const { return flash_; }

private:
    [[nodiscard]] RawReport Header(uint8_t code) const;
    [[nodiscard]] static std::optional<std::size_t> PageAddress(std::span<const uint8_t> report);
    [[nodiscard]] bool OnDataFrame(std::span<const uint8_t> report);

    SimulatorState& state_;
    const SimFaults& faults_;
    std::vector<uint8_t> flash_;
    std::array<uint8_t, kFlashPageSize> page_{};
    std::optional<std::size_t> page_address_;
    std::size_t frames_pending_ = 0;
    bool ready_ = true;
};

}  // namespace halvex
