// Where the profile folders go, and that they exist once the data folder is chosen.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/data_folder.h"

namespace halvex {
namespace {

// Fields in order: override folder, program folder, program folder writable, installed,
// XDG_DATA_HOME, home. An override wins. A writable, non-installed program folder comes next.
// After it an absolute XDG_DATA_HOME is used, then home/.local/share. Each result ends with "/".
TEST(DataFolderRule, OverrideThenPortableProgramFolderThenXdgDataHome)
{
    struct Case {
        const char* what;
        DataFolderPlace place;
        const char* expected;
    };
    const Case cases[] = {
        {"writable program folder: portable copy",
         {"", "/home/u/halvex", true, false, "/x", "/home/u"}, "/home/u/halvex/"},
        {"read-only program folder, XDG_DATA_HOME set",
         {"", "/opt/halvex/bin/", false, false, "/data/u", "/home/u"}, "/data/u/halvex/"},
        {"read-only program folder, XDG_DATA_HOME unset",
         {"", "/opt/halvex/bin/", false, false, "", "/home/u"}, "/home/u/.local/share/halvex/"},
        {"relative XDG_DATA_HOME is ignored, as the XDG rules say",
         {"", "/opt/halvex/bin/", false, false, "rel/dir", "/home/u"}, "/home/u/.local/share/halvex/"},
        {"installed program writable by its user (root) still keeps data out of bin/",
         {"", "/usr/bin", true, true, "", "/root"}, "/root/.local/share/halvex/"},
        {"installed program, XDG_DATA_HOME set",
         {"", "/usr/bin", false, true, "/data/u", "/home/u"}, "/data/u/halvex/"},
        {"--data-folder wins over a portable program folder",
         {"/srv/pads", "/home/u/halvex", true, false, "/x", "/home/u"}, "/srv/pads/"},
        {"--data-folder wins over XDG_DATA_HOME",
         {"/srv/pads/", "/usr/bin", false, true, "/data/u", "/home/u"}, "/srv/pads/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseDataFolder(c.place), c.expected);
    }
}

TEST(DataFolderRule, RunningProgramUsesTheOverrideMadeAbsolute)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = QDir::currentPath();
    // The working directory is changed so that the relative "pads" resolves inside the temporary
    // folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const DataFolderPlace place = CurrentDataFolderPlace("pads");
    // Restored before any EXPECT, so a failure cannot leave later tests in the temporary folder.
    QDir::setCurrent(saved);
    EXPECT_EQ(place.override_folder, QFileInfo(dir.path() + "/pads").absoluteFilePath());
    EXPECT_FALSE(place.installed) << "a test program is not an installed tree";
}

TEST(DataFolderSetup, CreatesTheFolderAndItsThreeProfileFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.path() + "/fresh/halvex";
    // Missing parent folders ("fresh") are created as well.
    const DataFolderSetup setup = PrepareDataFolder(data);
    EXPECT_TRUE(setup.error.isEmpty()) << setup.error.toStdString();
    // The folder is returned with a trailing "/".
    EXPECT_EQ(setup.folder, data + "/");
    for (const char* name : {"MyProFile", "Zelvoprofile", "Downloadprofile"}) {
        EXPECT_TRUE(QFileInfo(data + "/" + name).isDir()) << name;
    }
    // A second start finds them and keeps what is in them.
    QFile kept(data + "/MyProFile/Race.zlvs");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("x");
    kept.close();
    // A second run must not recreate or empty existing profile folders: the one-byte file keeps
    // its size.
    EXPECT_TRUE(PrepareDataFolder(data).error.isEmpty());
    EXPECT_EQ(QFileInfo(kept.fileName()).size(), 1);
}

TEST(DataFolderSetup, AFileInTheWayIsReportedByName)
{
    // A file where a folder must go stops even root, so this holds for every user.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto touch = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    };
    touch(dir.path() + "/plain-file");
    // A plain file where the data folder must go gives an error that names it.
    const DataFolderSetup blocked = PrepareDataFolder(dir.path() + "/plain-file");
    EXPECT_NE(blocked.error.indexOf("plain-file"), -1) << blocked.error.toStdString();
    EXPECT_EQ(blocked.folder, dir.path() + "/plain-file/") << "the chosen folder is still named";

    ASSERT_TRUE(QDir(dir.path()).mkpath("data"));
    // One profile folder blocked by a file is reported by its own name.
    touch(dir.path() + "/data/Zelvoprofile");
    const DataFolderSetup one_missing = PrepareDataFolder(dir.path() + "/data");
    EXPECT_NE(one_missing.error.indexOf("Zelvoprofile"), -1) << one_missing.error.toStdString();
}

}  // namespace
}  // namespace halvex
