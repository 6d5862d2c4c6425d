// halvexctl's --version, --data-folder and data-folder command, run as built.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "config/build_info.h"
#include "program_run.h"

namespace halvex {
namespace {

// Runs the built halvexctl with --version alone. It must exit with 0 and print exactly one line.
TEST(HalvexctlCommandLine, VersionIsTheProjectVersion)
{
    const test::ProgramRun run = test::RunProgram(test::kHalvexctl, {"--version"});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    // The expected line is "halvexctl ", then the version, then a newline. The QByteArray is built
    // from data and size, so the version does not need a terminating null.
    EXPECT_EQ(run.out, QByteArray("halvexctl ") +
                           QByteArray(build::kVersion.data(), qsizetype(build::kVersion.size())) + '\n');
}

TEST(HalvexctlCommandLine, DataFolderIsPrintedWithItsProfileFoldersMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.path() + "/pads";
    // Both spellings of the option must give the same result: the value as its own argument, and
    // the value joined with '='.
    for (const QStringList& args : {QStringList{"--data-folder", data, "data-folder"},
                                    QStringList{"--data-folder=" + data, "data-folder"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const test::ProgramRun run = test::RunProgram(test::kHalvexctl, args);
        EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
        // The printed folder ends in a slash. For <temp>/pads the whole output is
        // "<temp>/pads/\n".
        EXPECT_EQ(run.out, (data + "/\n").toUtf8());
        // Printing the folder also creates these three profile folders inside it, each time it
        // runs.
        for (const char* name : {"MyProFile", "Zelvoprofile", "Downloadprofile"}) {
            EXPECT_TRUE(QFileInfo(data + "/" + name).isDir()) << name;
        }
    }
    // A relative folder is taken from the working folder.
    test::ProgramInput in_dir;
    in_dir.working_dir = dir.path();
    // The working folder is set to the temporary folder, so "rel" resolves to <temp>/rel.
    const test::ProgramRun relative = test::RunProgram(test::kHalvexctl, {"--data-folder", "rel", "data-folder"}, in_dir);
    EXPECT_EQ(relative.exit_code, 0) << relative.err.toStdString();
    EXPECT_EQ(relative.out, (dir.path() + "/rel/\n").toUtf8());
}

TEST(HalvexctlCommandLine, BuildTreeProgramKeepsItsDataBesideItself)
{
    // Not installed and its folder writable: a portable copy, whatever XDG_DATA_HOME says.
    QTemporaryDir xdg;
    ASSERT_TRUE(xdg.isValid());
    test::ProgramInput input;
    input.env = {"XDG_DATA_HOME=" + xdg.path()};
    const test::ProgramRun run = test::RunProgram(test::kHalvexctl, {"data-folder"}, input);
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    // HALVEX_BINARY_DIR is the build tree's root. The data therefore goes into the program's own
    // folder under tools/halvexctl, and the XDG_DATA_HOME set above is ignored.
    EXPECT_EQ(run.out, QByteArray(HALVEX_BINARY_DIR "/tools/halvexctl/\n"));
}

TEST(HalvexctlCommandLine, UnusableOrMissingDataFolderFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.path() + "/a-file");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A data folder path that names an existing file cannot be made. The run exits with 1, names
    // the file in the error and prints nothing on standard output.
    const test::ProgramRun blocked = test::RunProgram(test::kHalvexctl, {"--data-folder", file.fileName(), "data-folder"});
    EXPECT_EQ(blocked.exit_code, 1);
    EXPECT_TRUE(blocked.err.contains("a-file")) << blocked.err.toStdString();
    EXPECT_TRUE(blocked.out.isEmpty());

    // Each of these command lines is malformed: a dangling option, an empty value, or one argument
    // too many. Each exits with 2, not the 1 of an unusable folder.
    for (const QStringList& args : {QStringList{"--data-folder"}, QStringList{"--data-folder=", "data-folder"},
                                    QStringList{"data-folder", "extra"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(test::RunProgram(test::kHalvexctl, args).exit_code, 2);
    }
}

}  // namespace
}  // namespace halvex
