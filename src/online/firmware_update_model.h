#pragma once
// The rules of the firmware update screen (CUpdataFirmware) without its widgets: which picture is
// up and which of Yes / No, OK and the progress bar go with it, what the screen has to start next
// (the download, the version read, the flash), how a flash's outcome is shown, and what leaving
// does (BOOT_EXIT and the new version for the opener after a success). The screen feeds it the
// jobs' results and draws what it holds.

#include <cstdint>

#include <QString>

#include "online/firmware_download.h"
#include "online/firmware_flasher.h"

namespace halvex {

enum class FirmwarePicture {
    kContacting,      // fetching the package, learning the controller's version; nothing to press
    kServerFailure,   // no server, download or package failure; OK
    kQuestion,        // newer firmware; Yes / No
    kUpToDate,        // the controller's version is not older than the package's; OK
    kFlashing,        // switching to update mode, waiting for the boot loader, flashing; progress bar
    kSuccess,         // OK
    kDataFailure,     // a write failed or a page check differed; OK
    kDeviceNotFound,  // the boot loader did not appear, or is not ready; OK
};

// What the screen starts after a step.
enum class FirmwareStep {
    kNone,
    kDownload,      // the package download job
    kLearnVersion,  // the controller's version, as VersionQuery says
    kFlash,         // the flashing job
};

// How the controller's version text is learned once a package is held.
enum class VersionQuery {
    kHeldText,         // known from before (normal mode): no traffic
    kBootLoaderQuery,  // update mode: BOOT_QUERY
    kStreamedVersion,  // normal mode, not known yet: the streamed report's version
};

// The flash's result as the screen keeps it until it is left.
enum FlashResultCode : int {
    kFlashNone = 0,
    kFlashCheckMismatch = 1,
    kFlashWriteFailed = 2,
    kFlashSucceeded = 3,
};

// What leaving the screen does.
struct FirmwareLeave {
    bool boot_exit = false;        // BOOT_EXIT to the boot loader, then WM_FIRMWARE_UPDATED
    uint32_t package_version = 0;  // its wParam: major x 256 + minor
};

class FirmwareUpdateModel {
public:
    // Entry: a held package is handled at once (kLearnVersion); otherwise the download starts.
    [[nodiscard]] FirmwareStep Open(bool image_ready);
    // The download's outcome: a package (kLearnVersion) or the server failure picture.
    [[nodiscard]] FirmwareStep DownloadFinished(online::FirmwareDownloadOutcome outcome);
    [[nodiscard]] static VersionQuery HowToLearnVersion(bool update_mode, const QString& controller_text);
    // The controller's version text against the package's: the question when it is older.
    void VersionLearned(const QString& controller_text, uint32_t package_version);

    // Yes: only while the question is up.
    [[nodiscard]] FirmwareStep PressYes();
    // Progress bar position, 0..129.
    void FlashProgress(int position);
    // The flashing job's end. refused: the pad's image could not be backed up, nothing was sent.
    void FlashFinished(const online::FlashOutcome& outcome, bool refused);

    // While a flash runs the screen cannot be left.
    [[nodiscard]] bool can_leave() const { return !flashing_; }
    // Leaving: BOOT_EXIT and the new version only in update mode after a success.
    [[nodiscard]] FirmwareLeave Leave(bool update_mode) const;

    [[nodiscard]] FirmwarePicture picture() const { return picture_; }
    [[nodiscard]] bool yes_no_shown() const { return picture_ == FirmwarePicture::kQuestion; }
    [[nodiscard]] bool ok_shown() const;
    [[nodiscard]] bool progress_shown() const { return picture_ == FirmwarePicture::kFlashing; }
    [[nodiscard]] int progress() const { return progress_; }
    [[nodiscard]] bool flashing() const { return flashing_; }
    [[nodiscard]] int flash_result() const { return flash_result_; }
    [[nodiscard]] uint32_t package_version() const { return package_version_; }
    // "%x" of the package version with a point before its last two digits (0x0152: "1.52").
    [[nodiscard]] const QString& package_text() const { return package_text_; }

    static constexpr int kProgressSteps = online::FirmwareFlasher::kProgressEnd;

private:
    FirmwarePicture picture_ = FirmwarePicture::kContacting;
    bool flashing_ = false;
    int progress_ = 0;
    int flash_result_ = kFlashNone;
    uint32_t package_version_ = 0;
    QString package_text_;
};

}  // namespace halvex
