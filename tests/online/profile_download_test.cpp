// The list and download workers' attempts and walk, on a scripted source, and the download
// screen's rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "online/download_screen_model.h"
#include "online/profile_download.h"
#include "online/scripted_profile_source.h"

namespace halvex::online {
namespace {

namespace fs = std::filesystem;
using Kind = DownloadEvent::Kind;
using test::ScriptedProfileSource;

// The Western code page every list here is parsed with.
const AnsiCodePage& kWestern = AnsiCodePage::Windows(1252);

TEST(ListWorker, ThreeAttemptsAndTheLastFailureChoosesThePage) {
    struct Case {
        const char* name;
        std::deque<bool> resolve;
        std::deque<int> codes;
        TotalFailure failure;
        int attempts;
        int lists_fetched;
    };
    // The failure comes from the last attempt only: an attempt with no connection, or a lookup
    // that never resolves, gives the server-contact failure, and every other code gives the
    // download failure. "third attempt" succeeds on its third fetch, so three attempts and three
    // fetches.
    const Case cases[] = {
        {"first attempt", {true}, {kSftpOk}, TotalFailure::kNone, 1, 1},
        {"third attempt", {true}, {kSftpNoConnection, kSftpPasswordRejected, kSftpOk}, TotalFailure::kNone, 3, 3},
        {"name never found: no connection tried", {false}, {kSftpOk}, TotalFailure::kServerContact, 3, 0},
        {"no connection", {true}, {kSftpNoConnection}, TotalFailure::kServerContact, 3, 3},
        {"password rejected", {true}, {kSftpPasswordRejected}, TotalFailure::kDownload, 3, 3},
        {"list file missing", {true}, {kSftpRemoteOpenFailed}, TotalFailure::kDownload, 3, 3},
        {"list too long", {true}, {kSftpTransferFailed}, TotalFailure::kDownload, 3, 3},
        {"the last failure counts", {true}, {kSftpPasswordRejected, kSftpPasswordRejected, kSftpNoConnection},
         TotalFailure::kServerContact, 3, 3},
        {"the last failure counts, lookup first", {false, false, true}, {kSftpStartFailed},
         TotalFailure::kDownload, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProfileSource source;
        source.resolve = c.resolve;
        source.list_codes = c.codes;
        source.list_bytes = "A\r\n\r\nB\r\n";
        const ListOutcome outcome = RunListWorker(source, kWestern, {});
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.attempts, c.attempts);
        EXPECT_FALSE(outcome.cancelled);
        const auto calls = source.calls();
        // Counts only list fetches; lookups are recorded in the same call log under another name.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "list"), c.lists_fetched);
        EXPECT_EQ(outcome.entries.size(), c.failure == TotalFailure::kNone ? 2u : 0u);
    }
}

TEST(ListWorker, AKeptConnectionIsAskedWithoutLookingTheNameUpAgain) {
    ScriptedProfileSource source;
    source.set_connected(true);
    // A lookup would fail here, so success proves the kept connection was used without one.
    source.resolve = {false};
    ASSERT_EQ(RunListWorker(source, kWestern, {}).failure, TotalFailure::kNone);
    EXPECT_EQ(source.calls(), std::vector<std::string>{"list"});
}

TEST(ListWorker, AStopEndsItWithoutAnOutcomeToReport) {
    ScriptedProfileSource source;
    std::stop_source stop;
    source.list_codes = {kSftpNoConnection};
    // The stop is requested during the first fetch, which then fails; the worker must not retry
    // and reports cancelled rather than a failure.
    source.on_fetch = [&](const std::string&, std::stop_token) { stop.request_stop(); };
    const ListOutcome outcome = RunListWorker(source, kWestern, stop.get_token());
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.failure, TotalFailure::kNone);
    EXPECT_EQ(source.calls().size(), 2u);  // lookup and one fetch, no second attempt
}

class DownloadWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart; only the parent is removed, and the
        // Zelvoprofile folder is never created here.
        folder_ = fs::temp_directory_path() / ("halvex-dl-worker-" + std::to_string(::getpid())) / "Zelvoprofile";
        fs::remove_all(folder_.parent_path());
    }
    void TearDown() override { fs::remove_all(folder_.parent_path()); }

    static std::vector<DownloadItem> Batch(std::initializer_list<const char*> names) {
        std::vector<DownloadItem> batch;
        // Ids start at 10, so in a three-item batch the last item is 12, and the story texts show
        // it first.
        int id = 10;
        for (const char* n : names) {
            // Each name is parsed from a one-line list, so it gets the same refusal checks as a
            // served name.
            const auto entries = ParseProfileList(QByteArray(n) + "\n", kWestern);
            batch.push_back({id++, entries.at(0)});
        }
        return batch;
    }
    DownloadOutcome Run(const std::vector<DownloadItem>& batch, std::stop_token stop = {}) {
        return RunDownloadWorker(source_, batch, folder_, std::move(stop),
                                 [this](const DownloadEvent& e) { events_.push_back(e); });
    }
    // The events without the attempt markers, as "kind id" texts, for readable expectations.
    std::vector<std::string> Story() const {
        std::vector<std::string> story;
        for (const auto& e : events_) {
            switch (e.kind) {
                // Attempt markers are kept in the story as "attempt N", so the expectations show
                // where each attempt begins.
                case Kind::kAttempt: story.push_back("attempt " + std::to_string(e.attempt)); break;
                case Kind::kItemStarted: story.push_back("start " + std::to_string(e.item)); break;
                case Kind::kItemFetched: story.push_back("fetched " + std::to_string(e.item)); break;
                case Kind::kItemFailed: story.push_back("failed " + std::to_string(e.item)); break;
                case Kind::kAllFetched: story.push_back("all"); break;
                case Kind::kTotalFailure:
                    // Every failure other than server contact is written as "download failure".
                    story.push_back(e.failure == TotalFailure::kServerContact ? "contact failure" : "download failure");
                    break;
                case Kind::kFinished: story.push_back("finished"); break;
            }
        }
        return story;
    }

    ScriptedProfileSource source_;
    fs::path folder_;
    std::vector<DownloadEvent> events_;
};

TEST_F(DownloadWorkerTest, TheWalkStartsAtTheLastItemAndAFailedItemWaitsForTheNextAttempt) {
    // B's first open is refused and its second succeeds.
    source_.profile_codes["B"] = {kSftpRemoteOpenFailed, kSftpOk};
    const DownloadOutcome outcome = Run(Batch({"A", "B", "C"}));
    // C is fetched once and removed; the second attempt fetches only B and A.
    EXPECT_EQ(Story(), (std::vector<std::string>{"attempt 1", "start 12", "fetched 12", "start 11", "failed 11",
                                                 "attempt 2", "start 11", "fetched 11", "start 10", "fetched 10",
                                                 "all", "finished"}));
    // One lookup serves the whole run: the second attempt reuses the connection, and B is asked
    // for twice.
    EXPECT_EQ(source_.calls(), (std::vector<std::string>{"resolve", "profile C", "profile B", "profile B", "profile A"}));
    // Item ids in the order they were fetched, the walk's order.
    EXPECT_EQ(outcome.fetched, (std::vector<int>{12, 11, 10}));
    EXPECT_EQ(outcome.failure, TotalFailure::kNone);
    for (const char* n : {"A", "B", "C"}) EXPECT_TRUE(fs::exists(folder_ / (std::string(n) + ".zlvs"))) << n;
}

TEST_F(DownloadWorkerTest, AnItemFailingEveryTimeGivesTheDownloadFailureAndTheItemsBeforeItWait) {
    source_.profile_codes["B"] = {kSftpNoConnection};
    const DownloadOutcome outcome = Run(Batch({"A", "B", "C"}));
    EXPECT_EQ(outcome.failure, TotalFailure::kDownload);  // -1 too: a transfer of the download failed
    EXPECT_EQ(outcome.fetched, std::vector<int>{12});
    // Listed in batch order: A (10) was never tried, because B's failure ended each attempt before
    // A, and C's last result is ok.
    EXPECT_EQ(outcome.last_code, (std::vector<int>{kNotTried, kSftpNoConnection, kSftpOk}));
    const auto story = Story();
    // B fails in each of the three attempts, while C left the walk after attempt 1.
    EXPECT_EQ(std::count(story.begin(), story.end(), "failed 11"), 3);
    EXPECT_EQ(std::vector<std::string>(story.end() - 2, story.end()),
              (std::vector<std::string>{"download failure", "finished"}));
    EXPECT_FALSE(fs::exists(folder_ / "A.zlvs"));
}

TEST_F(DownloadWorkerTest, AnUnknownServerNameGivesTheContactFailureWithoutAnyTransfer) {
    source_.resolve = {false};
    const DownloadOutcome outcome = Run(Batch({"A", "B"}));
    EXPECT_EQ(outcome.failure, TotalFailure::kServerContact);
    // Each attempt ends at its failed lookup, so no transfer and no item event happens.
    EXPECT_EQ(source_.calls(), (std::vector<std::string>{"resolve", "resolve", "resolve"}));
    EXPECT_EQ(Story(), (std::vector<std::string>{"attempt 1", "attempt 2", "attempt 3", "contact failure", "finished"}));
}

TEST_F(DownloadWorkerTest, TheFrameAdvancesPerFetchedFileAndWrapsAfterTen) {
    std::vector<std::string> storage;
    for (int i = 0; i < 12; ++i) storage.push_back("P" + std::to_string(i));
    std::vector<DownloadItem> batch;
    // Names without a line ending still parse into one entry.
    for (int i = 0; i < 12; ++i) batch.push_back({i, ParseProfileList(QByteArray::fromStdString(storage[std::size_t(i)]), kWestern).at(0)});
    (void)Run(batch);
    std::vector<int> frames;
    for (const auto& e : events_) {
        if (e.kind == Kind::kItemFetched) frames.push_back(e.frame());
    }
    // The frame of the nth fetched file is n modulo 10: the tenth gives 0, the eleventh 1.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}));
}

TEST_F(DownloadWorkerTest, AStopDuringATransferEndsTheWorkerAndNothingIsReportedAfterIt) {
    std::stop_source stop;
    source_.on_fetch = [&](const std::string& call, std::stop_token) {
        // The stop arrives during B's transfer, after C (12) was fetched.
        if (call == "profile B") stop.request_stop();
    };
    const DownloadOutcome outcome = Run(Batch({"A", "B", "C"}), stop.get_token());
    EXPECT_TRUE(outcome.cancelled);
    // Nothing follows the start of B: no failure, no all-fetched and no finished event.
    EXPECT_EQ(Story(), (std::vector<std::string>{"attempt 1", "start 12", "fetched 12", "start 11"}));
    EXPECT_EQ(source_.calls().back(), "profile B");
    EXPECT_FALSE(fs::exists(folder_ / "B.zlvs"));
}

TEST_F(DownloadWorkerTest, ARefusedNameNeverReachesTheServerOrTheDisk) {
    std::vector<DownloadItem> batch = Batch({"A"});
    // An entry forged to claim it is allowed; the worker refuses it anyway, so it checks the name
    // itself rather than trusting the refusal field.
    batch.push_back({99, {"../x", "../x", NameRefusal::kNone}});  // forged: claims to be allowed
    const DownloadOutcome outcome = Run(batch);
    EXPECT_EQ(outcome.failure, TotalFailure::kDownload);
    for (const auto& call : source_.calls()) EXPECT_EQ(call.find(".."), std::string::npos) << call;
    EXPECT_FALSE(fs::exists(folder_.parent_path() / "x.zlvs"));
    // The forged item is last in the batch, so the walk reaches it first and ends there, before A.
    EXPECT_FALSE(fs::exists(folder_ / "A.zlvs"));  // the walk ends at the refused item
}

// The screen's rules.
ListOutcome ListOf(std::initializer_list<const char*> lines) {
    QByteArray bytes;
    for (const char* l : lines) bytes += QByteArray(l) + "\r\n";
    // Each line gets CR LF, the served list's ending; the outcome is a successful first attempt.
    return {ParseProfileList(bytes, kWestern), TotalFailure::kNone, false, 1, 0};
}

TEST(DownloadScreenModel, DownloadStartsOnlyForSelectedDownloadableRowsAndOnlyOnce) {
    DownloadScreenModel model;
    EXPECT_TRUE(model.waiting_text_visible());
    model.ListFinished(ListOf({"A", "a/b", "C"}));
    EXPECT_FALSE(model.waiting_text_visible());
    ASSERT_EQ(model.rows().size(), 3u);

    // An empty selection starts nothing.
    EXPECT_FALSE(model.PressDownload({}).has_value());
    const int refused_only[] = {1};
    // A selection holding only a refused row starts nothing, and the screen does not become busy.
    EXPECT_FALSE(model.PressDownload(refused_only).has_value());
    EXPECT_FALSE(model.download_busy());

    // Reverse selection order with the refused row inside: the batch drops the refused row and
    // keeps list order.
    const int picked[] = {2, 1, 0};
    const auto batch = model.PressDownload(picked);
    ASSERT_TRUE(batch.has_value());
    ASSERT_EQ(batch->size(), 2u);
    EXPECT_EQ((*batch)[0].entry.name, "A");  // list order, whatever the selection order
    EXPECT_EQ((*batch)[1].entry.name, "C");
    EXPECT_TRUE(model.download_busy());
    EXPECT_FALSE(model.PressDownload(picked).has_value());  // a second press while busy
}

TEST(DownloadScreenModel, WorkerEventsMoveThePictureAndRemoveFetchedRows) {
    DownloadScreenModel model;
    model.ListFinished(ListOf({"A", "B"}));
    const int both[] = {0, 1};
    ASSERT_TRUE(model.PressDownload(both).has_value());
    EXPECT_EQ(model.progress(), ProgressLook::kHidden);

    // An attempt marker alone does not show the picture.
    model.Apply({.kind = Kind::kAttempt, .attempt = 1});
    EXPECT_EQ(model.progress(), ProgressLook::kHidden);
    // Item ids are row indexes here: item 1 is B.
    model.Apply({.kind = Kind::kItemStarted, .item = 1});
    EXPECT_EQ(model.progress(), ProgressLook::kFrame);
    EXPECT_EQ(model.frame(), 0);
    // The fetched row is removed, and the picture hides until the next item starts.
    model.Apply({.kind = Kind::kItemFetched, .item = 1, .downloaded = 1});
    EXPECT_EQ(model.progress(), ProgressLook::kHidden);
    EXPECT_EQ(model.frame(), 1);
    ASSERT_EQ(model.rows().size(), 1u);
    EXPECT_EQ(model.rows()[0].entry.name, "A");
    model.Apply({.kind = Kind::kItemStarted, .item = 0, .downloaded = 1});
    model.Apply({.kind = Kind::kItemFetched, .item = 0, .downloaded = 2});
    model.Apply({.kind = Kind::kAllFetched, .downloaded = 2});
    EXPECT_EQ(model.progress(), ProgressLook::kSuccess);
    // Still busy until the finished event, even after all items were fetched.
    EXPECT_TRUE(model.download_busy());
    model.Apply({.kind = Kind::kFinished, .downloaded = 2});
    EXPECT_FALSE(model.download_busy());
    EXPECT_TRUE(model.rows().empty());
}

TEST(DownloadScreenModel, AFailurePageEndsTheListPage) {
    for (const TotalFailure failure : {TotalFailure::kServerContact, TotalFailure::kDownload}) {
        DownloadScreenModel model;
        model.ListFinished(ListOf({"A"}));
        // Either failure replaces the list page, hides the picture and refuses further downloads.
        model.ShowFailure(failure);
        EXPECT_EQ(model.page(), failure == TotalFailure::kServerContact ? DownloadPage::kServerContactFailed
                                                                        : DownloadPage::kDownloadFailed);
        EXPECT_EQ(model.progress(), ProgressLook::kHidden);
        const int first[] = {0};
        EXPECT_FALSE(model.PressDownload(first).has_value());
    }
}

}  // namespace
}  // namespace halvex::online
