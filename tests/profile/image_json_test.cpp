/*
 * Unit tests for the JSON conversion of profile records, profile files and whole controller
 * images. Each value is converted to JSON, turned into text with JsonText, parsed back with
 * ParseJsonObject and decoded, and must come back byte for byte, including float bit patterns,
 * reserved bytes, padding and profile name bytes. The refusal tests change one key path of a good
 * document with Edit, then check the key the error names, part of its message, and that the target
 * object was left unchanged. The decoding functions return an optional error that is empty on
 * success.
 */
#include "profile/image_json.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "json_edit.h"

namespace halvex {
namespace {

using testing::Edit;

// Encodes to text and back, as halvexctl does.
ProfileRecord ThroughText(const ProfileRecord& record) {
    // Runs through text, not the QJsonObject alone, so number formatting and parsing are part of
    // the round trip.
    QJsonObject json;
    EXPECT_FALSE(ParseJsonObject(JsonText(RecordToJson(record)), json));
    ProfileRecord back{};
    const auto error = RecordFromJson(json, back);
    // The streamed message is evaluated only when the expectation fails, which is exactly when
    // error is set and can be dereferenced.
    EXPECT_FALSE(error) << error->text().toStdString();
    return back;
}

// Compares raw bytes, so NaN payloads and the sign of zero count as differences, where operator==
// on float would treat NaN as unequal to itself and -0 as equal to +0.
bool SameBytes(const ProfileRecord& a, const ProfileRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct FloatCase {
    const char* name;
    uint32_t bits;
};

TEST(ImageJson, RecordKeepsEveryFloatBitPattern) {
    const FloatCase cases[] = {
        {"quiet NaN", 0x7fc00000}, {"signalling NaN with payload", 0x7f800001}, {"negative NaN", 0xffc12345},
        {"minus zero", 0x80000000}, {"plus zero", 0x00000000},          {"infinity", 0x7f800000},
        {"minus infinity", 0xff800000}, {"smallest denormal", 0x00000001}, {"largest denormal", 0x007fffff},
        {"negative denormal", 0x80000400}, {"FLT_MIN", 0x00800000},      {"FLT_MAX", 0x7f7fffff},
        {"-FLT_MAX", 0xff7fffff},       {"0.1", 0x3dcccccd},            {"1/3", 0x3eaaaaab},
        {"2^24+2", 0x4b800001},
    };
    for (const auto& c : cases) {
        ProfileRecord record = DefaultProfileRecord();
        // Each pattern goes into cells of both curve rows, so the round trip must keep it wherever
        // it sits.
        record.stick_curve[1][3].set_raw(c.bits);
        record.stick_curve[0][9].set_raw(c.bits);
        EXPECT_TRUE(SameBytes(ThroughText(record), record)) << c.name;
    }
}

TEST(ImageJson, RecordKeepsRandomFloatBitsAndReservedBytes) {
    // A fixed seed gives the same 500 records on every run, so a failing case number can be
    // reproduced.
    std::mt19937 rng(1234);
    for (int n = 0; n < 500; ++n) {
        ProfileRecord record{};
        auto* bytes = reinterpret_cast<uint8_t*>(&record);
        // Every byte is random, so float fields hit NaNs, infinities and denormals and the
        // reserved fields are non-zero; the cast keeps the low 8 bits of each 32-bit draw.
        for (std::size_t i = 0; i < sizeof record; ++i) bytes[i] = static_cast<uint8_t>(rng());
        ASSERT_TRUE(SameBytes(ThroughText(record), record)) << "case " << n;
    }
}

// Ordinary floats are written as the shortest decimal text, as the default values 0.02 and
// 1.010101 show, while the NaN and -0 set here are written as quoted "0x" strings of their
// 8-hex-digit bit patterns.
TEST(ImageJson, FloatsReadAsShortestNumbersOrBitPatterns) {
    ProfileRecord record = DefaultProfileRecord();
    record.stick_curve[1][1].set(std::numeric_limits<float>::quiet_NaN());
    record.stick_curve[1][2].set(-0.0f);
    const QString text = QString::fromUtf8(JsonText(RecordToJson(record)));
    EXPECT_TRUE(text.contains(QLatin1String("0.02,"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("1.010101"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("\"0x7fc00000\"")));
    EXPECT_TRUE(text.contains(QLatin1String("\"0x80000000\"")));
}

TEST(ImageJson, RecordUsesTheFieldNames) {
    const QJsonObject json = RecordToJson(DefaultProfileRecord());
    // QJsonObject::keys returns keys in sorted order, so this checks the exact set of nine names
    // and nothing more.
    EXPECT_EQ(json.keys(), (QStringList{"button_map", "macro_buttons", "macro_extra", "macro_times", "reserved1",
                                        "reserved2", "stick_curve", "trigger_high_cut", "trigger_low"}));
    EXPECT_EQ(json["button_map"].toArray()[26].toInt(), 9);
    EXPECT_EQ(json["macro_extra"].toArray()[3].toArray()[31].toInt(), 16);
    // reserved2 is written as hex text: 16 digits for its 8 zero bytes.
    EXPECT_EQ(json["reserved2"].toString(), QStringLiteral("0000000000000000"));
}

// path is the chain of keys and array indices that Edit changes; value nullopt removes that entry;
// key is the name the error must give, with nested parts joined by dots and brackets.
struct ErrorCase {
    const char* name;
    QStringList path;
    std::optional<QJsonValue> value;
    const char* key;
    const char* message_part;
};

TEST(ImageJson, RecordDecodingRefusesBadValuesAndNamesTheKey) {
    // Ranges follow each field's width: 256 and 65536 are one past the byte and 16-bit limits,
    // 4294967296 is 2^32, and removing index 29 leaves 29 of the 30 values button_map needs.
    const ErrorCase cases[] = {
        {"missing key", {"trigger_low"}, std::nullopt, "trigger_low", "missing"},
        {"unknown key", {"trigger_lo"}, QJsonValue(1), "trigger_lo", "unknown key"},
        {"byte too big", {"button_map", "3"}, QJsonValue(256), "button_map[3]", "0..255"},
        {"negative byte", {"button_map", "3"}, QJsonValue(-1), "button_map[3]", "0..255"},
        {"fraction", {"macro_times", "2", "5"}, QJsonValue(1.5), "macro_times[2][5]", "integer"},
        {"text for integer", {"trigger_low", "1"}, QJsonValue("7"), "trigger_low[1]", "integer"},
        {"u16 too big", {"trigger_high_cut", "0"}, QJsonValue(65536), "trigger_high_cut[0]", "0..65535"},
        {"u32 too big", {"macro_buttons", "0", "0"}, QJsonValue(4294967296.0), "macro_buttons[0][0]", "0..4294967295"},
        {"short array", {"button_map", "29"}, std::nullopt, "button_map", "30 values"},
        {"float too big", {"stick_curve", "1", "4"}, QJsonValue(1e39), "stick_curve[1][4]", "float32 range"},
        {"float bits short", {"stick_curve", "0", "0"}, QJsonValue("0x7fc0000"), "stick_curve[0][0]", "8 hex digits"},
        {"float bits not hex", {"stick_curve", "0", "0"}, QJsonValue("0x7fc0000g"), "stick_curve[0][0]", "8 hex digits"},
        {"float null", {"stick_curve", "0", "0"}, QJsonValue(QJsonValue::Null), "stick_curve[0][0]", "number"},
        {"reserved not hex", {"reserved1"}, QJsonValue("zz00"), "reserved1", "4 hex digits"},
        {"reserved wrong length", {"reserved2"}, QJsonValue("00"), "reserved2", "16 hex digits"},
        {"reserved as number", {"reserved1"}, QJsonValue(0), "reserved1", "hex digits"},
    };
    const QJsonObject good = RecordToJson(DefaultProfileRecord());
    for (const auto& c : cases) {
        ProfileRecord record{};
        // 0xAB is a marker: it must survive every refused document, so decoding must not write
        // into the record before the whole document has passed.
        record.button_map[0] = 0xAB;
        const auto error = RecordFromJson(Edit(good, c.path, c.value), record);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->key.toStdString(), c.key) << c.name;
        EXPECT_TRUE(error->message.contains(QLatin1String(c.message_part))) << c.name << ": " << error->text().toStdString();
        EXPECT_EQ(record.button_map[0], 0xAB) << c.name << ": a refused document changed the record";
    }
}

TEST(ImageJson, ProfileFileKeepsSensitivityPaddingAndTrailingBytes) {
    // stick_sensitivity is optional; reset() models the 1536-byte file without a sensitivity byte.
    // Padding and trailing bytes are the other extras beyond the record.
    ProfileFileContent plain;
    plain.record = DefaultProfileRecord();
    ProfileFileContent short_file = plain;
    short_file.stick_sensitivity.reset();
    ProfileFileContent padded = plain;
    // A non-zero padding byte forces padding into the JSON, and sensitivity 0 checks that a value
    // other than the default survives.
    padded.padding[100] = 0x5A;
    padded.stick_sensitivity = 0;
    ProfileFileContent longer = plain;
    longer.trailing = {1, 2, 3};
    for (const auto* content : {&plain, &short_file, &padded, &longer}) {
        QJsonObject json;
        ASSERT_FALSE(ParseJsonObject(JsonText(ProfileFileToJson(*content)), json));
        ProfileFileContent back;
        ASSERT_FALSE(ProfileFileFromJson(json, back));
        // ToPlain compares the complete file bytes, so every extra must come back in the right
        // place.
        EXPECT_EQ(back.ToPlain(), content->ToPlain());
    }
    const QJsonObject json = ProfileFileToJson(plain);
    EXPECT_EQ(json["stick_sensitivity"].toInt(), 1);
    // With the default content, padding and trailing are left out of the JSON entirely, and a file
    // without a sensitivity byte writes null.
    EXPECT_FALSE(json.contains("padding"));
    EXPECT_FALSE(json.contains("trailing"));
    EXPECT_TRUE(ProfileFileToJson(short_file)["stick_sensitivity"].isNull());
}

ProfileFileContent DefaultContent() {
    ProfileFileContent content;
    content.record = DefaultProfileRecord();
    return content;
}

TEST(ImageJson, ProfileFileDecodingRefusesBadExtras) {
    const QJsonObject good = ProfileFileToJson(DefaultContent());
    const ErrorCase cases[] = {
        {"no sensitivity", {"stick_sensitivity"}, std::nullopt, "stick_sensitivity", "missing"},
        {"sensitivity too big", {"stick_sensitivity"}, QJsonValue(256), "stick_sensitivity", "0..255"},
        {"padding short", {"padding"}, QJsonValue("00"), "padding", "768 hex digits"},
        {"trailing odd", {"trailing"}, QJsonValue("abc"), "trailing", "hex digit pairs"},
    };
    for (const auto& c : cases) {
        ProfileFileContent content;
        const auto error = ProfileFileFromJson(Edit(good, c.path, c.value), content);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->key.toStdString(), c.key) << c.name;
        EXPECT_TRUE(error->message.contains(QLatin1String(c.message_part))) << c.name << ": " << error->text().toStdString();
    }
    // A null sensitivity together with trailing bytes is refused, and the error names trailing,
    // not stick_sensitivity.
    QJsonObject orphan = Edit(good, {"stick_sensitivity"}, QJsonValue(QJsonValue::Null));
    orphan["trailing"] = "01";
    ProfileFileContent content;
    const auto error = ProfileFileFromJson(orphan, content);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->key, QStringLiteral("trailing"));
}

// ---- whole image ----

ControllerImage SampleImage(int language = 0) {
    // language selects the name code page used by the image; the name tests pair 0 with 1252, 7
    // with 1250 and 8 with 1251.
    ControllerImage image;
    image.context.language = language;
    for (auto& record : image.profiles) record = DefaultProfileRecord();
    // The non-default reserved byte, all-ones float pattern, mixed sensitivities and general
    // settings give round trips and refusals something to lose.
    image.profiles[2].reserved2[7] = 0xEE;
    image.profiles[3].stick_curve[1][0].set_raw(0xffffffff);
    image.context.stick_sensitivity = {1, 0, 1, 0};
    image.context.general.active_slot.set(2);
    image.context.general.light_mode.set(2);
    image.context.general.light_value.set(3000);
    image.context.general.vibration_left = 40;
    image.context.general.vibration_right = 100;
    image.context.general.reserved[33] = 0x11;
    for (int s = 0; s < kSlotCount; ++s) image.SetProfileName(s, DefaultProfileName(s));
    return image;
}

void ExpectSameImage(const ControllerImage& a, const ControllerImage& b) {
    // Compares the general block as raw bytes, the sensitivities and each slot's record; context
    // fields such as language are deliberately left out.
    EXPECT_EQ(std::memcmp(&a.context.general, &b.context.general, sizeof(GeneralBlock)), 0);
    EXPECT_EQ(a.context.stick_sensitivity, b.context.stick_sensitivity);
    for (int s = 0; s < kSlotCount; ++s) EXPECT_TRUE(SameBytes(a.GetProfile(s), b.GetProfile(s))) << "slot " << s;
}

ControllerImage ImageThroughText(const ControllerImage& image, int language) {
    QJsonObject json;
    EXPECT_FALSE(ParseJsonObject(JsonText(ImageToJson(image)), json));
    ControllerImage back;
    // The caller passes language 0 even for images built with another language, so the JSON
    // itself, through its code_page key, must carry the code page for the names.
    back.context.language = language;
    const auto error = ImageFromJson(json, back);
    EXPECT_FALSE(error) << error->text().toStdString();
    return back;
}

TEST(ImageJson, ImageHasGeneralFieldsByNameAndNamesAsText) {
    ControllerImage image = SampleImage();
    image.SetProfileName(1, QStringLiteral("Café"));
    const QJsonObject json = ImageToJson(image);
    const QJsonObject general = json["general"].toObject();
    EXPECT_EQ(general["active_slot"].toInt(), 2);
    EXPECT_EQ(general["light_value"].toInt(), 3000);
    EXPECT_EQ(general["vibration_right"].toInt(), 100);
    EXPECT_EQ(general["profile_names"].toArray()[1].toString(), QStringLiteral("Café"));
    // "Café" is representable exactly in code page 1252, so no raw byte array is written.
    EXPECT_FALSE(general.contains("profile_names_raw")) << "names that text holds exactly need no raw bytes";
    EXPECT_EQ(json["stick_sensitivity"].toArray()[1].toInt(), 0);
    EXPECT_EQ(json["profiles"].toArray().size(), 4);
    // 1252 is the code page for the default language 0.
    EXPECT_EQ(json["code_page"].toInt(), 1252);
}

struct NameCase {
    const char* name;
    int language;
    std::vector<uint8_t> bytes;  // the first bytes of slot 0's name; the rest stay zero
};

TEST(ImageJson, ImageKeepsEveryNameByte) {
    std::vector<uint8_t> full(kProfileNameSize, 'x');
    const NameCase cases[] = {
        {"plain", 0, {'A', 'b'}},
        {"32 bytes without terminator", 0, full},
        {"bytes after the terminator", 0, {'A', 0, 'Z', 0x7F}},
        {"byte undefined in 1252", 0, {'a', 0x81, 'b'}},
        {"cyrillic in 1251", 8, {0xCF, 0xF0, 0xE8}},
        {"polish in 1250", 7, {0xA3, 0xF3, 0x64, 0xBC}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerImage image = SampleImage(c.language);
        auto& field = image.context.general.profile_names[0];
        // Zeroing the field first means every byte past the case's prefix is 0.
        field.fill(0);
        std::copy(c.bytes.begin(), c.bytes.end(), field.begin());
        ExpectSameImage(ImageThroughText(image, 0), image);
    }
}

TEST(ImageJson, AnEditedNameTextReplacesStaleRawBytes) {
    ControllerImage image = SampleImage();
    image.context.general.profile_names[0] = {'A', 0, 'Z'};
    QJsonObject json = ImageToJson(image);
    // A zero byte followed by 'Z' cannot be kept by the text alone, so the raw bytes are written
    // alongside it.
    ASSERT_TRUE(json["general"].toObject().contains("profile_names_raw"));
    // Only the text changes; the old raw array stays in the document, and the differing text must
    // win, zero-filled after "Neu", while the other slots keep their names.
    json = Edit(json, {"general", "profile_names", "0"}, QJsonValue("Neu"));
    ControllerImage back;
    ASSERT_FALSE(ImageFromJson(json, back));
    EXPECT_EQ(back.GetProfileName(0), QStringLiteral("Neu"));
    EXPECT_EQ(back.context.general.profile_names[0][4], 0) << "zero-filled after the text";
    EXPECT_EQ(back.GetProfileName(1), QStringLiteral("Default1"));
}

TEST(ImageJson, ImageDecodingRefusesBadValuesAndLeavesTheImage) {
    // 33 characters, one more than the 32 bytes a name may take.
    const QString too_long(33, u'n');
    const ErrorCase cases[] = {
        {"missing general", {"general"}, std::nullopt, "general", "missing"},
        {"unknown top key", {"firmware"}, QJsonValue(1), "firmware", "unknown key"},
        {"slot out of range", {"general", "active_slot"}, QJsonValue(4), "general.active_slot", "0..3"},
        {"negative slot", {"general", "active_slot"}, QJsonValue(-1), "general.active_slot", "0..3"},
        {"vibration too big", {"general", "vibration_left"}, QJsonValue(300), "general.vibration_left", "0..255"},
        {"name not in code page", {"general", "profile_names", "2"}, QJsonValue(QStringLiteral("漢字")),
         "general.profile_names[2]", "code page 1252"},
        {"name too long", {"general", "profile_names", "0"}, QJsonValue(too_long), "general.profile_names[0]", "32 bytes"},
        {"name not text", {"general", "profile_names", "0"}, QJsonValue(5), "general.profile_names[0]", "text"},
        {"three names", {"general", "profile_names", "3"}, std::nullopt, "general.profile_names", "4 texts"},
        {"raw name bad", {"general", "profile_names_raw"}, QJsonValue(QJsonArray{"00", "00", "00", "00"}),
         "general.profile_names_raw[0]", "64 hex digits"},
        {"reserved short", {"general", "reserved"}, QJsonValue("00"), "general.reserved", "68 hex digits"},
        {"code page unknown", {"code_page"}, QJsonValue(437), "code_page", "1250, 1251 or 1252"},
        {"sensitivity too big", {"stick_sensitivity", "3"}, QJsonValue(256), "stick_sensitivity[3]", "0..255"},
        {"three profiles", {"profiles", "3"}, std::nullopt, "profiles", "4 objects"},
        {"profile not object", {"profiles", "1"}, QJsonValue(1), "profiles[1]", "object"},
        {"record value", {"profiles", "3", "trigger_low", "0"}, QJsonValue(-5), "profiles[3].trigger_low[0]", "0..65535"},
        {"record unknown key", {"profiles", "0", "stick_sensitivity"}, QJsonValue(1), "profiles[0].stick_sensitivity",
         "unknown key"},
    };
    const ControllerImage sample = SampleImage();
    const QJsonObject good = ImageToJson(sample);
    for (const auto& c : cases) {
        // A fresh sample for each case, compared with the untouched sample afterwards, so a
        // partial write by a refused document shows up.
        ControllerImage image = SampleImage();
        const auto error = ImageFromJson(Edit(good, c.path, c.value), image);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->key.toStdString(), c.key) << c.name;
        EXPECT_TRUE(error->message.contains(QLatin1String(c.message_part))) << c.name << ": " << error->text().toStdString();
        ExpectSameImage(image, sample);
    }
}

TEST(ImageJson, ImageRoundTripKeepsContextOutsideTheMemory) {
    ControllerImage image = SampleImage();
    ControllerImage target;
    target.context.language = 8;
    target.context.input_device_index = 3;
    // Decoding fills only the memory content of the image; target's language and
    // input_device_index must stay as set.
    ASSERT_FALSE(ImageFromJson(ImageToJson(image), target));
    ExpectSameImage(target, image);
    EXPECT_EQ(target.context.language, 8);
    EXPECT_EQ(target.context.input_device_index, 3);
}

TEST(ImageJson, ParsingReportsTextThatIsNotAnObject) {
    QJsonObject json;
    // Broken text yields a message starting with "not JSON", and valid JSON that is an array
    // rather than an object is refused with a message that mentions "object".
    const auto broken = ParseJsonObject("{\"a\": ", json);
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->message.startsWith(QLatin1String("not JSON"))) << broken->text().toStdString();
    const auto array = ParseJsonObject("[1, 2]", json);
    ASSERT_TRUE(array);
    EXPECT_TRUE(array->message.contains(QLatin1String("object")));
}

}  // namespace
}  // namespace halvex
