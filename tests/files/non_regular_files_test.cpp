// Paths that name something other than a regular file: a command refuses them at once, never
// replaces them and never waits on them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include <QTemporaryDir>

#include "program_run.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using Clock = std::chrono::steady_clock;

// Linux's numbers of /dev/full and /dev/zero; the nodes made here are our own copies.
constexpr unsigned kMemMajor = 1;
constexpr unsigned kFullMinor = 7;
constexpr unsigned kZeroMinor = 5;

class SpecialFiles : public ::testing::Test {
protected:
    // Builds two character devices, a fifo, a folder and three links (to a device, to the fifo,
    // and to nothing), then a profile, its JSON and a simulator image made with halvexctl, so
    // every test has the same entries.
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        dir_ = scratch_.path().toStdString();
        ASSERT_EQ(::mknod(P("full").c_str(), S_IFCHR | 0666, makedev(kMemMajor, kFullMinor)), 0)
            << "cannot make a device node: " << std::strerror(errno) << " (these tests need root)";
        ASSERT_EQ(::mknod(P("zero").c_str(), S_IFCHR | 0666, makedev(kMemMajor, kZeroMinor)), 0) << std::strerror(errno);
        ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0666), 0) << std::strerror(errno);
        fs::create_directory(P("folder"));
        fs::create_symlink(P("full"), P("link-to-full"));
        fs::create_symlink(P("fifo"), P("link-to-fifo"));
        // A dangling link: the name "nothing" is never created.
        fs::create_symlink(P("nothing"), P("link-to-nothing"));
        ASSERT_EQ(Halvexctl({"profile", "new", Q("good.zlvs")}).exit_code, 0);
        const ProgramRun json = Halvexctl({"profile", "decode", Q("good.zlvs")});
        ASSERT_EQ(json.exit_code, 0);
        std::ofstream(P("good.json")) << json.out.toStdString();
        const ProgramRun image = Halvexctl({"--simulate", "read"});
        ASSERT_EQ(image.exit_code, 0);
        std::ofstream(P("image.json")) << image.out.toStdString();
        // Taken last, once every entry exists, so any change a command makes shows up as a
        // difference.
        before_ = Snapshot();
    }

    fs::path P(const std::string& name) const { return dir_ / name; }
    QString Q(const std::string& name) const { return QString::fromStdString(P(name).string()); }

    // Kind, device number and size of every entry, links not followed: what a command must not change.
    std::set<std::string> Snapshot() const {
        std::set<std::string> entries;
        for (const auto& e : fs::directory_iterator(dir_)) {
            struct stat st {};
            ::lstat(e.path().c_str(), &st);
            entries.insert(e.path().filename().string() + " " + std::to_string(st.st_mode & S_IFMT) + " " +
                           std::to_string(st.st_rdev) + " " + std::to_string(S_ISREG(st.st_mode) ? st.st_size : 0));
        }
        return entries;
    }

    static ProgramRun Halvexctl(const QStringList& args, const QStringList& env = {}) {
        test::ProgramInput input;
        input.env = env;
        return test::RunProgram(test::kHalvexctl, args, input);
    }

    QTemporaryDir scratch_;
    fs::path dir_;
    std::set<std::string> before_;
};

TEST_F(SpecialFiles, SavesRefuseAnythingButARegularFileOrANewNameAndLeaveItAsItWas) {
    // Six targets by two commands makes twelve runs; each must exit with 1, name its target in the
    // error and leave the snapshot as it was.
    for (const std::string target : {"full", "fifo", "folder", "link-to-full", "link-to-fifo", "link-to-nothing"}) {
        for (const QStringList& command : {QStringList{"profile", "new"}, QStringList{"profile", "encode", Q("good.json")}}) {
            SCOPED_TRACE(command.join(' ').toStdString() + " onto " + target);
            const ProgramRun run = Halvexctl(command + QStringList{Q(target)});
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_TRUE(run.err.contains(target.c_str())) << run.err.toStdString();
            EXPECT_EQ(Snapshot(), before_);
        }
    }
    // A link to a regular file is followed and stays a link.
    fs::create_symlink(P("good.zlvs"), P("link-to-good"));
    EXPECT_EQ(Halvexctl({"profile", "encode", Q("good.json"), Q("link-to-good")}).exit_code, 0);
    EXPECT_TRUE(fs::is_symlink(P("link-to-good")));
}

TEST_F(SpecialFiles, InputsThatAreNotRegularFilesAreRefusedAtOnce) {
    struct Case {
        const char* name;
        // args builds the command from the input path; cases with env_trace pass the path in
        // HALVEX_SIM_TRACE instead.
        std::function<QStringList(const QString&)> args;
        bool env_trace = false;
    };
    const Case cases[] = {
        {"profile decode", [](const QString& p) { return QStringList{"profile", "decode", p}; }},
        {"profile encode input", [this](const QString& p) { return QStringList{"profile", "encode", p, Q("out.zlvs")}; }},
        {"activate image", [](const QString& p) { return QStringList{"--simulate", "activate", p}; }},
        {"simulator state", [](const QString& p) { return QStringList{"--simulate=" + p, "version"}; }},
        {"--record", [](const QString& p) { return QStringList{"--simulate", "--record", p, "version"}; }},
        {"HALVEX_SIM_TRACE", [](const QString&) { return QStringList{"--simulate", "version"}; }, true},
    };
    for (const auto& c : cases) {
        // Opening a fifo with no writer blocks, and the zero device never runs out of bytes, so a
        // command that read either one would hang.
        for (const std::string input : {"fifo", "link-to-fifo", "zero", "folder"}) {
            SCOPED_TRACE(std::string(c.name) + " from " + input);
            const QStringList env = c.env_trace ? QStringList{"HALVEX_SIM_TRACE=" + Q(input)} : QStringList{};
            const auto start = Clock::now();
            const ProgramRun run = Halvexctl(c.args(Q(input)), env);
            // The three-second limit catches a command that blocked or read on before refusing its
            // input.
            EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
            // Any nonzero exit code is accepted here, not just 1.
            EXPECT_NE(run.exit_code, 0);
            EXPECT_TRUE(run.err.contains("not a regular file")) << run.err.toStdString();
            EXPECT_EQ(Snapshot(), before_);
        }
    }
}

}  // namespace
}  // namespace halvex
