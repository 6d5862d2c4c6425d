/*
 * Jobs that run on the device link's thread for the firmware update screen. One learns the pad's
 * version in one of three ways. The flash job first reads the pad's image and saves a backup, and
 * sends nothing if that fails; it then hands ControllerPresence operations to FirmwareFlasher as
 * hooks. ExitBootLoader sends BOOT_EXIT and drops the device.
 */
#include "online/firmware_update_jobs.h"

#include <algorithm>

#include <QDateTime>

#include "controller/command_sequences.h"

namespace halvex {
namespace {

using Clock = std::chrono::steady_clock;
// The shortest time between the starts of two streamed-version reads.
constexpr std::chrono::milliseconds kStreamRetryPace{10};

// Every block arrived whole and matched its sum: the image is the pad's, fit to restore.
bool WholeImage(const ImageReadResult& read)
{
    // The session must have opened, every block's read must have succeeded, and every block report
    // must be complete.
    return read.session_opened && std::all_of(read.block_read.begin(), read.block_read.end(), [](bool ok) { return ok; }) &&
           std::all_of(read.blocks.begin(), read.blocks.end(), [](const BlockReadReport& b) { return b.complete(); });
}

}  // namespace

QString LearnControllerFirmwareText(CommandProtocol& protocol, VersionQuery how, std::stop_token stop,
                                    std::chrono::milliseconds wait)
{
    switch (how) {
        case VersionQuery::kHeldText: return {};
        case VersionQuery::kBootLoaderQuery: return protocol.QueryUpdateModeVersion();
        case VersionQuery::kStreamedVersion: break;
    }
    CommandSequences sequences(protocol);
    (void)sequences.LiveCaptureOn();
    QString text;
    const auto deadline = Clock::now() + wait;
    // Polls until a version arrives, the device is gone, a stop comes or the deadline passes; text
    // stays empty in the last three cases.
    while (!stop.stop_requested() && Clock::now() < deadline) {
        const auto read_started = Clock::now();
        if (protocol.ReadStreamedVersion(text)) break;
        // Without a pad nothing will ever come.
        if (!protocol.device()) break;
        // A pad whose reads fail at once is not read in a tight loop.
        const auto took = Clock::now() - read_started;
        // Only the rest of the pace is slept: a read that took 3 ms is followed by 7 ms.
        if (took < kStreamRetryPace) {
            online::SleepUnlessStopped(std::chrono::duration_cast<std::chrono::milliseconds>(kStreamRetryPace - took), stop);
        }
    }
    (void)sequences.StreamOff();
    return text;
}

FirmwareFlashReport RunFirmwareFlash(CommandProtocol& protocol, ControllerPresence& presence,
                                     const FirmwareFlashRequest& request, const FirmwareFlashCallbacks& callbacks,
                                     std::stop_token stop)
{
    FirmwareFlashReport report;
    // report.flash keeps its default result, kNoPackage.
    if (!request.package || !request.package->image_ready()) return report;  // kNoPackage: nothing sent

    // The backup is made only for an open pad in normal mode. A pad already in update mode goes
    // straight to flashing with an empty backup.
    if (!presence.update_mode() && presence.device_open()) {
        // The pad as it is now, kept where the user can restore it from (halvexctl activate).
        ControllerImage image = request.image;
        image.context.stick_sensitivity.fill(1);
        const ImageReadResult read = CommandSequences(protocol).ReadImage(image);
        if (!WholeImage(read)) {
            report.refused = true;
            report.backup.error = QStringLiteral("the controller's image could not be read whole");
            return report;
        }
        report.backup = online::SaveControllerBackup(image, request.backup_folder, QDateTime::currentDateTime());
        // An empty path means the save did not happen; backup.error carries its reason.
        if (report.backup.path.isEmpty()) {
            report.refused = true;
            return report;
        }
    }

    online::FlashHooks hooks;
    // The hooks capture presence by reference; the flasher is a temporary within this call, so the
    // references stay valid.
    hooks.open_update_mode_device = [&presence] { return presence.OpenUpdateModeDevice(); };
    hooks.entering_update_mode = [&presence] { presence.set_update_mode(true); };
    hooks.release_game_controller = [&presence] { presence.ReleaseGameController(); };
    hooks.stage = callbacks.stage;
    hooks.progress = callbacks.progress;
    hooks.pause = request.pause;
    // The mode is read before flashing: true makes the flasher skip ENTER_UPDATE_MODE.
    report.flash = online::FirmwareFlasher(protocol, hooks).Run(*request.package, presence.update_mode(), std::move(stop));
    return report;
}

bool ExitBootLoader(CommandProtocol& protocol)
{
    DeviceSlot& device = protocol.device();
    const bool written = device && online::SendBootExit(*device);
    // The device is dropped whether or not the write went through.
    device.reset();
    return written;
}

}  // namespace halvex
