#pragma once
// The in-memory copy of everything the pad stores: a context (per-slot stick sensitivity, the
// general block, the language) followed by four profile records. A plain value: a worker may take
// a copy. GeneralBlock and ProfileRecord are wire and file formats: their bytes go unchanged to the
// pad and into files. The open pad itself is the device link's (controller/device_link.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <QString>

#include "profile/little_endian.h"

namespace halvex {

inline constexpr int kSlotCount = 4;
inline constexpr std::size_t kBlockSize = 1536;          // one memory block of the pad
inline constexpr int kBlockCount = 5;                    // block 0 general, 1..4 slots
inline constexpr std::size_t kProfileNameSize = 32;      // bytes of a name in the general block
inline constexpr std::size_t kCurveValues = 10;          // dead zone + 3 × (width, slope, offset)
inline constexpr std::size_t kButtonMapEntries = 30;
inline constexpr std::size_t kMacroCount = 4;
inline constexpr std::size_t kMacroSteps = 32;
inline constexpr std::size_t kFirstBackButton = 26;      // button_map bytes 26..29 are M1..M4
inline constexpr uint16_t kTriggerMax = 4095;            // 12-bit trigger scale

using Block = std::array<uint8_t, kBlockSize>;
using ProfileNameBytes = std::array<uint8_t, kProfileNameSize>;
using StickCurve = std::array<le_f32, kCurveValues>;

struct GeneralBlock {
    le_i32 active_slot;
    le_u16 light_mode;
    le_u16 light_value;
    uint8_t vibration_left;
    uint8_t vibration_right;
    std::array<ProfileNameBytes, kSlotCount> profile_names;
    std::array<uint8_t, 34> reserved;
};
inline constexpr std::size_t kGeneralBlockSize = 172;
static_assert(sizeof(GeneralBlock) == kGeneralBlockSize, "GeneralBlock must be 172 bytes");
static_assert(offsetof(GeneralBlock, light_mode) == 4);
static_assert(offsetof(GeneralBlock, light_value) == 6);
static_assert(offsetof(GeneralBlock, vibration_left) == 8);
static_assert(offsetof(GeneralBlock, vibration_right) == 9);
static_assert(offsetof(GeneralBlock, profile_names) == 10);
static_assert(offsetof(GeneralBlock, reserved) == 138);

struct ProfileRecord {
    std::array<StickCurve, 2> stick_curve;
    std::array<uint8_t, kButtonMapEntries> button_map;
    std::array<uint8_t, 2> reserved1;
    std::array<std::array<le_u32, kMacroSteps>, kMacroCount> macro_buttons;
    std::array<std::array<le_u16, kMacroSteps>, kMacroCount> macro_extra;
    std::array<std::array<le_u16, kMacroSteps>, kMacroCount> macro_times;
    std::array<le_u16, 2> trigger_low;       // L2, R2
    std::array<le_u16, 2> trigger_high_cut;  // L2, R2: 4095 minus the upper limit
    std::array<uint8_t, 8> reserved2;
};
inline constexpr std::size_t kProfileRecordSize = 1152;
static_assert(sizeof(ProfileRecord) == kProfileRecordSize, "ProfileRecord must be 1152 bytes");
static_assert(offsetof(ProfileRecord, stick_curve) == 0);
static_assert(offsetof(ProfileRecord, button_map) == 80);
static_assert(offsetof(ProfileRecord, reserved1) == 110);
static_assert(offsetof(ProfileRecord, macro_buttons) == 112);
static_assert(offsetof(ProfileRecord, macro_extra) == 624);
static_assert(offsetof(ProfileRecord, macro_times) == 880);
static_assert(offsetof(ProfileRecord, trigger_low) == 1136);
static_assert(offsetof(ProfileRecord, trigger_high_cut) == 1140);
static_assert(offsetof(ProfileRecord, reserved2) == 1144);

// Not a wire format.
struct ControllerContext {
    int32_t input_device_index = 0;
    std::array<uint8_t, kSlotCount> stick_sensitivity{};  // 1 = high, 0 = low (tool sense)
    GeneralBlock general{};
    int32_t language = 0;
};

struct ControllerImage {
    ControllerContext context;
    std::array<ProfileRecord, kSlotCount> profiles{};

    [[nodiscard]] ProfileRecord& GetProfile(int slot) { return profiles.at(static_cast<std::size_t>(slot)); }
    [[nodiscard]] const ProfileRecord& GetProfile(int slot) const {
        return profiles.at(static_cast<std::size_t>(slot));
    }
    [[nodiscard]] int active_slot() const { return context.general.active_slot.get(); }

    // Names are stored in the single-byte code page of the running language (see AnsiCodePage).
    [[nodiscard]] QString GetProfileName(int slot) const;
    void SetProfileName(int slot, const QString& name);
    void ResetProfileToDefaults(int slot);

    // Transfer images: block 0 is the general block, block s+1 the record of slot s, zero-padded.
    [[nodiscard]] Block BlockImage(int block) const;
    // Where the pad's bytes enter: an active_slot outside 0..3 is taken as slot 0 (the JSON
    // form refuses it; the pad's block cannot be refused without losing the names with it).
    // Returns false when a value had to be replaced.
    bool StoreBlock(int block, std::span<const uint8_t, kBlockSize> bytes);

    // "Default0".."Default3" for empty names (after a successful read), or for all (failed read).
    void FillEmptyNamesWithDefaults();
    void SetAllNamesToDefaults();

private:
    void WriteDefaultName(int slot);
};

[[nodiscard]] constexpr bool IsValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

[[nodiscard]] ProfileRecord DefaultProfileRecord();
// Applies the default profile to a record, keeping its reserved bytes.
void ApplyDefaultProfile(ProfileRecord& record);
[[nodiscard]] bool IsMakerProfile(const QString& name);
[[nodiscard]] QString DefaultProfileName(int slot);

}  // namespace halvex
