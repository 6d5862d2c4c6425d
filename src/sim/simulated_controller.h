#pragma once
// The simulated pad: its state, its normal-mode firmware and boot loader, and the faults, trace and
// state file around them. A device bus (or a test, or halvexctl) owns one, plugs and unplugs it,
// and opens ReportDevice handles to it; a handle fails for good once the pad is unplugged or
// switches mode, as a hidraw node of a real pad does. Thread-safe: the flashing worker and the UI
// thread may both use handles. The change listener is called without the lock held, on whichever
// thread caused the change.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "controller/report_device.h"
#include "sim/boot_loader_firmware.h"
#include "sim/normal_mode_firmware.h"
#include "sim/sim_faults.h"
#include "sim/sim_trace.h"
#include "sim/simulator_state.h"

namespace halvex {

enum class SimMode { kNormal, kBootLoader };

class SimulatedController : public std::enable_shared_from_this<SimulatedController> {
public:
    [[nodiscard]] static std::shared_ptr<SimulatedController> Create(
        SimulatorState state = SimulatorState::Factory());

    struct Setup {
        std::shared_ptr<SimulatedController> controller;  // null on error
        std::string error;
    };
    // The pad as the command line asks for it: state from state_path (empty: factory state kept in
    // memory only; missing file: factory state written there on the first change), faults from
    // HALVEX_SIM_FAULTS and the trace file from HALVEX_SIM_TRACE.
    [[nodiscard]] static Setup FromEnvironment(const std::filesystem::path& state_path);

    // Configuration.
    void SetFaults(const SimFaults& faults);
    void SetStatePath(const std::filesystem::path& path);
    // Empty text when the trace file was opened, else why not.
    [[nodiscard]] std::string SetTraceFile(const std::filesystem::path& path);
    void SetTraceCapture(bool on);
    [[nodiscard]] std::vector<std::string> TakeTrace();
    void SetChangeListener(std::function<void()> listener);

    // Bus side.
    [[nodiscard]] std::unique_ptr<ReportDevice> Open();  // null while unplugged
    void Plug();
    void Unplug();
    [[nodiscard]] bool plugged() const;
    [[nodiscard]] SimMode mode() const;
    [[nodiscard]] uint16_t vendor_id() const;
    [[nodiscard]] uint16_t product_id() const;
    void EnterBootLoader();
    void ExitBootLoader();

    // The pad's inputs and outputs.
    void SetButtonBytes(uint8_t byte5, uint8_t byte6, uint8_t byte7);
    bool SetInputPressed(int code, bool pressed);
    [[nodiscard]] RumbleState rumble() const;
    [[nodiscard]] std::optional<Block> applied_general() const;
    [[nodiscard]] LiveGeneral live_general() const;

    // Memory and firmware.
    [[nodiscard]] SimulatorState state() const;
    void SetState(const SimulatorState& state);
    void SetFirmwareVersion(uint8_t major, uint8_t minor);
    void SetBootLoaderReady(bool ready);
    [[nodiscard]] std::vector<uint8_t> flash() const;
    // The last failed save of the state file (empty after a good one), and the first failed write
    // of the trace file: a run that ends with either did not keep what it was asked to keep.
    [[nodiscard]] std::string last_save_error() const;
    [[nodiscard]] std::string trace_error() const;
    [[nodiscard]] uint64_t report_count() const;

    explicit SimulatedController(SimulatorState state);  // use Create()

private:
    friend class SimulatedDeviceHandle;
    using Connection = uint64_t;
    using Lock = std::unique_lock<std::mutex>;

    [[nodiscard]] bool DeviceSetOutputReport(Connection c, std::span<const uint8_t> report);
    [[nodiscard]] bool DeviceGetInputReport(Connection c, std::span<uint8_t> report, std::chrono::milliseconds timeout);
    [[nodiscard]] int DeviceRead(Connection c, std::span<uint8_t> buffer, std::chrono::milliseconds timeout);
    [[nodiscard]] bool DeviceWrite(Connection c, std::span<const uint8_t> report);

    [[nodiscard]] bool Usable(Connection c, SimMode mode) const;
    void Trace(SimTrace::Direction direction, std::span<const uint8_t> report);
    void SwitchMode(SimMode mode);
    void DisconnectLocked();
    void DropConnectionLocked();
    void SaveStateLocked();
    // Releases the lock, then tells the listener when something changed meanwhile.
    void Finish(Lock& lock);
    [[nodiscard]] std::chrono::milliseconds slow() const;

    mutable std::mutex mutex_;
    SimulatorState state_;
    SimFaults faults_;
    NormalModeFirmware normal_;
    BootLoaderFirmware boot_;
    SimTrace trace_;
    std::filesystem::path state_path_;
    std::string last_save_error_;
    std::function<void()> listener_;
    bool changed_ = false;
    bool plugged_ = true;
    SimMode mode_ = SimMode::kNormal;
    Connection connection_ = 1;  // bumped on every unplug and mode switch
    uint64_t reports_ = 0;
    uint64_t reports_at_faults_ = 0;  // unplug-after counts from when the faults were set
    std::optional<Reply> pending_reply_;
    bool update_mode_pending_ = false;
    std::vector<RawReport> boot_replies_;
};

}  // namespace halvex
