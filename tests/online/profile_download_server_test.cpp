// The profile download against a real sshd on 127.0.0.1 (scripts/dev-sftp-server, one per
// program, with its published list and profiles): the workers on one session, a file the server
// refuses once, a connection dropped while idle, hostile names, halvexctl profiles, and the
// screen's pages and close.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QListWidgetItem>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "app/main_screen.h"
#include "online/dev_sftp_server.h"
#include "online/download_screen.h"
#include "online/profile_download.h"
#include "online/server_profile_source.h"
#include "online/sftp_libssh2.h"
#include "profile/profile_file.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/mask_static.h"
#include "ui/transparent_list_box.h"
#include "ui/ui_test_support.h"

namespace halvex::online {
namespace {

namespace fs = std::filesystem;
namespace table = layout::download;
using Kind = DownloadEvent::Kind;
using test::DevSftpServer;
using namespace std::chrono_literals;

// Upper bound in milliseconds for every Qt wait in this file; a wait that reaches it returns
// false, so the assertion after it fails instead of hanging.
constexpr int kWaitMs = 10000;
const AnsiCodePage& kWestern = AnsiCodePage::Windows(1252);
const QStringList kPublished{"Zelvo FPS",  "Zelvo Racing", "Zelvo Fighting",   "Zelvo Sport", "Arena Sniper",
                             "../x",       "Fußball Pro",  "Drift King",       "Retro Platformer",
                             "a/b",        "Flight Sim",   "Battle Royale"};

// Reads the whole file as bytes; a missing or unreadable file yields an empty vector rather than
// an error.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts occurrences of what in text, overlaps included, because the search resumes one past the
// last match: "aaa" holds "aa" twice.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ProfileServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared server is started once per program; if it could not start, every test stops
        // here with its stated problem.
        ASSERT_TRUE(server().running()) << server().problem();
        ASSERT_TRUE(SFTP_Libssh2::InitSockets());
        local_ = fs::temp_directory_path() / ("halvex-profile-server-test-" + std::to_string(::getpid()));
        fs::remove_all(local_);
        fs::create_directories(local_);
        list_backup_ = ReadFile(Served("profiles"));
    }
    void TearDown() override {
        // Whatever a test changed on the server is put back for the next one.
        std::ofstream(Served("profiles"), std::ios::binary)
            .write(reinterpret_cast<const char*>(list_backup_.data()), std::streamsize(list_backup_.size()));
        // Tests take read permission away from served files to make the server refuse them, so
        // every top-level entry of the folder gets owner read and write plus group and others read
        // again. The iteration does not go into subfolders.
        for (const auto& entry : fs::directory_iterator(Folder())) {
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                              fs::perms::others_read);
        }
        fs::remove_all(local_);
    }

    static DevSftpServer& server() { return DevSftpServer::Shared(); }
    // The remote folder that holds the list and the profile files.
    static fs::path Folder() { return server().root() / "HX300/Profiles_HX300_ES"; }
    // The served file of a raw (Windows-1252) name.
    static fs::path Served(const std::string& raw) { return Folder() / (raw + ".zlvs"); }
    // Keeps each entry's list index as the item id, so ids and batch order follow the list and not
    // the order of names. An unlisted name adds nothing, which is why callers assert the batch
    // size.
    static std::vector<DownloadItem> BatchOf(const std::vector<ProfileListEntry>& entries,
                                             std::initializer_list<const char*> names) {
        std::vector<DownloadItem> batch;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            for (const char* n : names) {
                if (entries[i].name == QString::fromUtf8(n)) batch.push_back({int(i), entries[i]});
            }
        }
        return batch;
    }
    // Ends the connections of this program's server only (other programs may be using theirs).
    static void DropConnections() {
        std::string output;
        // The listener's process id, as the server reports it, limits the kill to this program's
        // connections.
        const std::string listener = server().Value("HALVEX_SFTP_PID");
        // Each connection: a monitor under the listener and the session's process under it.
        (void)test::RunCommand("for c in $(pgrep -P " + listener + "); do pkill -KILL -P $c; kill -KILL $c; done", output);
    }

    fs::path local_;
    std::vector<uint8_t> list_backup_;
};

TEST_F(ProfileServerTest, TheListHasThePublishedNamesInTheLanguagesCodePageWithoutTheEmptyLine) {
    ServerProfileSource source(server().Settings());
    // An empty stop token: the worker cannot be stopped.
    const ListOutcome list = RunListWorker(source, kWestern, {});
    ASSERT_EQ(list.failure, TotalFailure::kNone) << list.last_code;
    QStringList names;
    for (const auto& e : list.entries) names << e.name;
    EXPECT_EQ(names, kPublished);
    for (const auto& e : list.entries) {
        EXPECT_EQ(e.downloadable(), e.name != "../x" && e.name != "a/b") << e.name.toStdString();
    }
    // The same served bytes decoded with the code page ForLanguage(8) returns give a different
    // seventh name, so the names depend on the code page passed in, not on the server.
    const ListOutcome russian = RunListWorker(source, AnsiCodePage::ForLanguage(8), {});
    EXPECT_EQ(russian.entries.at(6).name, QStringLiteral("FuЯball Pro"));
    // Two list runs on one source still count one connection: the second run reuses the kept
    // session.
    EXPECT_EQ(source.connections_made(), 1);
}

TEST_F(ProfileServerTest, OneConnectionServesTheListAndAWholeBatch) {
    // Log lines before this mark belong to earlier tests and are left out of the counts below.
    const auto mark = server().LogSize();
    ServerProfileSource source(server().Settings());
    const ListOutcome list = RunListWorker(source, kWestern, {});
    ASSERT_EQ(list.failure, TotalFailure::kNone);
    std::vector<DownloadItem> batch;
    // Every downloadable entry, which is 10 of the 12 published names.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (list.entries[i].downloadable()) batch.push_back({int(i), list.entries[i]});
    }
    ASSERT_EQ(batch.size(), 10u);
    // No stop token and no event callback; only the outcome is checked.
    const DownloadOutcome outcome = RunDownloadWorker(source, batch, local_, {}, {});
    ASSERT_EQ(outcome.failure, TotalFailure::kNone);
    EXPECT_EQ(outcome.fetched.size(), 10u);
    EXPECT_EQ(source.connections_made(), 1);
    // Waiting first lets the server finish writing its log before the count of password logins is
    // taken.
    EXPECT_TRUE(server().WaitForLog(mark, "Accepted password"));
    EXPECT_EQ(Count(server().LogSince(mark), "Accepted password"), 1);
    // Byte for byte as served; the file name is the decoded name.
    EXPECT_EQ(ReadFile(local_ / "Fußball Pro.zlvs"), ReadFile(Served("Fu\xDF" "ball Pro")));
    EXPECT_EQ(ReadFile(local_ / "Zelvo FPS.zlvs"), ReadFile(Served("Zelvo FPS")));
    // Pins the copy to the served file's size, so a truncated or empty copy fails even if the
    // served file changed as well.
    EXPECT_EQ(ReadFile(local_ / "Zelvo FPS.zlvs").size(), 1542u);
}

TEST_F(ProfileServerTest, ThreeSelectedWhereTheSecondIsRefusedOnceAreFetchedOverTwoAttempts) {
    ServerProfileSource source(server().Settings());
    const ListOutcome list = RunListWorker(source, kWestern, {});
    ASSERT_EQ(list.failure, TotalFailure::kNone);
    const auto batch = BatchOf(list.entries, {"Arena Sniper", "Drift King", "Flight Sim"});
    ASSERT_EQ(batch.size(), 3u);
    // The walk starts at the last: Flight Sim, then Drift King, which the server may not read once.
    fs::permissions(Served("Drift King"), fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> story;
    const auto name_of = [&](int id) { return list.entries[std::size_t(id)].name.toStdString(); };
    // The callback runs before RunDownloadWorker returns, so story is complete when it is
    // compared.
    const DownloadOutcome outcome = RunDownloadWorker(source, batch, local_, {}, [&](const DownloadEvent& e) {
        if (e.kind == Kind::kItemStarted) story.push_back("start " + name_of(e.item));
        if (e.kind == Kind::kItemFetched) story.push_back("fetched " + name_of(e.item));
        if (e.kind == Kind::kItemFailed) {
            story.push_back("failed " + name_of(e.item) + " " + std::to_string(e.code));
            fs::permissions(Served("Drift King"), fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
        }
        if (e.kind == Kind::kAttempt) story.push_back("attempt " + std::to_string(e.attempt));
    });
    // Trace: attempt 1 fetches Flight Sim, then Drift King fails, and the failure ends the attempt
    // before Arena Sniper. Attempt 2 starts again at Drift King, because Flight Sim was already
    // fetched and left the walk, and then reaches Arena Sniper.
    EXPECT_EQ(story, (std::vector<std::string>{"attempt 1", "start Flight Sim", "fetched Flight Sim", "start Drift King",
                                               "failed Drift King 4", "attempt 2", "start Drift King",
                                               "fetched Drift King", "start Arena Sniper", "fetched Arena Sniper"}));
    EXPECT_EQ(outcome.failure, TotalFailure::kNone);
    for (const char* n : {"Arena Sniper", "Drift King", "Flight Sim"}) {
        EXPECT_EQ(ReadFile(local_ / (std::string(n) + ".zlvs")), ReadFile(Served(n))) << n;
    }
    // A refused open leaves the connection usable.
    EXPECT_EQ(source.connections_made(), 1);
}

TEST_F(ProfileServerTest, AConnectionTheServerDroppedWhileIdleIsReplacedWithinTheFetch) {
    ServerProfileSource source(server().Settings());
    ASSERT_EQ(RunListWorker(source, kWestern, {}).failure, TotalFailure::kNone);
    // The kept session is now dead on the server side, but the source has not been told.
    DropConnections();  // the server side of the kept session goes
    // Gives the killed processes time to go before the fetch runs on the stale session.
    std::this_thread::sleep_for(100ms);
    // An entry parsed from one list line supplies the raw server-side name the fetch needs.
    const auto entries = ParseProfileList("Zelvo Racing\n", kWestern);
    EXPECT_EQ(source.FetchProfile(entries[0].raw, local_ / "Zelvo Racing.zlvs", {}), kSftpOk);
    EXPECT_EQ(source.connections_made(), 2);
    EXPECT_EQ(ReadFile(local_ / "Zelvo Racing.zlvs"), ReadFile(Served("Zelvo Racing")));
}

TEST_F(ProfileServerTest, AnUnresolvableServerFailsThreeTimesWithoutAnyConnection) {
    ServerSettings settings = server().Settings();
    // The .invalid top-level name is reserved and never resolves, so no connection can be opened.
    settings.host = "no-such-host.invalid";
    const auto mark = server().LogSize();
    ServerProfileSource source(settings);
    const ListOutcome list = RunListWorker(source, kWestern, {});
    EXPECT_EQ(list.failure, TotalFailure::kServerContact);
    EXPECT_EQ(list.attempts, 3);
    const auto batch = ParseProfileList("Zelvo FPS\n", kWestern);
    // The download is also tried with a hand-made one-item batch, and fails the same way with no
    // connection.
    const DownloadOutcome outcome = RunDownloadWorker(source, {{0, batch[0]}}, local_, {}, {});
    EXPECT_EQ(outcome.failure, TotalFailure::kServerContact);
    EXPECT_EQ(source.connections_made(), 0);
    // Gives the server time to log any connection attempt before the log is searched.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server().LogSince(mark).find("Connection from"), std::string::npos);
}

class HalvexctlProfilesTest : public ProfileServerTest {
protected:
    // Arguments are appended unquoted, so callers quote names with spaces themselves. The tests
    // compare the result of test::RunCommand with 0, 1 and 2.
    int Run(const std::string& args, std::string& output) const {
        const std::string tool = std::string(HALVEX_BINARY_DIR) + "/tools/halvexctl/halvexctl";
        return test::RunCommand(tool + " " + args + " --settings " + server().Value("HALVEX_SFTP_SETTINGS"), output);
    }
};

TEST_F(HalvexctlProfilesTest, ListPrintsEveryNameAndMarksTheRefusedOnes) {
    std::string output;
    ASSERT_EQ(Run("profiles list", output), 0) << output;
    // Refused names are reported where they stand in the list, with the reason, and do not make
    // the exit status nonzero.
    EXPECT_EQ(output,
              "Zelvo FPS\nZelvo Racing\nZelvo Fighting\nZelvo Sport\nArena Sniper\n"
              "refused ../x: contains a folder separator\nFußball Pro\nDrift King\nRetro Platformer\n"
              "refused a/b: contains a folder separator\nFlight Sim\nBattle Royale\n");
}

TEST_F(HalvexctlProfilesTest, DownloadExitsZeroOnlyWhenEveryFileWasFetched) {
    std::string output;
    const fs::path to = local_ / "Zelvoprofile";
    // The target folder does not exist yet before this run.
    EXPECT_EQ(Run("profiles download --to '" + to.string() + "' 'Zelvo FPS' 'Fußball Pro'", output), 0) << output;
    EXPECT_NE(output.find("fetched Zelvo FPS\n"), std::string::npos) << output;
    EXPECT_NE(output.find("fetched Fußball Pro\n"), std::string::npos) << output;
    EXPECT_EQ(ReadFile(to / "Fußball Pro.zlvs"), ReadFile(Served("Fu\xDF" "ball Pro")));

    // A published file the server no longer has: reported, and the run fails.
    fs::permissions(Served("Battle Royale"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Run("profiles download --to '" + to.string() + "' --all", output), 1) << output;
    // The failure is reported on each of the three attempts, and a summary line names every item
    // left unfetched.
    EXPECT_NE(output.find("failed Battle Royale: result 4 (attempt 3 of 3)"), std::string::npos) << output;
    EXPECT_NE(output.find("not fetched Battle Royale (last result 4)"), std::string::npos) << output;

    // A name the list does not hold is reported and gives exit status 1.
    EXPECT_EQ(Run("profiles download --to '" + to.string() + "' 'Not There'", output), 1) << output;
    EXPECT_NE(output.find("not listed Not There"), std::string::npos) << output;
    // Neither names nor --all gives exit status 2.
    EXPECT_EQ(Run("profiles download --to '" + to.string() + "'", output), 2) << output;
}

TEST_F(HalvexctlProfilesTest, HostileNamesAreNeverWrittenOutsideTheFolder) {
    // Files the hostile names would reach if they were followed.
    fs::copy_file(Served("Zelvo FPS"), server().root() / "HX300/x.zlvs", fs::copy_options::overwrite_existing);
    fs::create_directories(Folder() / "a");
    // This is where "a/b" would lead inside the profile folder.
    fs::copy_file(Served("Zelvo FPS"), Folder() / "a/b.zlvs", fs::copy_options::overwrite_existing);
    // The directory needs execute rights for group and others so the server can reach the file
    // inside it.
    fs::permissions(Folder() / "a", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    const fs::path to = local_ / "data/Zelvoprofile";
    std::string output;
    EXPECT_EQ(Run("profiles download --to '" + to.string() + "' --all", output), 0) << output;
    // Naming the hostile names explicitly makes the run fail and report them, while --all above
    // skipped them and exited 0.
    EXPECT_EQ(Run("profiles download --to '" + to.string() + "' ../x a/b", output), 1) << output;
    EXPECT_NE(output.find("refused ../x"), std::string::npos) << output;
    // The bait files are removed right after the runs, before the checks below look at what was
    // written locally.
    fs::remove(server().root() / "HX300/x.zlvs");
    fs::remove_all(Folder() / "a");

    std::vector<std::string> written;
    for (const auto& e : fs::recursive_directory_iterator(local_)) {
        if (e.is_regular_file()) written.push_back(fs::relative(e.path(), local_).string());
    }
    std::sort(written.begin(), written.end());
    // Ten files means exactly the downloadable profiles, and the second run added none.
    EXPECT_EQ(written.size(), 10u);
    // rfind with position 0 is a prefix test: every written file lies under the target folder.
    for (const auto& w : written) EXPECT_EQ(w.rfind("data/Zelvoprofile/", 0), 0u) << w;
    // Locally, "../x" from the target folder would have been written here.
    EXPECT_FALSE(fs::exists(local_ / "data/x.zlvs"));
    EXPECT_FALSE(fs::exists(to / "a"));
}

// The screen against the server.
class DownloadScreenServerTest : public ProfileServerTest {
protected:
    DownloadScreenServerTest() {
        (void)test::App();
        // A simulated controller on a simulated bus stands in for hardware the main screen
        // expects.
        pad_ = SimulatedController::Create(SimulatorState::Factory());
        bus_.AttachController(pad_);
    }
    // Members are destroyed in reverse order, so the data folder and the bus would go before dlg.
    // Resetting dlg first ends the screen while both still exist.
    ~DownloadScreenServerTest() override { dlg.reset(); }

    CDownLoadProfile* Open(ServerSettings settings) {
        MainScreenOptions options;
        options.resource_folder = QStringLiteral(HALVEX_BINARY_DIR "/");
        options.data_folder = data_.path();
        options.arguments = {QStringLiteral("test")};
        // Pauses return at once, so the screen never waits real time.
        options.pause = [](std::chrono::milliseconds) {};
        options.timers_ticked_by_hand = true;
        dlg = std::make_unique<CqorinDlg>(bus_, options);
        // A new source is made from the captured settings whenever the factory's inner lambda is
        // called. screen is a QPointer, so it becomes null when the screen is deleted.
        dlg->SetScreenFactory(IDC_DOWNLOAD_PROFILES, [this, settings](ScreenHost& host) {
            return screen = new CDownLoadProfile(host, {data_.path(), [settings] {
                return std::make_shared<ServerProfileSource>(settings);
            }});
        });
        // Assigning dlg above destroyed any earlier main screen, so each Open starts fresh.
        // Returns null if the command created no screen.
        dlg->OnCommand(IDC_DOWNLOAD_PROFILES);
        return screen.data();
    }
    bool WaitForList() {
        // The waiting text hides once the list worker has reported, whether it succeeded or
        // failed.
        return QTest::qWaitFor([&] { return !screen->model().waiting_text_visible(); }, kWaitMs);
    }
    void Select(const QString& name) {
        const auto found = screen->list().findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        found.front()->setSelected(true);
    }
    // Assumes the control with this id is a button; the static_cast is not checked.
    void Click(int id) { static_cast<QAbstractButton*>(screen->Control(id))->click(); }
    fs::path Zelvoprofile() const { return fs::path(data_.path().toStdString()) / "Zelvoprofile"; }

    std::unique_ptr<CqorinDlg> dlg;
    QPointer<CDownLoadProfile> screen;

private:
    QTemporaryDir data_;
    SimulatedDeviceBus bus_;
    std::shared_ptr<SimulatedController> pad_;
};

TEST_F(DownloadScreenServerTest, ThePublishedProfilesDownloadIntoZelvoprofileAndLoadWithTheirOwnValues) {
    ASSERT_NE(Open(server().Settings()), nullptr);
    ASSERT_TRUE(WaitForList());
    QStringList shown;
    for (int i = 0; i < screen->list().count(); ++i) shown << screen->list().item(i)->text();
    EXPECT_EQ(shown, kPublished);
    // These rows are selected directly, without going through the controller.
    for (const char* n : {"Zelvo FPS", "Fußball Pro", "Drift King"}) Select(QString::fromUtf8(n));
    Click(table::kDownload);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->download_busy(); }, kWaitMs));
    EXPECT_EQ(screen->model().progress(), ProgressLook::kSuccess);
    // 12 listed minus the 3 fetched rows, which are removed from the list.
    EXPECT_EQ(screen->list().count(), 9);
    std::set<int> trigger_lows;
    for (const char* n : {"Zelvo FPS", "Fußball Pro", "Drift King"}) {
        ProfileFileContent content;
        const auto path = QString::fromStdString((Zelvoprofile() / (std::string(n) + ".zlvs")).string());
        ASSERT_TRUE(ReadProfileFile(path, content).ok()) << n;
        // Three distinct values prove the three files are different profiles, not three copies of
        // one.
        trigger_lows.insert(content.record.trigger_low[0].get());
    }
    EXPECT_EQ(trigger_lows.size(), 3u) << "the published profiles carry distinct values";
}

TEST_F(DownloadScreenServerTest, FailurePagesForAnUnresolvableServerAndAWrongPassword) {
    struct Case {
        const char* name;
        std::function<void(ServerSettings&)> change;
        DownloadPage page;
    };
    const Case cases[] = {
        {"unresolvable", [](ServerSettings& s) { s.host = "no-such-host.invalid"; }, DownloadPage::kServerContactFailed},
        {"wrong password", [](ServerSettings& s) { s.password = "not-the-password"; }, DownloadPage::kDownloadFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerSettings settings = server().Settings();
        c.change(settings);
        const auto mark = server().LogSize();
        ASSERT_NE(Open(settings), nullptr);
        // Waits until the screen leaves the list page, which happens when the list worker reports
        // a total failure.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->model().page() != DownloadPage::kList; }, kWaitMs));
        EXPECT_EQ(screen->model().page(), c.page);
        EXPECT_FALSE(screen->Control(table::kOk)->isHidden());
        EXPECT_TRUE(screen->list().isHidden());
        if (c.page == DownloadPage::kServerContactFailed) {
            // An unresolvable name must not reach the server at all.
            EXPECT_EQ(server().LogSince(mark).find("Connection from"), std::string::npos);
        } else {
            // One rejected login per attempt, three attempts.
            EXPECT_EQ(Count(server().LogSince(mark), "Failed password"), 3);
        }
        // Ends this case's screen before the next Open and before the next log mark, so counts
        // cover one case only.
        dlg.reset();
    }
}

TEST_F(DownloadScreenServerTest, ClosingMidTransferReturnsWithin200MsAndNothingIsDeliveredAfter) {
    // A profile far too big to finish: the transfer is surely under way when the screen closes.
    const fs::path huge = Served("Huge");
    std::ofstream(huge).flush();
    // 4ull << 30 is 4294967296 bytes, made by resizing rather than writing, so the transfer cannot
    // finish within the test.
    fs::resize_file(huge, 4ull << 30);
    fs::permissions(huge, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The list ends each line with CR LF. TearDown restores the list from the backup.
    std::ofstream(Served("profiles"), std::ios::binary | std::ios::app) << "Huge\r\n";

    ASSERT_NE(Open(server().Settings()), nullptr);
    ASSERT_TRUE(WaitForList());
    Select("Huge");
    Click(table::kDownload);
    // The progress picture appears when an item starts, so the transfer is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->progress().isHidden(); }, kWaitMs));
    QTest::qWait(300);
    // 300 ms later the job is still busy, so the close below interrupts a live transfer.
    ASSERT_TRUE(screen->download_busy());

    QElapsedTimer closing;
    closing.start();
    Click(table::kClose);
    // One event pass lets the close take effect before the time is read.
    QCoreApplication::processEvents();
    const qint64 returned_ms = closing.elapsed();
    EXPECT_LT(returned_ms, 200);
    // The main screen's download button is visible again, meaning control is back on the main
    // screen.
    EXPECT_FALSE(dlg->Control(IDC_DOWNLOAD_PROFILES)->isHidden());
    // The download job must notice its stop and end; it is not left running against a screen that
    // is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->jobs().running() == 0; }, 2000));
    const qint64 stopped_ms = closing.elapsed();
    EXPECT_LT(stopped_ms, 1000) << "the download job outlived the screen";
    // A short wait lets the deferred deletion of the screen run, so the QPointer reads null.
    QTest::qWait(50);
    EXPECT_TRUE(screen.isNull());
    // Nothing of the abandoned transfer: no file, no temporary file.
    EXPECT_TRUE(!fs::exists(Zelvoprofile()) || fs::is_empty(Zelvoprofile()));
    // The huge file is removed here; TearDown only resets permissions.
    fs::remove(huge);
    std::printf("close mid-transfer: back on the main screen after %lld ms, job ended after %lld ms\n",
                static_cast<long long>(returned_ms), static_cast<long long>(stopped_ms));
}

}  // namespace
}  // namespace halvex::online
