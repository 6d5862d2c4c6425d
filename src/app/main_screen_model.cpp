/*
 * Applies the main screen's switch rules to the shared ControllerImage: a slot's four back-button
 * bytes decide its macro and shortcut switches, and flipping a switch rewrites those bytes in the
 * active slot's record and then derives the switches again from them. The name and path follow the
 * active slot through RefreshCurrentProfile.
 */
#include "app/main_screen_model.h"

#include <algorithm>

#include "profile/profile_file.h"

namespace halvex {
namespace {

// Copies the kSlotCount bytes that start at kFirstBackButton in the record's button map.
std::array<uint8_t, kSlotCount> BackButtons(const ProfileRecord& record) {
    std::array<uint8_t, kSlotCount> b{};
    std::copy_n(record.button_map.begin() + kFirstBackButton, kSlotCount, b.begin());
    return b;
}

bool All(const std::array<uint8_t, kSlotCount>& b, uint8_t v) {
    return std::all_of(b.begin(), b.end(), [v](uint8_t x) { return x == v; });
}

}  // namespace

MainScreenModel::MainScreenModel(ControllerImage& image, QString data_folder)
    : image_(image), data_folder_(std::move(data_folder)) {}

// Tested in order: any byte below MAP_MACRO_1 gives 0; else any byte up to MAP_MACRO_4, or all
// four at MAP_MACRO_NONE, gives 1; else all four at MAP_UNASSIGNED gives 0. Other mixes, e.g. all
// MAP_OFF or {30, 31, 31, 31}, keep the old value.
void MainScreenModel::DeriveMacroSwitch(int slot) {
    const auto b = BackButtons(image_.GetProfile(slot));
    auto& macro = state_.macro_on[static_cast<std::size_t>(slot)];
    if (std::any_of(b.begin(), b.end(), [](uint8_t x) { return x < MAP_MACRO_1; })) {
        macro = 0;
    } else if (std::any_of(b.begin(), b.end(), [](uint8_t x) { return x <= MAP_MACRO_4; }) ||
               All(b, MAP_MACRO_NONE)) {
        macro = 1;
    } else if (All(b, MAP_UNASSIGNED)) {
        macro = 0;
    }
}

void MainScreenModel::DeriveSlotSwitches(int slot) {
    DeriveMacroSwitch(slot);
    // Only ever lowers shortcuts_on; only SetShortcuts raises it.
    if (All(BackButtons(image_.GetProfile(slot)), MAP_OFF)) state_.shortcuts_on[static_cast<std::size_t>(slot)] = 0;
}

void MainScreenModel::AfterImageRead(bool read_ok, bool derive_all_slots) {
    state_.image_read_ok = read_ok;
    // A good read fills only the empty names; a failed one resets every name.
    if (read_ok) {
        if (derive_all_slots) {
            for (int s = 0; s < kSlotCount; ++s) DeriveSlotSwitches(s);
        } else {
            DeriveSlotSwitches(active_slot());
        }
        image_.FillEmptyNamesWithDefaults();
    } else {
        image_.SetAllNamesToDefaults();
    }
    RefreshCurrentProfile();
}

std::optional<SlotEditor> MainScreenModel::ChooseSlot(int slot) {
    // A slot out of range leaves the active slot unchanged.
    if (slot < 0 || slot >= kSlotCount) return std::nullopt;
    image_.context.general.active_slot.set(slot);
    RefreshCurrentProfile();
    const SlotEditor editor = state_.slot_editor[static_cast<std::size_t>(slot)];
    if (editor == SlotEditor::None) return std::nullopt;
    return editor;
}

void MainScreenModel::RefreshCurrentProfile() {
    state_.current_profile_name = image_.GetProfileName(active_slot());
    current_profile_path_ = MyProfilePath(state_.current_profile_name);
}

void MainScreenModel::SetShortcuts(bool on) {
    state_.shortcuts_on[static_cast<std::size_t>(active_slot())] = on ? 1 : 0;
    // Switching on writes kShortcutDefaults, whose 9 is below MAP_MACRO_1, so the derive sets
    // macro_on to 0; switching off writes MAP_OFF to all four.
    SetBackButtons(on ? kShortcutDefaults : std::array<uint8_t, kSlotCount>{MAP_OFF, MAP_OFF, MAP_OFF, MAP_OFF});
    DeriveSlotSwitches(active_slot());
}

void MainScreenModel::SetMacros(bool on) {
    const auto slot = static_cast<std::size_t>(active_slot());
    state_.macro_on[slot] = on ? 1 : 0;
    if (state_.shortcuts_on[slot] != 1) return;  // switched-off back buttons keep their bytes
    // All MAP_MACRO_NONE derives macro_on 1 and all MAP_UNASSIGNED derives 0, so the derive agrees
    // with the switch; any shortcut bytes are overwritten.
    const uint8_t v = on ? MAP_MACRO_NONE : MAP_UNASSIGNED;
    SetBackButtons({v, v, v, v});
    DeriveSlotSwitches(active_slot());
}

QString MainScreenModel::MyProfilePath(const QString& name) const {
    return halvex::MyProfilePath(data_folder_, name);
}

void MainScreenModel::SetBackButtons(const std::array<uint8_t, kSlotCount>& values) {
    auto& map = image_.GetProfile(active_slot()).button_map;
    std::copy(values.begin(), values.end(), map.begin() + kFirstBackButton);
}

}  // namespace halvex
