#pragma once
// Rules of the trigger dead-zone editor (CDeadZoneL2R2): for each trigger a lower dead zone and an
// upper limit in raw trigger units 0..4095, shown as whole percent. The two-thumb slider
// (RangeSliderModel) enforces the drag limits and snap-backs; this model keeps the values, the
// saved copies and the record fields of each trigger.

#include <array>

#include <QString>

#include "editors/editor_slot.h"
#include "profile/controller_image.h"
#include "ui/range_slider_model.h"

namespace halvex {

// Index of the trigger in trigger_low and trigger_high_cut.
enum class Trigger { kL2 = 0, kR2 = 1 };

// The values a drag can leave (RangeSliderModel: the low thumb stops at percent 33, the high one
// at 50); a save stores values clamped to these ranges.
inline constexpr int kTriggerLowMax = 1371;
inline constexpr int kTriggerHighMin = 2028;
inline constexpr int kTriggerResetLow = 0;
inline constexpr int kTriggerResetHigh = kTriggerMax;

// truncate(value / 4095 × 100 + 0.5), in double; "%d %%" of it.
[[nodiscard]] int TriggerPercent(int value);
[[nodiscard]] QString TriggerPercentText(int value);

struct TriggerChange {
    bool accepted = false;     // false: refused, nothing changed
    bool low_label = false;    // the label's text changed: set it and repaint its area
    bool high_label = false;
    bool thumbs = false;       // place the slider's thumbs again (PlaceOn)
};

class DeadZoneL2R2Model {
public:
    DeadZoneL2R2Model(ControllerImage& image, EditorSlot::PathSource current_profile_path);

    // Entry and controller arrival: the four values as stored (no range check), saved copies,
    // the slot's maker state. Unsaved edits are lost.
    void Reload();

    [[nodiscard]] const EditorSlot& slot() const { return slot_; }
    [[nodiscard]] bool read_only() const { return slot_.read_only(); }
    [[nodiscard]] QString profile_name() const { return slot_.profile_name(); }

    [[nodiscard]] int low(Trigger trigger) const { return values_[Index(trigger)].low; }
    [[nodiscard]] int high(Trigger trigger) const { return values_[Index(trigger)].high; }
    [[nodiscard]] QString lowText(Trigger trigger) const { return TriggerPercentText(low(trigger)); }
    [[nodiscard]] QString highText(Trigger trigger) const { return TriggerPercentText(high(trigger)); }

    // Range 0..4095, read-only for a maker profile, thumbs at the trigger's values.
    void PlaceOn(Trigger trigger, RangeSliderModel& slider) const;

    // WM_RANGE_TRACK: the trigger takes the slider's low and high values.
    TriggerChange Track(Trigger trigger, int low, int high);
    TriggerChange TrackFrom(Trigger trigger, const RangeSliderModel& slider) {
        return Track(trigger, slider.low(), slider.high());
    }
    // Low 0 and high 4095 on the screen; nothing is stored until a Save.
    TriggerChange Reset(Trigger trigger);

    // Stores only this trigger's two fields (low; 4095 - high), clamped to the slider's ranges,
    // then rewrites the file. The other trigger's edits stay unsaved.
    EditorSaveOutcome Save(Trigger trigger);
    // Yes in the save prompt: R2, then L2, each writing the file.
    EditorSaveOutcome SaveAll();

    // Back: any of the four values differs from its saved copy.
    [[nodiscard]] bool NeedsSavePrompt() const;

private:
    struct Range {
        int low = 0;
        int high = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };
    static std::size_t Index(Trigger trigger) { return static_cast<std::size_t>(trigger); }
    TriggerChange SetValues(Trigger trigger, Range range);

    EditorSlot slot_;
    std::array<Range, 2> values_{};
    std::array<Range, 2> saved_{};
};

}  // namespace halvex
