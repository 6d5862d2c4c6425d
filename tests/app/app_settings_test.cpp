// Settings and command line of the application shell: which web addresses may be opened, the
// bound of HID reads, the options of `halvex`, and where the pictures are looked for.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/app_settings.h"
#include "config/build_constants.h"
#include "app/resource_folder.h"
#include "app/run_options.h"
#include "config/build_info.h"

namespace halvex {
namespace {

// Each setting either comes back unchanged or is replaced by build::kWebSite. The cases cover
// schemes in capitals, other schemes, a bare path, a scheme with no host and an empty setting.
TEST(WebSiteSetting, OnlyHttpAndHttpsAddressesWithAHostAreOpened)
{
    const struct {
        const char* setting;
        bool used;
    } cases[] = {
        {"https://shop.example.com/halvex", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"file:///usr/bin/xterm", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const QString setting = QString::fromLatin1(c.setting);
        EXPECT_EQ(WebSiteAddressFrom(setting), c.used ? setting : QString::fromLatin1(build::kWebSite));
    }
}

// Surrounding spaces are trimmed. Zero, negatives, 10001, a unit suffix and text all fall back to
// kDefaultReadTimeout.
TEST(ReadTimeoutSetting, OutOfRangeOrMalformedValuesGiveTheDefault)
{
    EXPECT_EQ(ReadTimeoutFrom("250"), std::chrono::milliseconds(250));
    EXPECT_EQ(ReadTimeoutFrom(" 10000 "), std::chrono::milliseconds(10000));
    for (const char* bad : {"", "0", "-5", "10001", "1s", "abc"}) {
        EXPECT_EQ(ReadTimeoutFrom(QString::fromLatin1(bad)), kDefaultReadTimeout) << bad;
    }
}

TEST(RunOptions, OptionsOfTheToolAndQtAreReadUsageErrorsAreNamed)
{
    // The first entry is taken as the program name, as in argv, so every list gets one.
    const auto parse = [](QStringList args) {
        args.prepend(QStringLiteral("halvex"));
        return ParseRunOptions(args);
    };
    EXPECT_FALSE(parse({}).simulate);
    EXPECT_TRUE(parse({}).error.isEmpty());
    EXPECT_TRUE(parse({"--simulate"}).simulate);
    EXPECT_TRUE(parse({"--simulate"}).state_path.isEmpty());
    EXPECT_TRUE(parse({"--simulate"}).error.isEmpty());
    // A state file is only taken with "=": the same path as a separate word is a usage error, as
    // checked below.
    const RunOptions with_state =
        parse({"--simulate=/tmp/pad.state", "--language", "3", "--measure-startup", "--data-folder", "/tmp/d"});
    EXPECT_TRUE(with_state.error.isEmpty()) << with_state.error.toStdString();
    EXPECT_TRUE(with_state.simulate);
    EXPECT_EQ(with_state.state_path, "/tmp/pad.state");
    EXPECT_TRUE(with_state.measure_startup);
    EXPECT_EQ(with_state.data_folder, "/tmp/d");
    EXPECT_EQ(parse({"--data-folder=rel"}).data_folder, "rel");
    EXPECT_TRUE(parse({"--language=8"}).error.isEmpty());
    // Qt's own options pass, with their values, to QApplication.
    EXPECT_TRUE(parse({"-platform", "offscreen", "-reverse", "--simulate"}).error.isEmpty());

    const struct {
        QStringList args;
        bool help;
        bool version;
    } answers[] = {
        {{"--help"}, true, false}, {{"-h"}, true, false},       {{"--version"}, false, true},
        {{"-v"}, false, true},     {{"--bogus", "--help"}, true, false},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.args.join(' ').toStdString());
        EXPECT_EQ(parse(a.args).help, a.help);
        EXPECT_EQ(parse(a.args).version, a.version);
    }

    // Errors: a misspelled option, a missing or empty value, a stray word and a value given to a
    // plain switch.
    for (const QStringList& bad : std::initializer_list<QStringList>{
             {"--simulated"}, {"--simulate", "pad.state"}, {"--language"}, {"--data-folder"},
             {"--data-folder="}, {"stray"}, {"--measure-startup=yes"}}) {
        SCOPED_TRACE(bad.join(' ').toStdString());
        EXPECT_FALSE(parse(bad).error.isEmpty());
    }
}

TEST(RunOptions, VersionIsTheProjectVersion)
{
    // The version line ends with a newline; kVersion is built from its data and size.
    EXPECT_EQ(RunVersion(), QStringLiteral("halvex %1\n").arg(QString::fromUtf8(build::kVersion.data(),
                                                                                 qsizetype(build::kVersion.size()))));
    // The title shown to users carries the same version.
    EXPECT_TRUE(std::string_view(build::kAppTitle).ends_with(build::kVersion));
}

// Candidates run from the installed data folder to the build tree to the program folder; the first
// holding a suitable res folder wins.
TEST(ResourceFolder, InstalledPlaceThenBuildTreeThenProgramFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = root.filePath("prefix/bin");
    const QString installed = InstalledDataFolder(program);
    const QString build = root.filePath("build");
    ASSERT_TRUE(QDir().mkpath(program));
    // Installed data sits below the same prefix as the program.
    EXPECT_TRUE(installed.startsWith(root.filePath("prefix/"))) << installed.toStdString();
    EXPECT_FALSE(IsInstalledProgram(program));

    const QStringList candidates = ResourceFolderCandidates(program, build);
    ASSERT_EQ(candidates.size(), 3);
    // With no res anywhere, the program folder is still the answer.
    EXPECT_EQ(ChooseResourceFolder(candidates), program + '/') << "nothing holds res/: beside the program";
    ASSERT_TRUE(QDir(program).mkpath("res"));
    EXPECT_EQ(ChooseResourceFolder(candidates), program + '/');
    ASSERT_TRUE(QDir(build).mkpath("res/English"));
    // A build tree with res/English beats the program folder's res.
    EXPECT_EQ(ChooseResourceFolder(candidates), build + '/');
    ASSERT_TRUE(QDir(installed).mkpath("res/Common"));
    // Once installed data exists it wins, and the program counts as installed.
    EXPECT_EQ(ChooseResourceFolder(candidates), installed);
    EXPECT_TRUE(IsInstalledProgram(program));
    // An empty build tree path drops that candidate.
    EXPECT_EQ(ResourceFolderCandidates(program, QString()).size(), 2) << "no build tree compiled in";
}

}  // namespace
}  // namespace halvex
