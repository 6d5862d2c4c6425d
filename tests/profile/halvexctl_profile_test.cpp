// halvexctl profile new / decode / encode, run as the built program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "json_edit.h"
#include "program_run.h"
#include "profile/image_json.h"
#include "profile/profile_scrambler.h"

namespace halvex {
namespace {

using test::ProgramRun;

// Fixture that runs the built halvexctl as a separate process, inside a fresh temporary directory
// for each test, so relative file names given as arguments land there and every test starts with
// an empty directory.
class HalvexctlProfile : public ::testing::Test {
protected:
    void SetUp() override {
        // Both checks stop the test before any run: the temporary directory must exist, and the
        // binary must be present at kProgram, whose path goes into the failure message.
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QFileInfo::exists(kProgram)) << "halvexctl not built at " << kProgram.toStdString();
    }

    // Runs halvexctl with the temporary directory as its working directory, so "a.zlvs" resolves
    // there; stdin_bytes, empty by default, is fed to standard input, which encode reads when
    // given "-" as its input name.
    ProgramRun Halvexctl(const QStringList& args, const QByteArray& stdin_bytes = {}) {
        test::ProgramInput input;
        input.working_dir = dir_.path();
        input.stdin_bytes = stdin_bytes;
        return test::RunProgram(kProgram, args, input);
    }

    // Absolute path inside the temporary directory, used to read or write files that the program
    // sees under their relative names.
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // A file that cannot be opened reads as an empty array, so a missing output compares unequal
    // to any non-empty expected content instead of failing here.
    static QByteArray ReadRaw(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void WriteRaw(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // ASSERT_TRUE in a void helper returns from this helper only; the calling test goes on
        // running.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    const QString kProgram = test::kHalvexctl;
    // QTemporaryDir deletes the directory and its contents when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(HalvexctlProfile, NewWritesTheDefaultProfileWithHighSensitivity) {
    const ProgramRun run = Halvexctl({"profile", "new", "a.zlvs"});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QByteArray stored = ReadRaw(Path("a.zlvs"));
    // 1542 is the 1537 plain bytes plus the 5-byte trailer described further down: a new profile
    // has the full record block and the sensitivity byte.
    ASSERT_EQ(stored.size(), 1542);
    const auto plain = UnscrambleProfileFile(std::span(reinterpret_cast<const uint8_t*>(stored.constData()), 1542));
    // The unscramble result is checked before it is dereferenced; a refused file stops the test
    // here.
    ASSERT_TRUE(plain);
    const ProfileRecord record = DefaultProfileRecord();
    EXPECT_EQ(std::memcmp(plain->data(), &record, kProfileRecordSize), 0);
    // The byte just past the block, at index kBlockSize, holds the stick sensitivity, and a new
    // profile must set it to 1.
    EXPECT_EQ((*plain)[kBlockSize], 1);
}

TEST_F(HalvexctlProfile, DecodeThenEncodeGivesBackTheSameBytes) {
    // A file with every kind of odd content: NaN, -0, reserved bytes, padding, a 1536-byte plain.
    std::vector<uint8_t> plain(kBlockSize + 1, 0);
    const ProfileRecord record = DefaultProfileRecord();
    std::memcpy(plain.data(), &record, kProfileRecordSize);
    const uint8_t nan[] = {0x01, 0x00, 0xc0, 0xff}, minus_zero[] = {0, 0, 0, 0x80};
    std::memcpy(plain.data() + 44, nan, 4);
    std::memcpy(plain.data() + 48, minus_zero, 4);
    plain[111] = 0xA5;   // reserved1
    plain[1150] = 0x5A;  // reserved2
    plain[1200] = 0x01;  // padding
    // The sensitivity byte is 0 rather than the default 1, so a decode or encode that drops or
    // defaults it fails the compare.
    plain[kBlockSize] = 0;
    // Dropping the last byte gives the other accepted file form, a bare block with no sensitivity
    // byte.
    std::vector<uint8_t> short_plain(plain.begin(), plain.begin() + kBlockSize);
    // Both runs reuse the same three file names, so each iteration overwrites in.zlvs, in.json and
    // out.zlvs.
    for (const auto& content : {plain, short_plain}) {
        const auto stored = ScrambleProfileFile(content);
        const QByteArray original(reinterpret_cast<const char*>(stored.data()), static_cast<qsizetype>(stored.size()));
        WriteRaw(Path("in.zlvs"), original);
        const ProgramRun decoded = Halvexctl({"profile", "decode", "in.zlvs"});
        ASSERT_EQ(decoded.exit_code, 0) << decoded.err.toStdString();
        // decode prints its JSON on standard output; saving it as in.json hands it unchanged to
        // encode.
        WriteRaw(Path("in.json"), decoded.out);
        const ProgramRun encoded = Halvexctl({"profile", "encode", "in.json", "out.zlvs"});
        ASSERT_EQ(encoded.exit_code, 0) << encoded.err.toStdString();
        // The streamed size tells which of the two file lengths failed.
        EXPECT_EQ(ReadRaw(Path("out.zlvs")), original) << content.size();
        EXPECT_EQ(ReadRaw(Path("in.zlvs")), original) << "decode left the file as it was";
    }
}

TEST_F(HalvexctlProfile, EncodeReadsStandardInput) {
    ASSERT_EQ(Halvexctl({"profile", "new", "a.zlvs"}).exit_code, 0);
    const ProgramRun decoded = Halvexctl({"profile", "decode", "a.zlvs"});
    // "-" as the input name makes encode read standard input, which here is decode's output for a
    // fresh default file.
    const ProgramRun encoded = Halvexctl({"profile", "encode", "-", "b.zlvs"}, decoded.out);
    ASSERT_EQ(encoded.exit_code, 0) << encoded.err.toStdString();
    EXPECT_EQ(ReadRaw(Path("b.zlvs")), ReadRaw(Path("a.zlvs")));
}

TEST_F(HalvexctlProfile, DecodeRefusesAFileThatIsNotAProfile) {
    // Same length as a plain profile but not a scrambled one; decode must exit 1, print nothing on
    // stdout, give exactly one error line and leave the file as it was.
    const QByteArray foreign(1537, 'x');
    WriteRaw(Path("foreign.zlvs"), foreign);
    const ProgramRun run = Halvexctl({"profile", "decode", "foreign.zlvs"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("not a profile file")) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << "one line";
    EXPECT_EQ(ReadRaw(Path("foreign.zlvs")), foreign);
}

TEST_F(HalvexctlProfile, EncodeRefusesBadJsonAndKeepsTheOldFile) {
    ASSERT_EQ(Halvexctl({"profile", "new", "old.zlvs"}).exit_code, 0);
    const QByteArray old_bytes = ReadRaw(Path("old.zlvs"));
    QJsonObject json;
    // ParseJsonObject returns an error that is empty on success, hence ASSERT_FALSE.
    ASSERT_FALSE(ParseJsonObject(Halvexctl({"profile", "decode", "old.zlvs"}).out, json));
    struct Case {
        const char* name;
        QByteArray text;
        const char* message_part;
    };
    // Edit copies json with the value at the key path replaced, or removed when given nullopt; the
    // last case is 5 MiB of spaces, refused with a size message rather than a JSON error.
    const Case cases[] = {
        {"value out of range", JsonText(testing::Edit(json, {"trigger_low", "1"}, QJsonValue(70000))), "trigger_low[1]"},
        {"missing key", JsonText(testing::Edit(json, {"button_map"}, std::nullopt)), "button_map: missing"},
        {"not JSON", "{ nope", "not JSON"},
        {"too large", QByteArray(5 * 1024 * 1024, ' '), "larger than"},
    };
    for (const auto& c : cases) {
        WriteRaw(Path("bad.json"), c.text);
        // The output is the existing old.zlvs, so each refusal must leave its bytes as they were.
        const ProgramRun run = Halvexctl({"profile", "encode", "bad.json", "old.zlvs"});
        EXPECT_EQ(run.exit_code, 1) << c.name;
        EXPECT_TRUE(run.err.contains(c.message_part)) << c.name << ": " << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << c.name;
        EXPECT_EQ(ReadRaw(Path("old.zlvs")), old_bytes) << c.name;
    }
    // Only old.zlvs and bad.json may remain: a refused encode must not leave partial or temporary
    // files behind.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2) << "no temporary files left";
}

TEST_F(HalvexctlProfile, EncodeWritesOnlyFilesThatDecodeReads) {
    ASSERT_EQ(Halvexctl({"profile", "new", "a.zlvs"}).exit_code, 0);
    QJsonObject json;
    ASSERT_FALSE(ParseJsonObject(Halvexctl({"profile", "decode", "a.zlvs"}).out, json));
    // 1537 plain bytes, the trailing ones and the 5-byte trailer against the 64 KiB a file may have.
    constexpr int kLargestTrailing = 65536 - 1537 - 5;
    for (const int trailing : {kLargestTrailing, kLargestTrailing + 1, 100 * 1024}) {
        SCOPED_TRACE(trailing);
        // trailing is written as hex text of that many 0x5a bytes.
        json["trailing"] = QString::fromLatin1(QByteArray(trailing, '\x5a').toHex());
        WriteRaw(Path("big.json"), JsonText(json));
        const bool fits = trailing <= kLargestTrailing;
        const ProgramRun encoded = Halvexctl({"profile", "encode", "big.json", "big.zlvs"});
        EXPECT_EQ(encoded.exit_code, fits ? 0 : 1) << encoded.err.toStdString();
        // On refusal no big.zlvs may exist at all, not even a truncated one.
        EXPECT_EQ(QFileInfo::exists(Path("big.zlvs")), fits);
        if (fits) EXPECT_EQ(Halvexctl({"profile", "decode", "big.zlvs"}).exit_code, 0);
        else EXPECT_TRUE(encoded.err.contains("more than a profile file may have")) << encoded.err.toStdString();
        // Removing the file keeps the next iteration's existence check from seeing the previous
        // output.
        QFile::remove(Path("big.zlvs"));
    }
}

TEST_F(HalvexctlProfile, FileNamesThatAreNotUtf8KeepTheirBytes) {
    // Through the shell, so that argv carries the raw bytes.
    const std::string dir = dir_.path().toStdString() + "/";
    const std::string tool = kProgram.toStdString();
    const auto run = [](const std::string& command) {
        // env -u removes these variables from the child's environment, so settings in the test's
        // own environment do not change these runs; stderr is discarded, and -1 marks a process
        // that did not exit normally.
        const int status = std::system(("env -u HALVEX_SIM_FAULTS -u HALVEX_SIM_TRACE " + command + " 2>/dev/null").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string latin1 = "caf\xe9 \xff.zlvs";  // Latin-1 bytes, not UTF-8
    const std::string other = "\xc3(\xa9.zlvs";
    const std::string state = "pad\xfe.state";
    const std::string trace = "trace\xfd";
    // Names are wrapped in single quotes for the shell, which works because none of them contains
    // a quote.
    ASSERT_EQ(run(tool + " profile new '" + dir + latin1 + "'"), 0);
    ASSERT_EQ(run(tool + " profile decode '" + dir + latin1 + "' > '" + dir + "p.json'"), 0);
    ASSERT_EQ(run(tool + " profile encode '" + dir + "p.json' '" + dir + other + "'"), 0);
    ASSERT_EQ(run(tool + " --simulate --record '" + dir + trace + "' read > '" + dir + "image.json'"), 0);
    ASSERT_EQ(run(tool + " --simulate='" + dir + state + "' activate '" + dir + "image.json' > /dev/null"), 0);
    std::set<std::string> names;
    // On POSIX, native() gives the raw name bytes, so the set compares the names byte for byte.
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().native());
    // Exactly these six files must exist: no name was re-encoded and no other file was created.
    EXPECT_EQ(names, (std::set<std::string>{latin1, other, "p.json", "image.json", state, trace}));
}

TEST_F(HalvexctlProfile, GroupHelpListsTheProfileCommands) {
    // Both help spellings exit 0 and list all three profile commands on stdout; a bare "profile"
    // is a usage error (exit 2) that lists them on stderr, and an unknown subcommand also exits 2.
    for (const char* help : {"--help", "-h"}) {
        const ProgramRun run = Halvexctl({"profile", help});
        EXPECT_EQ(run.exit_code, 0) << help;
        for (const char* command : {"profile new", "profile decode", "profile encode"}) {
            EXPECT_TRUE(run.out.contains(command)) << help << ": " << run.out.toStdString();
        }
    }
    const ProgramRun bare = Halvexctl({"profile"});
    EXPECT_EQ(bare.exit_code, 2);
    EXPECT_TRUE(bare.err.contains("profile new")) << bare.err.toStdString();
    EXPECT_EQ(Halvexctl({"profile", "renew"}).exit_code, 2);
}

TEST_F(HalvexctlProfile, HelpOfOneCommandAndUsageErrors) {
    // "help COMMAND" and "COMMAND --help" both print that command's own usage line, on stdout.
    const struct {
        QStringList args;
        const char* usage;
    } helps[] = {
        {{"help", "profile", "encode"}, "usage: halvexctl profile encode IN.json OUT.zlvs"},
        {{"help", "profile encode"}, "usage: halvexctl profile encode IN.json OUT.zlvs"},
        {{"profile", "encode", "--help"}, "usage: halvexctl profile encode IN.json OUT.zlvs"},
        {{"help", "read"}, "--partial"},
        {{"activate", "x.json", "-h"}, "usage: halvexctl activate IMAGE.json"},
        {{"fetch", "--help"}, "--known-hosts FILE"},
    };
    for (const auto& h : helps) {
        SCOPED_TRACE(h.args.join(' ').toStdString());
        const ProgramRun run = Halvexctl(h.args);
        EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(h.usage)) << run.out.toStdString();
        // Every help page, not only the top one, must document exit code 2.
        EXPECT_TRUE(run.out.contains("2 usage error")) << "exit codes are documented";
    }
    const ProgramRun top = Halvexctl({"--help"});
    EXPECT_TRUE(top.out.contains("exit status: 0 ok, 1 the operation failed, 2 usage error")) << top.out.toStdString();

    // Usage errors exit 2 with the offending word named, and nothing runs.
    const struct {
        QStringList args;
        const char* named;
    } errors[] = {
        {{"--bogus", "profile", "new", "a.zlvs"}, "--bogus"},
        {{"profile", "new", "--bogus", "a.zlvs"}, "--bogus"},
        {{"profile", "new"}, "OUT.zlvs"},
        {{"profile", "new", "a.zlvs", "b.zlvs"}, "b.zlvs"},
        {{"help", "renew"}, "renew"},
        {{"help", "profile", "renew"}, "renew"},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.args.join(' ').toStdString());
        const ProgramRun run = Halvexctl(e.args);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_TRUE(run.err.contains(e.named)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    // No usage error may create any file in the working directory.
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty()) << "a usage error wrote a file";
}

TEST_F(HalvexctlProfile, WrongArgumentsAndUnwritableTargetsFail) {
    struct Case {
        QStringList args;
        int exit_code;
    };
    // Wrong argument counts exit 2, while operations that fail, such as writing into a missing
    // directory or decoding a missing file, exit 1; both must print a message on stderr.
    const Case cases[] = {
        {{"profile", "new"}, 2},
        {{"profile", "decode", "a", "b"}, 2},
        {{"profile", "encode", "only.json"}, 2},
        {{"profile", "new", "missing/a.zlvs"}, 1},
        {{"profile", "decode", "missing.zlvs"}, 1},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Halvexctl(c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << c.args.join(' ').toStdString();
    }
    // A failed "new" into missing/ must not create that directory.
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));
}

}  // namespace
}  // namespace halvex
