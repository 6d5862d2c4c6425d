#pragma once
// The two workers of the profile download, as plain functions run on a job's thread: the list
// worker fetches and parses the list of published profiles, the download worker fetches the chosen
// profiles one after the other. Each makes up to three attempts. They touch nothing but their own
// values and what they are given; progress leaves through a callback (the screen posts it on), and
// once a stop is requested nothing more is reported.

#include <array>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <vector>

#include "online/profile_list.h"
#include "online/profile_source.h"

namespace halvex::online {

inline constexpr int kAttempts = 3;
// Frame pictures 00..09; the picture advances by one per fetched file and wraps.
inline constexpr int kProgressFrames = 10;

// How a worker gave up after its last attempt.
enum class TotalFailure {
    kNone,
    kServerContact,  // status 1: the name lookup failed (list: or no connection at all)
    kDownload,       // status 2: a transfer failed
};

struct ListOutcome {
    std::vector<ProfileListEntry> entries;
    TotalFailure failure = TotalFailure::kNone;
    bool cancelled = false;
    int attempts = 0;
    int last_code = 0;  // result code of the last transfer tried
};

[[nodiscard]] ListOutcome RunListWorker(ProfileSource& source, const AnsiCodePage& code_page, std::stop_token stop);

// One profile of a batch: an entry of the list, known by the id its list row carries.
struct DownloadItem {
    int id = 0;
    ProfileListEntry entry;
};

struct DownloadEvent {
    enum class Kind {
        kAttempt,      // an attempt starts (attempt); the picture shows frame() but stays hidden
        kItemStarted,  // item's transfer starts; the picture shows frame()
        kItemFetched,  // item is in the folder (downloaded counts it); its row goes
        kItemFailed,   // item's transfer failed with code; the attempt ends
        kAllFetched,   // every item of the batch is in the folder
        kTotalFailure, // the last attempt failed too (failure)
        kFinished,     // the worker is done; another batch may start
    };
    Kind kind = Kind::kFinished;
    int attempt = 0;
    int item = -1;
    int downloaded = 0;
    int code = 0;
    TotalFailure failure = TotalFailure::kNone;

    [[nodiscard]] int frame() const { return downloaded % kProgressFrames; }
    bool operator==(const DownloadEvent&) const = default;
};

using DownloadReport = std::function<void(const DownloadEvent&)>;

struct DownloadOutcome {
    std::vector<int> fetched;  // ids, in the order they were fetched
    std::vector<int> last_code;  // per item of the batch: 0 fetched, a result code, or -2 never tried
    TotalFailure failure = TotalFailure::kNone;
    bool cancelled = false;
};
inline constexpr int kNotTried = -2;

// Fetches batch (in list order) into folder, created when missing. Each attempt walks the items
// not yet fetched from the last to the first and ends at the first failure; items fetched are not
// fetched again. Refused names never reach the server or the folder.
[[nodiscard]] DownloadOutcome RunDownloadWorker(ProfileSource& source, const std::vector<DownloadItem>& batch,
                                                const std::filesystem::path& folder, std::stop_token stop,
                                                const DownloadReport& report);

}  // namespace halvex::online
