/*
 * Tests the profile file format and its file handling. The scrambler is checked first: key
 * derivation from a seed and start value, a mask that depends on the plain length, and a trailer
 * of marker and key that decides whether bytes are a profile file at all. The file tests then run
 * saving and loading against a ControllerImage whose active slot 1 is marked, for three
 * guarantees: only the active slot and its sensitivity flag change, refused or skipped operations
 * leave files and the image untouched, and saves replace files without leaving temporaries. The
 * path tests check which slot names give a path inside the My Profiles folder and which give none.
 */
#include "profile/profile_file.h"

#include <cstring>
#include <string_view>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "profile/profile_scrambler.h"

namespace halvex {
namespace {

// The key all file tests use comes from the build's own seed and start value.
constexpr uint8_t kKey = DeriveFileKey();

std::vector<uint8_t> Bytes(const QByteArray& a) { return {a.begin(), a.end()}; }
QByteArray Data(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// Each byte differs from its neighbours, so a misplaced or unmasked byte shows up in comparisons.
std::vector<uint8_t> CountingBytes(std::size_t n) {
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 3);
    return v;
}

// ---- key and scrambling ----

TEST(ProfileScrambler, KeyMixesEverySeedByteWithSignAndHighBit) {
    struct Case {
        std::string_view seed;
        uint32_t start;
        uint8_t key;
    };
    const Case cases[] = {
        {"", 0x12345678, 0x78},
        {"A", 0, 0xC1},                       // 0x41 | 0x80
        {"AA", 0x000000FF, 0xFF},             // the two bytes cancel
        {"\xFF", 0x12345678, 0x87},           // -1 widened: all bits set
        {"\x01\x02", 0, 0x03},                // 0x81 ^ 0x82
    };
    // Each case is labelled by its seed length, since some seeds are not printable.
    for (const auto& c : cases) EXPECT_EQ(DeriveFileKey(c.seed, c.start), c.key) << "seed of " << c.seed.size();
    EXPECT_EQ(DeriveFileKey(), DeriveFileKey(build::kFileKeySeed, build::kFileKeyStart));
}

TEST(ProfileScrambler, ProfileContentGetsTheTrailerAndComesBack) {
    const auto plain = CountingBytes(kProfilePlainSize);
    const auto stored = ScrambleProfileFile(plain);
    // The plain content is kBlockSize plus one sensitivity byte, 1537 bytes. Four marker bytes and
    // one key byte follow, giving 1542.
    ASSERT_EQ(stored.size(), 1542u);
    EXPECT_EQ(stored.back(), kKey);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(stored[1537 + i] ^ kKey, build::kFileMarker[i]);
    // The mask is the key XORed with the low byte of the plain length. For 1537 bytes that low
    // byte is 0x01, so byte 10 is plain ^ key ^ 0x01.
    EXPECT_EQ(stored[10], plain[10] ^ kKey ^ 0x01);
    EXPECT_EQ(UnscrambleProfileFile(stored), plain);
}

TEST(ProfileScrambler, MaskUsesTheLowByteOfThePlainLength) {
    // 256 and 1536 have a low byte of 0, so the mask is the key itself. 255 and 1791 have 0xFF,
    // and 0 checks an empty body.
    for (std::size_t length : {0u, 1u, 255u, 256u, 1536u, 1537u, 1791u}) {
        const auto plain = CountingBytes(length);
        const auto stored = ScrambleProfileFile(plain);
        const uint8_t mask = kKey ^ static_cast<uint8_t>(length & 0xFF);
        for (std::size_t i = 0; i < length; ++i) ASSERT_EQ(stored[i], plain[i] ^ mask) << length << " at " << i;
        EXPECT_EQ(UnscrambleProfileFile(stored), plain) << length;
    }
}

TEST(ProfileScrambler, TrailerTestRefusesForeignBytes) {
    const auto good = ScrambleProfileFile(CountingBytes(kProfilePlainSize));
    struct Case {
        const char* name;
        // Offset 1 is the key byte and offsets 2 to 5 are the marker, last to first.
        std::size_t offset;  // from the end
        uint8_t value;
    };
    const Case cases[] = {
        {"last byte not the key, marker intact", 1, static_cast<uint8_t>(kKey ^ 0x20)},
        {"last byte zero", 1, 0},
        {"first marker character", 5, 0},
        {"fourth marker character", 2, static_cast<uint8_t>('P')},
    };
    for (const auto& c : cases) {
        auto bad = good;
        bad[bad.size() - c.offset] = c.value;
        EXPECT_FALSE(UnscrambleProfileFile(bad)) << c.name;
    }
    // No bytes and four bytes are both shorter than the five-byte trailer. Exactly the trailer is
    // accepted and unscrambles to empty content.
    EXPECT_FALSE(UnscrambleProfileFile({}));
    EXPECT_FALSE(UnscrambleProfileFile(std::vector<uint8_t>(good.end() - 4, good.end())));
    EXPECT_TRUE(UnscrambleProfileFile(std::vector<uint8_t>(good.end() - 5, good.end())));
    EXPECT_FALSE(UnscrambleProfileFile(CountingBytes(kProfilePlainSize))) << "a plain file";
}

// ---- files ----

class ProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Slot 1 is active, and its record differs from the default in a button byte and a
        // reserved byte, so a copied record can be told from a default one.
        image_.context.general.active_slot.set(1);
        for (auto& record : image_.profiles) record = DefaultProfileRecord();
        image_.profiles[1].button_map[0] = 21;
        image_.profiles[1].reserved2[3] = 0x99;
        // Slot 1's flag is 0 while the others are 1, so a load or save that used the wrong slot's
        // flag would show.
        image_.context.stick_sensitivity = {1, 0, 1, 1};
        image_.SetProfileName(1, QStringLiteral("Sniper"));
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    void WriteRaw(const QString& path, const QByteArray& bytes) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray ReadRaw(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Puts the file's modification time in the past, so a later write would show.
    static QDateTime AgeFile(const QString& path) {
        QFile file(path);
        const QDateTime old = QDateTime::fromSecsSinceEpoch(1'000'000'000);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        return old;
    }

    // Hidden entries are included, so a leftover temporary file starting with a dot would show.
    QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir dir_;
    ControllerImage image_;
};

TEST_F(ProfileFileTest, SaveWritesExactlyTheScrambledPlainContent) {
    const QString path = Path("Sniper.zlvs");
    ASSERT_TRUE(SaveActiveProfile(image_, path, kCurveOrMappingSave).ok());
    // The record fills only the start of the block. The rest of the block is zero, and the byte
    // after it is the sensitivity flag.
    std::vector<uint8_t> plain(kBlockSize + 1, 0);
    std::memcpy(plain.data(), &image_.profiles[1], kProfileRecordSize);
    plain[kBlockSize] = 0;  // slot 1 is low sensitivity
    EXPECT_EQ(Bytes(ReadRaw(path)), ScrambleProfileFile(plain));
    EXPECT_EQ(Entries(), QStringList{"Sniper.zlvs"}) << "no temporary file left behind";
}

TEST_F(ProfileFileTest, SaveThenLoadGivesBackRecordAndFlag) {
    const QString path = Path("Sniper.zlvs");
    ASSERT_TRUE(SaveActiveProfile(image_, path, kCreateOrRenameSave).ok());
    ControllerImage other;
    // The target image uses slot 3 and all-high flags, so the load must write slot 3's record and
    // only slot 3's flag.
    other.context.general.active_slot.set(3);
    other.context.stick_sensitivity = {1, 1, 1, 1};
    ASSERT_TRUE(LoadProfileFile(other, path).ok());
    EXPECT_EQ(std::memcmp(&other.profiles[3], &image_.profiles[1], kProfileRecordSize), 0);
    EXPECT_EQ(other.context.stick_sensitivity, (std::array<uint8_t, 4>{1, 1, 1, 0}));
    EXPECT_EQ(other.profiles[0].button_map[0], 0) << "only the active slot changes";
    EXPECT_EQ(ProfileNameOfFile(path), QStringLiteral("Sniper"));
}

TEST_F(ProfileFileTest, SaveReplacesTheFileByRenameNeverInPlace) {
    const QString path = Path("Sniper.zlvs");
    const QByteArray old_bytes(1542, 'o');
    WriteRaw(path, old_bytes);
    // The handle is opened on the old file before the save and read only after it.
    QFile old_handle(path);
    ASSERT_TRUE(old_handle.open(QIODevice::ReadOnly));
    ASSERT_TRUE(SaveActiveProfile(image_, path, kCurveOrMappingSave).ok());
    // The old file's inode keeps its bytes: the new content arrived as a whole new file.
    EXPECT_EQ(old_handle.readAll(), old_bytes);
    ProfileFileContent content;
    EXPECT_TRUE(ReadProfileFile(path, content).ok());
    EXPECT_EQ(Entries(), QStringList{"Sniper.zlvs"});
}

TEST_F(ProfileFileTest, FailedSaveLeavesNothingBehind) {
    // The folder does not exist inside the temporary directory, so writing the file is impossible.
    const QString missing_folder = Path("MyProFile/Sniper.zlvs");
    const auto missing = SaveActiveProfile(image_, missing_folder, kCurveOrMappingSave);
    EXPECT_EQ(missing.status, ProfileFileStatus::kCannotWrite);
    EXPECT_TRUE(missing.message.contains(missing_folder)) << missing.message.toStdString();
    // A failed save creates neither the missing folder nor any file.
    EXPECT_TRUE(Entries().isEmpty()) << "the tool never creates folders";

    const QString folder_in_the_way = Path("Sniper.zlvs");
    // A directory at the target path must make the save fail without removing or replacing that
    // directory.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Sniper.zlvs"));
    EXPECT_EQ(SaveActiveProfile(image_, folder_in_the_way, kCurveOrMappingSave).status, ProfileFileStatus::kCannotWrite);
    EXPECT_EQ(Entries(), QStringList{"Sniper.zlvs"});
    EXPECT_TRUE(QFileInfo(folder_in_the_way).isDir());
}

TEST_F(ProfileFileTest, EditorRulesDecideWhetherAFileIsTouched) {
    struct Case {
        const char* name;
        QString slot_name;
        bool empty_path;
        SaveRules rules;
        ProfileFileStatus status;
    };
    // Maker profile names are skipped by both editors. With no path, the curve editor skips, while
    // the macro editor and create report that they cannot write.
    const Case cases[] = {
        {"maker profile, editor", QStringLiteral("ZELVO Pro"), false, kCurveOrMappingSave, ProfileFileStatus::kSkippedMakerProfile},
        {"maker profile, trigger editor", QStringLiteral("my zelvo"), false, kTriggerOrMacroSave, ProfileFileStatus::kSkippedMakerProfile},
        {"no path, curve editor", QStringLiteral("Sniper"), true, kCurveOrMappingSave, ProfileFileStatus::kSkippedNoPath},
        {"no path, macro editor", QStringLiteral("Sniper"), true, kTriggerOrMacroSave, ProfileFileStatus::kCannotWrite},
        {"no path, create", QStringLiteral("Sniper"), true, kCreateOrRenameSave, ProfileFileStatus::kCannotWrite},
    };
    const QString path = Path("existing.zlvs");
    const QByteArray old_bytes("keep me");
    WriteRaw(path, old_bytes);
    const QDateTime old_time = AgeFile(path);
    for (const auto& c : cases) {
        image_.SetProfileName(1, c.slot_name);
        // An empty path is passed for the no-path cases. The existing file must stay untouched in
        // every case, by bytes, time and directory listing.
        EXPECT_EQ(SaveActiveProfile(image_, c.empty_path ? QString() : path, c.rules).status, c.status) << c.name;
        EXPECT_EQ(ReadRaw(path), old_bytes) << c.name;
        EXPECT_EQ(QFileInfo(path).lastModified(), old_time) << c.name;
        EXPECT_EQ(Entries(), QStringList{"existing.zlvs"}) << c.name;
    }
}

TEST_F(ProfileFileTest, LoadNeverWritesTheFile) {
    const QString good = Path("good.zlvs");
    ASSERT_TRUE(SaveActiveProfile(image_, good, kCreateOrRenameSave).ok());
    const QString foreign = Path("foreign.zlvs");
    WriteRaw(foreign, Data(CountingBytes(kProfilePlainSize)));
    const QString short_file = Path("short.zlvs");
    WriteRaw(short_file, Data(ScrambleProfileFile(CountingBytes(100))));
    for (const QString& path : {good, foreign, short_file}) {
        const QByteArray before = ReadRaw(path);
        const QDateTime old_time = AgeFile(path);
        // Two loads of each file, good or refused, must leave the bytes and times as they were.
        for (int n = 0; n < 2; ++n) (void)LoadProfileFile(image_, path);
        EXPECT_EQ(ReadRaw(path), before) << path.toStdString();
        EXPECT_EQ(QFileInfo(path).lastModified(), old_time) << path.toStdString();
    }
    EXPECT_EQ(Entries().size(), 3);
}

TEST_F(ProfileFileTest, RefusedFilesChangeNothingInTheImage) {
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;  // empty: no file at all
        ProfileFileStatus status;
        const char* node = nullptr;       // a device node to load instead of a written file
    };
    const auto plain = CountingBytes(kProfilePlainSize);
    // Flipping one bit of the key byte keeps the marker intact but makes the trailer fail.
    auto stored_bad_key = ScrambleProfileFile(plain);
    stored_bad_key.back() ^= 0x40;
    const Case cases[] = {
        {"missing file", std::nullopt, ProfileFileStatus::kCannotRead},
        {"empty file", QByteArray(), ProfileFileStatus::kNotProfileFile},
        {"plain content without trailer", Data(plain), ProfileFileStatus::kNotProfileFile},
        {"marker right, last byte not the key", Data(stored_bad_key), ProfileFileStatus::kNotProfileFile},
        {"1535 plain bytes", Data(ScrambleProfileFile(CountingBytes(1535))), ProfileFileStatus::kTooShort},
        {"trailer only", Data(ScrambleProfileFile({})), ProfileFileStatus::kTooShort},
        {"huge file", QByteArray(kMaxProfileFileSize + 1, 'x'), ProfileFileStatus::kNotProfileFile},
        {"endless device node, refused before reading", std::nullopt, ProfileFileStatus::kCannotRead, "/dev/zero"},
    };
    // Only the general block, flags and records are copied, since these are what a refused load
    // must leave alone.
    const ControllerImage before_image = [&] {
        ControllerImage copy;
        copy.context.general = image_.context.general;
        copy.context.stick_sensitivity = image_.context.stick_sensitivity;
        copy.profiles = image_.profiles;
        return copy;
    }();
    for (const auto& c : cases) {
        const QString path = c.node ? QString::fromLatin1(c.node) : Path("case.zlvs");
        // Removing any file from the previous case gives the missing-file case a path that does
        // not exist.
        if (!c.node) QFile::remove(path);
        if (c.bytes) WriteRaw(path, *c.bytes);
        const auto result = LoadProfileFile(image_, path);
        EXPECT_EQ(result.status, c.status) << c.name;
        // Every refusal carries a message, not just a status.
        EXPECT_FALSE(result.message.isEmpty()) << c.name;
        EXPECT_EQ(std::memcmp(image_.profiles.data(), before_image.profiles.data(), sizeof image_.profiles), 0) << c.name;
        EXPECT_EQ(image_.context.stick_sensitivity, before_image.context.stick_sensitivity) << c.name;
        EXPECT_EQ(image_.GetProfileName(1), QStringLiteral("Sniper")) << c.name;
    }
}

TEST_F(ProfileFileTest, SensitivityByteIsTakenOnlyWhenPresent) {
    struct Case {
        std::size_t plain_size;
        uint8_t flag_before;
        uint8_t flag_after;
    };
    // Exactly kBlockSize plain bytes carry no flag, so the flag keeps its old value. Any longer
    // content takes the byte at kBlockSize.
    const Case cases[] = {
        {1536, 0, 0},  // no sensitivity byte: unchanged
        {1536, 1, 1},
        {1537, 1, 0},
        {1540, 1, 0},  // longer foreign content: the byte after the block still counts
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> plain(c.plain_size, 0);
        plain[80] = 17;  // button_map[0]
        // The flag byte is 0 and flag_before is 1 in most cases, so whether it was taken is
        // visible.
        if (c.plain_size > kBlockSize) plain[kBlockSize] = 0;
        const QString path = Path("flag.zlvs");
        WriteRaw(path, Data(ScrambleProfileFile(plain)));
        image_.context.stick_sensitivity[1] = c.flag_before;
        ASSERT_TRUE(LoadProfileFile(image_, path).ok()) << c.plain_size;
        EXPECT_EQ(image_.context.stick_sensitivity[1], c.flag_after) << c.plain_size;
        EXPECT_EQ(image_.profiles[1].button_map[0], 17) << c.plain_size;
    }
}

TEST_F(ProfileFileTest, OutOfRangeActiveSlotIsReportedNotUsed) {
    // Slots run 0 to 3, so 4 is out of range. Both save and load must stop before touching the
    // file.
    image_.context.general.active_slot.set(4);
    EXPECT_EQ(SaveActiveProfile(image_, Path("x.zlvs"), kCreateOrRenameSave).status, ProfileFileStatus::kNoActiveSlot);
    EXPECT_EQ(LoadProfileFile(image_, Path("x.zlvs")).status, ProfileFileStatus::kNoActiveSlot);
    EXPECT_TRUE(Entries().isEmpty());
}

TEST(ProfilePaths, SavesUnderAnyNameStayInsideTheFolder) {
    QTemporaryDir root;
    const QString data = root.filePath("data");
    ASSERT_TRUE(QDir().mkpath(data + "/MyProFile"));
    ProfileFileContent content;
    content.record = DefaultProfileRecord();
    // Names with slashes, backslashes or control characters give no path and are not written. The
    // others must land as files directly in MyProFile.
    const QString names[] = {"v1..2", "Pro...", "..", ".", "...", "../x", "..\\x", "a/../../b", "/etc/x", "\t..", " .. "};
    for (const QString& name : names) {
        const QString path = MyProfilePath(data, name);
        if (!path.isEmpty()) EXPECT_TRUE(WriteProfileFile(path, content).ok()) << name.toStdString();
    }
    QStringList written;
    // Hidden and system files in subfolders are included, so dot-named files or anything written
    // outside MyProFile would be counted.
    for (QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();) {
        written.append(QDir(root.path()).relativeFilePath(it.next()));
    }
    written.sort();
    // Dots and spaces are kept as given, and ".zlvs" is appended: "..." becomes "....zlvs" and "
    // .. " becomes " .. .zlvs".
    EXPECT_EQ(written, (QStringList{"data/MyProFile/ .. .zlvs", "data/MyProFile/....zlvs", "data/MyProFile/...zlvs",
                                    "data/MyProFile/..zlvs", "data/MyProFile/Pro....zlvs", "data/MyProFile/v1..2.zlvs"}));
}

TEST(ProfilePaths, MyProfilePathFollowsTheSlotName) {
    struct Case {
        QString folder;
        QString name;
        QString path;
    };
    // A trailing slash on the folder gives no doubled slash, and non-ASCII letters are kept. Empty
    // names, path separators and control characters, including NUL and U+0085, give an empty path.
    const Case cases[] = {
        {"/data", "Sniper", "/data/MyProFile/Sniper.zlvs"},
        {"/data/", "Sniper 2", "/data/MyProFile/Sniper 2.zlvs"},
        {"/data", "Żółw", "/data/MyProFile/Żółw.zlvs"},
        {"/data", "", ""},
        {"/data", "../../etc/passwd", ""},
        {"/data", "a/b", ""},
        {"/data", "a\\b", ""},
        {"/data", "tab\there", ""},
        {"/data", QStringLiteral("nul") + QChar(0) + QStringLiteral("here"), ""},
        {"/data", QString::fromUtf16(u"c1\u0085control"), ""},
        {"/data", "v1..2", "/data/MyProFile/v1..2.zlvs"},
        {"/data", "Pro...", "/data/MyProFile/Pro....zlvs"},
        {"/data", "..", "/data/MyProFile/...zlvs"},
    };
    for (const auto& c : cases) EXPECT_EQ(MyProfilePath(c.folder, c.name), c.path) << c.name.toStdString();
    EXPECT_EQ(ProfileFilePath("/d", kMakerProfileFolder, "Pro"), QStringLiteral("/d/Zelvoprofile/Pro.zlvs"));
    // Only the final ".zlvs" is removed, so "a.b" keeps its inner dot.
    EXPECT_EQ(ProfileNameOfFile("/d/Zelvoprofile/a.b.zlvs"), QStringLiteral("a.b"));
}

}  // namespace
}  // namespace halvex
