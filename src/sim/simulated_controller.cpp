/*
 * Owns the simulated pad and runs every access under one mutex. Each handle carries a connection
 * number, and each Device call checks it together with the mode through Usable. A call that passes
 * traces the report, hands it to the normal-mode or boot-loader firmware, saves state when the
 * firmware changed it, and keeps the reply: one pending reply in normal mode, a bounded queue in
 * the boot loader. Every unplug or mode switch bumps connection_, restarts both firmwares and
 * makes older handles fail. Each mutating call ends in Finish, which applies unplug-after,
 * releases the lock and then notifies the listener.
 */
#include "sim/simulated_controller.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "config/build_constants.h"
#include "files/atomic_file.h"
#include "sim/simulated_device_handle.h"

namespace halvex {
namespace {
constexpr std::size_t kMaxQueuedBootReplies = 16;  // a host that never reads loses the oldest
constexpr const char* kFaultsVariable = "HALVEX_SIM_FAULTS";
constexpr const char* kTraceVariable = "HALVEX_SIM_TRACE";
}  // namespace

// normal_ and boot_ hold references to state_ and faults_. Those are declared before them, so they
// are built first.
SimulatedController::SimulatedController(SimulatorState state)
    : state_(state), normal_(state_, faults_), boot_(state_, faults_) {}

std::shared_ptr<SimulatedController> SimulatedController::Create(SimulatorState state) {
    return std::make_shared<SimulatedController>(state);
}

SimulatedController::Setup SimulatedController::FromEnvironment(const std::filesystem::path& state_path) {
    SimulatorState state = SimulatorState::Factory();
    if (!state_path.empty()) {
        auto loaded = SimulatorState::Load(state_path);
        // A state file that fails to load gives its error and no pad.
        if (!loaded.state) return {nullptr, loaded.error};
        // A state that could never be saved is refused before the pad does anything.
        if (std::string error = files::CheckWritableTarget(state_path); !error.empty()) return {nullptr, error};
        state = *loaded.state;
    }
    auto pad = Create(state);
    if (!state_path.empty()) pad->SetStatePath(state_path);
    // An unset variable reads as empty text, which Parse turns into no faults.
    const auto faults = SimFaults::Parse(qEnvironmentVariable(kFaultsVariable).toStdString());
    if (!faults.faults) return {nullptr, std::string(kFaultsVariable) + ": " + faults.error};
    pad->SetFaults(*faults.faults);
    // The variable's bytes are the file name, whatever the locale makes of them.
    const QByteArray trace = qgetenv(kTraceVariable);
    if (!trace.isEmpty()) {
        if (const std::string error = pad->SetTraceFile(trace.toStdString()); !error.empty()) {
            return {nullptr, std::string(kTraceVariable) + ": " + error};
        }
    }
    return {pad, {}};
}

void SimulatedController::SetFaults(const SimFaults& faults) {
    const Lock lock(mutex_);
    faults_ = faults;
    // unplug-after counts from this point. With reports_ at 40 and unplug-after:5, the pad drops
    // after the report that brings reports_ to 45.
    reports_at_faults_ = reports_;
}

void SimulatedController::SetStatePath(const std::filesystem::path& path) {
    const Lock lock(mutex_);
    state_path_ = path;
}

std::string SimulatedController::SetTraceFile(const std::filesystem::path& path) {
    const Lock lock(mutex_);
    return trace_.OpenFile(path);
}

void SimulatedController::SetTraceCapture(bool on) {
    const Lock lock(mutex_);
    trace_.set_capture(on);
}

std::vector<std::string> SimulatedController::TakeTrace() {
    const Lock lock(mutex_);
    return trace_.TakeLines();
}

void SimulatedController::SetChangeListener(std::function<void()> listener) {
    const Lock lock(mutex_);
    listener_ = std::move(listener);
}

std::unique_ptr<ReportDevice> SimulatedController::Open() {
    const Lock lock(mutex_);
    // The handle takes the current connection number, so it stops working at the next unplug or
    // mode switch.
    if (!plugged_) return nullptr;
    return std::make_unique<SimulatedDeviceHandle>(weak_from_this(), connection_);
}

void SimulatedController::Plug() {
    Lock lock(mutex_);
    if (!plugged_) {
        plugged_ = true;
        // changed_ is set only on a real transition, so a repeated Plug notifies nobody.
        changed_ = true;
    }
    Finish(lock);
}

void SimulatedController::Unplug() {
    Lock lock(mutex_);
    // Guarded the same way, so a second Unplug neither bumps the connection nor notifies.
    if (plugged_) DisconnectLocked();
    Finish(lock);
}

bool SimulatedController::plugged() const {
    const Lock lock(mutex_);
    return plugged_;
}

SimMode SimulatedController::mode() const {
    const Lock lock(mutex_);
    return mode_;
}

uint16_t SimulatedController::vendor_id() const {
    // The ids follow the mode. This is how the bus sees the pad as a different device after a
    // switch.
    return mode() == SimMode::kNormal ? build::NormalModeVendorId : build::kUpdateModeVendorId;
}

uint16_t SimulatedController::product_id() const {
    return mode() == SimMode::kNormal ? build::NormalModeProductId : build::kUpdateModeProductId;
}

void SimulatedController::EnterBootLoader() {
    Lock lock(mutex_);
    if (mode_ != SimMode::kBootLoader) SwitchMode(SimMode::kBootLoader);
    Finish(lock);
}

void SimulatedController::ExitBootLoader() {
    Lock lock(mutex_);
    if (mode_ != SimMode::kNormal) SwitchMode(SimMode::kNormal);
    Finish(lock);
}

void SimulatedController::SetButtonBytes(uint8_t byte5, uint8_t byte6, uint8_t byte7) {
    const Lock lock(mutex_);
    normal_.SetButtonBytes(byte5, byte6, byte7);
}

bool SimulatedController::SetInputPressed(int code, bool pressed) {
    const Lock lock(mutex_);
    return normal_.SetInputPressed(code, pressed);
}

RumbleState SimulatedController::rumble() const {
    const Lock lock(mutex_);
    return normal_.rumble();
}

std::optional<Block> SimulatedController::applied_general() const {
    const Lock lock(mutex_);
    return normal_.applied_general();
}

LiveGeneral SimulatedController::live_general() const {
    const Lock lock(mutex_);
    return normal_.live_general();
}

SimulatorState SimulatedController::state() const {
    const Lock lock(mutex_);
    return state_;
}

void SimulatedController::SetState(const SimulatorState& state) {
    const Lock lock(mutex_);
    state_ = state;
    // Only the boot loader restarts. The normal-mode session and open handles are kept.
    boot_.Restart();
}

void SimulatedController::SetFirmwareVersion(uint8_t major, uint8_t minor) {
    const Lock lock(mutex_);
    state_.firmware_major = major;
    state_.firmware_minor = minor;
    boot_.Restart();
}

void SimulatedController::SetBootLoaderReady(bool ready) {
    const Lock lock(mutex_);
    boot_.set_ready(ready);
}

std::vector<uint8_t> SimulatedController::flash() const {
    const Lock lock(mutex_);
    return boot_.flash();
}

std::string SimulatedController::last_save_error() const {
    const Lock lock(mutex_);
    return last_save_error_;
}

std::string SimulatedController::trace_error() const {
    const Lock lock(mutex_);
    return trace_.error();
}

uint64_t SimulatedController::report_count() const {
    const Lock lock(mutex_);
    return reports_;
}

// ---- the handles' side ----

bool SimulatedController::Usable(Connection c, SimMode mode) const {
    // Called with the lock held.
    return plugged_ && c == connection_ && mode_ == mode;
}

// Takes the lock itself, so DeviceGetInputReport reads it before locking.
std::chrono::milliseconds SimulatedController::slow() const {
    const Lock lock(mutex_);
    return faults_.slow;
}

bool SimulatedController::DeviceSetOutputReport(Connection c, std::span<const uint8_t> report) {
    Lock lock(mutex_);
    // An ENTER_UPDATE_MODE reply that was never fetched: the next output report performs the
    // pending switch, and is then refused because the mode is now the boot loader.
    if (update_mode_pending_ && Usable(c, SimMode::kNormal)) SwitchMode(SimMode::kBootLoader);
    if (!Usable(c, SimMode::kNormal)) {
        Finish(lock);
        return false;
    }
    Trace(SimTrace::Direction::kOut, report);
    // A new command discards an unfetched answer, so a read only ever returns the reply to the
    // latest command.
    pending_reply_.reset();
    const NormalModeOutcome outcome = normal_.OnOutputReport(report);
    // Saving happens whether or not the reply is later dropped, so a no-reply command still
    // commits its change.
    if (outcome.state_changed) SaveStateLocked();
    // The no-reply fault drops only the answer; the firmware has already acted. A report too short
    // to carry a code is never dropped.
    const bool dropped = report.size() > kCodeOffset && faults_.no_reply.test(report[kCodeOffset]);
    if (outcome.reply && !dropped) pending_reply_ = outcome.reply;
    if (outcome.enter_update_mode) {
        // The pad restarts once its answer has been taken (or at once when it gives none).
        if (pending_reply_) {
            update_mode_pending_ = true;
        } else {
            SwitchMode(SimMode::kBootLoader);
        }
    }
    Finish(lock);
    return true;
}

bool SimulatedController::DeviceGetInputReport(Connection c, std::span<uint8_t> report,
                                               std::chrono::milliseconds timeout) {
    // A reply slower than the host's bound is given up on: the host sees a failed read.
    const auto delay = slow();
    // With slow at 300 ms and a 100 ms timeout, the call sleeps 100 ms and fails. At 50 ms it
    // sleeps 50 ms and answers. A negative timeout sleeps zero.
    const bool in_time = delay <= timeout;
    std::this_thread::sleep_for(in_time ? delay : std::max(timeout, std::chrono::milliseconds{0}));
    Lock lock(mutex_);
    // The host must ask for the reply report id. The reply is cut to the buffer, but the trace
    // records the whole reply.
    const bool ok = in_time && Usable(c, SimMode::kNormal) && !report.empty() && report[0] == kReplyReportId &&
                    pending_reply_;
    if (ok) {
        const std::size_t n = std::min(report.size(), pending_reply_->size());
        std::copy_n(pending_reply_->begin(), n, report.begin());
        Trace(SimTrace::Direction::kIn, *pending_reply_);
        pending_reply_.reset();
        // The switch follows the handing-out of the ENTER_UPDATE_MODE reply, so the handle that
        // fetched it fails on its next call.
        if (update_mode_pending_) SwitchMode(SimMode::kBootLoader);
    }
    Finish(lock);
    return ok;
}

int SimulatedController::DeviceRead(Connection c, std::span<uint8_t> buffer, std::chrono::milliseconds timeout) {
    Lock lock(mutex_);
    // -1 means the pad is gone or the handle is stale. 0 means nothing came within the timeout.
    if (!plugged_ || c != connection_) return -1;
    const bool available = mode_ == SimMode::kNormal ? normal_.streaming() : !boot_replies_.empty();
    // With nothing available, the read waits the whole timeout and returns 0.
    const bool in_time = available && faults_.slow <= timeout;
    const auto delay = in_time ? faults_.slow : timeout;
    // The lock is released during the wait so other threads can plug, unplug or write. That is why
    // plugged and connection are checked again afterwards.
    lock.unlock();
    std::this_thread::sleep_for(delay);
    lock.lock();
    if (!plugged_ || c != connection_) {
        Finish(lock);
        return -1;
    }
    int n = 0;
    if (in_time) {
        // The live pad report is copied straight out: a streaming read allocates nothing.
        const auto copy = [&](std::span<const uint8_t> report) {
            n = static_cast<int>(std::min(report.size(), buffer.size()));
            std::copy_n(report.begin(), n, buffer.begin());
            if (n > 0) Trace(SimTrace::Direction::kIn, report.first(static_cast<std::size_t>(n)));
        };
        if (mode_ == SimMode::kNormal) {
            const auto pad = normal_.MakePadReport();
            copy(pad);
        } else if (!boot_replies_.empty()) {
            copy(boot_replies_.front());
            boot_replies_.erase(boot_replies_.begin());
        }
    }
    Finish(lock);
    return n;
}

bool SimulatedController::DeviceWrite(Connection c, std::span<const uint8_t> report) {
    Lock lock(mutex_);
    if (!Usable(c, SimMode::kBootLoader)) {
        Finish(lock);
        return false;
    }
    Trace(SimTrace::Direction::kOut, report);
    const BootOutcome outcome = boot_.OnWrite(report);
    const bool dropped = report.size() > kCodeOffset && faults_.no_reply.test(report[kCodeOffset]);
    if (outcome.reply && !dropped) {
        if (boot_replies_.size() == kMaxQueuedBootReplies) boot_replies_.erase(boot_replies_.begin());
        boot_replies_.push_back(*outcome.reply);
    }
    // The new firmware version is written to the state file.
    if (outcome.version_changed) SaveStateLocked();
    // Returning to normal mode drops the connection, so this boot-loader handle fails on its next
    // call.
    if (outcome.exit) SwitchMode(SimMode::kNormal);
    // page_begun is tested first because two empty optionals compare equal.
    if (outcome.page_begun && outcome.page_begun == faults_.unplug_at_page) {
        faults_.unplug_at_page.reset();  // once, like unplug-after
        DisconnectLocked();
    }
    Finish(lock);
    return true;
}

void SimulatedController::Trace(SimTrace::Direction direction, std::span<const uint8_t> report) {
    // Every traced report counts, in both directions and both modes. unplug-after and report_count
    // use this count.
    ++reports_;
    trace_.Record(direction, report);
}

void SimulatedController::SwitchMode(SimMode mode) {
    mode_ = mode;
    // The switch needs the same restart as an unplug, but plugged_ stays true, so the pad
    // reappears under its new ids.
    DropConnectionLocked();
    // A boot loader that never shows up: the pad stays off the bus until plugged in again.
    if (mode == SimMode::kBootLoader && faults_.boot_loader == SimFaults::BootLoader::kAbsent) plugged_ = false;
}

void SimulatedController::DisconnectLocked() {
    plugged_ = false;
    DropConnectionLocked();
}

void SimulatedController::DropConnectionLocked() {
    // Open handles fail from now on, and both firmwares start over as after a power cycle.
    ++connection_;
    changed_ = true;
    // Nothing queued for the old connection can reach a new one.
    pending_reply_.reset();
    update_mode_pending_ = false;
    boot_replies_.clear();
    normal_.Restart();
    boot_.Restart();
}

void SimulatedController::SaveStateLocked() {
    // With no path, state lives in memory only and last_save_error_ is left as it was.
    if (state_path_.empty()) return;
    // Save gives empty text on success, so a good save clears an earlier error.
    last_save_error_ = state_.Save(state_path_);
}

void SimulatedController::Finish(Lock& lock) {
    // unplug-after fires once, after the report that reached the count.
    if (faults_.unplug_after && reports_ - reports_at_faults_ >= *faults_.unplug_after && plugged_) {
        faults_.unplug_after.reset();
        DisconnectLocked();
    }
    const bool notify = std::exchange(changed_, false);
    // The listener is copied so it can run unlocked. The bus's listener calls plugged() and
    // vendor_id(), which take this mutex.
    const auto listener = listener_;
    lock.unlock();
    if (notify && listener) listener();
}

}  // namespace halvex
