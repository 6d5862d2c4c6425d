#pragma once
// The rules of the profile download screen (CDownLoadProfile) without its widgets: the list rows,
// which page is up, what the progress picture shows, and whether a download runs. The screen feeds
// it the workers' results and draws what it holds.

#include <optional>
#include <span>
#include <vector>

#include <QString>

#include "online/profile_download.h"

namespace halvex {

enum class DownloadPage {
    kList,               // the list, Download and close
    kServerContactFailed,// "Download\contacserverfail.png" and OK only
    kDownloadFailed,     // "Download\Faileddownload.png" and OK only
};

enum class ProgressLook { kHidden, kFrame, kSuccess };

struct DownloadRow {
    int id = 0;
    online::ProfileListEntry entry;
};

class DownloadScreenModel {
public:
    [[nodiscard]] DownloadPage page() const { return page_; }
    [[nodiscard]] bool waiting_text_visible() const { return waiting_; }
    [[nodiscard]] const std::vector<DownloadRow>& rows() const { return rows_; }
    [[nodiscard]] bool download_busy() const { return download_busy_; }
    [[nodiscard]] ProgressLook progress() const { return progress_; }
    [[nodiscard]] int frame() const { return frame_; }

    // The list worker's outcome: rows in list order (ids 0, 1, ...) and the waiting text goes. A
    // total failure reaches the screen as its message (ShowFailure); a cancelled outcome changes
    // nothing.
    void ListFinished(const online::ListOutcome& outcome);

    // "Download" with the ids of the selected rows: the batch to fetch, in list order, or nothing
    // when no downloadable row is selected or a download runs. download_busy is set here, before
    // any worker starts, so a second press cannot start a second download.
    [[nodiscard]] std::optional<std::vector<online::DownloadItem>> PressDownload(std::span<const int> selected_ids);

    // One report of the download worker (a total failure comes as its message: ShowFailure).
    void Apply(const online::DownloadEvent& event);

    // A total failure as its message brings it: only that page and OK stay.
    void ShowFailure(online::TotalFailure failure);

private:
    DownloadPage page_ = DownloadPage::kList;
    bool waiting_ = true;
    std::vector<DownloadRow> rows_;
    bool download_busy_ = false;
    ProgressLook progress_ = ProgressLook::kHidden;
    int frame_ = 0;
};

}  // namespace halvex
