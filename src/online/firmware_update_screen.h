#pragma once
// The firmware update screen (CUpdataFirmware, general settings' button 1205): fetches the package
// (or takes the one held from an earlier opening), learns the controller's version, asks whether to
// update, flashes through the boot loader with a progress bar, and shows the outcome. On leaving
// after a success it restarts the pad into the new firmware (BOOT_EXIT) and tells the screen that
// opened it the new version (WM_FIRMWARE_UPDATED).
//
// The download is a job on the job runner, stopped when the screen closes. The version read and
// the flash are device-link jobs; the flash holds the link exclusively, and the screen cannot be
// left while it runs. Results and progress arrive as posted events, never as waits.

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

#include "layout/firmware_layout.h"
#include "online/controller_backup.h"
#include "online/firmware_download.h"
#include "online/firmware_flasher.h"
#include "online/firmware_update_jobs.h"
#include "online/firmware_update_model.h"
#include "online/firmware_update_state.h"
#include "online/job_runner.h"
#include "ui/hosted_screen.h"

namespace halvex {

class BlockProgressBar;

struct FirmwareUpdateOptions {
    // Lives for the whole run: the held package and the controller's version text.
    FirmwareUpdateState* held = nullptr;
    // The package download (a job's body, with the run's server settings and key); empty: no server.
    std::function<online::FirmwareDownload(std::stop_token)> download;
    // Where the pad's image is saved before it is switched to update mode.
    QString backup_folder;
    // Pauses of the flash (the boot loader's settle and retry); empty: real ones.
    online::FlashPause pause;
    std::chrono::milliseconds version_wait = kStreamedVersionWait;
};

class CUpdataFirmware : public HostedScreen {
    Q_OBJECT
public:
    // Cells of the progress bar: three of its 129 steps to a cell.
    static constexpr int kProgressCells = 43;

    CUpdataFirmware(ScreenHost& host, FirmwareUpdateOptions options);
    ~CUpdataFirmware() override;

    [[nodiscard]] const FirmwareUpdateModel& model() const { return model_; }
    [[nodiscard]] BlockProgressBar& progress_bar() const { return *progress_; }
    // The backup written before the last flash switched the pad, or why there is none.
    [[nodiscard]] const online::ControllerBackup& backup() const { return backup_; }
    // Picture name of a picture state, as the layout table names it.
    [[nodiscard]] static QString PictureOf(FirmwarePicture picture);

    // The jobs' results, as they arrive on this thread.
    void OnDownloadFinished(const online::FirmwareDownload& download);
    void OnVersionLearned(VersionQuery how, const QString& text);
    void OnFlashProgress(int position);
    void OnFlashFinished(const FirmwareFlashReport& report);

    // Yes, and leaving (No, OK, Escape): what the buttons do.
    void PressYes();
    void Leave();

protected:
    void OnCommand(int id) override;
    bool OnControlMessage(const ControlMessageEvent& message) override;
    void OnClose() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] FirmwareUpdateState& held() { return *held_; }
    void Step(FirmwareStep step);
    void StartDownload();
    void LearnVersion();
    void StartFlash();
    void StopJobs();
    void Render();

    FirmwareUpdateOptions options_;
    std::unique_ptr<FirmwareUpdateState> own_held_;  // only when the options hold none
    FirmwareUpdateState* held_ = nullptr;
    FirmwareUpdateModel model_;
    online::ControllerBackup backup_;
    JobHandle download_job_;
    std::stop_source version_job_{std::nostopstate};
    BlockProgressBar* progress_ = nullptr;
};

}  // namespace halvex
