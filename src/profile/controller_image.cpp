/*
 * Implements the name, block and default operations of ControllerImage and the free helpers for
 * default records and names. Every call that takes a slot runs CheckSlot first, so an index
 * outside 0..3 throws std::out_of_range before any array is touched. Names pass through the code
 * page chosen by context.language, while whole blocks move through CopyToBytes and CopyFromBytes.
 * ApplyDefaultProfile holds the default record values, and WriteDefaultName holds the default name
 * bytes; both are shared by the reset and fill paths.
 */
#include "profile/controller_image.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "profile/ansi_code_page.h"

namespace halvex {
namespace {

// Default stick curve: dead zone 0.02, then three segments of (width, slope, offset).
constexpr std::array<float, kCurveValues> kDefaultCurve = {
    0.02f, 0.33f, 1.0101010f, 0.0f, 0.33f, 1.0101010f, 0.0f, 0.34f, 0.98039198f, 0.019608f};
// ApplyDefaultProfile copies these over button_map entries 26..29, so the back buttons map to 9,
// 8, 11 and 10 instead of to their own indices.
constexpr std::array<uint8_t, kSlotCount> kDefaultBackButtons = {9, 8, 11, 10};  // M1..M4
// Written into every step of every macro_extra row of a default record.
constexpr uint16_t kDefaultMacroExtra = 16;
// Matched after ASCII lower-casing, so "ZELVO-1" and "myZelvo" both count as maker names.
constexpr std::string_view kMakerWord = "zelvo";
// Each slot 0..3 gives a DefaultProfileName of exactly 8 characters, and WriteDefaultName copies
// exactly this many bytes.
constexpr std::size_t kDefaultNameBytes = 8;  // "DefaultN"

// Throws rather than clamps, so a bad slot never reaches profiles.at or the name arrays.
void CheckSlot(int slot) {
    if (!IsValidSlot(slot)) throw std::out_of_range("profile slot out of range");
}

}  // namespace

// An all-zero field decodes to an empty string, because Decode stops at the first NUL.
QString ControllerImage::GetProfileName(int slot) const {
    CheckSlot(slot);
    const auto& bytes = context.general.profile_names[static_cast<std::size_t>(slot)];
    return AnsiCodePage::ForLanguage(context.language).Decode(bytes);
}

void ControllerImage::SetProfileName(int slot, const QString& name) {
    CheckSlot(slot);
    auto& field = context.general.profile_names[static_cast<std::size_t>(slot)];
    // Zeroing first means a shorter new name leaves none of the old name's bytes. A name of
    // exactly 32 bytes fills the field with no terminating zero, and Decode then reads it to the
    // field's end.
    field.fill(0);
    // Screens refuse names the code page cannot hold; anything that slips through keeps "?".
    const auto& cp = AnsiCodePage::ForLanguage(context.language);
    QByteArray bytes;
    // Each character is encoded on its own, so only the characters without a byte turn into "?".
    // For example, "Añ€" in code page 1251 keeps the byte of "A" and writes "?" for each of the
    // other two.
    for (QChar c : name) bytes.append(cp.Encode(QString(c)).value_or(QByteArray("?")));
    // Bytes beyond the 32-byte field are dropped.
    std::memcpy(field.data(), bytes.constData(), std::min<std::size_t>(field.size(), bytes.size()));
}

// Only the record and its stick sensitivity are reset. The name stays as it is, and 1 selects high
// sensitivity.
void ControllerImage::ResetProfileToDefaults(int slot) {
    CheckSlot(slot);
    ApplyDefaultProfile(GetProfile(slot));
    context.stick_sensitivity[static_cast<std::size_t>(slot)] = 1;
}

// Block 0 fills the first 172 bytes and blocks 1..4 fill the first 1152. The rest of the 1536
// bytes stays zero, and a block outside 0..4 throws through CheckSlot.
Block ControllerImage::BlockImage(int block) const {
    Block out{};
    if (block == 0) {
        CopyToBytes(context.general, std::span<uint8_t, kGeneralBlockSize>(out.data(), kGeneralBlockSize));
    } else {
        CheckSlot(block - 1);
        CopyToBytes(GetProfile(block - 1), std::span<uint8_t, kProfileRecordSize>(out.data(), kProfileRecordSize));
    }
    return out;
}

// Only the leading record-sized or general-sized part of the 1536 bytes is read. The rest is
// ignored.
bool ControllerImage::StoreBlock(int block, std::span<const uint8_t, kBlockSize> bytes) {
    if (block != 0) {
        CheckSlot(block - 1);
        CopyFromBytes(GetProfile(block - 1), bytes.first<kProfileRecordSize>());
        return true;
    }
    CopyFromBytes(context.general, bytes.first<kGeneralBlockSize>());
    // For example, an active_slot of 7 read from the pad is replaced by 0, and the call returns
    // false; the names and other fields are still kept.
    if (IsValidSlot(context.general.active_slot.get())) return true;
    context.general.active_slot.set(0);
    return false;
}

void ControllerImage::FillEmptyNamesWithDefaults() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // A name counts as empty when only its first byte is zero, whatever bytes follow it.
        if (context.general.profile_names[static_cast<std::size_t>(slot)][0] == 0) WriteDefaultName(slot);
    }
}

void ControllerImage::SetAllNamesToDefaults() {
    for (int slot = 0; slot < kSlotCount; ++slot) WriteDefaultName(slot);
}

void ControllerImage::WriteDefaultName(int slot) {
    // Only the first nine bytes change: "DefaultN" and its terminator. The bytes after it are the
    // pad's and go back to it unchanged on the next activation.
    auto& field = context.general.profile_names[static_cast<std::size_t>(slot)];
    // The default name is plain ASCII, so toLatin1 gives one byte per character, for example the 8
    // bytes of "Default2".
    const QByteArray text = DefaultProfileName(slot).toLatin1();
    std::memcpy(field.data(), text.constData(), kDefaultNameBytes);
    // Byte 8 ends the name. Bytes 9..31 are left untouched.
    field[kDefaultNameBytes] = 0;
}

// Both sticks get the same curve. reserved1 and reserved2 are never written.
void ApplyDefaultProfile(ProfileRecord& record) {
    for (auto& curve : record.stick_curve) {
        for (std::size_t i = 0; i < kCurveValues; ++i) curve[i].set(kDefaultCurve[i]);
    }
    // Starts from the identity map, where entry i holds i.
    for (std::size_t i = 0; i < kButtonMapEntries; ++i) record.button_map[i] = static_cast<uint8_t>(i);
    // Overwrites entries 26..29 after the identity fill, so the order of these two steps matters.
    std::copy(kDefaultBackButtons.begin(), kDefaultBackButtons.end(), record.button_map.begin() + kFirstBackButton);
    for (auto& macro : record.macro_buttons) for (auto& v : macro) v.set(0);
    for (auto& macro : record.macro_extra) for (auto& v : macro) v.set(kDefaultMacroExtra);
    for (auto& macro : record.macro_times) for (auto& v : macro) v.set(0);
    for (auto& v : record.trigger_low) v.set(0);
    for (auto& v : record.trigger_high_cut) v.set(0);
}

ProfileRecord DefaultProfileRecord() {
    ProfileRecord record{};
    ApplyDefaultProfile(record);
    return record;
}

bool IsMakerProfile(const QString& name) {
    // Only A-Z are lower-cased, as the pad's maker intends; other letters stay as they are.
    QString lowered = name;
    for (QChar& c : lowered) {
        // Shifts only A..Z, so characters outside ASCII such as "Ž" are compared unchanged.
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return lowered.contains(QLatin1String(kMakerWord.data(), static_cast<qsizetype>(kMakerWord.size())));
}

// The slot is not checked here. A slot of 12 would give the 9-character "Default12".
QString DefaultProfileName(int slot) { return QStringLiteral("Default%1").arg(slot); }

}  // namespace halvex
