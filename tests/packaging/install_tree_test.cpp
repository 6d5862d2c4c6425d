// The Debian package as a user gets it: built with CPack from this build tree, unpacked into a
// temporary root, and its programs run from there. Needs cpack, dpkg-deb, dpkg-shlibdeps
// (dpkg-dev), desktop-file-validate (desktop-file-utils) and appstreamcli (appstream); a missing
// one fails the test with the package to install. lintian's findings are printed when it is
// installed; they do not fail the test.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

#include "app/resource_folder.h"
#include "config/build_info.h"
#include "l10n/language.h"
#include "program_run.h"
#include "ui/picture_path.h"

namespace halvex {
namespace {

// Fifteen minutes (15 × 60 × 1000 = 900000 ms), passed only to the cpack and lintian runs; every
// other RunProgram call keeps ProgramInput's default timeout.
constexpr int kPackagingTimeoutMs = 15 * 60 * 1000;
// Bytes per MiB as a double, so size ratios keep fractions: 3670016 bytes / kMiB = 3.5.
constexpr double kMiB = 1024.0 * 1024.0;

// Names the desktop entry, the metainfo file and every icon checked below; the desktop entry's
// Icon= line must equal it too.
const QString kAppId = QStringLiteral("com.halvex.halvex");

// Builds the QString with an explicit length, so the version view need not end in a NUL; both the
// control field and the --version output are compared with it.
QString Version() { return QString::fromUtf8(build::kVersion.data(), qsizetype(build::kVersion.size())); }

// Sums the sizes of files below root, hidden ones included, in all subdirectories, without
// counting symlinks; a missing or empty root gives 0.
qint64 TreeBytes(const QString& root)
{
    qint64 bytes = 0;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) bytes += QFileInfo(it.next()).size();
    return bytes;
}

// Reads one picture name per line from the source tree, trimmed, skipping blank lines; a failed
// open is only a non-fatal failure here, and the caller asserts the list is not empty.
QStringList PictureNames()
{
    QFile file(QStringLiteral(HALVEX_SOURCE_DIR "/tools/skin/pictures.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList names;
    QTextStream in(&file);
    while (!in.atEnd())
        if (const QString line = in.readLine().trimmed(); !line.isEmpty()) names << line;
    return names;
}

// The costly work runs once per suite: SetUpTestSuite builds and unpacks the package into static
// members, each test's SetUp stops the test if that failed, and TearDownTestSuite deletes the
// temporary directory.
class InstallTree : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Each tool is paired with the Debian package that provides it, so the failure message
        // names what to install; cpack is absent here because its command comes from the build.
        const struct {
            const char* tool;
            const char* package;
        } needed[] = {
            {"dpkg-deb", "dpkg"},
            {"dpkg-shlibdeps", "dpkg-dev"},
            {"desktop-file-validate", "desktop-file-utils"},
            {"appstreamcli", "appstream"},
            {"gzip", "gzip"},
        };
        for (const auto& n : needed) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(n.tool)).isEmpty()) {
                // Every missing tool adds its own line, so one failure lists all of them.
                missing_ += QStringLiteral("%1 (Debian package %2; scripts/install-deps installs it)\n")
                                .arg(QLatin1String(n.tool), QLatin1String(n.package));
            }
        }
        // With any tool missing nothing is built, and SetUp reports missing_ instead of cpack's
        // log.
        if (!missing_.isEmpty()) return;
        // Kept through a static pointer so the directory outlives single tests; deleting it in
        // TearDownTestSuite removes the directory and its contents.
        work_ = new QTemporaryDir();
        root_ = work_->path() + QStringLiteral("/root");
        test::ProgramInput input;
        input.timeout_ms = kPackagingTimeoutMs;
        // CPack's DEB generator runs on this build tree's config and writes into the temporary
        // directory (-B), so the package is found by listing that directory.
        const test::ProgramRun cpack = test::RunProgram(
            QStringLiteral(HALVEX_CPACK_COMMAND),
            {"-G", "DEB", "--config", HALVEX_BINARY_DIR "/CPackConfig.cmake", "-B", work_->path()}, input);
        cpack_log_ = cpack.out + cpack.err;
        const QStringList debs = QDir(work_->path()).entryList({QStringLiteral("halvex_*.deb")}, QDir::Files);
        // Zero packages or more than one leave deb_ empty, so SetUp fails each test with cpack's
        // output.
        if (cpack.exit_code != 0 || debs.size() != 1) return;
        deb_ = work_->path() + u'/' + debs.first();
        // -x puts the data files under root_ as an install would lay them out, without running any
        // maintainer script; -e below puts the control files, postinst among them, into DEBIAN.
        const test::ProgramRun unpack = test::RunProgram(QStringLiteral("dpkg-deb"), {"-x", deb_, root_});
        const test::ProgramRun control =
            test::RunProgram(QStringLiteral("dpkg-deb"), {"-e", deb_, work_->path() + QStringLiteral("/DEBIAN")});
        // A failed extraction also clears deb_, so every test stops in SetUp even though cpack
        // itself succeeded.
        if (unpack.exit_code != 0 || control.exit_code != 0) deb_.clear();
    }

    static void TearDownTestSuite()
    {
        delete work_;
        work_ = nullptr;
    }

    void SetUp() override
    {
        // The tool check comes first, because with a tool missing deb_ is also empty and cpack's
        // log would be empty too.
        ASSERT_TRUE(missing_.isEmpty()) << "missing tools:\n" << missing_.toStdString();
        ASSERT_FALSE(deb_.isEmpty()) << "cpack did not make one package:\n" << cpack_log_.toStdString();
    }

    // Joins a path below the unpacked /usr: Usr("bin/halvex") gives "<work>/root/usr/bin/halvex",
    // and Usr("") the usr directory with a trailing slash.
    static QString Usr(const QString& relative) { return root_ + QStringLiteral("/usr/") + relative; }

    // dpkg-deb -f prints one control field of the package; the value ends in a newline, which
    // callers trim.
    static test::ProgramRun Field(const char* name)
    {
        return test::RunProgram(QStringLiteral("dpkg-deb"), {"-f", deb_, QString::fromLatin1(name)});
    }

    static inline QString missing_;
    static inline QTemporaryDir* work_ = nullptr;
    static inline QString root_;
    static inline QString deb_;
    // cpack's stdout and stderr together, kept for the message SetUp prints.
    static inline QByteArray cpack_log_;
};

TEST_F(InstallTree, ControlFieldsComeFromTheProjectAndDpkgShlibdeps)
{
    EXPECT_EQ(Field("Package").out.trimmed(), "halvex");
    EXPECT_EQ(Field("Version").out.trimmed(), Version().toUtf8());
    EXPECT_TRUE(Field("Maintainer").out.contains('@')) << Field("Maintainer").out.toStdString();
    const QByteArray depends = Field("Depends").out;
    // Found in the programs' ELF files, not written by hand.
    for (const char* library : {"libqt6widgets6", "libhidapi-hidraw0", "libssh2-1", "libudev1", "libc6"}) {
        EXPECT_TRUE(depends.contains(library)) << library << " missing from Depends: " << depends.toStdString();
    }
    // Extracted by dpkg-deb -e in SetUpTestSuite; its udevadm lines make udev load the rule
    // shipped in lib/udev/rules.d and apply it to hidraw devices.
    QFile postinst(work_->path() + QStringLiteral("/DEBIAN/postinst"));
    ASSERT_TRUE(postinst.open(QIODevice::ReadOnly)) << "no postinst";
    const QByteArray script = postinst.readAll();
    EXPECT_TRUE(script.contains("udevadm control --reload-rules"));
    EXPECT_TRUE(script.contains("udevadm trigger --subsystem-match=hidraw"));
    EXPECT_TRUE(QFileInfo(postinst).isExecutable());
}

TEST_F(InstallTree, FilesLieWhereTheDesktopLooksForThem)
{
    const QString icons = QStringLiteral("share/icons/hicolor/");
    for (const QString& file : {QStringLiteral("bin/halvex"), QStringLiteral("bin/halvexctl"),
                                QStringLiteral("share/halvex/known_hosts"),
                                QStringLiteral("lib/udev/rules.d/70-halvex.rules"),
                                "share/applications/" + kAppId + ".desktop",
                                "share/metainfo/" + kAppId + ".metainfo.xml",
                                icons + "48x48/apps/" + kAppId + ".png", icons + "128x128/apps/" + kAppId + ".png",
                                icons + "256x256/apps/" + kAppId + ".png", icons + "scalable/apps/" + kAppId + ".svg",
                                QStringLiteral("share/doc/halvex/copyright"),
                                QStringLiteral("share/doc/halvex/changelog.gz"),
                                QStringLiteral("share/man/man1/halvex.1.gz"),
                                QStringLiteral("share/man/man1/halvexctl.1.gz")}) {
        EXPECT_TRUE(QFileInfo(Usr(file)).isFile()) << file.toStdString();
    }
    // Nothing outside /usr, and below it only programs, the udev rule and shared data.
    EXPECT_EQ(QDir(root_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"usr"});
    EXPECT_EQ(QDir(Usr("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"bin", "lib", "share"}));
    // QDir::Files lists only files, sorted by name by default, so the expected list is in name
    // order.
    EXPECT_EQ(QDir(Usr("bin")).entryList(QDir::Files), (QStringList{"halvex", "halvexctl"}));
}

TEST_F(InstallTree, EveryScreenPictureIsFoundInEveryLanguage)
{
    // From the installed bin the data folder must be share/halvex, and choosing between it and a
    // folder that does not exist must pick it.
    const QString data = InstalledDataFolder(Usr("bin"));
    ASSERT_EQ(QDir::cleanPath(data), QDir::cleanPath(Usr("share/halvex")));
    EXPECT_EQ(ChooseResourceFolder(ResourceFolderCandidates(Usr("bin"), QStringLiteral("/nonexistent"))), data);
    const QStringList names = PictureNames();
    ASSERT_FALSE(names.isEmpty());
    // Every language folder crossed with every listed picture must resolve to an existing file in
    // the unpacked tree.
    for (const std::string_view folder : kLanguageFolders) {
        const QString language = QString::fromUtf8(folder.data(), qsizetype(folder.size()));
        for (const QString& name : names) {
            EXPECT_TRUE(QFileInfo::exists(ResolvePicturePath(data, language, name)))
                << language.toStdString() << name.toStdString();
        }
    }
}

TEST_F(InstallTree, InstalledProgramsRunAndKeepUserDataInXdgPlaces)
{
    test::ProgramInput no_display;
    // Clearing the display variables shows that --version needs no display server.
    no_display.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const test::ProgramRun version = test::RunProgram(Usr("bin/halvex"), {"--version"}, no_display);
    EXPECT_EQ(version.exit_code, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, ("halvex " + Version() + "\n").toUtf8());
    const test::ProgramRun help = test::RunProgram(Usr("bin/halvexctl"), {"--help"});
    EXPECT_EQ(help.exit_code, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("usage: halvexctl"));

    // An installed program keeps user data out of bin/, even when it could write there (root).
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    test::ProgramInput user;
    user.env = {"HOME=" + home.path()};
    // With XDG_DATA_HOME unset the XDG default of HOME/.local/share applies, which gives the
    // expected folder below.
    user.unset = {"XDG_DATA_HOME"};
    const test::ProgramRun data = test::RunProgram(Usr("bin/halvexctl"), {"data-folder"}, user);
    EXPECT_EQ(data.exit_code, 0) << data.err.toStdString();
    EXPECT_EQ(data.out, (home.path() + "/.local/share/halvex/\n").toUtf8());
    // The data-folder command must also leave a MyProFile directory inside that folder.
    EXPECT_TRUE(QFileInfo(home.path() + "/.local/share/halvex/MyProFile").isDir());

    // The GUI starts from the installed tree (offscreen, simulated pad) and paints.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    test::ProgramInput gui;
    // The offscreen platform and temporary runtime, config and home folders keep the GUI away from
    // the real user session.
    gui.env = {"QT_QPA_PLATFORM=offscreen", "HOME=" + home.path(), "XDG_RUNTIME_DIR=" + runtime.path(),
               "XDG_CONFIG_HOME=" + home.path() + "/.config"};
    const test::ProgramRun start = test::RunProgram(Usr("bin/halvex"), {"--simulate", "--measure-startup"}, gui);
    EXPECT_EQ(start.exit_code, 0) << start.err.toStdString();
    EXPECT_TRUE(start.out.contains("first paint")) << start.out.toStdString();
}

TEST_F(InstallTree, DesktopEntryAndAppStreamMetadataValidate)
{
    const test::ProgramRun desktop = test::RunProgram(
        QStringLiteral("desktop-file-validate"), {Usr("share/applications/" + kAppId + ".desktop")});
    EXPECT_EQ(desktop.exit_code, 0) << desktop.out.toStdString() << desktop.err.toStdString();
    // desktop-file-validate can print hints and still exit 0, so empty output is required as well.
    EXPECT_TRUE(desktop.out.trimmed().isEmpty()) << "hints: " << desktop.out.toStdString();
    const test::ProgramRun appstream = test::RunProgram(
        QStringLiteral("appstreamcli"), {"validate", "--no-net", "--pedantic", Usr("share/metainfo/" + kAppId + ".metainfo.xml")});
    EXPECT_EQ(appstream.exit_code, 0) << appstream.out.toStdString() << appstream.err.toStdString();
    QFile entry(Usr("share/applications/" + kAppId + ".desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray text = entry.readAll();
    for (const char* line : {"GenericName=Game controller configuration", "Exec=halvex", "Icon=com.halvex.halvex"}) {
        EXPECT_TRUE(text.contains(line)) << line;
    }
    EXPECT_TRUE(text.contains("Settings;HardwareSettings;"));
}

TEST_F(InstallTree, SizesAndLintianFindingsAreReported)
{
    const double package = double(QFileInfo(deb_).size()) / kMiB;
    // All sizes are in MiB; the installed figure counts every file under root_, pictures included.
    const double installed = double(TreeBytes(root_)) / kMiB;
    const double pictures = double(TreeBytes(Usr("share/halvex/res"))) / kMiB;
    std::printf("package %s: %.1f MiB; installed %.1f MiB, of which pictures %.1f MiB; Installed-Size %s KiB\n",
                qPrintable(QFileInfo(deb_).fileName()), package, installed, pictures,
                Field("Installed-Size").out.trimmed().constData());
    // A missing or empty res folder gives 0 from TreeBytes and fails here.
    EXPECT_GT(pictures, 1.0);
    // lintian is optional: without it the test prints a note and passes.
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty()) {
        std::printf("lintian is not installed: no lintian findings\n");
        return;
    }
    test::ProgramInput input;
    input.timeout_ms = kPackagingTimeoutMs;
    const test::ProgramRun lintian = test::RunProgram(QStringLiteral("lintian"), {"--info", deb_}, input);
    // The exit code is only printed, so lintian's findings never fail the test.
    std::printf("lintian findings (exit %d):\n%s%s", lintian.exit_code, lintian.out.constData(), lintian.err.constData());
}

}  // namespace
}  // namespace halvex
