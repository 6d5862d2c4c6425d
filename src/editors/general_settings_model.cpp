/*
 * Holds the general settings screen's rules apart from any widget. Enter or Reenter reads the
 * general block into edited values, slider positions and a working copy; the handlers change these
 * and return a GeneralChange naming what to redraw. Save copies the edited values back into the
 * block. ComposePreview builds the preview from the working copy and takes a switched-off group's
 * bytes from the pad's own block. MotorTest is a separate tick counter that the screen's timer
 * drives.
 */
#include "editors/general_settings_model.h"

#include <algorithm>

#include "profile/little_endian.h"

namespace halvex {
namespace {

constexpr uint16_t kSlowPeriod = 3000;
constexpr uint16_t kMediumPeriod = 2000;
constexpr uint16_t kQuickPeriod = 1000;
constexpr int kLevelOffset = 9;
constexpr int kLevelStep = 25;

// The light group's bytes run from light_mode up to vibration_left, and the vibration group's from
// vibration_left up to profile_names. ComposePreview copies these half-open ranges from the pad's
// block.
constexpr std::size_t kLightFrom = offsetof(GeneralBlock, light_mode);
constexpr std::size_t kLightTo = offsetof(GeneralBlock, vibration_left);
constexpr std::size_t kStrengthFrom = offsetof(GeneralBlock, vibration_left);
constexpr std::size_t kStrengthTo = offsetof(GeneralBlock, profile_names);

// Picks a motor's strength byte. The mutable overload lets handlers write the working copy; the
// read-only one lets HasUnsavedChanges compare both blocks.
uint8_t& StrengthField(GeneralBlock& block, Motor motor)
{
    return motor == Motor::kLeft ? block.vibration_left : block.vibration_right;
}

uint8_t StrengthField(const GeneralBlock& block, Motor motor)
{
    return motor == Motor::kLeft ? block.vibration_left : block.vibration_right;
}

}  // namespace

std::optional<uint16_t> PulsePeriod(LightEffect effect)
{
    switch (effect) {
    case LightEffect::kSlow: return kSlowPeriod;
    case LightEffect::kMedium: return kMediumPeriod;
    case LightEffect::kQuick: return kQuickPeriod;
    case LightEffect::kSteady: break;
    }
    return std::nullopt;
}

// A mode other than steady or pulsing selects no button, and so does a pulsing value that is none
// of the three periods. Steady selects its button whatever the value.
std::optional<LightEffect> EffectOf(uint16_t mode, uint16_t value)
{
    if (mode == kSteadyLight) return LightEffect::kSteady;
    if (mode != kPulsingLight) return std::nullopt;
    switch (value) {
    case kSlowPeriod: return LightEffect::kSlow;
    case kMediumPeriod: return LightEffect::kMedium;
    case kQuickPeriod: return LightEffect::kQuick;
    default: return std::nullopt;
    }
}

int StrengthLevel(int strength)
{
    // Negative strengths count as 0 before the offset. For example, 40 gives (40 + 9) / 25 + 1 =
    // 2, 41 gives 50 / 25 + 1 = 3, and 200 gives 9, which is clamped to 5.
    return std::clamp((std::max(strength, 0) + kLevelOffset) / kLevelStep + 1, 1, kStrengthLevelCount);
}

GeneralSettingsModel::GeneralSettingsModel(GeneralBlock& general) : general_(general) {}

void GeneralSettingsModel::Enter(GeneralSwitches switches)
{
    switches_ = switches;
    // Cleared so that ReadValues remembers the stored brightness again when the stored mode is
    // pulsing.
    remembered_brightness_ = 0;
    ReadValues(false, false);
}

void GeneralSettingsModel::Reenter(GeneralSwitches switches)
{
    switches_ = switches;
    ReadValues(true, true);
}

void GeneralSettingsModel::ReadValues(bool keep_remembered, bool cap_brightness)
{
    light_mode_ = general_.light_mode.get();
    light_value_ = general_.light_value.get();
    strength_ = {general_.vibration_left, general_.vibration_right};

    // The slider has no position for a period. A stored 2000 is shown as 128 on entry and as 255
    // on re-entry; a stored 0 is shown as 1.
    int shown = light_value_;
    if (shown == 0) {
        shown = kBrightnessShownForZero;
    } else if (shown > kBrightnessMax) {
        shown = cap_brightness ? kBrightnessMax : kBrightnessShownForPeriod;
    }
    brightness_slider_ = shown;
    // This happens only for a pulse. TrackBrightness snaps the slider back to this value while a
    // pulse is chosen.
    if (!keep_remembered && light_mode_ == kPulsingLight) remembered_brightness_ = shown;

    for (const Motor motor : {Motor::kLeft, Motor::kRight}) ShowStrength(motor, strength_[Index(motor)]);
    // After reading, the working copy equals the general block, so HasUnsavedChanges stays false
    // until a handler edits it.
    working_ = general_;
    selected_effect_ = EffectOf(working_.light_mode.get(), working_.light_value.get());

    // A switched-off group shows zeros but keeps its edited values, so Save writes them unchanged.
    if (!switches_.lighting_on) brightness_slider_ = 0;
    if (!switches_.vibration_on) {
        for (const Motor motor : {Motor::kLeft, Motor::kRight}) ShowStrength(motor, 0);
    }
}

void GeneralSettingsModel::ShowStrength(Motor motor, int position)
{
    // The slider is clamped to 0..100, while the level is derived from the unclamped position;
    // StrengthLevel's own clamp gives the same level.
    strength_slider_[Index(motor)] = std::clamp(position, 0, kStrengthMax);
    strength_level_[Index(motor)] = StrengthLevel(position);
}

GeneralChange GeneralSettingsModel::ChooseEffect(LightEffect effect)
{
    // Returns an empty change with accepted false, so the screen redraws nothing.
    if (!switches_.lighting_on) return {};
    const std::optional<uint16_t> period = PulsePeriod(effect);
    if (!period) return Steady();
    // Going from steady to a pulse stores the slider's brightness once; switching between pulse
    // speeds keeps the first remembered value.
    if (remembered_brightness_ == 0) remembered_brightness_ = brightness_slider_;
    light_mode_ = kPulsingLight;
    light_value_ = *period;
    working_.light_mode.set(light_mode_);
    working_.light_value.set(light_value_);
    selected_effect_ = effect;
    GeneralChange change;
    change.accepted = true;
    change.effect_buttons = true;
    change.preview = true;
    return change;
}

GeneralChange GeneralSettingsModel::Steady()
{
    light_mode_ = kSteadyLight;
    // The steady value comes from the slider, which TrackBrightness holds at the remembered
    // brightness while a pulse was chosen.
    light_value_ = static_cast<uint16_t>(brightness_slider_);
    remembered_brightness_ = 0;
    working_.light_mode.set(light_mode_);
    working_.light_value.set(light_value_);
    selected_effect_ = LightEffect::kSteady;
    GeneralChange change;
    change.accepted = true;
    change.effect_buttons = true;
    change.preview = true;
    return change;
}

GeneralChange GeneralSettingsModel::TrackBrightness(int position)
{
    GeneralChange change;
    position = std::clamp(position, 0, kBrightnessMax);
    if (!switches_.lighting_on) {
        brightness_slider_ = 0;
        change.brightness_slider = true;
        return change;
    }
    change.accepted = true;
    // The mode is read from the working copy, which the handlers set together with light_mode_.
    const uint16_t mode = working_.light_mode.get();
    if (mode == kPulsingLight) {
        // Held while a pulse is chosen.
        brightness_slider_ = remembered_brightness_;
        change.brightness_slider = true;
    } else {
        brightness_slider_ = position;
        // A mode that is neither steady nor pulsing moves the slider but stores nothing.
        if (mode == kSteadyLight) {
            light_value_ = static_cast<uint16_t>(position);
            working_.light_value.set(light_value_);
        }
    }
    return change;
}

GeneralChange GeneralSettingsModel::ReleaseBrightness()
{
    GeneralChange change;
    if (!switches_.lighting_on) {
        brightness_slider_ = 0;
        change.brightness_slider = true;
        return change;
    }
    change.accepted = true;
    working_.light_mode.set(light_mode_);
    working_.light_value.set(light_value_);
    // Only a steady light is previewed on release. A pulse was already previewed when it was
    // chosen, and the slider cannot change it.
    change.preview = light_mode_ == kSteadyLight;
    return change;
}

GeneralChange GeneralSettingsModel::ResetLighting()
{
    // With the light switched off on the main screen the group is not edited here at all: a reset
    // that changed the edited values would reach the image at the next Save unseen.
    if (!switches_.lighting_on) return {};
    light_mode_ = kSteadyLight;
    // These are set before Steady, which takes the light value from the slider, so the reset ends
    // as a steady light at 255.
    light_value_ = kResetBrightness;
    brightness_slider_ = kResetBrightness;
    GeneralChange change = Steady();
    change.brightness_slider = true;
    return change;
}

GeneralChange GeneralSettingsModel::TrackStrength(Motor motor, int position)
{
    GeneralChange change;
    change.strength[Index(motor)] = true;
    if (!switches_.vibration_on) {
        ShowStrength(motor, 0);
        return change;
    }
    change.accepted = true;
    // Tracking writes the edited value and the working copy at once, but the preview waits for the
    // release.
    position = std::clamp(position, 0, kStrengthMax);
    strength_[Index(motor)] = position;
    StrengthField(working_, motor) = static_cast<uint8_t>(position);
    ShowStrength(motor, position);
    return change;
}

GeneralChange GeneralSettingsModel::ReleaseStrength(Motor motor)
{
    if (!switches_.vibration_on) {
        GeneralChange change;
        change.strength[Index(motor)] = true;
        ShowStrength(motor, 0);
        return change;
    }
    return AfterStrengthRelease();
}

GeneralChange GeneralSettingsModel::AfterStrengthRelease()
{
    GeneralChange change;
    change.accepted = true;
    change.preview = true;
    // Every accepted strength change ends with a preview and restarts the motor test's count, so a
    // test runs its full 300 reports at the new strength.
    change.restart_motor_test = true;
    return change;
}

GeneralChange GeneralSettingsModel::ResetVibration()
{
    // As with the light: a group switched off on the main screen is not edited here.
    if (!switches_.vibration_on) return {};
    const std::array<int, 2> reset{kResetLeftStrength, kResetRightStrength};
    for (const Motor motor : {Motor::kLeft, Motor::kRight}) {
        const int value = reset[Index(motor)];
        strength_[Index(motor)] = value;
        StrengthField(working_, motor) = static_cast<uint8_t>(value);
        ShowStrength(motor, value);
    }
    GeneralChange change = AfterStrengthRelease();
    change.strength[0] = change.strength[1] = true;
    return change;
}

void GeneralSettingsModel::Save()
{
    // Only the light mode, light value and the two strengths are written. The working copy then
    // becomes the general block again, other fields included.
    general_.light_mode.set(light_mode_);
    general_.light_value.set(light_value_);
    general_.vibration_left = static_cast<uint8_t>(strength_[Index(Motor::kLeft)]);
    general_.vibration_right = static_cast<uint8_t>(strength_[Index(Motor::kRight)]);
    working_ = general_;
}

bool GeneralSettingsModel::HasUnsavedChanges() const
{
    // Compares just the four edited fields. A switched-off group still counts when its working
    // copy differs.
    return working_.light_mode.get() != general_.light_mode.get() ||
           working_.light_value.get() != general_.light_value.get() ||
           StrengthField(working_, Motor::kLeft) != StrengthField(general_, Motor::kLeft) ||
           StrengthField(working_, Motor::kRight) != StrengthField(general_, Motor::kRight);
}

Block GeneralSettingsModel::ComposePreview(const GeneralBlock& working, const Block& controller,
                                           GeneralSwitches switches)
{
    // Bytes past the general block stay zero. For example, with lighting off the light bytes come
    // from the pad's block, so the preview leaves the pad's light as it is.
    Block block{};
    CopyToBytes(working, std::span(block).first<sizeof(GeneralBlock)>());
    const auto carry = [&](std::size_t from, std::size_t to) {
        std::copy(controller.begin() + static_cast<std::ptrdiff_t>(from),
                  controller.begin() + static_cast<std::ptrdiff_t>(to), block.begin() + static_cast<std::ptrdiff_t>(from));
    };
    if (!switches.lighting_on) carry(kLightFrom, kLightTo);
    if (!switches.vibration_on) carry(kStrengthFrom, kStrengthTo);
    return block;
}

bool MotorTest::Toggle(Motor motor)
{
    bool& on = on_[static_cast<std::size_t>(motor)];
    // Any toggle, on or off, starts the 300-report count over. running_ is set only here and is
    // cleared by OnTick or Stop.
    on = !on;
    count_ = 0;
    if (on) running_ = true;
    return on;
}

MotorTest::Tick MotorTest::OnTick()
{
    Tick tick;
    ++count_;
    // The pair puts the right motor first, in the order the rumble report takes.
    if (on_[0] || on_[1]) tick.rumble = std::pair{on(Motor::kRight), on(Motor::kLeft)};
    // For example, the 300th tick still sends the rumble and then asks for the stop report. A tick
    // after both tests were toggled off sends no rumble and only stops.
    if (count_ >= kReports || (!on_[0] && !on_[1])) {
        on_ = {};
        count_ = 0;
        running_ = false;
        tick.stop = true;
    }
    return tick;
}

bool MotorTest::Stop()
{
    // Reports whether a test ran since the last stop, so the caller sends a stop report only then.
    const bool was_running = running_;
    on_ = {};
    count_ = 0;
    running_ = false;
    return was_running;
}

}  // namespace halvex
