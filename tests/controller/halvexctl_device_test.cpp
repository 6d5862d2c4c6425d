// halvexctl read / version on the simulated pad, run as the built program.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "program_run.h"
#include "sim/simulator_state.h"

namespace halvex {
namespace {

using test::ProgramRun;

// Each test runs the built halvexctl against files in its own temporary folder, named through
// Path().
class HalvexctlDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QFileInfo::exists(kProgram)) << "halvexctl not built at " << kProgram.toStdString();
    }
    // env entries are handed to the child as extra environment, for instance a simulator fault
    // list.
    ProgramRun Halvexctl(const QStringList& args, const QStringList& env = {}) {
        test::ProgramInput input;
        input.env = env;
        return test::RunProgram(kProgram, args, input);
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    const QString kProgram = test::kHalvexctl;
    QTemporaryDir dir_;
};

TEST_F(HalvexctlDevice, VersionPrintsTheStreamedVersionText) {
    const ProgramRun factory = Halvexctl({"--simulate", "version"});
    EXPECT_EQ(factory.exit_code, 0) << factory.err.toStdString();
    // The factory state reports version 1.52.
    EXPECT_EQ(factory.out, "1.52\n");

    SimulatorState state = SimulatorState::Factory();
    // With minor 0x05, the normal query prints the minor unpadded as "1.5", while the update-mode
    // query below pads it to "1.05".
    state.firmware_minor = 0x05;
    ASSERT_EQ(state.Save(Path("pad")), "");
    EXPECT_EQ(Halvexctl({"--simulate=" + Path("pad"), "version"}).out, "1.5\n");
    // The boot loader answers its own query, minor always in two digits.
    EXPECT_EQ(Halvexctl({"--simulate=" + Path("pad"), "--update-mode", "version"}).out, "1.05\n");
}

TEST_F(HalvexctlDevice, ReadRefusesAControllerInUpdateMode) {
    const ProgramRun run = Halvexctl({"--simulate", "--update-mode", "read"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.err.contains("update mode")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

TEST_F(HalvexctlDevice, ReadPrintsTheImageAsJsonWithToolSenseSensitivity) {
    SimulatorState state = SimulatorState::Factory();
    // Names start at offset 10 and lie 32 bytes apart, so slot 1's name starts at 42.
    std::copy_n("Road", 4, state.blocks[0].begin() + 10 + 32);  // name of slot 1
    state.blocks[0][8] = 40;                                       // vibration_left
    state.blocks[3][80] = 21;                                      // record 2, button_map[0]
    // The printed array is the inverse of low_sensitivity: {0, 1, 0, 0} reads back as {1, 0, 1,
    // 1}.
    state.low_sensitivity = {0, 1, 0, 0};
    ASSERT_EQ(state.Save(Path("pad")), "");

    const ProgramRun run = Halvexctl({"--simulate=" + Path("pad"), "read"});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    const QJsonObject general = json["general"].toObject();
    EXPECT_EQ(general["profile_names"].toArray()[1].toString(), QStringLiteral("Road"));
    // Slot 0's name was never set and reads back as an empty string.
    EXPECT_EQ(general["profile_names"].toArray()[0].toString(), QString());
    EXPECT_EQ(general["vibration_left"].toInt(), 40);
    EXPECT_EQ(json["stick_sensitivity"].toArray(), (QJsonArray{1, 0, 1, 1}));
    ASSERT_EQ(json["profiles"].toArray().size(), 4);
    EXPECT_EQ(json["profiles"].toArray()[2].toObject()["button_map"].toArray()[0].toInt(), 21);
}

TEST_F(HalvexctlDevice, FailuresExitNonZeroWithOneLine) {
    struct Case {
        const char* name;
        QStringList args;
        QStringList env;
        const char* message_part;
    };
    // A five-byte file stands as a state file that cannot be loaded.
    QFile bad(Path("bad"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("short");
    bad.close();
    // Each case must fail with nothing on stdout and exactly one line on stderr that holds the
    // given text.
    const Case cases[] = {
        {"no pad attached", {"read"}, {}, "no controller found"},
        {"sum mismatch", {"--simulate", "read"}, {"HALVEX_SIM_FAULTS=read-sum-bad:2"}, "block 2"},
        {"no session", {"--simulate", "read"}, {"HALVEX_SIM_FAULTS=no-reply:71"}, "session"},
        {"bad fault list", {"--simulate", "version"}, {"HALVEX_SIM_FAULTS=late:1"}, "HALVEX_SIM_FAULTS"},
        {"bad state file", {"--simulate=" + Path("bad"), "version"}, {}, "7686"},
        {"stray argument", {"--simulate", "version", "x"}, {}, "no arguments"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Halvexctl(c.args, c.env);
        EXPECT_NE(run.exit_code, 0) << c.name;
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
        EXPECT_EQ(run.err.count('\n'), 1) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message_part)) << c.name << ": " << run.err.toStdString();
    }
}

TEST_F(HalvexctlDevice, ReadPrintsNoImageAndNamesWhatWasNotReadWhenAnyReplyIsMissing) {
    struct Case {
        const char* faults;
        const char* names;
    };
    // Each fault leaves a different part of the read unanswered. The one-line error must name
    // exactly that part, and --partial lists the same text under "partial".
    const Case cases[] = {
        {"unplug-after:2", "block 1 (not begun, no sum)"},             // the pad gone after SESSION_OPEN
        {"unplug-after:250", "block 3 (chunks 23-47, no sum)"},  // part way through block 3
        {"no-reply:81", "stick sensitivity of slots 1 2 3 4"},
        {"no-reply:73,no-reply:74", "block 0 (chunks 0-47, no sum)"},
        {"no-reply:74", "block 4 (no sum)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        const QStringList fault = {QStringLiteral("HALVEX_SIM_FAULTS=") + c.faults};
        const ProgramRun strict = Halvexctl({"--simulate", "read"}, fault);
        EXPECT_EQ(strict.exit_code, 1);
        EXPECT_TRUE(strict.out.isEmpty());
        EXPECT_EQ(strict.err.count('\n'), 1) << strict.err.toStdString();
        EXPECT_TRUE(strict.err.contains(c.names)) << strict.err.toStdString();

        // --partial prints the image, marked, and still fails; activate refuses such an image.
        const ProgramRun partial = Halvexctl({"--simulate", "read", "--partial"}, fault);
        EXPECT_EQ(partial.exit_code, 1);
        const QJsonObject json = QJsonDocument::fromJson(partial.out).object();
        ASSERT_TRUE(json.contains("profiles")) << partial.out.toStdString();
        EXPECT_TRUE(json["partial"].toArray().contains(QString::fromLatin1(c.names))) << partial.out.toStdString();
        QFile image(Path("partial.json"));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write(partial.out);
        image.close();
        // Feeding the marked image back to activate must fail with a message naming it partial.
        const ProgramRun restore = Halvexctl({"--simulate", "activate", Path("partial.json")});
        EXPECT_EQ(restore.exit_code, 1);
        EXPECT_TRUE(restore.err.contains("partial")) << restore.err.toStdString();
    }
}

TEST_F(HalvexctlDevice, LanguageChoosesTheCodePageOfNamesForReadAndActivate) {
    struct Case {
        const char* language;
        int code_page;
        std::string bytes;
        QString text;
    };
    // Each language number selects a code page, which read reports as code_page and uses to decode
    // the names.
    const Case cases[] = {
        {"0", 1252, "Caf\xe9", QStringLiteral("Café")},
        {"10", 1250, "\xa3\xf3\x64\x9f", QStringLiteral("Łódź")},
        {"8", 1251, "\xcf\xf0\xe8\xe2\xe5\xf2", QStringLiteral("Привет")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SimulatorState state = SimulatorState::Factory();
        // The raw name bytes go at offset 10, the start of slot 0's name.
        std::copy(c.bytes.begin(), c.bytes.end(), state.blocks[0].begin() + 10);
        ASSERT_EQ(state.Save(Path("pad")), "");
        const ProgramRun read = Halvexctl({"--language", c.language, "--simulate=" + Path("pad"), "read"});
        ASSERT_EQ(read.exit_code, 0) << read.err.toStdString();
        QJsonObject json = QJsonDocument::fromJson(read.out).object();
        EXPECT_EQ(json["code_page"].toInt(), c.code_page);
        EXPECT_EQ(json["general"].toObject()["profile_names"].toArray()[0].toString(), c.text);

        // Without "code_page" in the document, activate takes the names in the language's code page.
        json.remove("code_page");
        QFile image(Path("image.json"));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write(QJsonDocument(json).toJson());
        image.close();
        // Removing the state file means the comparison below sees only what activate wrote.
        ASSERT_TRUE(QFile::remove(Path("pad")));
        const ProgramRun activate = Halvexctl({"--language", c.language, "--simulate=" + Path("pad"), "activate", Path("image.json")});
        ASSERT_EQ(activate.exit_code, 0) << activate.err.toStdString();
        const auto written = SimulatorState::Load(Path("pad"));
        ASSERT_TRUE(written.state);
        // Block 0 must match byte for byte, so the text was encoded back with the language's code
        // page.
        EXPECT_EQ(written.state->blocks[0], state.blocks[0]);
    }
    // A number with trailing text, a negative number, a non-number and an unlisted number are all
    // usage errors, exit code 2.
    for (const QString bad : {"11", "-1", "x", "1x"}) {
        EXPECT_EQ(Halvexctl({"--language", bad, "--simulate", "read"}).exit_code, 2) << bad.toStdString();
    }
}

TEST_F(HalvexctlDevice, EveryHighByteOfANameSurvivesReadJsonAndActivateAsText) {
    for (const char* language : {"0", "7", "8"}) {  // 1252, 1250, 1251
        SCOPED_TRACE(language);
        SimulatorState state = SimulatorState::Factory();
        // Slot 0's name area, from offset 10, gets each byte from 0x80 to 0xFF in turn, 128 bytes
        // in all.
        for (int b = 0x80; b <= 0xFF; ++b) state.blocks[0][10 + static_cast<std::size_t>(b - 0x80)] = static_cast<uint8_t>(b);
        ASSERT_EQ(state.Save(Path("pad")), "");
        const ProgramRun read = Halvexctl({"--language", language, "--simulate=" + Path("pad"), "read"});
        ASSERT_EQ(read.exit_code, 0) << read.err.toStdString();
        QJsonObject json = QJsonDocument::fromJson(read.out).object();
        const QJsonObject general = json["general"].toObject();
        EXPECT_FALSE(general.contains("profile_names_raw")) << "the text alone holds every byte";
        // No '?' means no byte was replaced for want of a mapping.
        EXPECT_FALSE(general["profile_names"].toArray()[0].toString().contains(u'?'));

        QFile image(Path("image.json"));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write(read.out);
        image.close();
        ASSERT_TRUE(QFile::remove(Path("pad")));
        const ProgramRun activate = Halvexctl({"--language", language, "--simulate=" + Path("pad"), "activate", Path("image.json")});
        ASSERT_EQ(activate.exit_code, 0) << activate.err.toStdString();
        const auto written = SimulatorState::Load(Path("pad"));
        ASSERT_TRUE(written.state);
        // The rewritten block 0 must match the original, so every high byte survived decoding and
        // re-encoding.
        EXPECT_EQ(written.state->blocks[0], state.blocks[0]);
    }
}

TEST_F(HalvexctlDevice, TraceVariableRecordsTheVersionExchange) {
    // HALVEX_SIM_TRACE names a file that receives the exchange in the trace format.
    const ProgramRun run = Halvexctl({"--simulate", "version"}, {"HALVEX_SIM_TRACE=" + Path("trace")});
    ASSERT_EQ(run.exit_code, 0);
    QFile trace(Path("trace"));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = trace.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 9);  // open, start, the streamed report, open, stop
    EXPECT_TRUE(lines[0].startsWith("OUT 05a5715a8e00"));
    EXPECT_TRUE(lines[4].startsWith("IN 01"));
    EXPECT_TRUE(lines[8].startsWith("IN 01a57e5a81"));
}

}  // namespace
}  // namespace halvex
