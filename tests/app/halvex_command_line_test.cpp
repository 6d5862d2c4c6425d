// The built `halvex`: its command line is answered before any window system is touched, and the
// data folder it chooses gets its profile folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "config/build_info.h"
#include "program_run.h"

namespace halvex {
namespace {

// Path to the built binary: HALVEX_BINARY_DIR is joined to the literal at compile time, so the
// tests run whatever the build tree last produced.
const QString kHalvex = QStringLiteral(HALVEX_BINARY_DIR "/src/app/halvex");

// No display of any kind: a window system touched now would end the program with an error.
const QStringList kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// Every caller that asserts no window system was touched relies on the three variables of
// kNoDisplay being listed as unset for the child.
test::ProgramRun RunWithoutDisplay(const QStringList& args)
{
    test::ProgramInput input;
    input.unset = kNoDisplay;
    return test::RunProgram(kHalvex, args, input);
}

TEST(HalvexCommandLine, HelpAndVersionNeedNoDisplay)
{
    for (const char* help : {"--help", "-h"}) {
        const test::ProgramRun run = RunWithoutDisplay({help});
        EXPECT_EQ(run.exit_code, 0) << help << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith("Usage: halvex")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("--data-folder DIR")) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    // The expected output is exact bytes, "halvex " then the build version then one newline; the
    // version is copied by data and size, so it needs no terminator.
    const QByteArray version = QByteArray("halvex ") + QByteArray(build::kVersion.data(), qsizetype(build::kVersion.size())) + '\n';
    for (const char* option : {"--version", "-v"}) {
        const test::ProgramRun run = RunWithoutDisplay({option});
        EXPECT_EQ(run.exit_code, 0) << option << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, version);
    }
}

// Each case is a bad option or an option missing its value, like a bare "--data-folder"; all must
// exit with 2 and name the word at fault.
TEST(HalvexCommandLine, UsageErrorsExitTwoWithoutDisplay)
{
    const struct {
        QStringList args;
        const char* named;
    } cases[] = {
        {{"--bogus"}, "bogus"},
        {{"--simulate", "pad.state"}, "pad.state"},
        {{"--data-folder"}, "data-folder"},
        {{"--language"}, "language"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const test::ProgramRun run = RunWithoutDisplay(c.args);
        EXPECT_EQ(run.exit_code, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Usage: halvex")) << run.err.toStdString();
        // The word "display" in stderr is taken as the sign that a window system was reached
        // before the usage error was reported.
        EXPECT_FALSE(run.err.contains("display")) << "a window system was touched: " << run.err.toStdString();
    }
}

// Every option the programs' --help names is in their manual page.
TEST(ManualPages, NameEveryOptionOfTheHelp)
{
    const struct {
        QString program;
        const char* page;
    } programs[] = {
        {kHalvex, HALVEX_SOURCE_DIR "/packaging/man/halvex.1"},
        {test::kHalvexctl, HALVEX_SOURCE_DIR "/packaging/man/halvexctl.1"},
    };
    // Matches long options only: two hyphens, a lowercase letter, then lowercase letters and
    // hyphens, so "  --data-folder DIR" yields "--data-folder" and short options like "-h" are
    // ignored.
    const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    for (const auto& p : programs) {
        SCOPED_TRACE(p.page);
        QFile page(QString::fromLatin1(p.page));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(page.readAll());
        const test::ProgramRun help = test::RunProgram(p.program, {"--help"});
        ASSERT_EQ(help.exit_code, 0);
        // Only the lines that list the program's own options, not a command's arguments.
        for (const QString& line : QString::fromUtf8(help.out).split(u'\n')) {
            // Kept lines start with two spaces and a hyphen, or with a usage line in either case;
            // indented command arguments and prose are skipped.
            if (!line.startsWith(QLatin1String("  -")) && !line.startsWith(QLatin1String("usage")) &&
                !line.startsWith(QLatin1String("Usage"))) {
                continue;
            }
            for (const QRegularExpressionMatch& m : option.globalMatch(line)) {
                QString escaped = m.captured();
                // Manual pages write each hyphen as the roff escape \-, so "--data-folder" is
                // searched for as "\-\-data\-folder".
                escaped.replace(u'-', QLatin1String("\\-"));
                EXPECT_TRUE(text.contains(escaped)) << m.captured().toStdString() << " is not in the page";
            }
        }
    }
}

// Each test gets three fresh temporary folders, removed when the fixture is destroyed; pointing
// the runtime and config folders into them keeps the lock and settings apart from the user's own.
class HalvexStart : public ::testing::Test {
protected:
    // A short offscreen run on the simulated pad, its single-instance lock kept apart from any
    // other run on this machine.
    test::ProgramRun Start(const QString& data_folder)
    {
        test::ProgramInput input;
        input.env = {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime_.path(),
                     "XDG_CONFIG_HOME=" + config_.path()};
        // Offscreen platform plus the simulated pad lets the program start fully with no real
        // display or device.
        return test::RunProgram(kHalvex, {"--simulate", "--measure-startup", "--data-folder", data_folder}, input);
    }

    QTemporaryDir runtime_;
    QTemporaryDir config_;
    QTemporaryDir data_;
};

TEST_F(HalvexStart, ChosenDataFolderGetsItsProfileFolders)
{
    ASSERT_TRUE(runtime_.isValid() && config_.isValid() && data_.isValid());
    // The "fresh" subfolder does not exist yet, so the program itself must create it along with
    // the profile folders below it.
    const QString data = data_.path() + "/fresh";
    const test::ProgramRun run = Start(data);
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    for (const char* name : {"MyProFile", "Zelvoprofile", "Downloadprofile"}) {
        EXPECT_TRUE(QFileInfo(data + "/" + name).isDir()) << name;
    }
}

TEST_F(HalvexStart, AnUnusableDataFolderIsReportedAndTheToolStillStarts)
{
    ASSERT_TRUE(runtime_.isValid() && config_.isValid() && data_.isValid());
    // A regular file at the chosen path makes creating the data folder there fail.
    const QString in_the_way = data_.path() + "/a-file";
    QFile file(in_the_way);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const test::ProgramRun run = Start(in_the_way);
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("cannot create the folder")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("a-file")) << run.err.toStdString();
    // Reaching the "first paint" output shows the program went on starting despite the folder
    // error.
    EXPECT_TRUE(run.out.contains("first paint")) << run.out.toStdString();
}

}  // namespace
}  // namespace halvex
