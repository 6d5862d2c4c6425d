#pragma once
// Flashing a verified package through the pad's boot loader: switch the pad to update mode, wait
// for the boot loader, write page 16 without a check, then pages 0..127 (16 skipped) each with
// begin, eight data frames, end and a check against the package's value, page 16 again with its
// check, and a final query for the version the boot loader now reports.
//
// The flashing worker's body. It uses the protocol's context (device_handle) as its own for the
// whole run: the caller holds the pad exclusively meanwhile. Every report is built from zeros;
// bytes no field names are zero. A stop is honoured between pages and while waiting, never inside
// a page; a stopped or failed flash leaves the pad in update mode, ready for another run.

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>

#include <QString>

#include "controller/command_protocol.h"
#include "controller/report_device.h"
#include "online/firmware_store.h"

namespace halvex::online {

enum class FlashStage {
    kSwitchingToUpdateMode,
    kWaitingForBootLoader,
    kFlashing,
};

enum class FlashResult {
    kSuccess,             // every page verified, final query made
    kPageCheckMismatch,   // a page's check value differed or did not arrive; flashing stopped there
    kWriteFailed,         // a report could not be written (device gone)
    kBootLoaderNotFound,  // no update-mode device within the tries
    kBootLoaderNotReady,  // the device is there but its state word is not "ready"
    kNoPackage,           // the store holds no verified package: nothing was sent
    kStopped,             // stop requested while waiting or between pages
};

struct FlashOutcome {
    FlashResult result = FlashResult::kNoPackage;
    bool update_mode = false;  // the pad was told to (or did) run its boot loader
    int failed_page = -1;      // kPageCheckMismatch: the page; kWriteFailed: the page being written, if any
    uint32_t expected_check = 0;
    uint32_t received_check = 0;
    bool check_reply_missing = false;
    int boot_loader_tries = 0;  // openings of the update-mode device
    int progress = 0;           // last position reported, 0..129
    // Version of the last answered query (0xFF bytes read as 0, except in the final query).
    uint8_t version_major = 0;
    uint8_t version_minor = 0;
    // After a success: "%x.%02x" of the version the boot loader reported last.
    QString controller_firmware_text;
};

using FlashPause = std::function<void(std::chrono::milliseconds, std::stop_token)>;

struct FlashHooks {
    // Looks for the update-mode device and opens it into the context's device_handle
    // (OpenUpdateModeDevice); false and no device when it is not there. Required.
    std::function<bool()> open_update_mode_device;
    // Before ENTER_UPDATE_MODE is sent: the owner sets update_mode.
    std::function<void()> entering_update_mode;
    // After it: the owner forgets the normal-mode device (ReleaseGameController).
    std::function<void()> release_game_controller;
    std::function<void(FlashStage)> stage;
    // Progress bar position, 0 when flashing starts, one step per verified page, 129 at the end.
    std::function<void(int)> progress;
    // The fixed pauses; by default a sleep that a stop request cuts short.
    FlashPause pause;
};

class FirmwareFlasher {
public:
    static constexpr std::chrono::milliseconds kBootLoaderSettle{1000};
    static constexpr std::chrono::milliseconds kBootLoaderRetryPause{200};
    static constexpr int kBootLoaderRetries = 250;  // about 251 tries of 1.2 s
    static constexpr int kFirstPassPage = 16;
    static constexpr int kProgressEnd = 129;

    FirmwareFlasher(CommandProtocol& protocol, FlashHooks hooks);

    // update_mode: the context's device already belongs to the boot loader.
    [[nodiscard]] FlashOutcome Run(const FirmwareStore& store, bool update_mode, std::stop_token stop);

private:
    CommandProtocol& protocol_;
    FlashHooks hooks_;
};

// BOOT_EXIT on the update-mode device: the boot loader starts the flashed firmware. No reply.
[[nodiscard]] bool SendBootExit(ReportDevice& device);

// After BOOT_EXIT: reopen (the normal-mode device into the context) is tried after each 200 ms
// pause until it succeeds, at most 101 pauses; once open, 1 s more for the pad to settle.
// True when the pad came back.
[[nodiscard]] bool WaitForControllerReturn(const std::function<bool()>& reopen, const FlashPause& pause,
                                           std::stop_token stop);
inline constexpr std::chrono::milliseconds kReturnPollPause{200};
inline constexpr int kReturnPolls = 101;
inline constexpr std::chrono::milliseconds kReturnSettle{1000};

// A flash is verified when the pad, back in normal mode, streams the package's version
// (the streamed text of its two bytes: 0x0160 is "1.60", 0x0105 is "1.5").
[[nodiscard]] bool ReportsPackageVersion(const QString& streamed_version_text, uint32_t package_version);

// A sleep that ends early when stop is requested.
void SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop);

}  // namespace halvex::online
