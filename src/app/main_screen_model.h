#pragma once
// The rules of the main screen that need no widget: choosing a slot, the back-button switches and
// what they write into the active record, and the active slot's name and file path.

#include <optional>

#include <QString>

#include "app/main_screen_state.h"
#include "profile/controller_image.h"

namespace halvex {

// Values of the back-button bytes (button_map 26..29).
inline constexpr uint8_t MAP_MACRO_1 = 26;
inline constexpr uint8_t MAP_MACRO_4 = 29;
inline constexpr uint8_t MAP_MACRO_NONE = 30;
inline constexpr uint8_t MAP_UNASSIGNED = 31;
inline constexpr uint8_t MAP_OFF = 32;
inline constexpr std::array<uint8_t, kSlotCount> kShortcutDefaults = {9, 8, 11, 10};  // R1, L1, R2, L2

class MainScreenModel {
public:
    MainScreenModel(ControllerImage& image, QString data_folder);

    [[nodiscard]] MainScreenState& state() { return state_; }
    [[nodiscard]] const MainScreenState& state() const { return state_; }
    [[nodiscard]] ControllerImage& image() { return image_; }
    [[nodiscard]] int active_slot() const { return image_.active_slot(); }
    [[nodiscard]] const QString& current_profile_path() const { return current_profile_path_; }
    // Where the profile folders are (MyProFile/, Zelvoprofile/ ...).
    [[nodiscard]] const QString& data_folder() const { return data_folder_; }
    void set_current_profile_path(const QString& path) { current_profile_path_ = path; }

    // The full rule, also lowering shortcuts_on when all four bytes are MAP_OFF.
    void DeriveSlotSwitches(int slot);
    // The macro part of the rule only (the remapping screen applies it to every slot).
    void DeriveMacroSwitch(int slot);

    // After an image read: derive all slots (start-up) and set names, name label and path.
    void AfterImageRead(bool read_ok, bool derive_all_slots);
    // Chooses a slot; returns the editor remembered for it, if any, to be opened again. The screen
    // opens it first and then re-derives the slot's switches (DeriveSlotSwitches).
    [[nodiscard]] std::optional<SlotEditor> ChooseSlot(int slot);
    // Takes the active slot's name into current_profile_name and current_profile_path.
    void RefreshCurrentProfile();

    void SetShortcuts(bool on);
    void SetMacros(bool on);
    void SetLighting(bool on) { state_.lighting_on = on ? 1 : 0; }
    void SetVibration(bool on) { state_.vibration_on = on ? 1 : 0; }

    // data folder + "MyProFile/" + name + ".zlvs"; empty for an empty name.
    [[nodiscard]] QString MyProfilePath(const QString& name) const;

private:
    void SetBackButtons(const std::array<uint8_t, kSlotCount>& values);

    ControllerImage& image_;
    QString data_folder_;
    QString current_profile_path_;
    MainScreenState state_;
};

}  // namespace halvex
