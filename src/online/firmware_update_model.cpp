/*
 * Tracks the update screen's picture as a small state machine and tells the caller which job to
 * start next. Open sets kContacting. DownloadFinished and VersionLearned act only while that
 * picture is up, and move it to kServerFailure, kQuestion or kUpToDate. PressYes moves kQuestion
 * to kFlashing and sets flashing_, and FlashFinished clears it and picks the outcome picture.
 * flash_result_ keeps kFlashSucceeded only after a success, and Leave reads it together with the
 * update mode to decide on BOOT_EXIT.
 */
#include "online/firmware_update_model.h"

#include <algorithm>

#include "online/firmware_package.h"
#include "online/firmware_version_check.h"

namespace halvex {

using online::FirmwareDownloadOutcome;
using online::FlashResult;

FirmwareStep FirmwareUpdateModel::Open(bool image_ready)
{
    picture_ = FirmwarePicture::kContacting;
    // A held package skips the download, so the next step is reading the controller's version.
    return image_ready ? FirmwareStep::kLearnVersion : FirmwareStep::kDownload;
}

FirmwareStep FirmwareUpdateModel::DownloadFinished(FirmwareDownloadOutcome outcome)
{
    // An outcome that arrives after the picture has moved on is ignored and starts nothing.
    if (picture_ != FirmwarePicture::kContacting) return FirmwareStep::kNone;
    if (outcome == FirmwareDownloadOutcome::kPackageReady) return FirmwareStep::kLearnVersion;
    picture_ = FirmwarePicture::kServerFailure;
    return FirmwareStep::kNone;
}

VersionQuery FirmwareUpdateModel::HowToLearnVersion(bool update_mode, const QString& controller_text)
{
    if (update_mode) return VersionQuery::kBootLoaderQuery;
    return controller_text.isEmpty() ? VersionQuery::kStreamedVersion : VersionQuery::kHeldText;
}

void FirmwareUpdateModel::VersionLearned(const QString& controller_text, uint32_t package_version)
{
    if (picture_ != FirmwarePicture::kContacting) return;
    package_version_ = package_version;
    package_text_ = online::PackageVersionText(package_version);
    // The comparison is plain text: a package "1.60" against a controller "1.52" is newer because
    // '6' is over '5', so the question is asked; equal texts give kUpToDate.
    picture_ = online::IsNewerFirmware(package_text_, controller_text) ? FirmwarePicture::kQuestion
                                                                       : FirmwarePicture::kUpToDate;
}

FirmwareStep FirmwareUpdateModel::PressYes()
{
    if (picture_ != FirmwarePicture::kQuestion) return FirmwareStep::kNone;
    picture_ = FirmwarePicture::kFlashing;
    flashing_ = true;
    progress_ = 0;
    flash_result_ = kFlashNone;
    return FirmwareStep::kFlash;
}

void FirmwareUpdateModel::FlashProgress(int position)
{
    // Positions outside a flash are dropped. Inside one, -3 becomes 0 and anything past
    // kProgressSteps becomes kProgressSteps.
    if (flashing_) progress_ = std::clamp(position, 0, kProgressSteps);
}

void FirmwareUpdateModel::FlashFinished(const online::FlashOutcome& outcome, bool refused)
{
    if (!flashing_) return;
    flashing_ = false;
    // Nothing was sent to the pad, yet this case is shown as a data failure.
    if (refused) {
        picture_ = FirmwarePicture::kDataFailure;
        flash_result_ = kFlashNone;
        return;
    }
    switch (outcome.result) {
        case FlashResult::kSuccess:
            picture_ = FirmwarePicture::kSuccess;
            flash_result_ = kFlashSucceeded;
            return;
        case FlashResult::kBootLoaderNotFound:
        case FlashResult::kBootLoaderNotReady: picture_ = FirmwarePicture::kDeviceNotFound; break;
        case FlashResult::kPageCheckMismatch:
        case FlashResult::kWriteFailed:
        case FlashResult::kNoPackage:
        case FlashResult::kStopped: picture_ = FirmwarePicture::kDataFailure; break;
    }
    // Shown as a failure, then forgotten: leaving after it sends nothing.
    flash_result_ = kFlashNone;
}

FirmwareLeave FirmwareUpdateModel::Leave(bool update_mode) const
{
    FirmwareLeave leave;
    if (update_mode && flash_result_ == kFlashSucceeded) {
        leave.boot_exit = true;
        leave.package_version = package_version_;
    }
    return leave;
}

bool FirmwareUpdateModel::ok_shown() const
{
    switch (picture_) {
        case FirmwarePicture::kContacting:
        case FirmwarePicture::kQuestion:
        case FirmwarePicture::kFlashing: return false;
        case FirmwarePicture::kServerFailure:
        case FirmwarePicture::kUpToDate:
        case FirmwarePicture::kSuccess:
        case FirmwarePicture::kDataFailure:
        case FirmwarePicture::kDeviceNotFound: return true;
    }
    // This is reached only for a value outside the enumeration.
    return false;
}

}  // namespace halvex
