// Every save of the tool onto a full file system: the command fails, an old file stays byte for
// byte as it was, and no temporary file is left. Each test mounts its own small tmpfs (root).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <QProcess>
#include <QTemporaryDir>

#include "online/dev_sftp_server.h"
#include "program_run.h"
#include "sim/simulator_state.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;

// Fill writes and trims the filler in whole pages of this size, so the space it leaves is always a
// multiple of it.
constexpr std::size_t kPage = 4096;
// Names leaves this file out, so only files that a command made or kept show up.
constexpr auto kFiller = "filler";

// Reads the whole file as raw bytes, so a comparison with an earlier read catches any change to
// any byte.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the bytes unchanged in binary mode and truncates a file that is already there.
void Spit(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class FullDisk : public ::testing::Test {
protected:
    // Each test gets a fresh tmpfs of 512 KiB on scratch/disk, so filling it never touches the
    // real disk; the mount needs root, and without it SetUp stops with the message below.
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        disk_ = fs::path(scratch_.path().toStdString()) / "disk";
        fs::create_directories(disk_);
        ASSERT_EQ(::mount("tmpfs", disk_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k,mode=0755"), 0)
            << "cannot mount a tmpfs on " << disk_ << ": " << std::strerror(errno)
            << " (the full-disk tests need root, as the SFTP tests do)";
        // Set only after a successful mount, so TearDown never unmounts a path that was never
        // mounted.
        mounted_ = true;
    }
    void TearDown() override {
        // MNT_DETACH lets the unmount go through even while something still holds a file on the
        // disk open.
        if (mounted_) ::umount2(disk_.c_str(), MNT_DETACH);
    }

    // Fills the disk with one file, then gives back about `leave` bytes (whole pages).
    void Fill(std::size_t leave = 0) {
        const fs::path filler = disk_ / kFiller;
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string page(kPage, 'f');
        off_t size = 0;
        // Keeps writing pages until write returns 0 or -1 (no space left), so size ends up as all
        // the space the disk had free.
        for (;;) {
            const ssize_t n = ::write(fd, page.data(), page.size());
            if (n <= 0) break;
            size += n;
        }
        // Rounds leave up to whole pages and frees that many from the end: leave 8192 frees 2
        // pages, leave 36 * 1024 = 36864 frees 9, and leave 0 frees none, so the disk stays full.
        const off_t keep = size - static_cast<off_t>((leave + kPage - 1) / kPage * kPage);
        ASSERT_GE(keep, 0) << "the disk is too small to leave " << leave << " bytes";
        // Shrinking the filler gives the cut pages back to tmpfs as free space.
        ASSERT_EQ(::ftruncate(fd, keep), 0);
        ::close(fd);
    }

    // Names on the disk other than the filler: what a failed save must not have left.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        // Lists only the top level of the disk; a temporary file that a failed save left beside
        // its target shows up here as an extra name.
        for (const auto& e : fs::directory_iterator(disk_)) {
            if (e.path().filename() != kFiller) names.insert(e.path().filename().string());
        }
        return names;
    }

    ProgramRun Halvexctl(const QStringList& args, const QStringList& env = {}) {
        test::ProgramInput input;
        input.env = env;
        return test::RunProgram(test::kHalvexctl, args, input);
    }
    static QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }
    // A path in the scratch folder but outside the mount, for inputs that must still be readable
    // once the disk is full.
    fs::path Outside(const std::string& name) const { return fs::path(scratch_.path().toStdString()) / name; }

    QTemporaryDir scratch_;
    fs::path disk_;
    bool mounted_ = false;
};

TEST_F(FullDisk, ProfileSavesFailAndKeepTheOldFile) {
    const fs::path old_file = disk_ / "old.zlvs";
    // The old file is made and decoded while the disk still has room; the JSON goes outside the
    // disk so encode can still read it after Fill.
    ASSERT_EQ(Halvexctl({"profile", "new", Q(old_file)}).exit_code, 0);
    const std::string old_bytes = Slurp(old_file);
    const ProgramRun decoded = Halvexctl({"profile", "decode", Q(old_file)});
    ASSERT_EQ(decoded.exit_code, 0);
    Spit(Outside("in.json"), decoded.out.toStdString());
    Fill();

    // Three saves: new over the old file, encode over the old file, and new onto a name that does
    // not exist yet.
    const QStringList saves[] = {
        {"profile", "new", Q(old_file)},
        {"profile", "encode", Q(Outside("in.json")), Q(old_file)},
        {"profile", "new", Q(disk_ / "fresh.zlvs")},
    };
    for (const auto& args : saves) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ProgramRun run = Halvexctl(args);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.err.contains("No space left")) << run.err.toStdString();
        // After each failed save, the old file keeps its bytes and is the only name left: no
        // partial fresh.zlvs and no temporary file.
        EXPECT_TRUE(Slurp(old_file) == old_bytes) << "the old file changed";
        EXPECT_EQ(Names(), std::set<std::string>{"old.zlvs"});
    }
}

TEST_F(FullDisk, SimulatorStateThatCannotBeSavedFailsTheRun) {
    const fs::path state_file = disk_ / "pad.state";
    SimulatorState state = SimulatorState::Factory();
    // Writes the four letters of "Race" at the start of profile_names in block 0, so the JSON from
    // read below holds a name to replace.
    std::copy_n("Race", 4, state.blocks[0].begin() + offsetof(GeneralBlock, profile_names));
    ASSERT_EQ(state.Save(state_file), "");
    const std::string old_bytes = Slurp(state_file);
    const ProgramRun read = Halvexctl({"--simulate=" + Q(state_file), "read"});
    ASSERT_EQ(read.exit_code, 0) << read.err.toStdString();
    // Another name, so that activation changes the state.
    std::string image = read.out.toStdString();
    const auto at = image.find("\"Race\"");
    ASSERT_NE(at, std::string::npos) << image;
    // Replaces the 6 characters of "Race" with its quotes by "Changed" with its quotes, so
    // activate has a real change to save.
    image.replace(at, 6, "\"Changed\"");
    Spit(Outside("image.json"), image);
    Fill();

    const ProgramRun run = Halvexctl({"--simulate=" + Q(state_file), "activate", Q(Outside("image.json"))});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.err.contains("state was not saved")) << run.err.toStdString();
    EXPECT_TRUE(Slurp(state_file) == old_bytes) << "the old state changed";
    EXPECT_EQ(Names(), std::set<std::string>{"pad.state"});
}

TEST_F(FullDisk, BackupWrittenToAFullDiskFails) {
    Fill();
    QProcess process;
    // Standard output goes to a file on the full disk, so the program's writes there fail.
    process.setStandardOutputFile(Q(disk_ / "backup.json"));
    process.start(test::kHalvexctl, {"--simulate", "read"});
    ASSERT_TRUE(process.waitForFinished(test::kProgramTimeoutMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    // Exit code 1 and a mention of standard output on stderr show the program noticed that its
    // output was lost.
    EXPECT_TRUE(process.readAllStandardError().contains("standard output"));
}

TEST_F(FullDisk, TraceThatRunsOutOfSpaceFailsTheRun) {
    // 8 KiB is two free pages.
    Fill(8 * 1024);  // far less than the trace of a whole image read
    const QString trace = Q(disk_ / "trace");
    struct Case {
        const char* name;
        QStringList args;
        QStringList env;
        const char* message_part;
    };
    // The same trace file is named in two ways, and each must report its own message as well as
    // the system's "No space left".
    const Case cases[] = {
        {"--record", {"--simulate", "--record", trace, "read"}, {}, "recorded exchange is incomplete"},
        {"HALVEX_SIM_TRACE", {"--simulate", "read"}, {"HALVEX_SIM_TRACE=" + trace}, "HALVEX_SIM_TRACE is incomplete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Halvexctl(c.args, c.env);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.err.contains(c.message_part)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("No space left")) << run.err.toStdString();
        // Removed after each case, so the next case starts with the same free pages.
        fs::remove(disk_ / "trace");
    }
}

TEST_F(FullDisk, FetchFailsWithTheLocalFileResultAndKeepsTheOldFile) {
    // A server with its own account, halvexfull, so this program does not share the default test
    // accounts.
    auto& server = test::DevSftpServer::ForProgram("halvexfull");
    ASSERT_TRUE(server.running()) << server.problem();
    // 43008 bytes is more than the 36864 that Fill(36 * 1024) leaves, so the download runs out
    // part way.
    constexpr std::size_t kRemoteSize = 43'008;
    std::string remote(kRemoteSize, '\0');
    std::mt19937 random(7);
    // The fixed seed gives the same bytes on every run.
    for (char& c : remote) c = static_cast<char>(random());
    fs::create_directories(server.root() / "HX300/test");
    Spit(server.root() / "HX300/test/big.bin", remote);
    // Owner gets every right and others may read, so the server's account can read the file.
    fs::permissions(server.root() / "HX300/test/big.bin", fs::perms::owner_all | fs::perms::others_read);

    const fs::path old_file = disk_ / "big.bin";
    Spit(old_file, "an older file");
    Fill(36 * 1024);  // less than the remote file needs: the transfer runs out part way

    const QString settings = QString::fromStdString(server.Value("HALVEX_SFTP_SETTINGS"));
    // One target already exists and one is a new name; both must fail the same way.
    for (const fs::path& target : {old_file, disk_ / "new.bin"}) {
        SCOPED_TRACE(target.string());
        const ProgramRun run = Halvexctl({"fetch", "--settings", settings, "/HX300/test/big.bin", Q(target)});
        EXPECT_EQ(run.out, "5\n") << run.err.toStdString();
        EXPECT_EQ(run.exit_code, 1);
        // Neither download may leave the old file changed or leave new.bin or a temporary file
        // behind.
        EXPECT_EQ(Slurp(old_file), "an older file");
        EXPECT_EQ(Names(), std::set<std::string>{"big.bin"});
    }
}

}  // namespace
}  // namespace halvex
