// The firmware update screen's rules without its widgets: the steps after each result, the
// version comparison on text, how a flash's outcome is shown, and what leaving does.
#include <gtest/gtest.h>

#include "online/firmware_update_model.h"

namespace halvex {
namespace {

using online::FirmwareDownloadOutcome;
using online::FlashOutcome;
using online::FlashResult;

// Builds a model that already holds a package, so Open(true) skips the download and goes straight
// to learning the version. The controller's "1.52" is then set against the package version, which
// with the default 0x0160 reads "1.60". "1.52" sorts below that as text, so the model must be at
// the question.
FirmwareUpdateModel AtQuestion(uint32_t package_version = 0x0160)
{
    FirmwareUpdateModel model;
    EXPECT_EQ(model.Open(true), FirmwareStep::kLearnVersion);
    model.VersionLearned(QStringLiteral("1.52"), package_version);
    EXPECT_EQ(model.picture(), FirmwarePicture::kQuestion);
    return model;
}

// A FlashOutcome carrying only the result under test. Every other field keeps its default, so the
// flash tests vary nothing but the result.
FlashOutcome Outcome(FlashResult result)
{
    FlashOutcome outcome;
    outcome.result = result;
    return outcome;
}

// Open's argument says whether a package is already held. Without one the model downloads and
// shows only the contacting picture, with no button or bar, and it may still be left.
TEST(FirmwareUpdateModel, EntryDownloadsUnlessAPackageIsHeldAndShowsOnlyTheContactingPicture)
{
    FirmwareUpdateModel model;
    EXPECT_EQ(model.Open(false), FirmwareStep::kDownload);
    EXPECT_EQ(model.picture(), FirmwarePicture::kContacting);
    EXPECT_FALSE(model.ok_shown() || model.yes_no_shown() || model.progress_shown());
    EXPECT_TRUE(model.can_leave());
    EXPECT_EQ(FirmwareUpdateModel().Open(true), FirmwareStep::kLearnVersion);
}

TEST(FirmwareUpdateModel, DownloadOutcomes)
{
    // Both download failures end the steps and show the server failure with OK. A ready package
    // moves on to learning the version while the contacting picture stays.
    const struct {
        FirmwareDownloadOutcome outcome;
        FirmwareStep step;
        FirmwarePicture picture;
    } cases[] = {
        {FirmwareDownloadOutcome::kNoServer, FirmwareStep::kNone, FirmwarePicture::kServerFailure},
        {FirmwareDownloadOutcome::kDownloadFailed, FirmwareStep::kNone, FirmwarePicture::kServerFailure},
        {FirmwareDownloadOutcome::kPackageReady, FirmwareStep::kLearnVersion, FirmwarePicture::kContacting},
    };
    for (const auto& c : cases) {
        FirmwareUpdateModel model;
        (void)model.Open(false);
        EXPECT_EQ(model.DownloadFinished(c.outcome), c.step);
        EXPECT_EQ(model.picture(), c.picture);
        EXPECT_EQ(model.ok_shown(), c.picture == FirmwarePicture::kServerFailure);
    }
    // A result that comes after the screen moved on changes nothing.
    FirmwareUpdateModel asked = AtQuestion();
    // The model built by AtQuestion has already learned the version, so this download result is
    // stale: it yields no step and leaves the question in place.
    EXPECT_EQ(asked.DownloadFinished(FirmwareDownloadOutcome::kNoServer), FirmwareStep::kNone);
    EXPECT_EQ(asked.picture(), FirmwarePicture::kQuestion);
}

TEST(FirmwareUpdateModel, TheVersionIsQueriedInUpdateModeStreamedWhenUnknownAndOtherwiseKept)
{
    // In update mode the boot loader is always asked, even when a text is held. Outside it, the
    // version is streamed only when no text is held; otherwise the held text is kept.
    EXPECT_EQ(FirmwareUpdateModel::HowToLearnVersion(true, QString()), VersionQuery::kBootLoaderQuery);
    EXPECT_EQ(FirmwareUpdateModel::HowToLearnVersion(true, QStringLiteral("1.52")), VersionQuery::kBootLoaderQuery);
    EXPECT_EQ(FirmwareUpdateModel::HowToLearnVersion(false, QString()), VersionQuery::kStreamedVersion);
    EXPECT_EQ(FirmwareUpdateModel::HowToLearnVersion(false, QStringLiteral("1.52")), VersionQuery::kHeldText);
}

TEST(FirmwareUpdateModel, QuestionOnlyWhenTheControllersTextIsBelowThePackagesText)
{
    // The package text writes each byte of the version in hex and leaves out a zero major. So
    // 0x0105 reads "1.05", 0x1003 reads "10.03" and 0x52 reads ".52". The comparison is plain text
    // order. "1.5" is above "1.05" because '5' > '0', and "9.99" is above "10.03" because '9' >
    // '1'. An empty version sorts below anything, so it asks.
    const struct {
        const char* controller;
        uint32_t package;
        const char* package_text;
        FirmwarePicture picture;
    } cases[] = {
        {"1.52", 0x0152, "1.52", FirmwarePicture::kUpToDate},
        {"1.50", 0x0152, "1.52", FirmwarePicture::kQuestion},
        {"1.60", 0x0152, "1.52", FirmwarePicture::kUpToDate},
        {"1.5", 0x0105, "1.05", FirmwarePicture::kUpToDate},  // text order, not numbers
        {"", 0x0152, "1.52", FirmwarePicture::kQuestion},     // no version learned
        {"0.00", 0x0152, "1.52", FirmwarePicture::kQuestion}, // boot loader without firmware
        {"9.99", 0x1003, "10.03", FirmwarePicture::kUpToDate},
        {"1.52", 0x52, ".52", FirmwarePicture::kUpToDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller);
        FirmwareUpdateModel model;
        (void)model.Open(true);
        model.VersionLearned(QString::fromLatin1(c.controller), c.package);
        EXPECT_EQ(model.package_text(), QString::fromLatin1(c.package_text));
        EXPECT_EQ(model.picture(), c.picture);
        // Only the question shows Yes and No, and only up to date shows OK, so each case checks
        // both sets of buttons.
        EXPECT_EQ(model.yes_no_shown(), c.picture == FirmwarePicture::kQuestion);
        EXPECT_EQ(model.ok_shown(), c.picture == FirmwarePicture::kUpToDate);
    }
}

// Yes acts only at the question. It moves the model to flashing with the bar shown and leaving
// refused.
TEST(FirmwareUpdateModel, YesStartsOneFlashWhichCannotBeLeftUntilItEnds)
{
    FirmwareUpdateModel model = AtQuestion();
    EXPECT_EQ(model.PressYes(), FirmwareStep::kFlash);
    EXPECT_EQ(model.picture(), FirmwarePicture::kFlashing);
    EXPECT_TRUE(model.progress_shown());
    EXPECT_FALSE(model.ok_shown() || model.yes_no_shown());
    EXPECT_FALSE(model.can_leave());
    EXPECT_EQ(model.PressYes(), FirmwareStep::kNone);  // a second press starts nothing
    // A report of 200 still leaves progress at 129, which is the bar's step count.
    model.FlashProgress(0);
    model.FlashProgress(200);
    EXPECT_EQ(model.progress(), 129);
    // Once the flash ends, leaving is allowed again and the bar is hidden.
    model.FlashFinished(Outcome(FlashResult::kSuccess), false);
    EXPECT_TRUE(model.can_leave());
    EXPECT_FALSE(model.progress_shown());
    EXPECT_EQ(model.PressYes(), FirmwareStep::kNone);

    // A model that is still downloading has no question, so Yes starts nothing.
    FirmwareUpdateModel not_asked;
    (void)not_asked.Open(false);
    EXPECT_EQ(not_asked.PressYes(), FirmwareStep::kNone);
}

TEST(FirmwareUpdateModel, FlashOutcomesAndWhatLeavingThenDoes)
{
    // Only kSuccess gives the success picture and kFlashSucceeded. Every failure shows OK and
    // leaves flash_result at kFlashNone. A refused flash (no backup made) shows the data failure
    // as well.
    const struct {
        FlashResult result;
        bool refused;
        FirmwarePicture picture;
        bool boot_exit;  // when left in update mode
    } cases[] = {
        {FlashResult::kSuccess, false, FirmwarePicture::kSuccess, true},
        {FlashResult::kPageCheckMismatch, false, FirmwarePicture::kDataFailure, false},
        {FlashResult::kWriteFailed, false, FirmwarePicture::kDataFailure, false},
        {FlashResult::kBootLoaderNotFound, false, FirmwarePicture::kDeviceNotFound, false},
        {FlashResult::kBootLoaderNotReady, false, FirmwarePicture::kDeviceNotFound, false},
        {FlashResult::kNoPackage, false, FirmwarePicture::kDataFailure, false},
        {FlashResult::kStopped, false, FirmwarePicture::kDataFailure, false},
        {FlashResult::kNoPackage, true, FirmwarePicture::kDataFailure, false},  // no backup: nothing sent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        FirmwareUpdateModel model = AtQuestion(0x0160);
        (void)model.PressYes();
        model.FlashFinished(Outcome(c.result), c.refused);
        EXPECT_EQ(model.picture(), c.picture);
        EXPECT_TRUE(model.ok_shown());
        EXPECT_EQ(model.flash_result(), c.boot_exit ? kFlashSucceeded : kFlashNone);
        // Leaving in update mode asks for BOOT_EXIT and passes on the package version only after a
        // success; otherwise the version is 0.
        const FirmwareLeave in_update_mode = model.Leave(true);
        EXPECT_EQ(in_update_mode.boot_exit, c.boot_exit);
        EXPECT_EQ(in_update_mode.package_version, c.boot_exit ? 0x0160u : 0u);
        // Leaving outside update mode never asks for BOOT_EXIT, whatever the flash did.
        EXPECT_FALSE(model.Leave(false).boot_exit);
    }
    // Leaving before any flash sends nothing.
    EXPECT_FALSE(AtQuestion().Leave(true).boot_exit);
}

}  // namespace
}  // namespace halvex
