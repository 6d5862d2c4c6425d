#pragma once
// The simulated pad's normal-mode firmware: command session, block reads and writes with sums,
// accept/reject/commit, the general preview, the sensitivity flags, the stream of pad reports and
// the rumble report. Pure logic over the pad's state; locking, tracing and timing are the caller's.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "controller/command_protocol.h"
#include "sim/sim_faults.h"
#include "sim/simulator_state.h"

namespace halvex {

struct RumbleState {
    uint8_t right = 0;     // byte 4 of the last rumble report
    uint8_t left = 0;      // byte 5
    int reports = 0;       // rumble reports received
};

// The general settings the pad runs with: a preview (block 0 written and APPLY_GENERAL) until
// its session closes or block 0 is committed, the stored block 0 otherwise.
struct LiveGeneral {
    uint16_t light_mode = 0;
    uint16_t light_value = 0;
    uint8_t vibration_left = 0;
    uint8_t vibration_right = 0;
    bool previewing = false;
};

struct NormalModeOutcome {
    std::optional<Reply> reply;       // the answer to a command; none for data frames and rumble
    bool state_changed = false;       // a block was committed or a flag stored
    bool enter_update_mode = false;   // ENTER_UPDATE_MODE was received
};

class NormalModeFirmware {
public:
    using PadReport = std::array<uint8_t, kStreamReportSize>;
    static constexpr uint8_t kHatReleased = 0x08;  // hat nibble with no direction held

    NormalModeFirmware(SimulatorState& state, const SimFaults& faults) : state_(state), faults_(faults) {}

    [[nodiscard]] NormalModeOutcome OnOutputReport(std::span<const uint8_t> report);
    [[nodiscard]] PadReport MakePadReport() const;
    [[nodiscard]] bool streaming() const { return streaming_; }
    // Forgets session, stream and transfers, as a restart of the pad does.
    void Restart();

    // Buttons as the pad report carries them: byte 5 (hat in the low nibble), bytes 6 and 7.
    void SetButtonBytes(uint8_t byte5, uint8_t byte6, uint8_t byte7);
    // Presses or releases one input code of the live capture (0 POV right .. 17); false when the
    // code has no bit in the pad report.
    bool SetInputPressed(int code, bool pressed);

    [[nodiscard]] const RumbleState& rumble() const { return rumble_; }
    [[nodiscard]] const std::optional<Block>& applied_general() const { return applied_general_; }
    [[nodiscard]] LiveGeneral live_general() const;

private:
    [[nodiscard]] Reply Framed(uint8_t code) const;
    [[nodiscard]] static Reply Refused();
    [[nodiscard]] NormalModeOutcome OnCommand(uint8_t code, uint8_t arg, uint8_t arg2,
                                              std::span<const uint8_t> report);
    [[nodiscard]] NormalModeOutcome OnBlockCommand(uint8_t code, uint8_t arg);
    [[nodiscard]] NormalModeOutcome OnSensitivity(uint8_t code, uint8_t slot, uint8_t value);
    [[nodiscard]] Reply SumReply(uint8_t code, uint32_t sum) const;
    void OnDataFrame(std::span<const uint8_t> report);
    void OnRumble(std::span<const uint8_t> report);
    [[nodiscard]] static bool HasOpeningPattern(std::span<const uint8_t> report);

    SimulatorState& state_;
    const SimFaults& faults_;
    bool session_open_ = false;
    bool streaming_ = false;
    std::optional<int> read_block_;
    std::optional<int> write_block_;
    std::size_t frames_received_ = 0;
    bool receiving_ = false;
    Block write_buffer_{};
    std::optional<int> accepted_block_;
    Block accepted_buffer_{};
    std::optional<Block> applied_general_;
    RumbleState rumble_;
    uint8_t hat_buttons_ = 0;     // high nibble of byte 5
    uint8_t byte6_ = 0;
    uint8_t byte7_ = 0;
    uint8_t hat_ = kHatReleased;  // low nibble of byte 5
    std::array<bool, 4> hat_pressed_{};  // right, left, up, down
};

}  // namespace halvex
