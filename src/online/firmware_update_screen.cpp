/*
 * Drives the firmware update screen. The constructor builds the Yes, No and OK buttons and the
 * progress bar, asks the model for the first step, and Step starts the matching job. Each result
 * comes back on this thread and is handed to model_; a download's result arrives through a control
 * message the screen sends itself. Render then redraws from the model alone. held() is the state
 * shared with later openings: the downloaded package and the controller's version text. OnClose
 * stops the jobs and, after a successful flash in update mode, submits BOOT_EXIT and tells the
 * opener.
 */
#include "online/firmware_update_screen.h"

#include <QKeyEvent>

#include "controller/device_link.h"
#include "ui/block_progress_bar.h"
#include "ui/hover_button.h"
#include "ui/layout_geometry.h"
#include "ui/screen_host.h"

namespace halvex {
namespace {

namespace table = layout::firmware;

using Layout = ScreenLayout<table::kControls>;

constexpr char kProgressName[] = "Firmware update progress";

}  // namespace

CUpdataFirmware::CUpdataFirmware(ScreenHost& host, FirmwareUpdateOptions options)
    : HostedScreen(host, nullptr, SwallowedKeys::EnterSpace), options_(std::move(options))
{
    // Without shared state from the options, the screen keeps its own, so nothing it learns
    // outlives this opening.
    held_ = options_.held;
    if (held_ == nullptr) {
        own_held_ = std::make_unique<FirmwareUpdateState>();
        held_ = own_held_.get();
    }
    SetBackground(ToQString(table::kBackground));
    for (const int id : {table::kYes, table::kNo, table::kOk}) {
        const layout::Row& row = Layout::Row(id);
        (void)AddButton(id, ToQString(row.picture), ToQRect(row.rect), ToQString(row.name));
    }
    progress_ = new BlockProgressBar(FirmwareUpdateModel::kProgressSteps, this, BlockBarLook::Skinned(kProgressCells));
    Place(progress_, ToQRect(Layout::Row(table::kProgress).rect));
    progress_->setAccessibleName(QString::fromLatin1(kProgressName));
    RegisterControl(table::kProgress, progress_);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    // Render runs before Step so the contacting picture is up while the first job runs.
    const FirmwareStep first = model_.Open(held().store.image_ready());
    Render();
    Step(first);
}

// A stop request on a job that has finished or never started does nothing.
CUpdataFirmware::~CUpdataFirmware() { StopJobs(); }

QString CUpdataFirmware::PictureOf(FirmwarePicture picture)
{
    switch (picture) {
        case FirmwarePicture::kContacting: return ToQString(table::kContacting);
        case FirmwarePicture::kServerFailure: return ToQString(table::kNoServer);
        case FirmwarePicture::kQuestion: return ToQString(table::kQuestion);
        case FirmwarePicture::kUpToDate: return ToQString(table::kLatest);
        case FirmwarePicture::kFlashing: return ToQString(table::kFlashing);
        case FirmwarePicture::kSuccess: return ToQString(table::kSuccess);
        case FirmwarePicture::kDataFailure: return ToQString(table::kFailed);
        case FirmwarePicture::kDeviceNotFound: return ToQString(table::kNotFound);
    }
    return {};
}

void CUpdataFirmware::Step(FirmwareStep step)
{
    switch (step) {
        case FirmwareStep::kNone: break;
        case FirmwareStep::kDownload: StartDownload(); break;
        case FirmwareStep::kLearnVersion: LearnVersion(); break;
        case FirmwareStep::kFlash: StartFlash(); break;
    }
}

void CUpdataFirmware::StartDownload()
{
    // An empty download function means no server. The screen goes to the server failure picture
    // through the same message a failed download sends.
    if (!options_.download) {
        SendMessage(this, WM_FW_NO_SERVER);
        return;
    }
    download_job_ = host().jobs().Start(
        *this, [download = options_.download](std::stop_token stop, JobPost<CUpdataFirmware> post) {
            // The result is wrapped in a shared_ptr so the posted delivery lambda stays copyable,
            // as JobPost requires.
            auto result = std::make_shared<online::FirmwareDownload>(download(stop));
            // A screen that has gone asked for the stop: nothing is left to tell.
            if (result->stopped || stop.stop_requested()) return;
            post([result](CUpdataFirmware& screen) { screen.OnDownloadFinished(*result); });
        });
}

void CUpdataFirmware::OnDownloadFinished(const online::FirmwareDownload& download)
{
    if (closing()) return;
    // A package outcome counts only with a store attached. The store is copied into held() so that
    // a later opening can skip the download.
    if (download.outcome == online::FirmwareDownloadOutcome::kPackageReady && download.store) {
        held().store = *download.store;
        SendMessage(this, WM_FW_PACKAGE_READY);
        return;
    }
    // Any failure drops the held package. kNoServer and the other failures differ only in the
    // message sent.
    online::ClearFirmwareStore(held().store);
    SendMessage(this, download.outcome == online::FirmwareDownloadOutcome::kNoServer ? WM_FW_NO_SERVER
                                                                                      : WM_FW_DOWNLOAD_FAILED);
}

bool CUpdataFirmware::OnControlMessage(const ControlMessageEvent& message)
{
    switch (message.message()) {
        case WM_FW_NO_SERVER:
        case WM_FW_DOWNLOAD_FAILED:
            (void)model_.DownloadFinished(online::FirmwareDownloadOutcome::kDownloadFailed);
            break;
        case WM_FW_PACKAGE_READY:
            // Only a held package leads on; a message without one is a failure like any other.
            Step(model_.DownloadFinished(held().store.image_ready() ? online::FirmwareDownloadOutcome::kPackageReady
                                                                    : online::FirmwareDownloadOutcome::kDownloadFailed));
            break;
        // Messages not handled here go to the base class; handled ones redraw and return true.
        default: return HostedScreen::OnControlMessage(message);
    }
    Render();
    return true;
}

void CUpdataFirmware::LearnVersion()
{
    DeviceLink& link = host().device_link();
    const VersionQuery how = FirmwareUpdateModel::HowToLearnVersion(link.update_mode(), held().controller_firmware_text);
    // A version text already held in normal mode needs no link traffic and is handled at once.
    if (how == VersionQuery::kHeldText) {
        OnVersionLearned(how, held().controller_firmware_text);
        return;
    }
    version_job_ = link.Submit(
        this,
        [how, wait = options_.version_wait](LinkSession& session) {
            // This runs on the device link. how chooses between the boot loader query and the
            // streamed report, and version_wait bounds the wait.
            return LearnControllerFirmwareText(session.protocol(), how, session.stop_token(), wait);
        },
        [this, how](const QString& text) { OnVersionLearned(how, text); });
}

void CUpdataFirmware::OnVersionLearned(VersionQuery how, const QString& text)
{
    if (closing()) return;
    // Only a freshly read text replaces the held one; the model then compares it with the held
    // package's version.
    if (how != VersionQuery::kHeldText) held().controller_firmware_text = text;
    model_.VersionLearned(held().controller_firmware_text, held().store.package_version());
    Render();
}

void CUpdataFirmware::PressYes()
{
    if (closing()) return;
    Step(model_.PressYes());
    Render();
}

void CUpdataFirmware::StartFlash()
{
    // The job flashes its own copy: the held package may be replaced meanwhile, never half-read.
    FirmwareFlashRequest request;
    // Each flash gets its own snapshot of the package, and the pad's image and backup folder go
    // along with it.
    request.package = std::make_shared<const online::FirmwareStore>(held().store);
    request.image = host().image();
    request.backup_folder = options_.backup_folder;
    request.pause = options_.pause;
    // The wait cursor stays until OnFlashFinished unsets it.
    setCursor(Qt::WaitCursor);
    // Progress goes through the session, which drops it once this screen is gone.
    (void)host().device_link().Submit(
        this,
        [request = std::move(request), receiver = this](LinkSession& session) {
            FirmwareFlashCallbacks callbacks;
            callbacks.progress = [&session, receiver](int position) {
                // Each position is posted back through the session instead of touching the widgets
                // from the link's thread.
                session.Post([receiver, position] { receiver->OnFlashProgress(position); });
            };
            return RunFirmwareFlash(session.protocol(), *session.presence(), request, callbacks,
                                    session.stop_token());
        },
        [this](const FirmwareFlashReport& report) { OnFlashFinished(report); }, JobOptions{.exclusive = true});
}

void CUpdataFirmware::OnFlashProgress(int position)
{
    model_.FlashProgress(position);
    progress_->SetDone(model_.progress());
}

void CUpdataFirmware::OnFlashFinished(const FirmwareFlashReport& report)
{
    unsetCursor();
    backup_ = report.backup;
    model_.FlashFinished(report.flash, report.refused);
    // After a success, the held text becomes the version the flash reported, so a later opening
    // compares against the new firmware.
    if (model_.flash_result() == kFlashSucceeded) held().controller_firmware_text = report.flash.controller_firmware_text;
    Render();
}

void CUpdataFirmware::OnCommand(int id)
{
    switch (id) {
        case table::kYes: PressYes(); break;
        case table::kNo:
        case table::kOk: Leave(); break;
        default: break;
    }
}

void CUpdataFirmware::keyPressEvent(QKeyEvent* event)
{
    // Escape is this screen's Cancel. Taken here either way: it must not reach the window below.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Leave();
        return;
    }
    HostedScreen::keyPressEvent(event);
}

void CUpdataFirmware::Leave()
{
    // Ignored while a flash runs or the screen is already closing, so No, OK and Escape cannot
    // interrupt flashing.
    if (closing() || !model_.can_leave()) return;
    Close();
}

void CUpdataFirmware::OnClose()
{
    StopJobs();
    // The jobs are stopped first. The leave plan then depends on the link's mode at this moment,
    // not on its mode when the flash ran.
    const FirmwareLeave leave = model_.Leave(host().device_link().update_mode());
    if (!leave.boot_exit) return;
    // The pad restarts into the new firmware, which may report another version than the boot
    // loader did: the next opening learns it from the pad again instead of asking with this text.
    held().controller_firmware_text.clear();
    // Into the new firmware; run even when the program is quitting meanwhile.
    (void)host().device_link().Submit(
        nullptr, [](LinkSession& session) { return ExitBootLoader(session.protocol()); }, nullptr,
        JobOptions{.exclusive = true, .at_close = AtClose::kRun});
    // The opener, if there is one, receives the package version as wParam and 0 as lParam.
    if (QObject* to = opener()) SendMessage(to, WM_FIRMWARE_UPDATED, static_cast<intptr_t>(leave.package_version), 0);
}

void CUpdataFirmware::StopJobs()
{
    // These calls only ask the jobs to stop; neither waits for a job to end.
    download_job_.RequestStop();
    version_job_.request_stop();
}

void CUpdataFirmware::Render()
{
    // Every widget's state is read from the model, so calling Render again gives the same screen.
    SetOverlay(PictureOf(model_.picture()));
    Control(table::kYes)->setVisible(model_.yes_no_shown());
    Control(table::kNo)->setVisible(model_.yes_no_shown());
    Control(table::kOk)->setVisible(model_.ok_shown());
    progress_->SetDone(model_.progress());
    progress_->setVisible(model_.progress_shown());
}

}  // namespace halvex
