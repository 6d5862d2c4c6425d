// halvexctl firmware pack / check / flash, run as the built program; flash on the simulated pad.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "controller/boot_loader_reports.h"
#include "online/firmware_package.h"
#include "program_run.h"

namespace halvex::online {
namespace {

using test::ProgramRun;

// Each test gets its own temporary folder and runs the built halvexctl as a separate process.
class HalvexctlFirmware : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QFileInfo::exists(test::kHalvexctl)) << "halvexctl not built";
    }
    // Each env entry is a NAME=value string for the child process; the returned run holds its exit
    // code, stdout and stderr.
    ProgramRun Halvexctl(const QStringList& args, const QStringList& env = {}) {
        test::ProgramInput input;
        input.env = env;
        return test::RunProgram(test::kHalvexctl, args, input);
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // A missing file reads as empty, which the flash failures test takes to mean the pad was never
    // touched.
    QByteArray Read(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // An image that ends with the version bytes major, minor (where the simulated pad reads them).
    void WriteImage(const QString& name, uint8_t major, uint8_t minor) const {
        QByteArray image(static_cast<qsizetype>(kFirmwareImageSize), '\0');
        // Fills the image with a fixed pattern before the last two bytes are overwritten with the
        // version.
        for (qsizetype i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 11 + (i >> 9));
        image[image.size() - 2] = static_cast<char>(major);
        image[image.size() - 1] = static_cast<char>(minor);
        Write(name, image);
    }
    // Writes image.bin and packs it under the version text; a non-zero exit fails the test.
    void Pack(const QString& version, uint8_t major, uint8_t minor, const QString& out) {
        WriteImage("image.bin", major, minor);
        const ProgramRun run = Halvexctl({"firmware", "pack", Path("image.bin"), "--version", version, Path(out)});
        ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    }

    QTemporaryDir dir_;
};

TEST_F(HalvexctlFirmware, CheckAcceptsOnlyAGoodPackage) {
    Pack("1.60", 0x01, 0x60, "fw.upt");
    const QByteArray good = Read("fw.upt");
    // A package of a full image is kPackageMaxSize bytes long.
    ASSERT_EQ(good.size(), static_cast<qsizetype>(kPackageMaxSize));
    QByteArray flipped = good;
    // Flips one bit inside the package body.
    flipped[4321] = static_cast<char>(flipped[4321] ^ 0x04);
    Write("flipped.upt", flipped);
    Write("longer.upt", good + "x");  // 67,585 bytes: cut, accepted
    // One byte below kPackageMinSize.
    Write("short.upt", good.left(static_cast<qsizetype>(kPackageMinSize) - 1));

    const struct {
        const char* file;
        int exit_code;
        const char* out;
        const char* err_part;
    } cases[] = {
        {"fw.upt", 0, "version 1.60\npages 128\n", ""},
        {"longer.upt", 0, "version 1.60\npages 128\n", ""},
        {"flipped.upt", 1, "", "CRC-32"},
        {"short.upt", 1, "", "too short"},
        {"missing.upt", 1, "", "cannot open"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Halvexctl({"firmware", "check", Path(c.file)});
        EXPECT_EQ(run.exit_code, c.exit_code) << c.file << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, QByteArray(c.out)) << c.file;
        EXPECT_TRUE(run.err.contains(c.err_part)) << c.file << ": " << run.err.toStdString();
    }
}

TEST_F(HalvexctlFirmware, PackRefusesWrongImagesAndVersions) {
    Write("small.bin", QByteArray(1000, '\0'));
    WriteImage("image.bin", 0x01, 0x60);
    const struct {
        QStringList args;
        int exit_code;
    } cases[] = {
        {{"firmware", "pack", Path("small.bin"), "--version", "1.60", Path("o.upt")}, 1},
        {{"firmware", "pack", Path("image.bin"), "--version", "1.6", Path("o.upt")}, 2},
        {{"firmware", "pack", Path("image.bin"), "--version", "x.60", Path("o.upt")}, 2},
        {{"firmware", "pack", Path("image.bin"), Path("o.upt")}, 2},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Halvexctl(c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("o.upt")));
    }
}

TEST_F(HalvexctlFirmware, FlashBacksUpFlashesAndExitsZeroOnlyOnceThePadReportsTheNewVersion) {
    Pack("1.60", 0x01, 0x60, "fw.upt");
    // The pad's state is kept in this file, so the later runs of version and activate see the pad
    // as flashed.
    const QString state = "--simulate=" + Path("pad.state");
    const ProgramRun run = Halvexctl({state, "firmware", "flash", Path("fw.upt"), "--backup-dir", Path("backups")});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();

    const QList<QByteArray> out = run.out.trimmed().split('\n');
    ASSERT_EQ(out.size(), 2) << run.out.toStdString();
    // The first line is "backup " followed by the backup's path, which starts with
    // backups/controller-.
    ASSERT_TRUE(out[0].startsWith("backup " + Path("backups/controller-").toUtf8())) << out[0].toStdString();
    EXPECT_EQ(out[1], "flashed 1.60, verified");
    int steps = 0;
    for (const QByteArray& line : run.err.split('\n')) steps += line.startsWith("progress ") ? 1 : 0;
    EXPECT_EQ(steps, 130);  // 0/129, then 129 steps
    EXPECT_TRUE(run.err.contains("progress 129/129\n"));

    // A new run on the same state file reads the flashed version.
    EXPECT_EQ(Halvexctl({state, "version"}).out, "1.60\n");
    // The backup is what `activate` writes back.
    const QString backup = QString::fromUtf8(out[0].mid(7));
    const ProgramRun restore = Halvexctl({state, "activate", backup});
    EXPECT_EQ(restore.exit_code, 0) << restore.err.toStdString();
}

TEST_F(HalvexctlFirmware, FlashFailuresExitNonZeroAndSendNoBootExit) {
    Pack("1.60", 0x01, 0x60, "fw.upt");
    // Labelled 1.61 although its image ends with the bytes 0x01 0x60, so the pad reports 1.60
    // after flashing.
    Pack("1.61", 0x01, 0x60, "mislabelled.upt");  // the image ends with 1.60
    QByteArray damaged = Read("fw.upt");
    // Flips one bit near the start of the package, which check rejects by its CRC-32.
    damaged[10] = static_cast<char>(damaged[10] ^ 0x01);
    Write("damaged.upt", damaged);
    const struct {
        const char* name;
        const char* package;
        const char* faults;
        const char* err_part;
        bool pad_touched;
        bool boot_exit;
    } cases[] = {
        {"damaged package", "damaged.upt", "", "CRC-32", false, false},
        {"page 0 check", "fw.upt", "bad-check:0", "page 0 failed its check", true, false},
        {"pad gone mid-flash", "fw.upt", "unplug-at-page:64", "writing to the controller failed", true, false},
        {"boot loader not ready", "fw.upt", "boot-loader:busy", "not ready", true, false},
        {"pad reports another version", "mislabelled.upt", "", "instead of 1.61", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The trace is removed first, so an empty trace belongs to this case alone.
        QFile::remove(Path("trace"));
        // Faults are set for the simulated pad through HALVEX_SIM_FAULTS, and its traffic is
        // written to the file named by HALVEX_SIM_TRACE.
        const ProgramRun run =
            Halvexctl({"--simulate", "firmware", "flash", Path(c.package), "--backup-dir", Path("backups")},
                      {QStringLiteral("HALVEX_SIM_FAULTS=") + c.faults, "HALVEX_SIM_TRACE=" + Path("trace")});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.err.contains(c.err_part)) << run.err.toStdString();
        const QByteArray trace = Read("trace");
        // Only the damaged package fails before the pad is touched.
        EXPECT_EQ(!trace.isEmpty(), c.pad_touched);
        // Only the mislabelled package is expected to produce this line in the trace.
        EXPECT_EQ(trace.contains("OUT 00a5e65a19"), c.boot_exit);
    }
}

}  // namespace
}  // namespace halvex::online
