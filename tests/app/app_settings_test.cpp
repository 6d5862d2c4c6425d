// Settings and command line of the application shell: which web addresses may be opened, the
// bound of HID reads, the options of `halvex`, and where the pictures are looked for.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/app_settings.h"
#include "config/build_constants.h"
#include "app/resource_folder.h"
#include "app/run_options.h"

namespace halvex {
namespace {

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

TEST(ReadTimeoutSetting, OutOfRangeOrMalformedValuesGiveTheDefault)
{
    EXPECT_EQ(ReadTimeoutFrom("250"), std::chrono::milliseconds(250));
    EXPECT_EQ(ReadTimeoutFrom(" 10000 "), std::chrono::milliseconds(10000));
    for (const char* bad : {"", "0", "-5", "10001", "1s", "abc"}) {
        EXPECT_EQ(ReadTimeoutFrom(QString::fromLatin1(bad)), kDefaultReadTimeout) << bad;
    }
}

TEST(RunOptions, SimulateWithAndWithoutStateLanguageAndUnknownOptions)
{
    const auto parse = [](QStringList args) {
        args.prepend(QStringLiteral("halvex"));
        return ParseRunOptions(args);
    };
    EXPECT_FALSE(parse({}).simulate);
    EXPECT_TRUE(parse({"--simulate"}).simulate);
    EXPECT_TRUE(parse({"--simulate"}).state_path.isEmpty());
    const RunOptions with_state = parse({"--simulate=/tmp/pad.state", "--language", "3", "--measure-startup"});
    EXPECT_TRUE(with_state.simulate);
    EXPECT_EQ(with_state.state_path, "/tmp/pad.state");
    EXPECT_TRUE(with_state.measure_startup);
    EXPECT_TRUE(with_state.error.isEmpty());
    EXPECT_TRUE(parse({"--language=8"}).error.isEmpty());
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_FALSE(parse({"--simulated"}).error.isEmpty());
}

TEST(ResourceFolder, ProgramFolderWinsWhenItHoldsTheResFolderElseTheBuildTree)
{
    QTemporaryDir program, build;
    ASSERT_TRUE(QDir(build.path()).mkpath("res/English"));
    EXPECT_EQ(ChooseResourceFolder(program.path(), build.path()), build.path() + '/');
    EXPECT_EQ(ChooseResourceFolder(program.path(), QString()), program.path() + '/');
    ASSERT_TRUE(QDir(program.path()).mkpath("res"));
    EXPECT_EQ(ChooseResourceFolder(program.path(), build.path()), program.path() + '/');
}

}  // namespace
}  // namespace halvex
