/*
 * Checks how a picture's file path is built and found. The language path joins the program folder,
 * res, the language folder and the relative name, with the relative name lower-cased and its
 * backslashes turned into slashes. The resolver returns the language's own file if it exists,
 * otherwise the file under res/Common if that exists, and otherwise the language path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // Extra trailing slashes on the program folder and a missing one on the language folder both
    // give single separators, and only the relative part is lower-cased, so "Dutch" keeps its
    // capital.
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

TEST(PicturePaths, LanguageFolderFirstThenTheSharedFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path() + "/";
    // The files are left empty, because only their existence decides which folder wins.
    const auto put = [&](const QString& relative) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(base + relative).absolutePath()));
        QFile file(base + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    put("res/German/main/nsbackg.jpg");
    put("res/Common/main/nsbackg.jpg");
    put("res/Common/main/home.png");
    struct Case {
        const char* language;
        const char* relative;
        const char* expected;
    };
    // The last case shows that a name found in neither folder still resolves to its language path
    // rather than to an empty string.
    const Case cases[] = {
        {"German/", "main\\Nsbackg.jpg", "res/German/main/nsbackg.jpg"},   // own copy wins
        {"French/", "main\\Nsbackg.jpg", "res/Common/main/nsbackg.jpg"},   // none of its own
        {"German/", "Main\\Home.png", "res/Common/main/home.png"},
        {"Dutch/", "main\\missing.png", "res/Dutch/main/missing.png"},     // named by its language path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(ResolvePicturePath(base, c.language, c.relative), base + c.expected);
    }
}

}  // namespace
}  // namespace halvex
