/*
 * Tests the profile library folder model, the building of library file paths, the display of pad
 * profile names and the layout of the delete question. Most tests write profiles into a fresh
 * temporary data folder and build a ProfileFolderModel over one library. They then call Load,
 * AskDelete, AnswerYes or AnswerNo and check the returned outcome, the listed names and the files
 * left on disk. Each refused or failed call is checked with a byte snapshot from ImageBytes taken
 * before the call, which must match afterwards. FIFOs, symbolic links and a read-only mount show
 * that the model leaves out, refuses or keeps entries that are not plain listed files.
 */
#include <sys/stat.h>

#include <cstring>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "profile/controller_profiles_model.h"
#include "profile/delete_question.h"
#include "profile/profile_folder_model.h"
#include "profile/profile_scrambler.h"
#include "read_only_mount.h"
#include "image_bytes.h"

namespace halvex {
namespace {

using test::FileBytes;
using test::ImageBytes;

// Writes the bytes exactly as given, without the profile file format, so tests can plant foreign
// or malformed files. Returns false when the open fails or fewer bytes than given were written.
bool WriteRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A profile file whose record is told apart by its first button byte.
void WriteProfile(const QString& path, uint8_t mark, uint8_t sensitivity = 0) {
    ProfileFileContent content;
    content.record.button_map[0] = mark;
    content.stick_sensitivity = sensitivity;
    // ASSERT inside a void helper returns only from this helper, so the calling test goes on after
    // a failed write.
    ASSERT_TRUE(WriteProfileFile(path, content).ok()) << path.toStdString();
}

// Each test gets its own temporary data folder with both library folders, plus an image whose
// active slot 2 holds the name "Before", first button byte 7 and stick sensitivity 1. These are
// values that a load must overwrite and a refusal must keep.
class ProfileFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(QDir(data.path()).mkpath(QString::fromLatin1(kMyProfileFolder)));
        ASSERT_TRUE(QDir(data.path()).mkpath(QString::fromLatin1(kMakerProfileFolder)));
        // Slot 2 is the slot that Load fills, so later checks read slot 2.
        image.context.general.active_slot.set(2);
        image.SetProfileName(2, QStringLiteral("Before"));
        image.GetProfile(2).button_map[0] = 7;
        image.context.stick_sensitivity[2] = 1;
    }
    // Joins a file name onto the My Profiles folder inside the data folder. With an empty name it
    // gives the folder itself, which the first test uses as a QDir.
    QString My(const QString& file) const { return data.filePath(QLatin1String(kMyProfileFolder) + u'/' + file); }

    QTemporaryDir data;
    ControllerImage image;
};

TEST_F(ProfileFolderTest, ListsOurFilesSortedWithTheLastExtensionDropped) {
    // These names test the sort order and the extension rule. Only the last ".zlvs" is dropped, so
    // "a.zlvs.zlvs" lists as "a.zlvs", and hidden dot-files still count.
    for (const char* file : {"b.zlvs", "B.zlvs", "A.zlvs", "a.zlvs.zlvs", ".hidden.zlvs", "Zed.zlvs"}) {
        WriteProfile(My(QString::fromUtf8(file)), 1);
    }
    // Not ours, or not a name a profile could have: an upper-case extension (its name would lead to
    // another file), another extension, a folder, a FIFO, an empty name, a control character and a
    // backslash.
    for (const char* file : {"c.ZLVS", "notes.txt", ".zlvs", "tab\tname.zlvs", "back\\slash.zlvs"}) {
        ASSERT_TRUE(WriteRaw(My(QString::fromUtf8(file)), "x"));
    }
    ASSERT_TRUE(QDir(My({})).mkdir(QStringLiteral("folder.zlvs")));
    // A FIFO carrying the profile extension, which the listing must leave out.
    ASSERT_EQ(::mkfifo(QFile::encodeName(My(QStringLiteral("pipe.zlvs"))).constData(), 0600), 0);

    const ProfileFolderModel model(data.path(), ProfileLibrary::kMyProfiles);
    // Names compare case-insensitively, and on a tie the upper-case "B" comes before "b". "A"
    // comes before "a.zlvs" because it is a shorter prefix. ".zlvs" is absent because dropping its
    // extension leaves no name.
    EXPECT_EQ(model.names(), (QStringList{".hidden", "A", "a.zlvs", "B", "b", "Zed"}));
}

// My Profiles exists but is empty, and the maker folder is removed, so both libraries have no item
// at index 0. Load reports kNoItem, AskDelete returns false and shows no question, and AnswerYes
// reports kNoItem even without a prior AskDelete.
TEST_F(ProfileFolderTest, EmptyOrMissingFolderListsNothingAndDoesNothing) {
    QDir(data.path()).rmdir(QString::fromLatin1(kMakerProfileFolder));
    const QByteArray before = ImageBytes(image);
    for (ProfileLibrary library : {ProfileLibrary::kMyProfiles, ProfileLibrary::kMakerProfiles}) {
        ProfileFolderModel model(data.path(), library);
        EXPECT_TRUE(model.entries().empty());
        EXPECT_EQ(model.Load(0, image).status, LibraryLoadStatus::kNoItem);
        EXPECT_FALSE(model.AskDelete(0));
        EXPECT_FALSE(model.delete_question_shown());
        EXPECT_EQ(model.AnswerYes(0).status, LibraryDeleteStatus::kNoItem);
    }
    // One snapshot covers every call in both libraries, which proves that none of them touched the
    // image.
    EXPECT_EQ(ImageBytes(image), before);
}

TEST_F(ProfileFolderTest, LoadingFillsTheActiveSlotFromTheListedFileAndLeavesTheFileAlone) {
    struct Case {
        ProfileLibrary library;
        QString file;
        QString name;
    };
    const Case cases[] = {
        {ProfileLibrary::kMyProfiles, "a.zlvs.zlvs", "a.zlvs"},
        {ProfileLibrary::kMakerProfiles, "Zelvo Race.zlvs", "Zelvo Race"},
    };
    // The pre-increment gives the first case mark 41 and the second 42. Both differ from the
    // fixture's 7, so each load can be seen in slot 2.
    uint8_t mark = 40;
    for (const auto& c : cases) {
        const QString path = LibraryFolderPath(data.path(), c.library) + u'/' + c.file;
        // A sensitivity of 0 differs from the fixture's 1, so the check on stick_sensitivity shows
        // the file's value replaced the slot's.
        WriteProfile(path, ++mark, 0);
        const QByteArray stored = FileBytes(path);

        ProfileFolderModel model(data.path(), c.library);
        // The library holds a single file, so the list is just its derived name. For example,
        // "a.zlvs.zlvs" becomes "a.zlvs".
        ASSERT_EQ(model.names(), QStringList{c.name});
        const LibraryLoadOutcome outcome = model.Load(0, image);
        ASSERT_TRUE(outcome.loaded()) << outcome.message.toStdString();
        EXPECT_EQ(outcome.name, c.name);
        EXPECT_EQ(outcome.path, path);
        // The name's own path is the listed file, so editor saves go back to it.
        EXPECT_EQ(QFileInfo(LibraryFilePath(data.path(), c.library, c.name)).canonicalFilePath(),
                  QFileInfo(path).canonicalFilePath());
        // The file's record went into the active slot 2.
        EXPECT_EQ(image.GetProfile(2).button_map[0], mark);
        EXPECT_EQ(image.context.stick_sensitivity[2], 0);
        EXPECT_EQ(image.GetProfileName(2), c.name);
        // The file's bytes are compared with the copy taken before loading, so loading only reads
        // the file.
        EXPECT_EQ(FileBytes(path), stored);
    }
}

TEST_F(ProfileFolderTest, RefusedFileChangesNothingAndSaysWhy) {
    WriteProfile(My(QStringLiteral("good.zlvs")), 1);
    // 1542 bytes that are not a profile file, which must be refused with kNotProfileFile.
    ASSERT_TRUE(WriteRaw(My(QStringLiteral("foreign.zlvs")), QByteArray(1542, 'x')));
    // A correct trailer around less than one record block.
    const auto short_file = ScrambleProfileFile(std::vector<uint8_t>(200, 0));
    ASSERT_TRUE(WriteRaw(My(QStringLiteral("short.zlvs")),
                         QByteArray(reinterpret_cast<const char*>(short_file.data()),
                                    static_cast<qsizetype>(short_file.size()))));
    // The model is built while good.zlvs is still a plain profile.
    ProfileFolderModel model(data.path(), ProfileLibrary::kMyProfiles);
    // good.zlvs turns into a FIFO after the listing; opening it must not wait for a writer.
    ASSERT_TRUE(QFile::remove(My(QStringLiteral("good.zlvs"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(My(QStringLiteral("good.zlvs"))).constData(), 0600), 0);
    // "good" is still listed although a FIFO is no longer listable, so the names come from the
    // listing made at construction.
    ASSERT_EQ(model.names(), (QStringList{"foreign", "good", "short"}));

    struct Case {
        int index;
        LibraryLoadStatus status;
        ProfileFileStatus file_status;
    };
    // Index 0, the foreign file, is refused with the reader's status. Index 1, now a FIFO, gives
    // kNotAFile with file status kOk, since the file reader never ran. Index 2 is refused as
    // kTooShort. Index 3 is past the three items and gives kNoItem.
    const Case cases[] = {
        {0, LibraryLoadStatus::kRefused, ProfileFileStatus::kNotProfileFile},
        {1, LibraryLoadStatus::kNotAFile, ProfileFileStatus::kOk},
        {2, LibraryLoadStatus::kRefused, ProfileFileStatus::kTooShort},
        {3, LibraryLoadStatus::kNoItem, ProfileFileStatus::kOk},
    };
    const QByteArray before = ImageBytes(image);
    for (const auto& c : cases) {
        const LibraryLoadOutcome outcome = model.Load(c.index, image);
        EXPECT_EQ(outcome.status, c.status) << c.index;
        EXPECT_EQ(outcome.file_status, c.file_status) << c.index;
        EXPECT_TRUE(outcome.name.isEmpty() && outcome.path.isEmpty()) << c.index;
        // Only kNoItem may come without a message; every other failure must explain itself.
        if (c.status != LibraryLoadStatus::kNoItem) {
            EXPECT_FALSE(outcome.message.isEmpty()) << c.index;
        }
        EXPECT_EQ(ImageBytes(image), before) << c.index;
    }
    // The name is checked apart from the byte snapshot so that the slot's name is shown to survive
    // too.
    EXPECT_EQ(image.GetProfileName(2), QStringLiteral("Before"));
}

// "loaded" is loaded first so that deleting its file can be shown not to touch the slot filled
// from it.
TEST_F(ProfileFolderTest, YesDeletesTheFileOnlyAndNoKeepsIt) {
    WriteProfile(My(QStringLiteral("keep.zlvs")), 1);
    WriteProfile(My(QStringLiteral("loaded.zlvs")), 9);
    ProfileFolderModel model(data.path(), ProfileLibrary::kMyProfiles);
    ASSERT_TRUE(model.Load(1, image).loaded());
    const QByteArray loaded = ImageBytes(image);

    // Answering No hides the question, deletes nothing and keeps both items.
    EXPECT_TRUE(model.AskDelete(0));
    EXPECT_TRUE(model.delete_question_shown());
    model.AnswerNo();
    EXPECT_FALSE(model.delete_question_shown());
    EXPECT_TRUE(QFile::exists(My(QStringLiteral("keep.zlvs"))));
    EXPECT_EQ(model.names(), (QStringList{"keep", "loaded"}));

    ASSERT_TRUE(model.AskDelete(1));
    // AnswerYes takes the item's index, removes its file and its item, and hides the question.
    EXPECT_EQ(model.AnswerYes(1).status, LibraryDeleteStatus::kDeleted);
    EXPECT_FALSE(model.delete_question_shown());
    EXPECT_FALSE(QFile::exists(My(QStringLiteral("loaded.zlvs"))));
    EXPECT_EQ(model.names(), QStringList{"keep"});
    // The slot loaded from the deleted file keeps its data and name.
    EXPECT_EQ(ImageBytes(image), loaded);
    EXPECT_EQ(image.GetProfileName(2), QStringLiteral("loaded"));
}

// link.zlvs is a symbolic link to a profile outside the data folder. vanishing.zlvs is removed
// behind the model's back after the listing.
TEST_F(ProfileFolderTest, DeleteNeverFollowsALinkAndDropsAnItemThatIsGone) {
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("target.zlvs"));
    WriteProfile(target, 3);
    ASSERT_TRUE(QFile::link(target, My(QStringLiteral("link.zlvs"))));
    WriteProfile(My(QStringLiteral("vanishing.zlvs")), 4);
    ProfileFolderModel model(data.path(), ProfileLibrary::kMyProfiles);
    ASSERT_EQ(model.names(), (QStringList{"link", "vanishing"}));

    // AnswerYes is called without AskDelete, and the link is still refused as kNotPlainFile.
    // Neither the link nor its target is removed.
    const LibraryDeleteOutcome link = model.AnswerYes(0);
    EXPECT_EQ(link.status, LibraryDeleteStatus::kNotPlainFile);
    EXPECT_FALSE(link.message.isEmpty());
    EXPECT_TRUE(QFileInfo(My(QStringLiteral("link.zlvs"))).isSymLink());
    EXPECT_TRUE(QFile::exists(target));

    ASSERT_TRUE(QFile::remove(My(QStringLiteral("vanishing.zlvs"))));
    // A file that is already gone reports kAlreadyGone, and its item is dropped, leaving only
    // "link".
    EXPECT_EQ(model.AnswerYes(1).status, LibraryDeleteStatus::kAlreadyGone);
    EXPECT_EQ(model.names(), QStringList{"link"});
}

TEST(ProfileFolderReadOnly, FailedDeleteKeepsTheItemAndTheFile) {
    testing::ReadOnlyMount mount;
    ASSERT_TRUE(mount.mounted()) << mount.error();
    const QString folder = LibraryFolderPath(mount.path(), ProfileLibrary::kMyProfiles);
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteProfile(folder + QStringLiteral("/stuck.zlvs"), 5);
    // The profile is written before the mount turns read-only; afterwards nothing can be written
    // or removed there.
    ASSERT_TRUE(mount.MakeReadOnly());

    ProfileFolderModel model(mount.path(), ProfileLibrary::kMyProfiles);
    ASSERT_TRUE(model.AskDelete(0));
    const LibraryDeleteOutcome outcome = model.AnswerYes(0);
    // The removal fails, so the status is kFailed with a message. The question is still cleared,
    // while the item and the file both stay.
    EXPECT_EQ(outcome.status, LibraryDeleteStatus::kFailed);
    EXPECT_FALSE(outcome.message.isEmpty());
    EXPECT_FALSE(model.delete_question_shown());
    EXPECT_EQ(model.names(), QStringList{"stuck"});
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/stuck.zlvs")));
}

// A name becomes the library folder, the name and ".zlvs". Dots are allowed, even "..", because
// the added extension turns it into the plain name "...zlvs". Empty names, path separators,
// backslashes, NUL, newlines and DEL give an empty string.
TEST(LibraryPaths, NamesBecomePathsInsideTheFolderOnly) {
    const QString data = QStringLiteral("/data");
    struct Case {
        QString name;
        QString path;  // empty: never a path
    };
    const Case cases[] = {
        {"Race", "/data/MyProFile/Race.zlvs"},
        {"v1..2", "/data/MyProFile/v1..2.zlvs"},
        {"..", "/data/MyProFile/...zlvs"},
        {"a.zlvs", "/data/MyProFile/a.zlvs.zlvs"},
        {"", ""},
        {"../up", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {QString("a") + QChar(0) + "b", ""},
        {"line\nbreak", ""},
        {QString("del") + QChar(0x7F), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LibraryFilePath(data, ProfileLibrary::kMyProfiles, c.name), c.path) << c.name.toStdString();
    }
    // The maker library maps into its own folder under the same data path.
    EXPECT_EQ(LibraryFilePath(data, ProfileLibrary::kMakerProfiles, "Pro"), "/data/Zelvoprofile/Pro.zlvs");
}

// ---- controller profiles ----

Block BlockWithNames(const std::array<QByteArray, kSlotCount>& names) {
    // Builds a zeroed block in which each slot's name is copied into a 32-byte field starting at
    // byte 10 + slot × 32. Shorter names leave zero padding after them, and an empty name leaves
    // its field all zero.
    Block block{};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const QByteArray& n = names[static_cast<std::size_t>(slot)];
        // The min bounds the copy to the 32-byte field, so a longer name is cut.
        std::memcpy(block.data() + 10 + slot * 32, n.constData(), std::min<std::size_t>(32, n.size()));
    }
    return block;
}

// The same block is shown under three languages. Slot 1's all-zero field shows "Default1". Slot
// 2's 32 bytes without a terminator are read in full. Slot 3 stops at its first zero byte.
TEST(ControllerProfilesModel, ShowsThePadsNamesInTheLanguagesCodePage) {
    const QByteArray full(32, 'N');  // no terminator: all 32 characters
    const Block block = BlockWithNames({QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"), QByteArray(), full,
                                        QByteArray("Cut\0after", 9)});
    struct Case {
        int language;
        QString first;
    };
    const Case cases[] = {
        {8, QStringLiteral("Привет")},             // 1251
        {0, QStringLiteral("Ïðèâåò")},             // 1252
        {7, QStringLiteral("Ďđčâĺň")},             // 1250
    };
    for (const auto& c : cases) {
        // The constructor's language index picks the code page used to decode the name bytes.
        ControllerProfilesModel model(c.language);
        model.ShowBlock(block);
        EXPECT_EQ(model.names()[0], c.first) << c.language;
        EXPECT_EQ(model.names()[1], QStringLiteral("Default1"));
        EXPECT_EQ(model.names()[2], QString(32, u'N'));
        EXPECT_EQ(model.names()[3], QStringLiteral("Cut"));
    }
}

// The defaults show before any block and again after ShowNoController. A short block fills only
// the slots whose whole field arrived.
TEST(ControllerProfilesModel, NoPadOrAShortReadShowsTheDefaults) {
    ControllerProfilesModel model(0);
    const std::array<QString, kSlotCount> defaults{"Default0", "Default1", "Default2", "Default3"};
    EXPECT_EQ(model.names(), defaults);

    const Block block = BlockWithNames({QByteArray("One"), QByteArray("Two"), QByteArray("Three"), QByteArray("Four")});
    model.ShowBlock(block);
    EXPECT_EQ(model.names()[3], QStringLiteral("Four"));
    model.ShowNoController();
    EXPECT_EQ(model.names(), defaults);
    // Only the first two names arrived.
    model.ShowBlock(std::span<const uint8_t>(block).first(10 + 2 * 32));
    EXPECT_EQ(model.names(), (std::array<QString, kSlotCount>{"One", "Two", "Default2", "Default3"}));
}

// ---- delete question ----

TEST(DeleteQuestion, LanguagesWithoutTheirOwnPlaceKeepTheBoxAndOthersFallBackToEnglish) {
    // The box's x of 422, width of 184 and height of 50 are fixed. The y and the character height
    // depend on the language, and the maker library's y is one more than My Profiles' in every
    // case except language 7. Languages 11 and -1 get English's values.
    struct Case {
        int language;
        ProfileLibrary library;
        int height;
        int y;
    };
    const Case cases[] = {
        {0, ProfileLibrary::kMyProfiles, 26, 579},
        {0, ProfileLibrary::kMakerProfiles, 26, 580},
        {1, ProfileLibrary::kMyProfiles, 21, 569},   // French keeps the box's own y
        {3, ProfileLibrary::kMakerProfiles, 21, 570},  // Dutch likewise
        {4, ProfileLibrary::kMyProfiles, 16, 573},
        {7, ProfileLibrary::kMakerProfiles, 15, 585},
        {11, ProfileLibrary::kMyProfiles, 26, 579},  // no such language: English
        {-1, ProfileLibrary::kMakerProfiles, 26, 580},
    };
    for (const auto& c : cases) {
        const DeleteQuestion q = DeleteQuestionFor(c.language, c.library);
        EXPECT_EQ(q.char_height, c.height) << c.language;
        EXPECT_EQ(q.box, QRect(422, c.y, 184, 50)) << c.language;
    }
    // An out-of-range language also gets the English text.
    EXPECT_EQ(DeleteQuestionFor(11, ProfileLibrary::kMyProfiles).text, std::u16string_view(u"Confirm Delete ?"));
    EXPECT_EQ(DeleteQuestionFor(1, ProfileLibrary::kMyProfiles).text,
              std::u16string_view(u"Etes-vous sûr(e) de \nvouloir supprimer ?"));
}

}  // namespace
}  // namespace halvex
