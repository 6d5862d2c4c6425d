/*
 * Checks DeadZoneL2R2Model, which keeps a low and a high value for each of the L2 and R2 triggers.
 * They are read from trigger_low and trigger_high_cut, where high = 4095 − cut, and shown as whole
 * percents. Edits come in through Track, or through TrackFrom with a RangeSliderModel the model
 * has placed its values on. Save stores one trigger's two fields and writes the profile file, and
 * SaveAll saves R2 then L2. Values outside the slider limits are shown as read, cannot be dragged
 * until Reset, and are clamped to kTriggerLowMax and kTriggerHighMin when saved.
 */
#include "editors/dead_zone_l2r2_model.h"

#include "editor_fixture.h"

namespace halvex {
namespace {

using enum Trigger;

struct TriggerFixture : EditorFixture {
    DeadZoneL2R2Model Model() { return DeadZoneL2R2Model(image, PathSource()); }

    // Record fields of a trigger: low and the cut off the top.
    void Store(Trigger t, uint16_t low, uint16_t high_cut) {
        // Record arrays are indexed by trigger, with L2 at 0 and R2 at 1.
        Record().trigger_low[static_cast<std::size_t>(t)].set(low);
        Record().trigger_high_cut[static_cast<std::size_t>(t)].set(high_cut);
    }

    // The slider of the screen: 376 × 46 with a 30 × 46 thumb.
    static RangeSliderModel Slider(const DeadZoneL2R2Model& model, Trigger t) {
        RangeSliderModel slider;
        slider.SetClientSize(QSize(376, 46));
        slider.SetThumbPictureSize(QSize(30, 46));
        // PlaceOn copies the trigger's values into the slider, and also its read-only state (see
        // MakerProfileRefusesEverything).
        model.PlaceOn(t, slider);
        return slider;
    }
    // Drags one thumb to x and hands the slider's values to the model, as the screen does.
    static TriggerChange Drag(DeadZoneL2R2Model& model, RangeSliderModel& slider, Trigger t, bool low_thumb, int x) {
        slider.Press((low_thumb ? slider.lowThumb() : slider.highThumb()).center());
        // A move that raises no notices means the thumb did not move, and the model is then never
        // asked.
        const bool tracked = !slider.Move(QPoint(x, 20)).notices.empty();
        (void)slider.Release();
        // An empty TriggerChange reports not accepted.
        return tracked ? model.TrackFrom(t, slider) : TriggerChange{};
    }
};

TEST(TriggerPercent, RoundsToWholePercent) {
    struct Case {
        int value;
        int percent;
        const char* text;
    };
    // Percent is value × 100 / 4095 plus one half, truncated toward zero: 2028 gives 49.52 + 0.5 →
    // 50 and 1371 gives 33.48 + 0.5 → 33. A negative value rounds up, so −61440 gives −1500.37 +
    // 0.5 → −1499.
    const Case cases[] = {{0, 0, "0 %"},       {1351, 33, "33 %"},  {2048, 50, "50 %"},   {4095, 100, "100 %"},
                          {20, 0, "0 %"},      {21, 1, "1 %"},      {1371, 33, "33 %"},   {2028, 50, "50 %"},
                          {-61440, -1499, "-1499 %"}, {65535, 1600, "1600 %"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TriggerPercent(c.value), c.percent) << c.value;
        EXPECT_EQ(TriggerPercentText(c.value), QString::fromLatin1(c.text)) << c.value;
    }
}

TEST(TriggerLimits, SaveRangesAreTheValuesADragCanLeave) {
    // The slider's own percent rule decides: the low thumb stops above 33, the high below 50.
    RangeSliderModel slider;
    // The slider's own Percent rule is used here, not TriggerPercent.
    slider.SetMaximum(kTriggerMax);
    // kTriggerLowMax is the largest value still at 33 % or less, and kTriggerHighMin the smallest
    // at 50 % or more.
    EXPECT_LE(slider.Percent(kTriggerLowMax), 33);
    EXPECT_GT(slider.Percent(kTriggerLowMax + 1), 33);
    EXPECT_GE(slider.Percent(kTriggerHighMin), 50);
    EXPECT_LT(slider.Percent(kTriggerHighMin - 1), 50);
}

TEST_F(TriggerFixture, ReadsTheFourValuesAsStored) {
    struct Case {
        const char* name;
        uint16_t low;
        uint16_t cut;
        int shown_low;
        int shown_high;
        const char* low_text;
        const char* high_text;
    };
    // High is 4095 minus the cut: 4095 − 2047 = 2048 and 4095 − 3000 = 1095, shown as 27 %. A cut
    // of 65535 gives −61440.
    const Case cases[] = {
        {"all zero: no dead zone, full travel", 0, 0, 0, 4095, "0 %", "100 %"},
        {"a third and a half", 1351, 2047, 1351, 2048, "33 %", "50 %"},
        {"outside the slider limits", 2000, 3000, 2000, 1095, "49 %", "27 %"},
        {"a cut beyond the scale", 0, 65535, 0, -61440, "0 %", "-1499 %"},
    };
    for (const auto& c : cases) {
        Store(kR2, c.low, c.cut);
        auto model = Model();
        EXPECT_EQ(model.low(kR2), c.shown_low) << c.name;
        EXPECT_EQ(model.high(kR2), c.shown_high) << c.name;
        EXPECT_EQ(model.lowText(kR2), QString::fromLatin1(c.low_text)) << c.name;
        EXPECT_EQ(model.highText(kR2), QString::fromLatin1(c.high_text)) << c.name;
        // L2 was never stored, so its zeros read as no dead zone and full travel.
        EXPECT_EQ(model.low(kL2), 0);
        EXPECT_EQ(model.high(kL2), 4095);
        EXPECT_FALSE(model.NeedsSavePrompt()) << c.name;
    }
}

TEST_F(TriggerFixture, DragsSnapBackAtTheSliderLimits) {
    auto model = Model();
    auto slider = Slider(model, kL2);
    // Dragging the low thumb to the far right stops at kTriggerLowMax, 1351 or 33 %.
    const auto far_right = Drag(model, slider, kL2, true, 375);
    EXPECT_TRUE(far_right.low_label);
    EXPECT_FALSE(far_right.high_label) << "its text did not change";
    EXPECT_EQ(model.low(kL2), 1351);
    EXPECT_EQ(model.lowText(kL2), QStringLiteral("33 %"));

    (void)Drag(model, slider, kL2, false, 0);
    EXPECT_EQ(model.high(kL2), 2048);
    EXPECT_EQ(model.highText(kL2), QStringLiteral("50 %"));
    EXPECT_EQ(model.low(kR2), 0) << "the other trigger is untouched";
    EXPECT_TRUE(model.NeedsSavePrompt());
}

TEST_F(TriggerFixture, LabelsChangeOnlyWhenTheirTextDoes) {
    auto model = Model();
    // Label flags follow the text, not the value: 10 is still "0 %", while 30 gives 0.73 + 0.5 →
    // "1 %".
    EXPECT_FALSE(model.Track(kL2, 10, 4095).low_label) << "10 is still 0 %";
    EXPECT_TRUE(model.Track(kL2, 30, 4095).low_label);
    const auto both = model.Track(kL2, 400, 3000);
    EXPECT_TRUE(both.low_label);
    EXPECT_TRUE(both.high_label);
    EXPECT_EQ(model.low(kL2), 400);
}

TEST_F(TriggerFixture, LowOutsideTheLimitCannotBeDraggedUntilReset) {
    // 1500 is above kTriggerLowMax and shows as 36.63 + 0.5 → 37 %.
    Store(kL2, 1500, 0);
    auto model = Model();
    auto slider = Slider(model, kL2);
    EXPECT_FALSE(Drag(model, slider, kL2, true, 0).accepted);
    EXPECT_EQ(model.low(kL2), 1500);
    EXPECT_EQ(model.lowText(kL2), QStringLiteral("37 %"));

    // Reset restores 0 and 4095 on screen only and asks for both thumbs and labels to be redrawn.
    const auto reset = model.Reset(kL2);
    EXPECT_TRUE(reset.thumbs);
    EXPECT_TRUE(reset.low_label);
    EXPECT_TRUE(reset.high_label);
    EXPECT_EQ(model.low(kL2), 0);
    EXPECT_EQ(model.high(kL2), 4095);
    EXPECT_EQ(Record().trigger_low[0].get(), 1500) << "nothing stored until a Save";
    // The slider must be placed again so that it starts from the reset values.
    model.PlaceOn(kL2, slider);
    EXPECT_TRUE(Drag(model, slider, kL2, true, 60).accepted);
    EXPECT_GT(model.low(kL2), 0);
}

TEST_F(TriggerFixture, SaveWritesOnlyItsTriggersTwoFields) {
    struct Case {
        Trigger trigger;
        std::size_t low_offset;
        std::size_t cut_offset;
    };
    // Each stored field is read as two little-endian bytes at the listed offsets, and every other
    // byte of the record must be unchanged.
    for (const Case c : {Case{kL2, 1136, 1140}, Case{kR2, 1138, 1142}}) {
        ResetProfileToDefaults();
        auto model = Model();
        (void)model.Track(kL2, 300, 3500);
        (void)model.Track(kR2, 600, 3000);
        const ProfileRecord before = Record();
        const auto outcome = model.Save(c.trigger);
        EXPECT_EQ(outcome.file, EditorFileWrite::kWritten);
        // Both pairs lie within the slider limits, so nothing was clamped.
        EXPECT_FALSE(outcome.values_changed);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&Record());
        const int low = c.trigger == kL2 ? 300 : 600;
        const int high = c.trigger == kL2 ? 3500 : 3000;
        EXPECT_EQ(bytes[c.low_offset] | bytes[c.low_offset + 1] << 8, low);
        EXPECT_EQ(bytes[c.cut_offset] | bytes[c.cut_offset + 1] << 8, 4095 - high);
        for (std::size_t i = 0; i < sizeof(ProfileRecord); ++i) {
            const bool own = i == c.low_offset || i == c.low_offset + 1 || i == c.cut_offset || i == c.cut_offset + 1;
            if (!own) {
                ASSERT_EQ(bytes[i], reinterpret_cast<const uint8_t*>(&before)[i]) << "byte " << i;
            }
        }
        EXPECT_TRUE(model.NeedsSavePrompt()) << "the other trigger's edits stay unsaved";
        const auto file = ReadFile();
        ASSERT_TRUE(file.has_value());
        // The written file must match the record byte for byte.
        EXPECT_EQ(std::memcmp(&file->record, &Record(), sizeof(ProfileRecord)), 0);
    }
}

TEST_F(TriggerFixture, FullTravelStoresAZeroCut) {
    Store(kR2, 0, 500);
    auto model = Model();
    (void)model.Reset(kR2);
    EXPECT_TRUE(model.Save(kR2).saved);
    // Full travel, high 4095, is stored as a cut of 0.
    EXPECT_EQ(Record().trigger_high_cut[1].get(), 0);
    EXPECT_FALSE(model.NeedsSavePrompt());
}

TEST_F(TriggerFixture, YesSavesR2ThenL2WritingTheFileTwice) {
    auto model = Model();
    (void)model.Track(kL2, 100, 4000);
    (void)model.Track(kR2, 200, 3900);
    int writes = 0;
    std::optional<ProfileFileContent> first;
    path_hook = [&] {
        // The second path fetch happens after the first write, which is captured here.
        if (writes++ == 1) first = ReadFile();
        return path;
    };
    const auto yes = model.SaveAll();
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(yes.file, EditorFileWrite::kWritten);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->record.trigger_low[1].get(), 200) << "R2 is in the first write";
    EXPECT_EQ(first->record.trigger_low[0].get(), 0) << "L2 comes second";
    const auto last = ReadFile();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->record.trigger_low[0].get(), 100);
    // 4095 − 4000 = 95.
    EXPECT_EQ(last->record.trigger_high_cut[0].get(), 95);
    EXPECT_FALSE(model.NeedsSavePrompt());
}

TEST_F(TriggerFixture, SavingClampsForeignValuesToTheSliderRanges) {
    // 1500 is above kTriggerLowMax and the high of 1095 is below kTriggerHighMin, so both are
    // clamped.
    Store(kL2, 1500, 3000);  // low 37 %, high 1095
    // The high reads as −61440, and both values clamp to the same limits as L2.
    Store(kR2, 40000, 65535);
    auto model = Model();
    const auto l2 = model.Save(kL2);
    EXPECT_TRUE(l2.values_changed);
    EXPECT_EQ(Record().trigger_low[0].get(), kTriggerLowMax);
    EXPECT_EQ(Record().trigger_high_cut[0].get(), 4095 - kTriggerHighMin);
    EXPECT_EQ(model.low(kL2), kTriggerLowMax);
    EXPECT_EQ(model.high(kL2), kTriggerHighMin);
    (void)model.Save(kR2);
    EXPECT_EQ(Record().trigger_low[1].get(), kTriggerLowMax);
    EXPECT_EQ(Record().trigger_high_cut[1].get(), 4095 - kTriggerHighMin);
    EXPECT_FALSE(model.NeedsSavePrompt());
}

TEST_F(TriggerFixture, SlotWithoutNameSavesTheImageOnly) {
    // An empty path means the slot has no file, so Save updates the image only and reports
    // kNoFile.
    path.clear();
    auto model = Model();
    (void)model.Track(kL2, 100, 4000);
    const auto outcome = model.Save(kL2);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.file, EditorFileWrite::kNoFile);
    EXPECT_EQ(Record().trigger_low[0].get(), 100);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(TriggerFixture, MakerProfileRefusesEverything) {
    // This name makes the model and the slider read-only.
    SetName(QStringLiteral("ZELVO Arena"));
    Store(kL2, 100, 100);
    WriteFile();
    const QByteArray file_before = FileBytes();
    auto model = Model();
    EXPECT_TRUE(model.read_only());
    auto slider = Slider(model, kL2);
    EXPECT_FALSE(Drag(model, slider, kL2, true, 200).accepted) << "the slider is read-only";
    EXPECT_FALSE(model.Track(kL2, 500, 3000).accepted);
    EXPECT_FALSE(model.Reset(kL2).accepted);
    EXPECT_FALSE(model.Save(kL2).saved);
    EXPECT_FALSE(model.SaveAll().saved);
    EXPECT_EQ(model.low(kL2), 100);
    EXPECT_FALSE(model.NeedsSavePrompt());
    EXPECT_EQ(FileBytes(), file_before);
}

TEST_F(TriggerFixture, ArrivalRereadsAndDropsEdits) {
    Store(kR2, 300, 300);
    auto model = Model();
    (void)model.Track(kR2, 900, 2500);
    // Changing the record after the edit stands in for the pad's memory being read again, and
    // Reload must show these new values.
    Store(kR2, 400, 400);  // the pad's memory as read again
    model.Reload();
    EXPECT_EQ(model.low(kR2), 400);
    // 4095 − 400 = 3695.
    EXPECT_EQ(model.high(kR2), 3695);
    EXPECT_FALSE(model.NeedsSavePrompt());
}

}  // namespace
}  // namespace halvex
