// The maker's list file: lines, the code page, and the names that must never become paths.
#include <gtest/gtest.h>

#include <filesystem>

#include "online/profile_list.h"

namespace halvex::online {
namespace {

namespace fs = std::filesystem;

// Code page for every test that does not vary the language; the local-path test relies on it when
// it expects 0xDF to decode as ß.
const AnsiCodePage& kWestern = AnsiCodePage::Windows(1252);

// Keeps only the decoded names, so a case compares against a plain list and ignores raw bytes and
// refusals.
std::vector<QString> Names(const std::vector<ProfileListEntry>& entries) {
    std::vector<QString> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

// The expected lists fix the splitting rule. For example, "\r\nA\r\n\r\n\nB\r\n\r\n" has seven
// stretches between line feeds: "\r", "A\r", "\r", "", "B\r", "\r" and "". With a final carriage
// return dropped and empty stretches skipped, only A and B remain.
TEST(ProfileList, LinesEndAtLineFeedsWithoutTheirCarriageReturnAndEmptyLinesAreSkipped) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {"CRLF lines", "Zelvo FPS\r\nDrift King\r\n", {"Zelvo FPS", "Drift King"}},
        {"LF lines, last without an end", "A\nB", {"A", "B"}},
        {"empty lines anywhere", "\r\nA\r\n\r\n\nB\r\n\r\n", {"A", "B"}},
        {"carriage return at the very end", "A\r\nB\r", {"A", "B"}},
        {"spaces are part of the name", " Lead and trail \n", {" Lead and trail "}},
        {"nothing at all", "", {}},
        {"only line ends", "\r\n\n\r\n", {}},
    };
    for (const auto& c : cases) {
        // All cases share one assertion, so the case name is what tells a failure apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(ParseProfileList(c.bytes, kWestern)), c.expected);
    }
}

// One byte string is read under three language numbers. Only the decoded name changes, while raw,
// downloadable() and the remote path stay byte for byte the same.
TEST(ProfileList, NamesAreDecodedWithTheLanguagesCodePageAndKeepTheirServerBytes) {
    const QByteArray bytes("Fu\xDF" "ball Pro\r\n");
    struct Case {
        int language;
        QString expected;
    };
    const Case cases[] = {
        {0, QStringLiteral("Fußball Pro")},   // English: Windows-1252
        {8, QStringLiteral("FuЯball Pro")},   // Russian: Windows-1251
        {7, QStringLiteral("Fußball Pro")},   // Polish: Windows-1250 has ß at 0xDF too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const auto entries = ParseProfileList(bytes, AnsiCodePage::ForLanguage(c.language));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, c.expected);
        EXPECT_EQ(entries[0].raw, QByteArray("Fu\xDF" "ball Pro"));
        EXPECT_TRUE(entries[0].downloadable());
        // The remote path is built from raw, not from the decoded name, so it holds the 0xDF byte
        // under every code page and asks the server for exactly what it listed.
        EXPECT_EQ(RemoteProfilePath(entries[0].raw), "/HX300/Profiles_HX300_ES/Fu\xDF" "ball Pro.zlvs");
    }
}

// Each case is checked three ways: CheckServerName on the bare bytes, the refusal stored on a
// parsed entry, and LocalProfilePath giving a path only for kNone.
TEST(ProfileList, NamesThatCouldLeaveTheFolderAreListedButRefused) {
    struct Case {
        QByteArray raw;
        NameRefusal expected;
    };
    const Case cases[] = {
        {"Zelvo FPS", NameRefusal::kNone},
        {"a.b..c", NameRefusal::kParentFolder},
        {"..", NameRefusal::kParentFolder},
        {"../x", NameRefusal::kSeparator},
        {"a/b", NameRefusal::kSeparator},
        {"a\\b", NameRefusal::kSeparator},
        {"/etc/passwd", NameRefusal::kSeparator},
        {"tab\there", NameRefusal::kControlCharacter},
        {"cr\rinside", NameRefusal::kControlCharacter},
        {QByteArray("nul\0byte", 8), NameRefusal::kControlCharacter},
        {"del\x7F", NameRefusal::kControlCharacter},
        {".hidden", NameRefusal::kHidden},
        {".", NameRefusal::kHidden},
        {"dots.inside.are.fine", NameRefusal::kNone},
        {QByteArray(32, 'x'), NameRefusal::kNone},
        {QByteArray(33, 'x'), NameRefusal::kTooLong},
        {"\xE9t\xE9", NameRefusal::kNone},  // été
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        EXPECT_EQ(CheckServerName(c.raw), c.expected);
        // A refused name is still a list entry, so the user sees what the server offers.
        const auto entries = ParseProfileList(c.raw + "\r\n", kWestern);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].refusal, c.expected);
        const auto local = LocalProfilePath("/data/Zelvoprofile", entries[0]);
        // An accepted name must land directly in the folder, never below or above it.
        EXPECT_EQ(local.has_value(), c.expected == NameRefusal::kNone);
        if (local) {
            EXPECT_EQ(local->parent_path(), fs::path("/data/Zelvoprofile"));
        }
    }
}

// Unlike the remote path, the local path uses the decoded name, so the 0xDF byte becomes ß in the
// file name.
TEST(ProfileList, ALocalPathIsTheDecodedNameWithTheExtensionInsideTheFolder) {
    const auto entries = ParseProfileList("Fu\xDF" "ball Pro\n", kWestern);
    ASSERT_EQ(entries.size(), 1u);
    const auto local = LocalProfilePath("/data/Zelvoprofile", entries[0]);
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->string(), "/data/Zelvoprofile/Fußball Pro.zlvs");

    // An entry that claims to be allowed but is not is still refused where the path is made.
    ProfileListEntry forged{"../../x", "../../x", NameRefusal::kNone};
    // The refusal field says kNone, yet no path may come back, so the path is judged by the name
    // itself.
    EXPECT_FALSE(LocalProfilePath("/data/Zelvoprofile", forged).has_value());
}

}  // namespace
}  // namespace halvex::online
