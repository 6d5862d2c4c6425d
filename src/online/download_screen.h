#pragma once
// The profile download screen (CDownLoadProfile, main button 1002): the profiles the maker
// publishes, ticked for download into "Zelvoprofile/". A list job fetches the list when the screen
// opens; "Download" starts a download job for the ticked rows. Both report through posted
// results, never touch a widget, and are asked to stop the moment the screen closes; whatever they
// post after that is dropped.

#include <array>
#include <functional>
#include <memory>

#include <QLabel>
#include <QString>

#include "layout/download_layout.h"
#include "online/download_screen_model.h"
#include "online/job_runner.h"
#include "online/profile_source.h"
#include "ui/fitted_text.h"
#include "ui/hosted_screen.h"
#include "ui/picture.h"

namespace halvex {

class CMaskStatic;
class CTransparentListBox;

struct DownloadScreenOptions {
    QString data_folder;  // profiles go to data_folder + "Zelvoprofile/"
    // Made once per screen; the list and every batch share it (and its connection).
    std::function<std::shared_ptr<online::ProfileSource>()> make_source;
};

class CDownLoadProfile : public HostedScreen {
    Q_OBJECT
public:
    CDownLoadProfile(ScreenHost& host, DownloadScreenOptions options);
    ~CDownLoadProfile() override;

    [[nodiscard]] const DownloadScreenModel& model() const { return model_; }
    [[nodiscard]] bool download_busy() const { return model_.download_busy(); }
    [[nodiscard]] CTransparentListBox& list() const { return *list_; }
    [[nodiscard]] QLabel& waiting_text() const { return *waiting_; }
    [[nodiscard]] const TextFit& waiting_fit() const { return waiting_fit_; }
    [[nodiscard]] CMaskStatic& progress() const { return *progress_; }
    [[nodiscard]] QString download_folder() const;

    // The workers' results, as they arrive on this thread.
    void OnListFinished(const online::ListOutcome& outcome);
    void OnDownloadEvent(const online::DownloadEvent& event);

protected:
    void OnCommand(int id) override;
    bool OnControlMessage(const ControlMessageEvent& message) override;
    void OnClose() override;

private:
    void SetUpWaitingText();
    void SetUpList();
    void StartListJob();
    void StartDownload();
    void StopJobs();
    void ReleaseSource();
    void SyncRows();
    void Render();

    DownloadScreenOptions options_;
    DownloadScreenModel model_;
    std::shared_ptr<online::ProfileSource> source_;
    JobHandle list_job_;
    JobHandle download_job_;
    CTransparentListBox* list_ = nullptr;
    QLabel* waiting_ = nullptr;
    TextFit waiting_fit_;
    CMaskStatic* progress_ = nullptr;
    std::array<Picture, layout::download::kFrames.size()> frames_;
    Picture success_;
};

}  // namespace halvex
