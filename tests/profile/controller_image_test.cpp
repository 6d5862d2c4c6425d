/*
 * Checks ControllerImage and the profile records it holds at the byte level: the default profile's
 * curve bits and button map, a reset that keeps reserved bytes, names stored in fixed 32-byte
 * fields through a code page chosen by the image's language, the two default-name rules,
 * maker-name matching, and block images padded with zeros. Each test builds a fresh image, changes
 * fields directly or through its methods, and reads values or raw bytes back, so the record layout
 * itself is under test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "profile/ansi_code_page.h"
#include "profile/controller_image.h"

namespace halvex {
namespace {

// Compares floats by bit pattern, so each stored value must be exactly the float32 nearest the
// listed double; 0.0 and -0.0 do not pass as equal.
uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(DefaultProfile, CurveHoldsTheNearestFloat32Values) {
    const ProfileRecord r = DefaultProfileRecord();
    // Each double is rounded to float before the comparison, and every stick curve of the record
    // must hold these same ten values.
    const std::array<double, kCurveValues> expected = {0.0199999996, 0.330000013, 1.01010096, 0,
                                                       0.330000013,  1.01010096,  0, 0.340000004,
                                                       0.980391979,  0.0196080003};
    for (const auto& curve : r.stick_curve) {
        for (std::size_t i = 0; i < kCurveValues; ++i) {
            EXPECT_EQ(FloatBits(curve[i].get()), FloatBits(static_cast<float>(expected[i]))) << i;
        }
    }
}

TEST(DefaultProfile, ButtonMapIsIdentityWithBackButtonsSwapped) {
    const ProfileRecord r = DefaultProfileRecord();
    // Buttons below kFirstBackButton map to themselves; the four checked next come in swapped
    // pairs, 26 to 9 and 27 to 8, 28 to 11 and 29 to 10.
    for (std::size_t i = 0; i < kFirstBackButton; ++i) EXPECT_EQ(r.button_map[i], i);
    EXPECT_EQ(r.button_map[26], 9);
    EXPECT_EQ(r.button_map[27], 8);
    EXPECT_EQ(r.button_map[28], 11);
    EXPECT_EQ(r.button_map[29], 10);
    EXPECT_EQ(r.macro_extra[3][31].get(), 16);
}

TEST(DefaultProfile, ResetKeepsReservedBytes) {
    ControllerImage image;
    // Reserved bytes and the sensitivity are set to non-default values first, so the checks below
    // show that the reset rewrote the sensitivity to 1 while both reserved arrays kept these
    // bytes.
    image.GetProfile(2).reserved1 = {0xAB, 0xCD};
    image.GetProfile(2).reserved2.fill(0x77);
    image.context.stick_sensitivity[2] = 0;
    image.ResetProfileToDefaults(2);
    EXPECT_EQ(image.GetProfile(2).reserved1[1], 0xCD);
    EXPECT_EQ(image.GetProfile(2).reserved2[7], 0x77);
    EXPECT_EQ(image.context.stick_sensitivity[2], 1);
}

TEST(ProfileNames, NameOfExactly32BytesIsStoredWithoutTerminatorAndReadWhole) {
    ControllerImage image;
    const QString name(32, QChar(u'x'));
    // Thirty-two characters fill the whole field with no NUL, so reading must stop at the field's
    // end rather than run on into slot 2, whose first byte stays 0.
    image.SetProfileName(1, name);
    EXPECT_EQ(image.context.general.profile_names[1][31], 'x');
    EXPECT_EQ(image.context.general.profile_names[2][0], 0);  // no spill into the next name
    EXPECT_EQ(image.GetProfileName(1), name);
}

TEST(ProfileNames, LongerNamesAreCutAt32Bytes) {
    ControllerImage image;
    image.SetProfileName(0, QString(40, QChar(u'y')));
    // Forty characters in, thirty-two out: the last eight are dropped, not wrapped into the next
    // slot.
    EXPECT_EQ(image.GetProfileName(0).size(), 32);
}

TEST(ProfileNames, CodePageFollowsTheLanguage) {
    struct Case { int language; QString name; uint8_t first_byte; };
    const Case cases[] = {
        {0, QStringLiteral("é"), 0xE9},   // 1252
        {7, QStringLiteral("ł"), 0xB3},   // 1250 Polish
        {8, QStringLiteral("Ж"), 0xC6},   // 1251 Russian
        {10, QStringLiteral("ť"), 0x9D},  // 1250 Slovak
    };
    for (const auto& c : cases) {
        ControllerImage image;
        // The language is set before writing, and it picks the code page for both SetProfileName
        // and GetProfileName, so each name round-trips.
        image.context.language = c.language;
        image.SetProfileName(0, c.name);
        EXPECT_EQ(image.context.general.profile_names[0][0], c.first_byte) << c.language;
        EXPECT_EQ(image.GetProfileName(0), c.name) << c.language;
    }
}

TEST(ProfileNames, UndefinedBytesReadAsQuestionMarkAndUnencodableTextIsRefused) {
    ControllerImage image;
    image.context.general.profile_names[0] = {'a', 0x81, 'b'};  // 0x81 has no character in 1252
    EXPECT_EQ(image.GetProfileName(0), QStringLiteral("a?b"));
    // CanEncode lets a caller refuse a name the language's code page cannot hold, rather than
    // store it as question marks.
    EXPECT_FALSE(AnsiCodePage::ForLanguage(0).CanEncode(QStringLiteral("Ж")));
    EXPECT_TRUE(AnsiCodePage::ForLanguage(8).CanEncode(QStringLiteral("Ж")));
}

// Both default-name rules write "DefaultN" and a NUL only; the bytes after it stay the pad's.
TEST(ProfileNames, DefaultNamesReplaceOnlyTheirNineBytes) {
    struct Case {
        const char* rule;
        // A pointer to member, so both rules run through the same setup and checks.
        void (ControllerImage::*apply)();
        std::array<const char*, kSlotCount> expected;
    };
    const Case cases[] = {
        {"good read: empty names only", &ControllerImage::FillEmptyNamesWithDefaults,
         {"Default0", "Mine", "Default2", "Default3"}},
        {"failed read: every name", &ControllerImage::SetAllNamesToDefaults,
         {"Default0", "Default1", "Default2", "Default3"}},
    };
    for (const auto& c : cases) {
        ControllerImage image;
        for (auto& field : image.context.general.profile_names) field.fill('z');
        // Each field becomes an empty name with stale 'z' bytes behind its NUL; slot 1 is then
        // given a real name that only SetAllNamesToDefaults may replace.
        for (auto& field : image.context.general.profile_names) field[0] = 0;  // empty, stale bytes after
        image.SetProfileName(1, QStringLiteral("Mine"));
        (image.*c.apply)();
        for (int s = 0; s < kSlotCount; ++s) {
            EXPECT_EQ(image.GetProfileName(s), QString::fromLatin1(c.expected[static_cast<std::size_t>(s)]))
                << c.rule << ", slot " << s;
        }
        for (int s : {0, 2, 3}) {
            const auto& field = image.context.general.profile_names[static_cast<std::size_t>(s)];
            // "DefaultN" is eight bytes, so byte 8 holds its NUL and bytes 9 through 31 must still
            // be the stale 'z'.
            EXPECT_EQ(field[8], 0) << c.rule << ", slot " << s;
            EXPECT_EQ(field[9], 'z') << c.rule << ", slot " << s;
            EXPECT_EQ(field[31], 'z') << c.rule << ", slot " << s;
        }
    }
}

TEST(MakerProfile, MatchesTheMakerWordInAnyAsciiCase) {
    struct Case { const char* name; bool maker; };
    // Matching is a case-insensitive substring test: "zelv" lacks the last letter and the empty
    // name has no match.
    const Case cases[] = {{"Zelvo FPS", true}, {"my ZELVO", true}, {"zelv", false}, {"", false}, {"xZeLvOx", true}};
    for (const auto& c : cases) EXPECT_EQ(IsMakerProfile(QString::fromUtf8(c.name)), c.maker) << c.name;
}

TEST(BlockImages, ArePaddedWithZerosAndKeepReservedBytesBothWays) {
    ControllerImage image;
    image.context.general.reserved.fill(0x5A);
    image.context.general.active_slot.set(3);
    // Block 0 starts with the general block: byte 0 is the active slot, byte 171 still reserved
    // data, and byte 172 onward zero padding.
    Block b0 = image.BlockImage(0);
    EXPECT_EQ(b0[0], 3);
    EXPECT_EQ(b0[171], 0x5A);
    EXPECT_EQ(b0[172], 0);

    Block incoming{};
    incoming.fill(0xEE);
    // Block 4 is stored into profile 3; bytes past the record are dropped, so BlockImage gives
    // back zeros from kProfileRecordSize onward.
    image.StoreBlock(4, incoming);
    EXPECT_EQ(image.GetProfile(3).reserved2[0], 0xEE);
    const Block back = image.BlockImage(4);
    EXPECT_EQ(back[kProfileRecordSize - 1], 0xEE);
    EXPECT_EQ(back[kProfileRecordSize], 0);
}

// The pad's block 0 is outside input: a slot number the image cannot index is not taken over
// (names and the rest of the block are), so nothing later indexes a fifth slot.
TEST(BlockImages, GeneralBlockFromThePadNamingNoSlotTakesSlotZeroAndKeepsTheRest) {
    struct Case {
        int32_t active_slot;
        bool kept;
    };
    // Slots 0 to 3 are kept; 4, 7, -1 and INT32_MAX make StoreBlock return false and leave the
    // active slot at 0, while the names are still taken over.
    for (const Case c : {Case{0, true}, Case{3, true}, Case{4, false}, Case{7, false}, Case{-1, false},
                         Case{0x7FFFFFFF, false}}) {
        SCOPED_TRACE(c.active_slot);
        ControllerImage image;
        Block incoming{};
        GeneralBlock general{};
        general.active_slot.set(c.active_slot);
        general.profile_names[1][0] = 'R';
        // Serialises the general block into the first kGeneralBlockSize bytes of the block; the
        // rest stays zero.
        CopyToBytes(general, std::span<uint8_t, kGeneralBlockSize>(incoming.data(), kGeneralBlockSize));
        EXPECT_EQ(image.StoreBlock(0, incoming), c.kept);
        EXPECT_EQ(image.active_slot(), c.kept ? c.active_slot : 0);
        EXPECT_EQ(image.GetProfileName(1), QStringLiteral("R"));
        // Whatever was stored, active_slot() must be an index that GetProfileName accepts.
        EXPECT_NO_THROW((void)image.GetProfileName(image.active_slot()));
    }
}

TEST(LittleEndian, FieldsAreStoredLowByteFirst) {
    GeneralBlock g{};
    // 3000 is 0x0BB8, so the low byte 0xB8 comes first at offset 6 and 0x0B follows at offset 7.
    g.light_value.set(3000);
    uint8_t raw[kGeneralBlockSize];
    std::memcpy(raw, &g, sizeof raw);
    EXPECT_EQ(raw[6], 0xB8);
    EXPECT_EQ(raw[7], 0x0B);
}

}  // namespace
}  // namespace halvex
