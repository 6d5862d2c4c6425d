/*
 * Tests EditorSlot, which stands between an editor and the active slot of a ControllerImage. Save
 * runs the caller's change on the slot's values, then rewrites the profile file at whatever path
 * the PathSource gives at that moment, and reports both results in an EditorSaveOutcome. The cases
 * cover a slot with no path, a folder that refuses the write, paths that cannot be files, profiles
 * named for the maker, an out-of-range active slot, and Refresh re-reading the maker state. The
 * last tests check how outcomes merge and how each file status maps onto what the editor shows.
 */
#include "editors/editor_slot.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>

#include "editor_fixture.h"

namespace halvex {
namespace {

// Makes a folder refuse new files for as long as it lives: by its mode, or for root (whom modes do
// not stop) by the file system's immutable flag.
class ReadOnlyFolder {
public:
    // Mode 0555 is tried first, and the probe then tells whether it held. For root it does not.
    explicit ReadOnlyFolder(const QString& folder) : folder_(folder.toStdString()) {
        ::chmod(folder_.c_str(), 0555);
        if (Refuses()) return;
        // For root, the directory is opened and the immutable flag is added to its current flags.
        // immutable_ records whether that worked, so the destructor clears only a flag this object
        // set.
        fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    // Undoes the constructor in reverse: clears the immutable flag if it was set, closes the
    // descriptor, then sets the mode back to 0755 so the temporary folder can be removed.
    ~ReadOnlyFolder() {
        if (immutable_) {
            int flags = 0;
            if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                (void)::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
            }
        }
        if (fd_ >= 0) ::close(fd_);
        ::chmod(folder_.c_str(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // True when a new file cannot be made in the folder.
    [[nodiscard]] bool Refuses() const {
        const std::string probe = folder_ + "/.probe";
        // The check is creating a fresh file with O_EXCL. Any failure counts as refusal, and a
        // probe that does get made is closed and unlinked at once.
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

private:
    std::string folder_;
    int fd_ = -1;
    bool immutable_ = false;
};

struct EditorSlotTest : EditorFixture {
    // Each call builds a new slot on the fixture's image, which asks the fixture for the path at
    // every save.
    EditorSlot Slot() { return EditorSlot(image, PathSource()); }
    // The change used by most saves: it sets L2's low to 700, so a successful save is easy to spot
    // in both the image and the file.
    static void SetTriggerLow(EditorSlotValues v) { v.record.trigger_low[0].set(700); }
};

TEST_F(EditorSlotTest, SaveChangesTheImageThenRewritesTheFile) {
    auto slot = Slot();
    EXPECT_FALSE(slot.read_only());
    EXPECT_EQ(slot.profile_name(), QStringLiteral("Racing"));
    const auto outcome = slot.Save(SetTriggerLow);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.file, EditorFileWrite::kWritten);
    EXPECT_FALSE(outcome.fileNotWritten());
    EXPECT_EQ(Record().trigger_low[0].get(), 700);
    const auto file = ReadFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->record.trigger_low[0].get(), 700);
}

TEST_F(EditorSlotTest, SlotWithoutNameUpdatesOnlyTheImage) {
    auto slot = Slot();
    // The path is cleared after the slot is built. This still takes effect because the slot asks
    // for the path only at save time.
    path.clear();
    const auto outcome = slot.Save(SetTriggerLow);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.file, EditorFileWrite::kNoFile);
    EXPECT_FALSE(outcome.fileNotWritten()) << "nothing to report for a slot without a file";
    EXPECT_EQ(Record().trigger_low[0].get(), 700);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(EditorSlotTest, FailedWriteKeepsTheOldFileAndSaysSo) {
    // A first file is written so the failed save has something it must leave untouched.
    WriteFile();
    const QByteArray old_bytes = FileBytes();
    ASSERT_FALSE(old_bytes.isEmpty());
    auto slot = Slot();
    EditorSaveOutcome outcome;
    {
        // The folder refuses writes only inside this block, and the outcome is checked after the
        // folder is writable again.
        ReadOnlyFolder read_only(dir.path());
        ASSERT_TRUE(read_only.Refuses()) << "cannot make a folder read-only on this machine";
        outcome = slot.Save(SetTriggerLow);
    }
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.file, EditorFileWrite::kNotWritten);
    EXPECT_TRUE(outcome.fileNotWritten());
    EXPECT_FALSE(outcome.message.isEmpty());
    EXPECT_EQ(Record().trigger_low[0].get(), 700) << "the image is updated all the same";
    EXPECT_EQ(FileBytes(), old_bytes);
    // Hidden files are listed too, so a leftover temporary file from the failed write would show
    // up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
}

TEST_F(EditorSlotTest, WritesThatCannotHappenAreReportedNotFatal) {
    struct Case {
        const char* name;
        QString path;
    };
    // A folder named like the profile file stands where the file should go.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("InTheWay.zlvs")));
    const Case cases[] = {
        {"missing folder", dir.filePath(QStringLiteral("MyProFile/Racing.zlvs"))},
        {"a folder in the way", dir.filePath(QStringLiteral("InTheWay.zlvs"))},
    };
    for (const auto& c : cases) {
        path = c.path;
        auto slot = Slot();
        const auto outcome = slot.Save(SetTriggerLow);
        EXPECT_TRUE(outcome.fileNotWritten()) << c.name;
    }
    // The failed save must not create the missing profile folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("MyProFile"))));
}

TEST_F(EditorSlotTest, MakerProfileChangesNothingAndWritesNothing) {
    // The maker's name in any letter case, whether alone, first or inside the name, makes the
    // profile read-only.
    for (const char* name : {"zelvo", "Team ZeLvO", "ZELVO-1"}) {
        SetName(QString::fromLatin1(name));
        WriteFile();
        const QByteArray old_bytes = FileBytes();
        const ProfileRecord before = Record();
        auto slot = Slot();
        EXPECT_TRUE(slot.read_only()) << name;
        bool called = false;
        const auto outcome = slot.Save([&](EditorSlotValues v) {
            called = true;
            SetTriggerLow(v);
        });
        EXPECT_FALSE(outcome.saved) << name;
        EXPECT_FALSE(called);
        // WriteFile on its own is refused as well, and neither the record nor the file changes.
        EXPECT_FALSE(slot.WriteFile().saved);
        EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0);
        EXPECT_EQ(FileBytes(), old_bytes);
    }
}

TEST_F(EditorSlotTest, ActiveSlotFromAForeignImageIsRefusedNotTrusted) {
    // Values below zero, one past the last slot index 3, and far out of range each make the slot
    // invalid and read-only, with empty values.
    for (int bad : {-1, 4, 1000}) {
        image.context.general.active_slot.set(bad);
        auto slot = Slot();
        EXPECT_FALSE(slot.valid()) << bad;
        EXPECT_TRUE(slot.read_only());
        EXPECT_EQ(slot.record().trigger_low[0].get(), 0);
        EXPECT_EQ(slot.stick_sensitivity(), 0);
        EXPECT_TRUE(slot.profile_name().isEmpty());
        EXPECT_FALSE(slot.Save(SetTriggerLow).saved);
    }
}

TEST_F(EditorSlotTest, ArrivalTakesTheMakerStateAgain) {
    auto slot = Slot();
    SetName(QStringLiteral("zelvo stock"));
    EXPECT_FALSE(slot.Save(SetTriggerLow).saved) << "a renamed slot is checked at the save itself";
    // Refresh re-reads the name, so read_only follows it in both directions.
    slot.Refresh();
    EXPECT_TRUE(slot.read_only());
    SetName(QStringLiteral("Racing"));
    slot.Refresh();
    EXPECT_FALSE(slot.read_only());
}

TEST(EditorSaveOutcome, MergeKeepsTheWorstFileResult) {
    // Merge keeps a not-written result and its message whichever side it comes from, and a refused
    // outcome merged with a written one takes the written result.
    const EditorSaveOutcome written{true, EditorFileWrite::kWritten, false, {}};
    const EditorSaveOutcome failed{true, EditorFileWrite::kNotWritten, true, QStringLiteral("disk full")};
    const EditorSaveOutcome refused{};
    auto a = written;
    a.Merge(failed);
    EXPECT_TRUE(a.fileNotWritten());
    EXPECT_EQ(a.message, QStringLiteral("disk full"));
    EXPECT_TRUE(a.values_changed);
    auto b = failed;
    b.Merge(written);
    EXPECT_TRUE(b.fileNotWritten());
    auto c = refused;
    c.Merge(written);
    EXPECT_TRUE(c.saved);
    EXPECT_EQ(c.file, EditorFileWrite::kWritten);
    auto d = written;
    d.Merge(refused);
    EXPECT_EQ(d.file, EditorFileWrite::kWritten);
}

// What each file result means to the editor that saved: a skipped maker profile is no failed
// write (the file is left alone on purpose), and only failures carry their message.
TEST(EditorSaveOutcome, FileResultsReadAsTheEditorShowsThem) {
    struct Case {
        ProfileFileStatus status;
        bool saved;
        EditorFileWrite file;
        bool not_written;
    };
    const Case cases[] = {
        {ProfileFileStatus::kOk, true, EditorFileWrite::kWritten, false},
        {ProfileFileStatus::kSkippedNoPath, true, EditorFileWrite::kNoFile, false},
        {ProfileFileStatus::kSkippedMakerProfile, false, EditorFileWrite::kNoFile, false},
        {ProfileFileStatus::kCannotWrite, true, EditorFileWrite::kNotWritten, true},
        {ProfileFileStatus::kNoActiveSlot, true, EditorFileWrite::kNotWritten, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        // Each status goes through SaveOutcomeOf with the message "why", and only the failing
        // statuses keep that message.
        const EditorSaveOutcome outcome = SaveOutcomeOf({c.status, QStringLiteral("why")});
        EXPECT_EQ(outcome.saved, c.saved);
        EXPECT_EQ(outcome.file, c.file);
        EXPECT_EQ(outcome.fileNotWritten(), c.not_written);
        EXPECT_EQ(outcome.message, c.not_written ? QStringLiteral("why") : QString());
    }
}

}  // namespace
}  // namespace halvex
