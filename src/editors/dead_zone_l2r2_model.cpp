/*
 * Holds each trigger's lower dead zone and upper limit for the trigger editor. Reload reads them
 * from the record, where the upper limit is stored as a cut counted down from kTriggerMax. Track
 * and Reset change only the held values and report which percent labels change. Save clamps one
 * trigger's pair, writes it through the slot and updates the saved copy.
 */
#include "editors/dead_zone_l2r2_model.h"

#include <algorithm>

namespace halvex {
namespace {

constexpr double kPercent = 100.0;
constexpr double kHalf = 0.5;

}  // namespace

// For example, 1371 gives 33.48 plus 0.5, truncated to 33, and 2048 gives 50.
int TriggerPercent(int value) { return static_cast<int>(value / static_cast<double>(kTriggerMax) * kPercent + kHalf); }

QString TriggerPercentText(int value) { return QStringLiteral("%1 %").arg(TriggerPercent(value)); }

DeadZoneL2R2Model::DeadZoneL2R2Model(ControllerImage& image, EditorSlot::PathSource current_profile_path)
    : slot_(image, std::move(current_profile_path)) {
    Reload();
}

void DeadZoneL2R2Model::Reload() {
    slot_.Refresh();
    const ProfileRecord& record = slot_.record();
    for (std::size_t t = 0; t < values_.size(); ++t) {
        // The high value is stored as a cut from the top; a cut of 0 reads as 4095.
        values_[t] = {record.trigger_low[t].get(), kTriggerMax - record.trigger_high_cut[t].get()};
    }
    saved_ = values_;
}

void DeadZoneL2R2Model::PlaceOn(Trigger trigger, RangeSliderModel& slider) const {
    slider.SetMaximum(kTriggerMax);
    slider.SetReadOnly(read_only());
    slider.SetLow(low(trigger));
    slider.SetHigh(high(trigger));
}

TriggerChange DeadZoneL2R2Model::SetValues(Trigger trigger, Range range) {
    Range& values = values_[Index(trigger)];
    TriggerChange change;
    change.accepted = true;
    // Labels are flagged only when their text changes; raw values 1 and 2 both show "0 %".
    change.low_label = TriggerPercentText(values.low) != TriggerPercentText(range.low);
    change.high_label = TriggerPercentText(values.high) != TriggerPercentText(range.high);
    values = range;
    return change;
}

TriggerChange DeadZoneL2R2Model::Track(Trigger trigger, int low, int high) {
    if (read_only()) return {};
    return SetValues(trigger, {low, high});
}

TriggerChange DeadZoneL2R2Model::Reset(Trigger trigger) {
    if (read_only()) return {};
    TriggerChange change = SetValues(trigger, {kTriggerResetLow, kTriggerResetHigh});
    change.low_label = true;
    change.high_label = true;
    change.thumbs = true;
    return change;
}

EditorSaveOutcome DeadZoneL2R2Model::Save(Trigger trigger) {
    const std::size_t t = Index(trigger);
    const Range stored{std::clamp(values_[t].low, 0, kTriggerLowMax),
                       std::clamp(values_[t].high, kTriggerHighMin, static_cast<int>(kTriggerMax))};
    auto outcome = slot_.Save([&](EditorSlotValues slot) {
        slot.record.trigger_low[t].set(static_cast<uint16_t>(stored.low));
        slot.record.trigger_high_cut[t].set(static_cast<uint16_t>(kTriggerMax - stored.high));
    });
    // A failed save leaves the held values and the saved copies as they were.
    if (!outcome.saved) return outcome;
    outcome.values_changed = stored != values_[t];
    values_[t] = stored;
    saved_[t] = stored;
    return outcome;
}

EditorSaveOutcome DeadZoneL2R2Model::SaveAll() {
    auto outcome = Save(Trigger::kR2);
    outcome.Merge(Save(Trigger::kL2));
    return outcome;
}

bool DeadZoneL2R2Model::NeedsSavePrompt() const { return values_ != saved_; }

}  // namespace halvex
