/*
 * Tests the profile name check and ProfileNameModel, which turns typed text into a profile name,
 * writes the active slot to a My Profiles file and updates the slot's name in the image.
 * ProfileNameCheck::Check applies its rules in a fixed order and returns a verdict, a refusal and
 * the cleaned name, while FilterInput strips characters as they are typed or pasted. The fixture
 * gives every slot distinct data and puts a "Slot1" file on disk. Image snapshots and folder
 * listings show that refused names, links, folders and a read-only mount change nothing, while
 * create and rename each write one new file.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "profile/library_paths.h"
#include "profile/profile_file.h"
#include "profile/profile_name_check.h"
#include "profile/profile_name_model.h"
#include "read_only_mount.h"
#include "image_bytes.h"

namespace halvex {
namespace {

using test::FileBytes;
using test::ImageBytes;

// Language indexes passed to the check and stored in the image. The Russian one lets a Cyrillic
// name pass the code page rule that English refuses.
constexpr int kEnglishLanguage = 0;
constexpr int kRussianLanguage = 8;

// Lists every entry, including hidden and system ones, sorted by name, so any file, link or folder
// created by a save shows up as a difference.
QStringList FolderListing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// "my_profile" is in the existing list so that "my profile" is found only after its space becomes
// an underscore.
TEST(ProfileNameCheck, DecidesEveryNameByTheRulesInOrder) {
    const QStringList existing{"my_profile", "abc", "zelvo1", "v1..2"};
    struct Case {
        const char* what;
        QString text;
        NamingMode mode;
        NameVerdict verdict;
        NameRefusal refusal;
        QString name;
    };
    const auto create = NamingMode::kCreate;
    const auto rename = NamingMode::kRename;
    // Spaces turn into underscores before anything else. The existing-name match is
    // case-sensitive, as "ABC" passes while "abc" exists, and it is decided before the maker word,
    // which is found in any case anywhere in the name. 32 characters pass and 33 are too long. An
    // empty name gives kEmpty on create but a kEmptyName refusal on rename.
    const Case cases[] = {
        {"spaces become underscores", "new profile", create, NameVerdict::kOk, NameRefusal::kNone, "new_profile"},
        {"only spaces are still a name", "   ", create, NameVerdict::kOk, NameRefusal::kNone, "___"},
        {"exists after the underscores", "my profile", create, NameVerdict::kExists, NameRefusal::kNone, "my_profile"},
        {"case-only difference is new", "ABC", create, NameVerdict::kOk, NameRefusal::kNone, "ABC"},
        {"renaming to its own name", "abc", rename, NameVerdict::kExists, NameRefusal::kNone, "abc"},
        {"exists is told before the maker word", "zelvo1", create, NameVerdict::kExists, NameRefusal::kNone, "zelvo1"},
        {"maker word", "zelvo", create, NameVerdict::kRefused, NameRefusal::kMakerWord, "zelvo"},
        {"maker word in capitals", "MY ZELVO", rename, NameVerdict::kRefused, NameRefusal::kMakerWord, "MY_ZELVO"},
        {"maker word mixed case", "xZeLvOx", create, NameVerdict::kRefused, NameRefusal::kMakerWord, "xZeLvOx"},
        {"32 characters", QString(32, u'n'), create, NameVerdict::kOk, NameRefusal::kNone, QString(32, u'n')},
        {"33 characters", QString(33, u'n'), create, NameVerdict::kRefused, NameRefusal::kTooLong, QString(33, u'n')},
        {"empty on create", "", create, NameVerdict::kEmpty, NameRefusal::kNone, ""},
        {"empty on rename", "", rename, NameVerdict::kRefused, NameRefusal::kEmptyName, ""},
        {"a separator", "a/b", create, NameVerdict::kRefused, NameRefusal::kRefusedCharacter, "a/b"},
        {"a backslash", "a\\b", rename, NameVerdict::kRefused, NameRefusal::kRefusedCharacter, "a\\b"},
        {"a question mark", "why?", create, NameVerdict::kRefused, NameRefusal::kRefusedCharacter, "why?"},
        {"a pasted tab", "a\tb", create, NameVerdict::kRefused, NameRefusal::kControlCharacter, "a\tb"},
        {"NUL", QString("a") + QChar(0), create, NameVerdict::kRefused, NameRefusal::kControlCharacter,
         QString("a") + QChar(0)},
        {"not in code page 1252", "Привет", create, NameVerdict::kRefused, NameRefusal::kNotInCodePage, "Привет"},
        {"dots are harmless", "Pro...", create, NameVerdict::kOk, NameRefusal::kNone, "Pro..."},
        {"two dots", "..", rename, NameVerdict::kOk, NameRefusal::kNone, ".."},
    };
    for (const auto& c : cases) {
        const NameCheckResult r = ProfileNameCheck::Check(c.text, existing, c.mode, kEnglishLanguage);
        EXPECT_EQ(r.verdict, c.verdict) << c.what;
        EXPECT_EQ(r.refusal, c.refusal) << c.what;
        EXPECT_EQ(r.name, c.name) << c.what;
    }
    // The same Cyrillic name passes once the language's code page can hold it.
    EXPECT_EQ(ProfileNameCheck::Check("Привет", existing, NamingMode::kCreate, kRussianLanguage).verdict,
              NameVerdict::kOk);
}

// FilterInput drops refused and control characters and sets refused when any was dropped. Cutting
// at 32 characters does not set refused, but a refused '?' beyond the cut still does.
TEST(ProfileNameCheck, TypedAndPastedTextLosesRefusedAndControlCharacters) {
    struct Case {
        QString text;
        QString kept;
        bool refused;
    };
    const Case cases[] = {
        {"plain name", "plain name", false},
        {"a*b|c", "abc", true},
        {"\"<:>/\\?", "", true},
        {"two\nlines", "twolines", true},
        {QString(40, u'x'), QString(32, u'x'), false},  // the length cut is the edit's limit, not a refusal
        {QString(40, u'x') + u'?', QString(32, u'x'), true},
    };
    for (const auto& c : cases) {
        const NameInput input = ProfileNameCheck::FilterInput(c.text);
        EXPECT_EQ(input.kept, c.kept) << c.text.toStdString();
        EXPECT_EQ(input.refused, c.refused) << c.text.toStdString();
    }
}

// Active slot 1 is the slot saved. Slot N gets the name "SlotN", button bytes N+1, reserved bytes
// 0xA5 and trigger value 100+N, so any reset or copy is visible. A "Slot1" file with 0xEE buttons
// already exists.
class ProfileNameModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(QDir(data.path()).mkpath(QString::fromLatin1(kMyProfileFolder)));
        image.context.general.active_slot.set(1);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            image.SetProfileName(slot, QStringLiteral("Slot%1").arg(slot));
            auto& record = image.GetProfile(slot);
            record.button_map.fill(static_cast<uint8_t>(slot + 1));
            record.reserved2.fill(0xA5);
            record.trigger_low[0].set(static_cast<uint16_t>(100 + slot));
        }
        // All sensitivities start at 0, so the create test can see the reset set slot 1's to 1.
        image.context.stick_sensitivity = {0, 0, 0, 0};
        WriteExisting("Slot1");
    }
    // Goes through LibraryFilePath, so a bare name gets the profile extension.
    QString My(const QString& name) const {
        return LibraryFilePath(data.path(), ProfileLibrary::kMyProfiles, name);
    }
    QString Folder() const { return LibraryFolderPath(data.path(), ProfileLibrary::kMyProfiles); }
    void WriteExisting(const QString& name) {
        ProfileFileContent content;
        content.record.button_map.fill(0xEE);
        ASSERT_TRUE(WriteProfileFile(My(name), content).ok());
    }
    // Uses EXPECT rather than ASSERT, so a failed read is reported and a default content is
    // returned for the test to go on.
    ProfileFileContent ReadBack(const QString& path) {
        ProfileFileContent content;
        EXPECT_TRUE(ReadProfileFile(path, content).ok()) << path.toStdString();
        return content;
    }

    QTemporaryDir data;
    ControllerImage image;
};

// The expected image copies the fixture's context and profiles, then resets slot 1 and names it
// "Race_day". The saved image must match it byte for byte, and the file must hold that reset
// record with sensitivity 1.
TEST_F(ProfileNameModelTest, CreateWritesTheDefaultProfileAndOnlyThenResetsTheSlot) {
    ProfileNameModel model(NamingMode::kCreate, data.path());
    ControllerImage expected;
    expected.context.general = image.context.general;
    expected.profiles = image.profiles;
    expected.context.stick_sensitivity = image.context.stick_sensitivity;
    expected.ResetProfileToDefaults(1);
    expected.SetProfileName(1, QStringLiteral("Race_day"));

    const NameSaveOutcome outcome = model.Save(QStringLiteral("Race day"), image);
    ASSERT_TRUE(outcome.saved()) << outcome.message.toStdString();
    EXPECT_EQ(outcome.name, QStringLiteral("Race_day"));
    EXPECT_EQ(outcome.path, My(QStringLiteral("Race_day")));
    EXPECT_FALSE(model.warnings().any());
    EXPECT_EQ(ImageBytes(image), ImageBytes(expected));
    // The reserved bytes keep their 0xA5 through the reset.
    EXPECT_EQ(image.GetProfile(1).reserved2[0], 0xA5);  // the reset keeps reserved bytes
    EXPECT_EQ(image.context.stick_sensitivity[1], 1);

    const ProfileFileContent file = ReadBack(outcome.path);
    EXPECT_EQ(std::memcmp(&file.record, &image.GetProfile(1), sizeof(ProfileRecord)), 0);
    EXPECT_EQ(file.stick_sensitivity, std::optional<uint8_t>(1));
}

TEST_F(ProfileNameModelTest, RefusedNameFollowedByBackLeavesEverythingAsItWas) {
    WriteExisting("Taken");
    struct Case {
        const char* what;
        NamingMode mode;
        QString text;
        NameSaveStatus status;
        QString picture;
        // A pointer to the NameWarnings flag each case must set.
        bool NameWarnings::*flag;
    };
    const Case cases[] = {
        {"exists", NamingMode::kCreate, "Taken", NameSaveStatus::kExists, kNameExistsPicture, &NameWarnings::name_exists},
        {"maker word", NamingMode::kCreate, "Zelvo pro", NameSaveStatus::kRefused, kNameRefusedPicture,
         &NameWarnings::name_refused},
        {"empty", NamingMode::kCreate, "", NameSaveStatus::kEmpty, kNameRefusedPicture, &NameWarnings::name_empty},
        {"own name", NamingMode::kRename, "Slot1", NameSaveStatus::kExists, kNameExistsPicture,
         &NameWarnings::name_exists},
        {"empty rename", NamingMode::kRename, "", NameSaveStatus::kRefused, kNameRefusedPicture,
         &NameWarnings::name_refused},
    };
    const QByteArray before = ImageBytes(image);
    const QStringList files = FolderListing(Folder());
    const QByteArray taken = FileBytes(My(QStringLiteral("Taken")));
    // Each case uses a new model and makes one save; afterwards the image, the folder listing and
    // the "Taken" file must be unchanged.
    for (const auto& c : cases) {
        ProfileNameModel model(c.mode, data.path());
        const NameSaveOutcome outcome = model.Save(c.text, image);
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_TRUE(outcome.name.isEmpty() && outcome.path.isEmpty()) << c.what;
        EXPECT_TRUE(model.warnings().*c.flag) << c.what;
        EXPECT_EQ(model.WarningPicture(), c.picture) << c.what;
        // Back: nothing more happens.
        EXPECT_EQ(ImageBytes(image), before) << c.what;
        EXPECT_EQ(FolderListing(Folder()), files) << c.what;
    }
    EXPECT_EQ(FileBytes(My(QStringLiteral("Taken"))), taken);
}

// Rename saves the slot's current record and sensitivity, now 0, under "slot1_v2". It keeps the
// slot's record and leaves the old "Slot1" file byte-identical.
TEST_F(ProfileNameModelTest, RenameWritesTheRecordUnderTheNewNameAndKeepsTheOldFile) {
    image.context.stick_sensitivity[1] = 0;
    const QByteArray old_file = FileBytes(My(QStringLiteral("Slot1")));
    const ProfileRecord record = image.GetProfile(1);
    ProfileNameModel model(NamingMode::kRename, data.path());

    const NameSaveOutcome outcome = model.Save(QStringLiteral("slot1 v2"), image);
    ASSERT_TRUE(outcome.saved()) << outcome.message.toStdString();
    EXPECT_EQ(outcome.path, My(QStringLiteral("slot1_v2")));
    EXPECT_EQ(image.GetProfileName(1), QStringLiteral("slot1_v2"));
    EXPECT_EQ(std::memcmp(&image.GetProfile(1), &record, sizeof(ProfileRecord)), 0);
    const ProfileFileContent file = ReadBack(outcome.path);
    EXPECT_EQ(std::memcmp(&file.record, &record, sizeof(ProfileRecord)), 0);
    EXPECT_EQ(file.stick_sensitivity, std::optional<uint8_t>(0));
    EXPECT_EQ(FileBytes(My(QStringLiteral("Slot1"))), old_file);
}

TEST_F(ProfileNameModelTest, NameInTheLanguagesCodePageIsStoredAsThePadsBytes) {
    // The model takes the language from the image's context, so switching to Russian lets the
    // Cyrillic name through.
    image.context.language = kRussianLanguage;
    ProfileNameModel model(NamingMode::kRename, data.path());
    const NameSaveOutcome outcome = model.Save(QStringLiteral("Привет"), image);
    ASSERT_TRUE(outcome.saved()) << outcome.message.toStdString();
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("/Привет.zlvs")));
    const auto& bytes = image.context.general.profile_names[1];
    // Seven bytes are compared: the name's six code page bytes and the zero that ends it.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), 7), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\0", 7));
}

// OnTextChanged returns false when there is no warning to clear. After an exists refusal,
// OnRefusedCharacter swaps that warning for the refused one and returns true. A later edit clears
// every warning.
TEST_F(ProfileNameModelTest, WarningsFollowRefusedCharactersAndEdits) {
    ProfileNameModel model(NamingMode::kCreate, data.path());
    EXPECT_FALSE(model.OnTextChanged());  // nothing shown, nothing to redraw
    EXPECT_TRUE(model.WarningPicture().isEmpty());

    ASSERT_EQ(model.Save(QStringLiteral("Slot1"), image).status, NameSaveStatus::kExists);
    EXPECT_TRUE(model.OnRefusedCharacter());
    EXPECT_FALSE(model.warnings().name_exists);
    EXPECT_TRUE(model.warnings().name_refused);
    EXPECT_EQ(model.WarningPicture(), QLatin1String(kNameRefusedPicture));

    EXPECT_TRUE(model.OnTextChanged());
    EXPECT_FALSE(model.warnings().any());
    EXPECT_TRUE(model.WarningPicture().isEmpty());
}

// The whole My Profiles folder is removed first, and Save must make it again before writing.
TEST_F(ProfileNameModelTest, MissingFolderIsCreatedOnSave) {
    ASSERT_TRUE(QDir(Folder()).removeRecursively());
    ProfileNameModel model(NamingMode::kCreate, data.path());
    const NameSaveOutcome outcome = model.Save(QStringLiteral("First"), image);
    ASSERT_TRUE(outcome.saved()) << outcome.message.toStdString();
    EXPECT_TRUE(QFileInfo(outcome.path).isFile());
}

// A link to a file, a dangling link and a folder named with the extension all sit where the chosen
// name's file would go. Each must give kExists, so the target keeps "keep" and no "nowhere" file
// is made through the dangling link.
TEST_F(ProfileNameModelTest, AnEntryTheListingDoesNotShowIsNeverWrittenOverOrThrough) {
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("target"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    ASSERT_TRUE(QFile::link(target, My(QStringLiteral("link"))));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("nowhere")), My(QStringLiteral("dangling"))));
    ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("folder.zlvs")));
    const QByteArray before = ImageBytes(image);
    for (const char* name : {"link", "dangling", "folder"}) {
        ProfileNameModel model(NamingMode::kRename, data.path());
        // Links to files are listed as profiles; the others only the file system knows.
        EXPECT_EQ(model.Save(QString::fromLatin1(name), image).status, NameSaveStatus::kExists) << name;
        EXPECT_TRUE(model.warnings().name_exists) << name;
    }
    EXPECT_EQ(ImageBytes(image), before);
    EXPECT_EQ(FileBytes(target), QByteArray("keep"));
    EXPECT_FALSE(QFile::exists(outside.filePath(QStringLiteral("nowhere"))));
}

// Old.zlvs is written before the mount turns read-only. Saving "New" in either mode then gives
// kCannotWrite with a message, an empty name and path, the write_failed warning and the refused
// picture. The image and the folder stay as they were.
TEST(ProfileNameModelReadOnly, UnwritableFolderKeepsNameAndPathAndWritesNothing) {
    testing::ReadOnlyMount mount;
    ASSERT_TRUE(mount.mounted()) << mount.error();
    const QString folder = LibraryFolderPath(mount.path(), ProfileLibrary::kMyProfiles);
    ASSERT_TRUE(QDir().mkpath(folder));
    ControllerImage image;
    image.context.general.active_slot.set(3);
    image.SetProfileName(3, QStringLiteral("Old"));
    image.GetProfile(3).button_map.fill(3);
    ASSERT_TRUE(SaveActiveProfile(image, folder + QStringLiteral("/Old.zlvs"), kCreateOrRenameSave).ok());
    const QByteArray old_file = FileBytes(folder + QStringLiteral("/Old.zlvs"));
    ASSERT_TRUE(mount.MakeReadOnly());
    const QByteArray before = ImageBytes(image);

    for (NamingMode mode : {NamingMode::kRename, NamingMode::kCreate}) {
        ProfileNameModel model(mode, mount.path());
        const NameSaveOutcome outcome = model.Save(QStringLiteral("New"), image);
        EXPECT_EQ(outcome.status, NameSaveStatus::kCannotWrite);
        EXPECT_FALSE(outcome.message.isEmpty());
        EXPECT_TRUE(outcome.name.isEmpty() && outcome.path.isEmpty());
        EXPECT_TRUE(model.warnings().write_failed);
        EXPECT_EQ(model.WarningPicture(), QLatin1String(kNameRefusedPicture));
        EXPECT_EQ(ImageBytes(image), before);
    }
    EXPECT_EQ(FolderListing(folder), QStringList{"Old.zlvs"});
    EXPECT_EQ(FileBytes(folder + QStringLiteral("/Old.zlvs")), old_file);
}

}  // namespace
}  // namespace halvex
