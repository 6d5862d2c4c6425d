#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ui/picture_path.h"

namespace halvex {
namespace {

TEST(PicturePaths, LanguageFolderThenLowerCasedRelativeNameWithSlashes)
{
    struct Case {
        const char* program;
        const char* language;
        const char* relative;
        const char* expected;
    };
    const Case cases[] = {
        {"/opt/halvex/", "English/", "main\\Nsbackg.jpg", "/opt/halvex/res/English/main/nsbackg.jpg"},
        {"/opt/halvex", "Russian/", "SaveData\\SaveData.png", "/opt/halvex/res/Russian/savedata/savedata.png"},
        {"/opt/halvex/", "French/", "savedata\\SAVEDATA-YES.png", "/opt/halvex/res/French/savedata/savedata-yes.png"},
        {"/opt/halvex//", "Dutch", "Right3D/Curve.png", "/opt/halvex/res/Dutch/right3d/curve.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(LanguagePath(c.program, c.language, c.relative), c.expected);
    }
}

TEST(DataFolderRule, ProgramFolderWhenWritableElseXdgDataHome)
{
    EXPECT_EQ(ChooseDataFolder("/home/u/halvex", true, "/x", "/home/u"), "/home/u/halvex/");
    EXPECT_EQ(ChooseDataFolder("/usr/lib/halvex/", false, "/data/u", "/home/u"), "/data/u/halvex/");
    EXPECT_EQ(ChooseDataFolder("/usr/lib/halvex/", false, "", "/home/u"),
              "/home/u/.local/share/halvex/");
    // A relative XDG_DATA_HOME is ignored as the XDG rules say.
    EXPECT_EQ(ChooseDataFolder("/usr/lib/halvex/", false, "rel/dir", "/home/u"),
              "/home/u/.local/share/halvex/");
}

TEST(DataFolderRule, WritableProgramFolderIsUsedAsIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(DataFolder(dir.path()), dir.path() + "/");
}

TEST(DataFolderRule, MissingProgramFolderFallsBackToACreatedXdgFolder)
{
    QTemporaryDir xdg;
    ASSERT_TRUE(xdg.isValid());
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    const QString folder = DataFolder(xdg.filePath("no-such-program-folder"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(folder, xdg.path() + "/halvex/");
    EXPECT_TRUE(QDir(folder).exists());
}

}  // namespace
}  // namespace halvex
