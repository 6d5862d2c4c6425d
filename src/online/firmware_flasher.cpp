/*
 * Flashes a firmware package through the pad's boot loader and supplies the steps around it.
 * FirmwareFlasher::Run builds a one-call FlashRun over its own heap copy of the store. Execute
 * switches the pad to update mode unless told it is already there. It then reopens and queries
 * until the boot loader answers "ready", and writes the pages. Every step records what it learns
 * in the shared FlashOutcome out_, and Finish stamps the result on it for each exit from Execute.
 * Free functions send BOOT_EXIT, poll for the pad's return, compare its streamed version with the
 * package's, and give a sleep that a stop request ends early.
 */
#include "online/firmware_flasher.h"

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "controller/boot_loader_reports.h"
#include "controller/command_sequences.h"
#include "controller/version_text.h"
#include "profile/little_endian.h"

namespace halvex::online {
namespace {

using RawReport = std::array<uint8_t, kRawReportSize>;
constexpr uint8_t kErasedVersionByte = 0xFF;
constexpr unsigned kByteBits = 8;
constexpr uint8_t kByteMask = 0xFF;

// Only the frame header is set; every other byte of the report stays zero.
RawReport Request(uint8_t code) {
    RawReport report{};
    WriteFrameHeader(report, kRawReportId, code);
    return report;
}

// The flash address is page × kFlashPageSize as a little-endian uint32. Page 3 gives 3 ×
// kFlashPageSize. byte9 carries the page number for BOOT_PAGE_BEGIN and kBootCheckFlag for
// BOOT_PAGE_CHECK.
RawReport PageRequest(uint8_t code, std::size_t page, uint8_t byte9) {
    RawReport report = Request(code);
    WriteLe32(report, kBootAddressOffset, static_cast<uint32_t>(page * kFlashPageSize));
    report[kBootPageByteOffset] = byte9;
    return report;
}

// 0xFF becomes 0; any other byte, such as 0x01, is returned unchanged.
uint8_t ErasedAsZero(uint8_t b) { return b == kErasedVersionByte ? 0 : b; }

// One run of the flasher over a copy of the package.
class FlashRun {
public:
    // The store is copied at construction, so the image and page checks cannot change under the
    // run whatever the caller later does with store.
    FlashRun(CommandProtocol& protocol, const FlashHooks& hooks, const FirmwareStore& store, std::stop_token stop)
        : protocol_(protocol), hooks_(hooks), package_(std::make_unique<FirmwareStore>(store)), stop_(std::move(stop)) {}

    // update_mode true means the open device is already the boot loader, so the switch is skipped.
    // out_.update_mode is set before waiting, so a not-found or stopped outcome still says the pad
    // was sent to update mode.
    FlashOutcome Execute(bool update_mode) {
        if (!package_->image_ready()) return Finish(FlashResult::kNoPackage);
        if (!update_mode) SwitchToUpdateMode();
        out_.update_mode = true;
        if (const auto waited = WaitForBootLoader()) return Finish(*waited);
        Stage(FlashStage::kFlashing);
        return Finish(Flash());
    }

private:
    enum class QueryKind { kKeepErasedBytes, kErasedAsZero };
    struct Query {
        bool written = false;
        bool answered = false;
        uint16_t state = 0;
    };

    ReportDevice* device() const { return protocol_.device().get(); }
    void Stage(FlashStage stage) const {
        if (hooks_.stage) hooks_.stage(stage);
    }
    // The position is kept in out_ before the hook runs, so the outcome holds the last position
    // even without a progress hook.
    void Progress(int position) {
        out_.progress = position;
        if (hooks_.progress) hooks_.progress(position);
    }
    void Pause(std::chrono::milliseconds duration) const {
        if (hooks_.pause) {
            hooks_.pause(duration, stop_);
        } else {
            SleepUnlessStopped(duration, stop_);
        }
    }
    FlashOutcome Finish(FlashResult result) {
        out_.result = result;
        return out_;
    }

    // With no device open, for example after a reset, this returns false without writing.
    [[nodiscard]] bool Write(const RawReport& report) const {
        ReportDevice* d = device();
        return d && d->Write(report);
    }
    // A reply of the boot loader into a cleared buffer; false when none came within the time-out.
    [[nodiscard]] bool ReadReply(RawReport& reply) const {
        // Clearing first means that bytes left from an earlier reply are never read as part of
        // this one.
        reply.fill(0);
        ReportDevice* d = device();
        return d && d->Read(reply, protocol_.read_timeout()) > 0;
    }

    // The owner is told before ENTER_UPDATE_MODE and releases its normal-mode device after it.
    // Resetting the protocol's device then leaves WaitForBootLoader to open the boot loader
    // afresh.
    void SwitchToUpdateMode() {
        Stage(FlashStage::kSwitchingToUpdateMode);
        if (hooks_.entering_update_mode) hooks_.entering_update_mode();
        // The pad answers (or not) and restarts as its boot loader; nothing here relies on the reply.
        (void)CommandSequences(protocol_).EnterUpdateMode();
        if (hooks_.release_game_controller) hooks_.release_game_controller();
        protocol_.device().reset();
    }

    // The state word is built high byte first: high 0x12 and low 0x34 give 0x1234. The version
    // fields change only on an answered query; otherwise they keep the earlier values.
    Query SendQuery(QueryKind kind) {
        Query q;
        q.written = Write(Request(BOOT_QUERY));
        RawReport reply{};
        q.answered = q.written && ReadReply(reply);
        if (!q.answered) return q;
        q.state = static_cast<uint16_t>(reply[kBootStateHighOffset] << kByteBits | reply[kBootStateLowOffset]);
        const uint8_t major = reply[kBootVersionMajorOffset];
        const uint8_t minor = reply[kBootVersionMinorOffset];
        const bool zero_erased = kind == QueryKind::kErasedAsZero;
        out_.version_major = zero_erased ? ErasedAsZero(major) : major;
        out_.version_minor = zero_erased ? ErasedAsZero(minor) : minor;
        return q;
    }

    // Empty when the boot loader is there and ready.
    std::optional<FlashResult> WaitForBootLoader() {
        Stage(FlashStage::kWaitingForBootLoader);
        // Each try drops the device, opens through the hook, waits one second and queries. A
        // device that is found but not ready ends the wait at once without a retry. When nothing
        // is found, the query finds no device to write to, and the loop retries after 200 ms.
        // retry reaches 251 only after the 251st failed try, so there are at most 251 tries.
        for (int retry = 0;;) {
            if (stop_.stop_requested()) return FlashResult::kStopped;
            protocol_.device().reset();
            const bool found = hooks_.open_update_mode_device && hooks_.open_update_mode_device();
            ++out_.boot_loader_tries;
            Pause(FirmwareFlasher::kBootLoaderSettle);
            if (stop_.stop_requested()) return FlashResult::kStopped;
            const Query q = SendQuery(QueryKind::kErasedAsZero);
            const bool ready = q.answered && q.state == kBootReadyState;
            if (found && ready) return std::nullopt;
            if (found) return FlashResult::kBootLoaderNotReady;
            Pause(FirmwareFlasher::kBootLoaderRetryPause);
            if (++retry > FirmwareFlasher::kBootLoaderRetries) return FlashResult::kBootLoaderNotFound;
        }
    }

    FlashResult Flash() {
        // The opening query only has to be written; its answer is not needed here.
        if (!SendQuery(QueryKind::kErasedAsZero).written) return FlashResult::kWriteFailed;
        Progress(0);
        constexpr auto kFirst = static_cast<std::size_t>(FirmwareFlasher::kFirstPassPage);
        // Page kFirstPassPage is written first without an end or check. The loop skips it, and it
        // is rewritten with a check last.
        if (const auto r = WritePage(kFirst, false)) return *r;
        for (std::size_t page = 0; page < kFlashPageCount; ++page) {
            if (page == kFirst) continue;
            // A stop is looked at only between pages, so a page that has begun is always sent
            // whole.
            if (stop_.stop_requested()) return FlashResult::kStopped;
            if (const auto r = WritePage(page, true)) return *r;
        }
        if (stop_.stop_requested()) return FlashResult::kStopped;
        if (const auto r = WritePage(kFirst, true)) return *r;

        // Here 0xFF bytes are kept as they are, so the text shows the boot loader's bytes
        // unchanged. If this query gets no answer, the version from the earlier queries stays.
        const Query last = SendQuery(QueryKind::kKeepErasedBytes);
        if (!last.written) return FlashResult::kWriteFailed;
        // 128 checked pages take progress from 0 to 128; the end sets it to kProgressEnd.
        Progress(FirmwareFlasher::kProgressEnd);
        out_.controller_firmware_text = UpdateModeVersionText(out_.version_major, out_.version_minor);
        return FlashResult::kSuccess;
    }

    // Begin, eight frames and, when checked, end and check. Empty when the page went through.
    std::optional<FlashResult> WritePage(std::size_t page, bool checked) {
        RawReport reply{};
        const auto failed = [&] {
            out_.failed_page = static_cast<int>(page);
            return FlashResult::kWriteFailed;
        };
        if (!Write(PageRequest(BOOT_PAGE_BEGIN, page, static_cast<uint8_t>(page)))) return failed();
        (void)ReadReply(reply);  // read, not examined
        const auto image = std::span(package_->firmware_image()).subspan(page * kFlashPageSize, kFlashPageSize);
        for (std::size_t frame = 0; frame < kFramesPerPage; ++frame) {
            RawReport data{};
            const auto bytes = image.subspan(frame * kFlashFrameSize, kFlashFrameSize);
            std::copy(bytes.begin(), bytes.end(), data.begin() + kBootFrameDataOffset);
            if (!Write(data)) return failed();
        }
        // An unchecked page ends after its frames; no BOOT_PAGE_END is sent.
        if (!checked) return std::nullopt;

        if (!Write(Request(BOOT_PAGE_END))) return failed();
        (void)ReadReply(reply);  // read, not examined
        if (!Write(PageRequest(BOOT_PAGE_CHECK, page, kBootCheckFlag))) return failed();
        const bool answered = ReadReply(reply);
        const uint32_t expected = package_->page_checks()[page];
        // The boot loader's value is little-endian at kBootCheckValueOffset and is compared with
        // the package's value for the same page.
        const uint32_t received = ReadLe32(reply, kBootCheckValueOffset);
        // A check that did not arrive proves nothing, whatever the cleared buffer holds.
        if (!answered || received != expected) {
            out_.failed_page = static_cast<int>(page);
            out_.expected_check = expected;
            out_.received_check = received;
            out_.check_reply_missing = !answered;
            return FlashResult::kPageCheckMismatch;
        }
        Progress(out_.progress + 1);
        return std::nullopt;
    }

    CommandProtocol& protocol_;
    const FlashHooks& hooks_;
    const std::unique_ptr<FirmwareStore> package_;  // the run's own copy
    std::stop_token stop_;
    FlashOutcome out_;
};

}  // namespace

// FlashRun keeps a reference to hooks_. Run finishes before it returns, so the flasher outlives
// each run.
FirmwareFlasher::FirmwareFlasher(CommandProtocol& protocol, FlashHooks hooks)
    : protocol_(protocol), hooks_(std::move(hooks)) {}

FlashOutcome FirmwareFlasher::Run(const FirmwareStore& store, bool update_mode, std::stop_token stop) {
    return FlashRun(protocol_, hooks_, store, std::move(stop)).Execute(update_mode);
}

bool SendBootExit(ReportDevice& device) { return device.Write(Request(BOOT_EXIT)); }

// reopen is tried before any pause. polls counts failures, so 102 attempts with 101 pauses happen
// before false. A stop also gives false. The settle after success can be cut short by a stop, but
// the result is still true.
bool WaitForControllerReturn(const std::function<bool()>& reopen, const FlashPause& pause, std::stop_token stop) {
    const auto wait = [&](std::chrono::milliseconds d) {
        if (pause) {
            pause(d, stop);
        } else {
            SleepUnlessStopped(d, stop);
        }
    };
    for (int polls = 0; !reopen(); ++polls) {
        if (polls == kReturnPolls || stop.stop_requested()) return false;
        wait(kReturnPollPause);
    }
    wait(kReturnSettle);
    return true;
}

bool ReportsPackageVersion(const QString& streamed_version_text, uint32_t package_version) {
    // Bits 8–15 give the major and the low byte the minor: 0x0160 gives 0x01 and 0x60. Higher bits
    // are ignored.
    const auto major = static_cast<uint8_t>((package_version >> kByteBits) & kByteMask);
    const auto minor = static_cast<uint8_t>(package_version & kByteMask);
    const QString expected = StreamedVersionText(major, minor);
    // An empty expected text never matches, even when the streamed text is empty too.
    return !expected.isEmpty() && streamed_version_text == expected;
}

void SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    (void)wake.wait_for(lock, stop, duration, [] { return false; });
}

}  // namespace halvex::online
