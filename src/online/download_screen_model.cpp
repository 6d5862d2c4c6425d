/*
 * Keeps the download screen's state as plain values. ListFinished fills the rows, PressDownload
 * turns ticked ids into a batch and marks a download as running, and Apply folds each worker event
 * into frame, progress and rows. ShowFailure switches to a failure page. Row ids are positions in
 * the list outcome and stay with their row when others are removed.
 */
#include "online/download_screen_model.h"

#include <algorithm>

namespace halvex {

using online::DownloadEvent;
using online::TotalFailure;

void DownloadScreenModel::ListFinished(const online::ListOutcome& outcome) {
    if (outcome.cancelled) return;
    waiting_ = false;
    rows_.clear();
    int id = 0;
    // Three entries get ids 0, 1 and 2; after row 1 is fetched and erased, the other two keep ids
    // 0 and 2.
    for (const auto& entry : outcome.entries) rows_.push_back({id++, entry});
}

std::optional<std::vector<online::DownloadItem>> DownloadScreenModel::PressDownload(std::span<const int> selected_ids) {
    if (download_busy_ || page_ != DownloadPage::kList) return std::nullopt;
    std::vector<online::DownloadItem> batch;
    for (const DownloadRow& row : rows_) {
        const bool selected = std::find(selected_ids.begin(), selected_ids.end(), row.id) != selected_ids.end();
        // Rows that are ticked but not downloadable are skipped; the batch keeps list order, not
        // tick order.
        if (selected && row.entry.downloadable()) batch.push_back({row.id, row.entry});
    }
    if (batch.empty()) return std::nullopt;
    download_busy_ = true;
    progress_ = ProgressLook::kHidden;
    return batch;
}

void DownloadScreenModel::Apply(const DownloadEvent& event) {
    switch (event.kind) {
        case DownloadEvent::Kind::kAttempt:
            frame_ = event.frame();
            break;
        case DownloadEvent::Kind::kItemStarted:
            frame_ = event.frame();
            progress_ = ProgressLook::kFrame;
            break;
        case DownloadEvent::Kind::kItemFetched:
            frame_ = event.frame();
            progress_ = ProgressLook::kHidden;
            // A fetched row leaves the model, and SyncRows then deletes its list item.
            std::erase_if(rows_, [&](const DownloadRow& row) { return row.id == event.item; });
            break;
        case DownloadEvent::Kind::kItemFailed:
        // A total failure changes nothing here; it reaches the model through ShowFailure instead.
        case DownloadEvent::Kind::kTotalFailure:
            break;
        case DownloadEvent::Kind::kAllFetched:
            progress_ = ProgressLook::kSuccess;
            break;
        case DownloadEvent::Kind::kFinished:
            // Only kFinished clears the busy flag, so Download stays refused until the worker
            // reports that it has ended, even after failed items.
            download_busy_ = false;
            break;
    }
}

void DownloadScreenModel::ShowFailure(TotalFailure failure) {
    // kNone leaves the page and everything else unchanged.
    if (failure == TotalFailure::kNone) return;
    page_ = failure == TotalFailure::kServerContact ? DownloadPage::kServerContactFailed : DownloadPage::kDownloadFailed;
    waiting_ = false;
    progress_ = ProgressLook::kHidden;
}

}  // namespace halvex
