/*
 * Converts a controller image, a single profile record and the contents of a profile file to and
 * from JSON objects, and also prints and parses JSON text. Encoding writes integers as numbers,
 * floats as numbers or as bit patterns, and reserved or unparsed bytes as hex strings. Decoding
 * runs through Decoder, which checks keys, types, ranges and array lengths and keeps only the
 * first error, with its dotted path. Each public decoder fills a copy and assigns it to the
 * caller's object only after every field succeeds, so a refused document leaves the target
 * unchanged. Profile names are stored as text in a code page, with raw hex kept beside them only
 * when the text alone would not give the same bytes back.
 */
#include "profile/image_json.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <span>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>
#include <QStringList>

#include "profile/ansi_code_page.h"

namespace halvex {
namespace {

// Each byte is two hex digits, high digit first.
constexpr int kHexDigitsPerByte = 2;
// A float bit pattern is written as "0x" followed by these 8 digits.
constexpr int kFloatBitsDigits = 8;
// Buffer size used for to_chars' text of a single float.
constexpr std::size_t kFloatTextMax = 32;
// The only values accepted for "code_page".
constexpr std::array kCodePages = {1250, 1251, 1252};
// Highest slot accepted for general.active_slot, which is 3.
constexpr int kMaxSlot = kSlotCount - 1;

// Record keys, in layout order.
constexpr auto kStickCurve = "stick_curve";
constexpr auto kButtonMap = "button_map";
constexpr auto kReserved1 = "reserved1";
constexpr auto kMacroButtons = "macro_buttons";
constexpr auto kMacroExtra = "macro_extra";
constexpr auto kMacroTimes = "macro_times";
constexpr auto kTriggerLow = "trigger_low";
constexpr auto kTriggerHighCut = "trigger_high_cut";
constexpr auto kReserved2 = "reserved2";
// Required keys of every record object. ProfileFileFromJson extends this list with
// stick_sensitivity.
const QStringList kRecordKeys = {kStickCurve, kButtonMap, kReserved1, kMacroButtons, kMacroExtra,
                                 kMacroTimes, kTriggerLow, kTriggerHighCut, kReserved2};

// Profile file and image keys.
constexpr auto kStickSensitivity = "stick_sensitivity";
// Written only when the padding holds a nonzero byte.
constexpr auto kPadding = "padding";
constexpr auto kTrailing = "trailing";
constexpr auto kCodePage = "code_page";
constexpr auto kGeneral = "general";
constexpr auto kProfiles = "profiles";
constexpr auto kActiveSlot = "active_slot";
constexpr auto kLightMode = "light_mode";
constexpr auto kLightValue = "light_value";
constexpr auto kVibrationLeft = "vibration_left";
constexpr auto kVibrationRight = "vibration_right";
constexpr auto kProfileNames = "profile_names";
// Written only when the name texts do not reproduce the stored bytes.
constexpr auto kProfileNamesRaw = "profile_names_raw";
constexpr auto kReserved = "reserved";
// Its presence makes ImageFromJson refuse the whole object.
constexpr auto kPartial = "partial";

QString Child(const QString& parent, const QString& name) {
    // An empty parent gives a top-level key without a leading dot. For example, Child("general",
    // "active_slot") gives "general.active_slot".
    return parent.isEmpty() ? name : parent + u'.' + name;
}
QString Element(const QString& parent, std::size_t index) {
    // For example, Element("profiles", 2) gives "profiles[2]". Nested calls build paths like
    // "profiles[1].macro_times[0][5]".
    return parent + u'[' + QString::number(index) + u']';
}

// ---- encoding ----

QString ToHex(std::span<const uint8_t> bytes) {
    // Lower-case hex, two digits per byte. For example, bytes 0x0A and 0xFF become "0aff".
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())).toHex());
}

QJsonValue ToJson(uint8_t v) { return static_cast<int>(v); }
QJsonValue ToJson(const le_u16& v) { return static_cast<int>(v.get()); }
// Goes through qint64 because values above INT32_MAX do not fit in an int.
QJsonValue ToJson(const le_u32& v) { return static_cast<qint64>(v.get()); }

// A number when its shortest text reads back to the same bits; the bit pattern otherwise.
QJsonValue ToJson(const le_f32& v) {
    const float f = v.get();
    // NaN, the infinities and negative zero skip this branch, so they are written as bit patterns.
    if (std::isfinite(f) && !(f == 0.0f && std::signbit(f))) {
        std::array<char, kFloatTextMax> text{};
        // Without a precision, to_chars writes the shortest text that reads back to the same
        // float.
        const auto written = std::to_chars(text.data(), text.data() + text.size(), f);
        double shortest = 0;
        std::from_chars(text.data(), written.ptr, shortest);
        // Writing the double parsed from the shortest text gives 0.33 for 0.33f, instead of the
        // longer exact value of the float.
        if (std::bit_cast<uint32_t>(static_cast<float>(shortest)) == v.raw()) return shortest;
        // Writes the float's exact value as a double.
        return static_cast<double>(f);
    }
    // For example, a quiet NaN with bits 0x7FC00000 is written as "0x7fc00000", which FloatBits
    // reads back to the same bits.
    return QString::asprintf("0x%08x", v.raw());
}

// Recurses element by element, so nested std::arrays such as macro_buttons become nested JSON
// arrays.
template <typename T, std::size_t N>
QJsonValue ToJson(const std::array<T, N>& values) {
    QJsonArray array;
    for (const auto& v : values) array.append(ToJson(v));
    return array;
}

// ---- decoding ----

class Decoder {
public:
    [[nodiscard]] const std::optional<JsonError>& error() const { return error_; }

    bool Fail(const QString& key, const QString& why) {
        // Only the first failure is kept. Later failures on the way out leave it unchanged.
        if (!error_) error_ = JsonError{key, why};
        // Always false, so callers can write "return Fail(...)".
        return false;
    }

    // Every required key present, nothing beyond required and optional ones.
    bool Keys(const QJsonObject& json, const QString& path, const QStringList& required,
              const QStringList& optional = {}) {
        // Missing keys are checked before unknown ones, so a document with both problems reports
        // the missing key.
        for (const auto& key : required) {
            if (!json.contains(key)) return Fail(Child(path, key), QStringLiteral("missing"));
        }
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (!required.contains(it.key()) && !optional.contains(it.key())) {
                return Fail(Child(path, it.key()), QStringLiteral("unknown key"));
            }
        }
        return true;
    }

    bool Object(const QJsonValue& v, const QString& key, QJsonObject& out) {
        if (!v.isObject()) return Fail(key, QStringLiteral("must be an object"));
        out = v.toObject();
        return true;
    }

    bool Integer(const QJsonValue& v, const QString& key, qint64 min, qint64 max, qint64& out) {
        const double d = v.toDouble();
        // Qt stores every JSON number as a double, so isDouble accepts all numbers. The range test
        // is written negated so that it also refuses NaN. For example, 3.5 or 256 for a byte field
        // is refused, and so is a string.
        if (!v.isDouble() || !(d >= static_cast<double>(min) && d <= static_cast<double>(max)) || d != std::floor(d)) {
            return Fail(key, QStringLiteral("must be an integer %1..%2").arg(min).arg(max));
        }
        // The cast is exact, because d is whole and lies within min..max.
        out = static_cast<qint64>(d);
        return true;
    }

    // The target type picks the range: 0..255, 0..65535 or 0..4294967295.
    bool Value(const QJsonValue& v, const QString& key, uint8_t& out) {
        qint64 n = 0;
        if (!Integer(v, key, 0, UINT8_MAX, n)) return false;
        out = static_cast<uint8_t>(n);
        return true;
    }
    bool Value(const QJsonValue& v, const QString& key, le_u16& out) {
        qint64 n = 0;
        if (!Integer(v, key, 0, UINT16_MAX, n)) return false;
        out.set(static_cast<uint16_t>(n));
        return true;
    }
    bool Value(const QJsonValue& v, const QString& key, le_u32& out) {
        qint64 n = 0;
        if (!Integer(v, key, 0, UINT32_MAX, n)) return false;
        out.set(static_cast<uint32_t>(n));
        return true;
    }
    bool Value(const QJsonValue& v, const QString& key, le_f32& out) {
        // A string is accepted only as a bit pattern. It is stored with set_raw, which keeps NaN
        // payloads and negative zero bit for bit.
        if (v.isString()) {
            const auto bits = FloatBits(v.toString());
            if (!bits) return Fail(key, QStringLiteral("must be a number or \"0x\" and 8 hex digits"));
            out.set_raw(*bits);
            return true;
        }
        if (!v.isDouble()) return Fail(key, QStringLiteral("must be a number or \"0x\" and 8 hex digits"));
        const float f = static_cast<float>(v.toDouble());
        // A double beyond float range becomes infinity when narrowed and is refused here. For
        // example, 1e39 is refused.
        if (!std::isfinite(f)) return Fail(key, QStringLiteral("is outside the float32 range"));
        out.set(f);
        return true;
    }
    template <typename T, std::size_t N>
    bool Value(const QJsonValue& v, const QString& key, std::array<T, N>& out) {
        const QJsonArray array = v.toArray();
        // The length must match exactly. For example, stick_curve needs 10 values and
        // macro_buttons needs 4 arrays of 32.
        if (!v.isArray() || static_cast<std::size_t>(array.size()) != N) {
            return Fail(key, QStringLiteral("must be an array of %1 values").arg(N));
        }
        for (std::size_t i = 0; i < N; ++i) {
            // Elements are written into out in order, and decoding stops at the first bad one. The
            // elements before it stay overwritten, so callers pass a copy.
            if (!Value(array[static_cast<qsizetype>(i)], Element(key, i), out[i])) return false;
        }
        return true;
    }

    bool Hex(const QJsonValue& v, const QString& key, std::span<uint8_t> out) {
        const QString text = v.toString();
        // The length must equal out.size() × 2 exactly. For example, reserved1 needs 4 digits and
        // a profile name needs 64.
        const auto bytes = HexBytes(text, out.size());
        if (!v.isString() || !bytes) {
            return Fail(key, QStringLiteral("must be a string of %1 hex digits").arg(out.size() * kHexDigitsPerByte));
        }
        std::copy(bytes->begin(), bytes->end(), out.begin());
        return true;
    }

    bool HexAnyLength(const QJsonValue& v, const QString& key, std::vector<uint8_t>& out) {
        const QString text = v.toString();
        // An odd length can never match. For example, "abc" gives a count of 1, which needs 2
        // digits, not 3. An empty string is accepted and gives no bytes.
        const auto bytes = HexBytes(text, static_cast<std::size_t>(text.size()) / kHexDigitsPerByte);
        if (!v.isString() || !bytes) return Fail(key, QStringLiteral("must be a string of hex digit pairs"));
        out = *bytes;
        return true;
    }

private:
    // Accepts both digit cases, so hand-edited upper-case hex is read too.
    static int HexDigit(QChar c) {
        if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
        if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
        return -1;
    }

    static std::optional<std::vector<uint8_t>> HexBytes(const QString& text, std::size_t count) {
        if (static_cast<std::size_t>(text.size()) != count * kHexDigitsPerByte) return std::nullopt;
        std::vector<uint8_t> bytes(count);
        for (std::size_t i = 0; i < count; ++i) {
            const int high = HexDigit(text[static_cast<qsizetype>(kHexDigitsPerByte * i)]);
            const int low = HexDigit(text[static_cast<qsizetype>(kHexDigitsPerByte * i + 1)]);
            if (high < 0 || low < 0) return std::nullopt;
            // The high nibble comes first, matching the output of ToHex.
            bytes[i] = static_cast<uint8_t>(high << 4 | low);
        }
        return bytes;
    }

    static std::optional<uint32_t> FloatBits(const QString& text) {
        // Only a lower-case "0x" prefix is accepted, followed by exactly 8 digits.
        if (!text.startsWith(QLatin1String("0x")) || text.size() != 2 + kFloatBitsDigits) return std::nullopt;
        const auto bytes = HexBytes(text.mid(2), sizeof(uint32_t));
        if (!bytes) return std::nullopt;
        // The bytes are combined most significant first, matching the %08x output of ToJson. For
        // example, "0x3f800000" gives the bits of 1.0f.
        return static_cast<uint32_t>((*bytes)[0]) << 24 | static_cast<uint32_t>((*bytes)[1]) << 16 |
               static_cast<uint32_t>((*bytes)[2]) << 8 | (*bytes)[3];
    }

    std::optional<JsonError> error_;
};

// ---- records ----

void PutRecord(const ProfileRecord& record, QJsonObject& json) {
    // Uses the same keys as kRecordKeys, and ProfileFileToJson shares this writer.
    json[kStickCurve] = ToJson(record.stick_curve);
    json[kButtonMap] = ToJson(record.button_map);
    json[kReserved1] = ToHex(record.reserved1);
    json[kMacroButtons] = ToJson(record.macro_buttons);
    json[kMacroExtra] = ToJson(record.macro_extra);
    json[kMacroTimes] = ToJson(record.macro_times);
    json[kTriggerLow] = ToJson(record.trigger_low);
    json[kTriggerHighCut] = ToJson(record.trigger_high_cut);
    json[kReserved2] = ToHex(record.reserved2);
}

bool TakeRecord(Decoder& d, const QJsonObject& json, const QString& path, ProfileRecord& record) {
    // The && chain stops at the first failing field. The fields before it have already been
    // written into record.
    return d.Value(json[kStickCurve], Child(path, kStickCurve), record.stick_curve) &&
           d.Value(json[kButtonMap], Child(path, kButtonMap), record.button_map) &&
           d.Hex(json[kReserved1], Child(path, kReserved1), record.reserved1) &&
           d.Value(json[kMacroButtons], Child(path, kMacroButtons), record.macro_buttons) &&
           d.Value(json[kMacroExtra], Child(path, kMacroExtra), record.macro_extra) &&
           d.Value(json[kMacroTimes], Child(path, kMacroTimes), record.macro_times) &&
           d.Value(json[kTriggerLow], Child(path, kTriggerLow), record.trigger_low) &&
           d.Value(json[kTriggerHighCut], Child(path, kTriggerHighCut), record.trigger_high_cut) &&
           d.Hex(json[kReserved2], Child(path, kReserved2), record.reserved2);
}

// ---- names ----

// The 32 bytes a name text gives in a code page, zero-filled; empty when it has no such bytes.
std::optional<ProfileNameBytes> NameBytes(const AnsiCodePage& cp, const QString& text) {
    const auto encoded = cp.Encode(text);
    // A name that encodes to more than 32 bytes is refused. Exactly 32 bytes is accepted and
    // leaves no zero byte in the field.
    if (!encoded || static_cast<std::size_t>(encoded->size()) > kProfileNameSize) return std::nullopt;
    ProfileNameBytes bytes{};
    std::copy(encoded->begin(), encoded->end(), bytes.begin());
    return bytes;
}

bool TakeNames(Decoder& d, const QJsonObject& general, const AnsiCodePage& cp,
               std::array<ProfileNameBytes, kSlotCount>& names) {
    const QString path = Child(kGeneral, kProfileNames);
    const QString raw_path = Child(kGeneral, kProfileNamesRaw);
    const QJsonArray texts = general[kProfileNames].toArray();
    // The text array is required and must hold exactly four entries before any raw bytes are
    // looked at.
    if (!general[kProfileNames].isArray() || texts.size() != kSlotCount) {
        return d.Fail(path, QStringLiteral("must be an array of %1 texts").arg(kSlotCount));
    }
    std::array<std::optional<ProfileNameBytes>, kSlotCount> raw;
    // The raw array is optional, but when present it needs four strings of 64 hex digits each.
    if (general.contains(kProfileNamesRaw)) {
        const QJsonArray given = general[kProfileNamesRaw].toArray();
        if (!general[kProfileNamesRaw].isArray() || given.size() != kSlotCount) {
            return d.Fail(raw_path, QStringLiteral("must be an array of %1 hex texts").arg(kSlotCount));
        }
        for (std::size_t s = 0; s < kSlotCount; ++s) {
            raw[s].emplace();
            if (!d.Hex(given[static_cast<qsizetype>(s)], Element(raw_path, s), *raw[s])) return false;
        }
    }
    for (std::size_t s = 0; s < kSlotCount; ++s) {
        const QJsonValue text = texts[static_cast<qsizetype>(s)];
        // Each text must be a string even when raw bytes are used for its slot.
        if (!text.isString()) return d.Fail(Element(path, s), QStringLiteral("must be a text"));
        // The raw bytes win while they still say what the text says; an edited text replaces them.
        if (raw[s] && cp.Decode(*raw[s]) == text.toString()) {
            names[s] = *raw[s];
            continue;
        }
        // Without matching raw bytes, the text is encoded. A failure names the slot, the 32-byte
        // limit and the code page.
        const auto bytes = NameBytes(cp, text.toString());
        if (!bytes) {
            return d.Fail(Element(path, s), QStringLiteral("needs more than %1 bytes or a character outside code page %2")
                                                .arg(kProfileNameSize)
                                                .arg(cp.number()));
        }
        names[s] = *bytes;
    }
    return true;
}

// ---- general block ----

QJsonObject GeneralToJson(const GeneralBlock& general, const AnsiCodePage& cp) {
    QJsonObject json;
    // Written as stored, even when it lies outside 0..3.
    json[kActiveSlot] = general.active_slot.get();
    json[kLightMode] = ToJson(general.light_mode);
    json[kLightValue] = ToJson(general.light_value);
    json[kVibrationLeft] = ToJson(general.vibration_left);
    json[kVibrationRight] = ToJson(general.vibration_right);
    QJsonArray names;
    QJsonArray raw;
    bool exact = true;
    for (const auto& bytes : general.profile_names) {
        const QString text = cp.Decode(bytes);
        names.append(text);
        raw.append(ToHex(bytes));
        // The check fails when bytes after the terminator are not zero, or when a decoded byte
        // does not encode back to itself. For example, "Default0" followed by leftover nonzero
        // bytes makes the raw array necessary.
        exact = exact && NameBytes(cp, text) == bytes;
    }
    json[kProfileNames] = names;
    // When every name is exact, the raw array is left out and the texts alone rebuild the same
    // bytes.
    if (!exact) json[kProfileNamesRaw] = raw;
    json[kReserved] = ToHex(general.reserved);
    return json;
}

bool TakeGeneral(Decoder& d, const QJsonValue& value, const AnsiCodePage& cp, GeneralBlock& general) {
    QJsonObject json;
    qint64 slot = 0;
    if (!d.Object(value, kGeneral, json) ||
        !d.Keys(json, kGeneral,
                {kActiveSlot, kLightMode, kLightValue, kVibrationLeft, kVibrationRight, kProfileNames, kReserved},
                {kProfileNamesRaw}) ||
        // Every screen indexes the records with it, so only a real slot is taken.
        !d.Integer(json[kActiveSlot], Child(kGeneral, kActiveSlot), 0, kMaxSlot, slot)) {
        return false;
    }
    // general is the caller's copy, so setting the slot before the remaining fields are checked
    // changes nothing visible on failure.
    general.active_slot.set(static_cast<int32_t>(slot));
    return d.Value(json[kLightMode], Child(kGeneral, kLightMode), general.light_mode) &&
           d.Value(json[kLightValue], Child(kGeneral, kLightValue), general.light_value) &&
           d.Value(json[kVibrationLeft], Child(kGeneral, kVibrationLeft), general.vibration_left) &&
           d.Value(json[kVibrationRight], Child(kGeneral, kVibrationRight), general.vibration_right) &&
           TakeNames(d, json, cp, general.profile_names) &&
           d.Hex(json[kReserved], Child(kGeneral, kReserved), general.reserved);
}

bool TakeCodePage(Decoder& d, const QJsonObject& json, int language, const AnsiCodePage*& cp) {
    // Without a "code_page" key, the code page of the running language applies.
    cp = &AnsiCodePage::ForLanguage(language);
    if (!json.contains(kCodePage)) return true;
    const int number = json[kCodePage].toInt();
    if (!json[kCodePage].isDouble() || std::find(kCodePages.begin(), kCodePages.end(), number) == kCodePages.end() ||
        json[kCodePage].toDouble() != number) {
        return d.Fail(kCodePage, QStringLiteral("must be 1250, 1251 or 1252"));
    }
    // An explicit code page overrides the language, so a file written under one language reads
    // back the same bytes under another.
    cp = &AnsiCodePage::Windows(number);
    return true;
}

}  // namespace

QJsonObject RecordToJson(const ProfileRecord& record) {
    QJsonObject json;
    PutRecord(record, json);
    return json;
}

std::optional<JsonError> RecordFromJson(const QJsonObject& json, ProfileRecord& record) {
    Decoder d;
    // Decodes into a copy and assigns it only after the keys and all fields pass. On failure,
    // record keeps its old value.
    ProfileRecord decoded = record;
    if (d.Keys(json, {}, kRecordKeys) && TakeRecord(d, json, {}, decoded)) record = decoded;
    return d.error();
}

QJsonObject ProfileFileToJson(const ProfileFileContent& content) {
    QJsonObject json;
    PutRecord(content.record, json);
    // null means the file has no stick sensitivity byte after the record.
    json[kStickSensitivity] = content.stick_sensitivity ? ToJson(*content.stick_sensitivity) : QJsonValue(QJsonValue::Null);
    const bool padded = std::any_of(content.padding.begin(), content.padding.end(), [](uint8_t b) { return b != 0; });
    // All-zero padding is left out of the JSON.
    if (padded) json[kPadding] = ToHex(content.padding);
    if (!content.trailing.empty()) json[kTrailing] = ToHex(content.trailing);
    return json;
}

std::optional<JsonError> ProfileFileFromJson(const QJsonObject& json, ProfileFileContent& content) {
    Decoder d;
    ProfileFileContent decoded;
    QStringList required = kRecordKeys;
    required.append(kStickSensitivity);
    // padding and trailing are the only optional keys. Anything else outside the record keys and
    // stick_sensitivity is refused.
    if (!d.Keys(json, {}, required, {kPadding, kTrailing}) || !TakeRecord(d, json, {}, decoded.record)) {
        return d.error();
    }
    // null: a file that ends after the record block.
    if (json[kStickSensitivity].isNull()) {
        decoded.stick_sensitivity.reset();
    } else if (uint8_t flag = 0; d.Value(json[kStickSensitivity], kStickSensitivity, flag)) {
        decoded.stick_sensitivity = flag;
    } else {
        return d.error();
    }
    if (json.contains(kPadding) && !d.Hex(json[kPadding], kPadding, decoded.padding)) return d.error();
    if (json.contains(kTrailing)) {
        if (!d.HexAnyLength(json[kTrailing], kTrailing, decoded.trailing)) return d.error();
        // Trailing bytes need a sensitivity byte before them. An empty trailing string is accepted
        // even without one.
        if (!decoded.stick_sensitivity && !decoded.trailing.empty()) {
            d.Fail(kTrailing, QStringLiteral("needs a stick_sensitivity byte before it"));
            return d.error();
        }
    }
    // content changes only here, after every check has passed.
    content = std::move(decoded);
    return std::nullopt;
}

QJsonObject ImageToJson(const ControllerImage& image) {
    const auto& cp = AnsiCodePage::ForLanguage(image.context.language);
    QJsonObject json;
    // Writes the code page in use, so ImageFromJson decodes the names with it even when the
    // running language differs.
    json[kCodePage] = cp.number();
    json[kGeneral] = GeneralToJson(image.context.general, cp);
    // An array of four values, one per slot.
    json[kStickSensitivity] = ToJson(image.context.stick_sensitivity);
    QJsonArray profiles;
    for (const auto& record : image.profiles) profiles.append(RecordToJson(record));
    json[kProfiles] = profiles;
    return json;
}

void MarkImagePartial(QJsonObject& json, const QStringList& not_read) {
    // Lists the parts that were not read. ImageFromJson refuses any object that carries this key.
    json[kPartial] = QJsonArray::fromStringList(not_read);
}

std::optional<JsonError> ImageFromJson(const QJsonObject& json, ControllerImage& image) {
    Decoder d;
    // The key is refused before anything else is examined, whatever its value.
    if (json.contains(kPartial)) {
        d.Fail(kPartial, QStringLiteral("the image was read only in part; it is not the pad's memory and is refused"));
        return d.error();
    }
    const AnsiCodePage* cp = nullptr;
    // general, sensitivity and the records are decoded into copies. context.language and
    // input_device_index are never changed.
    GeneralBlock general = image.context.general;
    auto sensitivity = image.context.stick_sensitivity;
    auto profiles = image.profiles;
    if (!d.Keys(json, {}, {kGeneral, kStickSensitivity, kProfiles}, {kCodePage}) ||
        !TakeCodePage(d, json, image.context.language, cp) || !TakeGeneral(d, json[kGeneral], *cp, general) ||
        !d.Value(json[kStickSensitivity], kStickSensitivity, sensitivity)) {
        return d.error();
    }
    const QJsonArray records = json[kProfiles].toArray();
    // Exactly four record objects are required, one per slot.
    if (!json[kProfiles].isArray() || records.size() != kSlotCount) {
        d.Fail(kProfiles, QStringLiteral("must be an array of %1 objects").arg(kSlotCount));
        return d.error();
    }
    for (std::size_t s = 0; s < kSlotCount; ++s) {
        const QString path = Element(kProfiles, s);
        QJsonObject record;
        // Each record must have exactly the record keys. Errors carry paths such as
        // "profiles[2].button_map[5]".
        if (!d.Object(records[static_cast<qsizetype>(s)], path, record) || !d.Keys(record, path, kRecordKeys) ||
            !TakeRecord(d, record, path, profiles[s])) {
            return d.error();
        }
    }
    // The image changes only here, after all four records have decoded.
    image.context.general = general;
    image.context.stick_sensitivity = sensitivity;
    image.profiles = profiles;
    return std::nullopt;
}

// Indented output, one key per line.
QByteArray JsonText(const QJsonObject& json) { return QJsonDocument(json).toJson(QJsonDocument::Indented); }

std::optional<JsonError> ParseJsonObject(const QByteArray& text, QJsonObject& json) {
    QJsonParseError parse_error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse_error);
    // On a parse error, json is left untouched and the error has an empty key. The message gives
    // Qt's text and the byte offset.
    if (parse_error.error != QJsonParseError::NoError) {
        return JsonError{{}, QStringLiteral("not JSON: %1 at offset %2").arg(parse_error.errorString()).arg(parse_error.offset)};
    }
    // Valid JSON whose top level is an array or a scalar is refused as well.
    if (!document.isObject()) return JsonError{{}, QStringLiteral("the document must be a JSON object")};
    json = document.object();
    return std::nullopt;
}

}  // namespace halvex
