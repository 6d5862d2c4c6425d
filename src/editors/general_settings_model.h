#pragma once
// Rules of the general settings screen (CGeneralSeting): the pad's light (a steady brightness or a
// pulsing effect at one of three speeds) and the strengths of its two vibration motors.
//
// The model keeps the edited values, a working copy of the whole general block (what a preview
// sends and what Back compares with the image), the pad's own block 0 as read on entry (sent for a
// group whose main-screen switch is off, so that group is not changed on the pad), the remembered
// brightness while a pulse is chosen, and the positions the three sliders and two strength
// pictures show. Handlers return what the screen has to redraw and whether a preview is due;
// nothing here talks to the pad.

#include <array>
#include <cstdint>
#include <optional>

#include "profile/controller_image.h"

namespace halvex {

inline constexpr uint16_t kSteadyLight = 0;
inline constexpr uint16_t kPulsingLight = 2;
inline constexpr int kBrightnessMax = 255;
inline constexpr int kStrengthMax = 100;
// A stored brightness of 0 is shown as 1, a pulse period (256 or more) as 128.
inline constexpr int kBrightnessShownForZero = 1;
inline constexpr int kBrightnessShownForPeriod = 128;
inline constexpr int kResetBrightness = 255;
inline constexpr int kResetLeftStrength = 70;
inline constexpr int kResetRightStrength = 55;
inline constexpr int kStrengthLevelCount = 5;

// The four effect buttons: steady light (its template text is "ON") and the three pulse speeds.
enum class LightEffect { kSteady, kSlow, kMedium, kQuick };
enum class Motor { kLeft = 0, kRight = 1 };

// The pulse period of a speed (3000 slow, 2000 medium, 1000 quick); none for the steady light.
[[nodiscard]] std::optional<uint16_t> PulsePeriod(LightEffect effect);
// The effect button a stored mode and value select; none for anything the screen never writes.
[[nodiscard]] std::optional<LightEffect> EffectOf(uint16_t mode, uint16_t value);
// The strength picture's level: (s + 9) / 25 + 1, so 0..15 give 1, 16..40 give 2 ... 91..100 give 5.
// A strength above 100 (a pad's memory can hold anything) shows the top level.
[[nodiscard]] int StrengthLevel(int strength);

struct GeneralSwitches {
    bool lighting_on = true;
    bool vibration_on = true;
};

// What a handler changed: the screen redraws those parts and, when preview is set, writes block 0
// to the pad. accepted is false when the handler did nothing (its group is switched off).
struct GeneralChange {
    bool accepted = false;
    bool brightness_slider = false;
    bool effect_buttons = false;
    bool strength[2] = {false, false};  // slider and picture of a motor
    bool preview = false;
    bool restart_motor_test = false;     // a strength release restarts the test's count
};

class GeneralSettingsModel {
public:
    // general is the image's general block: the saved values, which Save writes.
    explicit GeneralSettingsModel(GeneralBlock& general);

    // Entry: edited values, slider positions, pictures, effect buttons and the working copy from
    // the general block; the switches as the main screen has them.
    void Enter(GeneralSwitches switches);
    // The pad came back: the same as entry (unsaved edits go), except that a light value above 255
    // is shown as 255 and the remembered brightness stays.
    void Reenter(GeneralSwitches switches);
    // The pad's block 0 as read on entry (zeros when it could not be read).
    void SetControllerBlock(const Block& block0) { controller_ = block0; }
    [[nodiscard]] const Block& controller_block() const { return controller_; }

    // Light.
    GeneralChange ChooseEffect(LightEffect effect);
    GeneralChange TrackBrightness(int position);
    GeneralChange ReleaseBrightness();
    GeneralChange ResetLighting();
    // Vibration.
    GeneralChange TrackStrength(Motor motor, int position);
    GeneralChange ReleaseStrength(Motor motor);
    GeneralChange ResetVibration();

    // Copies the edited values into the general block and takes the working copy again. Nothing is
    // sent and no file is written.
    void Save();
    // Back: the working copy's light and strengths differ from the general block's.
    [[nodiscard]] bool HasUnsavedChanges() const;

    // The 1536-byte block 0 a preview writes: the working copy, then zeros; a group whose switch is
    // off carries the pad's own values read on entry.
    [[nodiscard]] Block PreviewBlock() const { return ComposePreview(working_, controller_, switches_); }
    [[nodiscard]] static Block ComposePreview(const GeneralBlock& working, const Block& controller,
                                              GeneralSwitches switches);

    [[nodiscard]] const GeneralSwitches& switches() const { return switches_; }
    [[nodiscard]] int brightness_slider() const { return brightness_slider_; }
    [[nodiscard]] int remembered_brightness() const { return remembered_brightness_; }
    [[nodiscard]] std::optional<LightEffect> selected_effect() const { return selected_effect_; }
    [[nodiscard]] int strength_slider(Motor motor) const { return strength_slider_[Index(motor)]; }
    [[nodiscard]] int strength_level(Motor motor) const { return strength_level_[Index(motor)]; }
    // The edited values (what Save stores).
    [[nodiscard]] uint16_t light_mode() const { return light_mode_; }
    [[nodiscard]] uint16_t light_value() const { return light_value_; }
    [[nodiscard]] int strength(Motor motor) const { return strength_[Index(motor)]; }
    [[nodiscard]] const GeneralBlock& working_copy() const { return working_; }

private:
    static std::size_t Index(Motor motor) { return static_cast<std::size_t>(motor); }
    void ReadValues(bool keep_remembered, bool cap_brightness);
    void ShowStrength(Motor motor, int position);
    GeneralChange Steady();
    GeneralChange AfterStrengthRelease();

    GeneralBlock& general_;
    GeneralBlock working_{};
    Block controller_{};
    GeneralSwitches switches_;
    uint16_t light_mode_ = 0;
    uint16_t light_value_ = 0;
    std::array<int, 2> strength_{};
    int brightness_slider_ = 0;
    int remembered_brightness_ = 0;
    std::optional<LightEffect> selected_effect_;
    std::array<int, 2> strength_slider_{};
    std::array<int, 2> strength_level_{1, 1};
};

// The motor test: a tick every 10 ms sends the rumble report with full strength for each motor
// under test, 300 times, then the stop report; a tick with both tests off stops at once.
class MotorTest {
public:
    static constexpr int kReports = 300;

    struct Tick {
        std::optional<std::pair<bool, bool>> rumble;  // right on, left on: the rumble report
        bool stop = false;                            // then the stop report; the timer stops
    };

    // Toggles a motor's test and starts the count over; true when the test became on (the timer
    // is to start). A test toggled off stops its motor at the next tick.
    bool Toggle(Motor motor);
    [[nodiscard]] Tick OnTick();
    // A strength release: the count starts over.
    void RestartCount() { count_ = 0; }
    // Leaving: true when the motors may be running (the timer ran), so the stop report is due.
    // Both flags and the count clear.
    bool Stop();

    [[nodiscard]] bool on(Motor motor) const { return on_[static_cast<std::size_t>(motor)]; }
    // From a test turned on until the tick (or Stop) that sends the stop report.
    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] int count() const { return count_; }

private:
    std::array<bool, 2> on_{};
    int count_ = 0;
    bool running_ = false;
};

}  // namespace halvex
