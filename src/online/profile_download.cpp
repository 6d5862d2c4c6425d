/*
 * Runs the two blocking jobs of the profile download against a ProfileSource: RunListWorker
 * fetches and parses the list, and RunDownloadWorker fetches a batch of entries into a folder.
 * Both make up to kAttempts attempts, look the server's name up only when the source holds no open
 * connection, and stop once the stop token fires. The download worker keeps per-item progress
 * across attempts, so an item already fetched is not fetched again. It reports each step through
 * the report callback and ends with kFinished unless the run is cancelled.
 */
#include "online/profile_download.h"

#include <algorithm>
#include <system_error>

#include "online/sftp_libssh2.h"

namespace halvex::online {

// The failure comes from the last attempt that set status. Example: a failed lookup (1), then a
// failed transfer (2), then a failed lookup again gives kServerContact. A failed lookup tries no
// transfer, so last_code keeps the previous transfer's code.
ListOutcome RunListWorker(ProfileSource& source, const AnsiCodePage& code_page, std::stop_token stop) {
    ListOutcome outcome;
    int status = 0;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (stop.stop_requested()) break;
        outcome.attempts = attempt;
        // Only a new connection needs the name; a kept one is asked directly.
        if (!source.connected() && !source.Resolve()) {
            status = 1;
            continue;
        }
        QByteArray bytes;
        const int rc = source.FetchList(bytes, stop);
        outcome.last_code = rc;
        if (rc == kSftpOk) {
            outcome.entries = ParseProfileList(bytes, code_page);
            return outcome;
        }
        if (rc == kSftpCancelled) break;
        // kSftpNoConnection counts as not reaching the server; any other failing code counts as a
        // failed transfer.
        status = rc == kSftpNoConnection ? 1 : 2;
    }
    // A cancel returns with no failure set, so the caller can tell it apart from giving up.
    if (stop.stop_requested()) {
        outcome.cancelled = true;
        return outcome;
    }
    outcome.failure = status == 1 ? TotalFailure::kServerContact : TotalFailure::kDownload;
    return outcome;
}

DownloadOutcome RunDownloadWorker(ProfileSource& source, const std::vector<DownloadItem>& batch,
                                  const std::filesystem::path& folder, std::stop_token stop,
                                  const DownloadReport& report) {
    DownloadOutcome outcome;
    // Items the walk never reaches keep kNotTried, so last_code separates untried items from
    // failed ones.
    outcome.last_code.assign(batch.size(), kNotTried);
    // Nothing is reported once the screen has gone.
    const auto tell = [&](DownloadEvent event) {
        if (!stop.stop_requested() && report) report(event);
    };
    std::vector<bool> done(batch.size(), false);
    const int selected = static_cast<int>(batch.size());
    int downloaded = 0;
    int status = 0;
    std::error_code ignored;
    // Any error here is discarded and not reported.
    std::filesystem::create_directories(folder, ignored);

    // The loop ends early once every item is fetched. An empty batch makes no attempt and goes
    // straight to kAllFetched.
    for (int attempt = 1; attempt <= kAttempts && downloaded < selected; ++attempt) {
        if (stop.stop_requested()) break;
        tell({.kind = DownloadEvent::Kind::kAttempt, .attempt = attempt, .downloaded = downloaded});
        if (!source.connected() && !source.Resolve()) {
            status = 1;
            continue;
        }
        // Walks from the last index down to 0. Because i-- > 0 tests before it decrements, index 0
        // is visited and the unsigned index never wraps.
        for (std::size_t i = batch.size(); i-- > 0;) {
            if (done[i]) continue;
            const DownloadItem& item = batch[i];
            tell({.kind = DownloadEvent::Kind::kItemStarted, .attempt = attempt, .item = item.id, .downloaded = downloaded});
            const auto local = LocalProfilePath(folder, item.entry);
            // A refused entry gets no local path and fails with kSftpLocalFileFailed without any
            // transfer. Example: in a batch of three, index 2 is fetched and index 1 is refused,
            // so every attempt ends at index 1. Index 0 stays kNotTried, and the run ends with
            // downloaded 1 and kDownload.
            const int rc = local ? source.FetchProfile(item.entry.raw, *local, stop) : kSftpLocalFileFailed;
            outcome.last_code[i] = rc;
            // A stop leaves the item neither done nor failed; the outer loop then ends at its stop
            // check.
            if (stop.stop_requested() || rc == kSftpCancelled) break;
            if (rc != kSftpOk) {
                status = 2;
                tell({.kind = DownloadEvent::Kind::kItemFailed, .attempt = attempt, .item = item.id,
                      .downloaded = downloaded, .code = rc});
                break;  // the remaining items wait for the next attempt
            }
            done[i] = true;
            ++downloaded;
            outcome.fetched.push_back(item.id);
            tell({.kind = DownloadEvent::Kind::kItemFetched, .attempt = attempt, .item = item.id, .downloaded = downloaded});
        }
    }
    if (stop.stop_requested()) {
        outcome.cancelled = true;
        return outcome;
    }
    // Every run that is not cancelled reports kAllFetched or kTotalFailure, then kFinished last.
    if (downloaded == selected) {
        tell({.kind = DownloadEvent::Kind::kAllFetched, .downloaded = downloaded});
    } else {
        outcome.failure = status == 1 ? TotalFailure::kServerContact : TotalFailure::kDownload;
        tell({.kind = DownloadEvent::Kind::kTotalFailure, .downloaded = downloaded, .failure = outcome.failure});
    }
    tell({.kind = DownloadEvent::Kind::kFinished, .downloaded = downloaded});
    return outcome;
}

}  // namespace halvex::online
