/*
 * Checks the stick-curve editor: free functions that turn three segment widths and a dead zone
 * into stored floats and back, the plot and dead-zone picture geometry, and a CurveModel built
 * over the fixture's profile image and path source. The model reads slots 0 to 9 of stick_curve[1]
 * plus the stick sensitivity. Edits pass through coupling rules in which the locked segment
 * absorbs every change. They stay on screen until SaveCurve, SaveDeadZone or SaveAll stores them
 * in the record and the profile file. Reload drops unsaved edits, and a read-only profile refuses
 * every action except moving the lock.
 */
#include "editors/curve_model.h"

#include <bit>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "editors/editor_numbers.h"

namespace halvex {
namespace {

// Going by the expected points in CurvePlot, the plot lines sit 60 px in from the left and right
// of this box and 40 px in from its top and bottom.
constexpr QRect kPlotBox{830, 188, 426, 310};
// The outer dead-zone circle fills this whole box, so its edges are 150, 262, 394 (150 + 244) and
// 512 (262 + 250).
constexpr QRect kDeadZoneBox{150, 262, 244, 250};

using enum CurveSegment;

// Comparing raw bits fails on any one-ulp difference, which EXPECT_FLOAT_EQ would let through.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// The stored curve, written out again from the formulas: double arithmetic, one rounding to float
// per stored value.
std::array<uint32_t, 9> ExpectedSegmentBits(int s, int m, int b) {
    // f, e and h are the cumulative ends of the small, small+medium and all three segments as
    // fractions; for 33/33/34 they are 0.33, 0.66 and 1.0.
    const double f = s / 100.0;
    const double e = (s + m) / 100.0;
    const double h = (s + m + b) / 100.0;
    const double third = 1.0 / 3.0;
    // Three triples, one per segment: the width, 0.3333334 over the segment's span, then a third
    // term. For 33/33/34 the medium term is (2 − 0.66/0.33)/3 = 0 and slot 1 is 0.3333334/0.33 ≈
    // 1.0101012.
    const double values[9] = {
        s / 100.0, 0.3333334 / f, 0.0, m / 100.0, 0.3333334 / (e - f), (2.0 - e / (e - f)) * third,
        b / 100.0, 0.3333334 / (h - e), 1.0 - h / ((h - e) * 3.0),
    };
    std::array<uint32_t, 9> bits{};
    // Each value is computed wholly in double and cast once, so a second rounding step in the
    // encoder would change the bits.
    for (std::size_t i = 0; i < 9; ++i) bits[i] = Bits(static_cast<float>(values[i]));
    return bits;
}

// Slots 1 to 9 hold the curve and slot 0 the dead zone; raw() keeps the comparison bit-exact.
std::array<uint32_t, 9> StoredSegmentBits(const ProfileRecord& record) {
    std::array<uint32_t, 9> bits{};
    for (std::size_t i = 0; i < 9; ++i) bits[i] = record.stick_curve[1][1 + i].raw();
    return bits;
}

// Only the width slots 1, 4 and 7 are written; the other curve slots keep whatever the record
// already held.
void StoreWidths(ProfileRecord& record, float small, float medium, float big) {
    record.stick_curve[1][1].set(small);
    record.stick_curve[1][4].set(medium);
    record.stick_curve[1][7].set(big);
}

struct CurveFixture : EditorFixture {
    // Built fresh each time, so it reads the record as it stands at that moment.
    CurveModel Model() { return CurveModel(image, PathSource()); }
    // 33 / 33 / 34 and dead zone 2 as a new profile has them.
    void DefaultRecord() { ResetProfileToDefaults(); }
};

// ---- encoding and decoding ----

TEST(CurveEncoding, StoresTheFormulasRoundedOnceToFloat) {
    // Covers the even default, an uneven split and both extremes where one segment takes 98.
    for (const auto& widths : {std::array{33, 33, 34}, std::array{20, 30, 50}, std::array{1, 1, 98},
                               std::array{98, 1, 1}, std::array{45, 10, 45}}) {
        const auto stored = EncodeCurveSegments(widths);
        std::array<uint32_t, 9> bits{};
        for (std::size_t i = 0; i < 9; ++i) bits[i] = Bits(stored[i]);
        EXPECT_EQ(bits, ExpectedSegmentBits(widths[0], widths[1], widths[2]))
            << widths[0] << "/" << widths[1] << "/" << widths[2];
    }
}

TEST(CurveEncoding, KnownBitPatternsOfTheTwoReferenceCurves) {
    // Worked out by hand beside the formulas; c1 and c2 of 33/33/34 are exactly zero.
    const std::array<uint32_t, 9> even{0x3ea8f5c3, 0x3f814aff, 0, 0x3ea8f5c3, 0x3f814aff,
                                       0,          0x3eae147b, 0x3f7afafe, 0x3ca0a0a1};
    const std::array<uint32_t, 9> steep{0x3e4ccccd, 0x3fd55558, 0, 0x3e99999a, 0x3f8e38e5,
                                        0x3de38e39, 0x3f000000, 0x3f2aaaad, 0x3eaaaaab};
    EXPECT_EQ(ExpectedSegmentBits(33, 33, 34), even);
    EXPECT_EQ(ExpectedSegmentBits(20, 30, 50), steep);
    EXPECT_FLOAT_EQ(EncodeCurveSegments({33, 33, 34})[1], 1.0101012f);
}

TEST(CurveEncoding, DeadZoneIsAFractionOfFullTravel) {
    // 2 must equal 0.02 computed in double and rounded once, and 100 must land on exactly 1.0.
    EXPECT_EQ(Bits(EncodeDeadZone(2)), Bits(static_cast<float>(2 / 100.0)));
    EXPECT_EQ(Bits(EncodeDeadZone(0)), 0u);
    EXPECT_EQ(EncodeDeadZone(100), 1.0f);
}

// Truncating 0.29f straight from double gives 28, because 0.28999999165 × 100 is just under 29.
// Rounding the product to float first gives 29.0f, so 29 is shown. Foreign values such as 1.5f and
// −0.2f pass through unclamped as 150 and −20.
TEST(CurveDecoding, WidthsRoundToFloatBeforeTruncation) {
    struct Case {
        float stored;
        int shown;
    };
    const Case cases[] = {
        {0.33f, 33}, {0.34f, 34}, {0.29f, 29},  // 0.29f × 100 is 28.99999916 in double
        {0.57f, 57}, {0.01f, 1},  {0.98f, 98},  {0.0f, 0}, {1.5f, 150}, {-0.2f, -20},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeSegmentWidth(c.stored), c.shown) << c.stored;
    EXPECT_EQ(static_cast<int>(static_cast<double>(0.29f) * 100.0), 28) << "the case the rounding is for";
}

TEST(CurveDecoding, DeadZoneRoundsHalfUp) {
    struct Case {
        float stored;
        int shown;
    };
    const Case cases[] = {
        {0.02f, 2}, {0.0f, 0}, {0.019f, 2}, {0.014f, 1}, {0.025f, 3}, {1.0f, 100}, {0.994f, 99},
        {0.015f, 1},  // stored as 0.01499999966: no rounding to float here, unlike the widths
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeDeadZone(c.stored), c.shown) << c.stored;
}

// NaN decodes to 0 and infinities to ±kShownValueLimit, so the int conversion never sees an
// out-of-range double.
TEST(CurveDecoding, ForeignFloatsNeverBreakTheConversion) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(DecodeSegmentWidth(nan), 0);
    EXPECT_EQ(DecodeDeadZone(nan), 0);
    EXPECT_EQ(DecodeSegmentWidth(inf), kShownValueLimit);
    EXPECT_EQ(DecodeSegmentWidth(-inf), -kShownValueLimit);
    EXPECT_EQ(DecodeDeadZone(3e38f), kShownValueLimit);
}

// Compared as strings: "1.100" is below "1.52" because '1' < '5', "1.6" is above it, and "1.520"
// is above it as a longer string with the same start. An empty version is shown even though it
// sorts lowest.
TEST(CurveFirmware, SwitchShownByPlainTextComparison) {
    struct Case {
        const char* version;
        bool shown;
    };
    const Case cases[] = {{"1.51", false}, {"1.52", true}, {"1.6", true},  {"1.100", false},
                          {"", true},      {"1.5", false}, {"2.0", true},  {"1.520", true}};
    for (const auto& c : cases) EXPECT_EQ(SensitivitySwitchShown(QString::fromLatin1(c.version)), c.shown) << c.version;
}

// ---- geometry ----

TEST(CurvePlot, LinesFollowTheScreenValues) {
    // left 890, right 1196, top 228, bottom 458: W 306, H 230, y1 75, y2 151.
    const auto even = CurvePlotLines(kPlotBox, 33, 33);
    // x is truncated at each step from the previous truncated end: 890 + 100.98 → 990, then 990 +
    // 100.98 → 1090.
    EXPECT_EQ(even[0].from, QPoint(890, 458));
    EXPECT_EQ(even[0].to, QPoint(990, 383));    // 0.33 × 306 + 890 = 990.98
    EXPECT_EQ(even[1].from, QPoint(990, 383));
    EXPECT_EQ(even[1].to, QPoint(1090, 307));   // 0.33 × 306 + 990 = 1090.98
    // The big segment is drawn from the top-right corner back to the end of the medium line.
    EXPECT_EQ(even[2].from, QPoint(1196, 228));
    EXPECT_EQ(even[2].to, QPoint(1090, 307));
    EXPECT_EQ(even[0].color, (RgbColor{135, 213, 253}));
    EXPECT_EQ(even[1].color, (RgbColor{28, 247, 28}));
    EXPECT_EQ(even[2].color, (RgbColor{187, 42, 23}));

    // y stays 383 and 307 here as in the even case, so only x follows the widths.
    const auto steep = CurvePlotLines(kPlotBox, 20, 30);
    EXPECT_EQ(steep[0].to, QPoint(951, 383));   // 0.2 × 306 + 890 = 951.2
    EXPECT_EQ(steep[1].to, QPoint(1042, 307));  // 0.3 × 306 + 951 = 1042.8
}

TEST(CurvePlot, ForeignWidthsStayWithinDrawableCoordinates) {
    // Extreme widths in opposite directions must still give points within kPlotCoordinateLimit.
    const auto lines = CurvePlotLines(kPlotBox, kShownValueLimit, -kShownValueLimit);
    for (const auto& line : lines) {
        for (const QPoint p : {line.from, line.to}) {
            EXPECT_LE(std::abs(p.x()), kPlotCoordinateLimit);
            EXPECT_LE(std::abs(p.y()), kPlotCoordinateLimit);
        }
    }
}

TEST(CurvePlot, RepaintAreaCoversEveryLineWithItsPen) {
    const QRect area = CurvePlotRepaintArea(kPlotBox);
    // Once shrunk by 2 px, the repaint area must fit inside the box inset by 40, so it reaches at
    // most 2 px past that inner box.
    EXPECT_TRUE(kPlotBox.adjusted(40, 40, -40, -40).contains(area.adjusted(2, 2, -2, -2)));
    for (int small : {1, 33, 66, 98}) {
        // small + medium is always 99 here, so big is 1 and the lines sweep from nearly all-small
        // to nearly all-medium.
        for (const auto& line : CurvePlotLines(kPlotBox, small, 99 - small)) {
            for (const QPoint p : {line.from, line.to}) {
                // Each endpoint must lie at least 1 px inside the area, which leaves room for the
                // pen width.
                EXPECT_TRUE(area.adjusted(1, 1, -1, -1).contains(p)) << p.x() << "," << p.y();
            }
        }
    }
}

TEST(CurveDeadZonePicture, InnerCircleIsAnEvenPercentOfTheOuter) {
    // Box 150,262 244×250: centre 272,387; one percent is 2.44 × 2.5 pixels.
    struct Case {
        int dead_zone;
        PixelEdges inner;
    };
    // Dead zone 50 spans half the outer box: 50 × 2.44 / 2 = 61 px each side of x 272, giving 211
    // and 333.
    const Case cases[] = {
        {0, {272, 387, 272, 387}},    // a single point at the centre
        {1, {270, 385, 274, 390}},    // drawn as 2
        {2, {270, 385, 274, 390}},
        {3, {270, 385, 274, 390}},    // rounded down to 2
        {50, {211, 325, 333, 450}},
        {100, {150, 262, 394, 512}},  // the outer circle
        {-4, {272, 387, 272, 387}},   // foreign values draw as the nearer end
        {250, {150, 262, 394, 512}},
    };
    for (const auto& c : cases) {
        const auto shape = DeadZonePictureShape(kDeadZoneBox, c.dead_zone);
        EXPECT_EQ(shape.outer, (PixelEdges{150, 262, 394, 512}));
        EXPECT_EQ(shape.inner, c.inner) << c.dead_zone;
    }
    // A zero dead zone collapses to the centre point, and its rect is empty.
    EXPECT_TRUE(DeadZonePictureShape(kDeadZoneBox, 0).inner.rect().isEmpty());
}

TEST(CurveLook, SensitivityLabelsShowTheChosenSideInTheAccent) {
    // The second argument is the current sensitivity: 0 lights the low label, 1 the high one.
    EXPECT_EQ(SensitivityLabelColor(kSensitivityLow, 0), kSensitivityAccent);
    EXPECT_EQ(SensitivityLabelColor(kSensitivityHigh, 0), kTextWhite);
    EXPECT_EQ(SensitivityLabelColor(kSensitivityLow, 1), kTextWhite);
    EXPECT_EQ(SensitivityLabelColor(kSensitivityHigh, 1), kSensitivityAccent);
    EXPECT_EQ(kSensitivityAccent, (RgbColor{78, 156, 156}));
}

// ---- reading the record ----

TEST_F(CurveFixture, ShowsTheRecordAsStored) {
    StoreWidths(Record(), 0.33f, 0.33f, 0.34f);
    // Slot 0 is the dead zone, stored as a fraction of full travel.
    Record().stick_curve[1][0].set(0.02f);
    Sensitivity() = 0;
    auto model = Model();
    EXPECT_EQ(model.width(kSmall), 33);
    EXPECT_EQ(model.width(kMedium), 33);
    EXPECT_EQ(model.width(kBig), 34);
    EXPECT_EQ(model.dead_zone(), 2);
    EXPECT_EQ(model.sensitivity(), 0);
    // A freshly read model locks big, and the locked segment's controls are the disabled ones.
    EXPECT_EQ(model.locked_segment(), kBig);
    EXPECT_FALSE(model.enabled(kBig));
    EXPECT_TRUE(model.enabled(kSmall));
    EXPECT_FALSE(model.NeedsSavePrompt());

    // Reload re-reads the record, and 0.29f shows as 29 thanks to the float rounding in decoding.
    StoreWidths(Record(), 0.29f, 0.36f, 0.35f);
    model.Reload();
    EXPECT_EQ(model.width(kSmall), 29);
}

TEST_F(CurveFixture, ForeignWidthsAreShownAsReadWithSlidersClamped) {
    // NaN in the big slot decodes to 0, as in CurveDecoding.
    StoreWidths(Record(), 0.0f, 1.5f, std::numeric_limits<float>::quiet_NaN());
    auto model = Model();
    EXPECT_EQ(model.width(kSmall), 0);
    EXPECT_EQ(model.width(kMedium), 150);
    EXPECT_EQ(model.width(kBig), 0);
    // Slider positions are clamped to 1 to 98 while the widths show the decoded values; the clamp
    // alone does not count as an edit.
    EXPECT_EQ(model.position(kSmall), 1);
    EXPECT_EQ(model.position(kMedium), 98);
    EXPECT_EQ(model.position(kBig), 1);
    EXPECT_FALSE(model.NeedsSavePrompt());
}

// ---- coupling, release and spin rules ----

struct WidthCase {
    const char* name;
    // Widths stored before Reload, in small, medium, big order.
    std::array<int, 3> start;
    // The segment that absorbs changes and whose slider is disabled.
    CurveSegment locked;
    CurveSegment moved;
    int to;                       // slider position (Track) or step (Spin)
    // Whether the model takes the action at all.
    bool accepted;
    // Widths expected after the action.
    std::array<int, 3> after;
};

// Stores the widths as fractions, re-reads them, then locks. Lock on the segment already locked is
// refused, so its result is ignored.
void Start(CurveModel& model, EditorFixture& fixture, const std::array<int, 3>& widths, CurveSegment locked) {
    StoreWidths(fixture.Record(), widths[0] / 100.0f, widths[1] / 100.0f, widths[2] / 100.0f);
    model.Reload();
    (void)model.Lock(locked);
}

std::array<int, 3> Widths(const CurveModel& model) {
    return {model.width(kSmall), model.width(kMedium), model.width(kBig)};
}

TEST_F(CurveFixture, CouplingRuleKeepsEveryWidthWithinOneToNinetyEight) {
    // The locked segment takes the opposite change. Dragging small from 33 to 90 with big locked
    // would leave big at −23, so small stops at 100 − 33 − 1 = 66. With medium locked, big going
    // from 50 to 40 gives medium 40.
    const WidthCase cases[] = {
        {"big locked at 1, small dragged to 80", {66, 33, 1}, kBig, kSmall, 80, true, {66, 33, 1}},
        {"one large step from 33/33/34 to 90", {33, 33, 34}, kBig, kSmall, 90, true, {66, 33, 1}},
        {"small dragged down gives to big", {33, 33, 34}, kBig, kSmall, 10, true, {10, 33, 57}},
        {"medium locked takes the change", {20, 30, 50}, kMedium, kBig, 40, true, {20, 40, 40}},
        {"small locked, medium to the top", {20, 30, 50}, kSmall, kMedium, 98, true, {1, 49, 50}},
        {"the locked slider does nothing", {33, 33, 34}, kBig, kBig, 10, false, {33, 33, 34}},
        {"a position below the range counts as 1", {33, 33, 34}, kBig, kMedium, -5, true, {33, 1, 66}},
    };
    for (const auto& c : cases) {
        auto model = Model();
        Start(model, *this, c.start, c.locked);
        const auto change = model.Track(c.moved, c.to);
        EXPECT_EQ(change.accepted, c.accepted) << c.name;
        EXPECT_EQ(Widths(model), c.after) << c.name;
        // After every Track the sliders show exactly the widths, so a clamped drag moves the
        // slider back.
        for (CurveSegment s : kCurveSegments) {
            EXPECT_EQ(model.position(s), model.width(s)) << c.name;
        }
    }
}

TEST_F(CurveFixture, DragSetBackTellsTheSliderToMove) {
    auto model = Model();
    Start(model, *this, {33, 33, 34}, kBig);
    const auto change = model.Track(kSmall, 90);
    // segments[i] marks which sliders must be redrawn: small snaps back from 90 to 66, big changed
    // from 34 to 1, and medium is untouched.
    EXPECT_TRUE(change.segments[0]) << "slider at 90 must go back to 66";
    EXPECT_TRUE(change.segments[2]);
    EXPECT_FALSE(change.segments[1]);
    EXPECT_TRUE(change.plot);

    // Tracking to the width the model already holds is accepted but moves nothing, so the plot
    // needs no repaint.
    const auto again = model.Track(kSmall, 66);
    EXPECT_TRUE(again.accepted);
    EXPECT_FALSE(again.plot) << "nothing moved, nothing to repaint";
}

TEST_F(CurveFixture, ReleaseBeyondTheLimitReturnsToTheLabel) {
    auto model = Model();
    Start(model, *this, {33, 33, 34}, kBig);
    // Release acts only past the limit. At 66 the drag was reachable and is not accepted. At 67
    // big would reach 0, so the slider and width return to the unchanged 33 rather than clamping
    // as Track does.
    EXPECT_FALSE(model.Release(kSmall, 66).accepted) << "66 + 33 leaves 1 for big";
    const auto back = model.Release(kSmall, 67);
    EXPECT_TRUE(back.accepted);
    EXPECT_TRUE(back.segments[0]);
    EXPECT_EQ(model.position(kSmall), 33);
    EXPECT_EQ(model.width(kSmall), 33);
    EXPECT_FALSE(model.Release(kBig, 90).accepted) << "the locked slider";
}

TEST_F(CurveFixture, SpinStepsMoveTheLockedSegmentTheOtherWay) {
    // A spin moves the chosen segment by the step and the locked one the other way. It is refused
    // when any width would leave 1 to 98, as with 66/33/1 where big would reach 0.
    const WidthCase cases[] = {
        {"up refused when big would reach 0", {66, 33, 1}, kBig, kSmall, +1, false, {66, 33, 1}},
        {"down from 66 gives big 2", {66, 33, 1}, kBig, kSmall, -1, true, {65, 33, 2}},
        {"the locked spin does nothing", {33, 33, 34}, kBig, kBig, +1, false, {33, 33, 34}},
        {"down refused at 1", {1, 33, 66}, kBig, kSmall, -1, false, {1, 33, 66}},
        {"medium up, small locked", {20, 30, 50}, kSmall, kMedium, +1, true, {19, 31, 50}},
        {"big up, medium locked", {20, 30, 50}, kMedium, kBig, +1, true, {20, 29, 51}},
    };
    for (const auto& c : cases) {
        auto model = Model();
        Start(model, *this, c.start, c.locked);
        const auto change = model.Spin(c.moved, c.to);
        EXPECT_EQ(change.accepted, c.accepted) << c.name;
        EXPECT_EQ(change.plot, c.accepted) << c.name;
        EXPECT_EQ(Widths(model), c.after) << c.name;
    }
}

TEST_F(CurveFixture, FirstEditOfAForeignRecordAppliesTheRulesToTheSliders) {
    // The small slider shows 1 while the width reads 0, so the step starts from 1: small becomes 2
    // and the locked big gives up one to 49.
    StoreWidths(Record(), 0.0f, 0.5f, 0.5f);  // sums to 100 only if small counted 0
    auto model = Model();
    EXPECT_TRUE(model.Spin(kSmall, +1).accepted);
    EXPECT_EQ(Widths(model), (std::array{2, 50, 49}));
}

TEST_F(CurveFixture, LockSelectorsMoveTheLockWithoutChangingValues) {
    auto model = Model();
    Start(model, *this, {20, 30, 50}, kBig);
    // Locking the segment that is already locked is refused.
    EXPECT_FALSE(model.Lock(kBig).accepted);
    const auto change = model.Lock(kSmall);
    // locks reports that the lock selectors need redrawing; the widths and save prompt stay as
    // they were.
    EXPECT_TRUE(change.locks);
    EXPECT_FALSE(model.enabled(kSmall));
    EXPECT_TRUE(model.enabled(kBig));
    EXPECT_EQ(Widths(model), (std::array{20, 30, 50}));
    EXPECT_FALSE(model.NeedsSavePrompt());
}

// ---- dead zone, sensitivity, reset ----

TEST_F(CurveFixture, DeadZoneStepsStayWithinZeroToHundred) {
    struct Case {
        float stored;
        int step;
        bool accepted;
        int after;
    };
    // Values step only within 0 to 100; a foreign 2.5f reads as 250 and even a step down is
    // refused.
    const Case cases[] = {{0.0f, -1, false, 0}, {1.0f, +1, false, 100}, {0.0f, +1, true, 1},
                          {1.0f, -1, true, 99}, {0.02f, -1, true, 1},   {2.5f, -1, false, 250}};
    for (const auto& c : cases) {
        Record().stick_curve[1][0].set(c.stored);
        auto model = Model();
        const auto change = model.SpinDeadZone(c.step);
        EXPECT_EQ(change.accepted, c.accepted) << c.stored << " " << c.step;
        // The dead_zone flag follows acceptance, so a refused step redraws nothing.
        EXPECT_EQ(change.dead_zone, c.accepted);
        EXPECT_EQ(model.dead_zone(), c.after);
    }
}

TEST_F(CurveFixture, SensitivitySnapsToAnEnd) {
    Sensitivity() = 1;
    auto model = Model();
    // The sensitivity flag reports which control must be redrawn.
    EXPECT_TRUE(model.SetSensitivity(0).sensitivity);
    EXPECT_EQ(model.sensitivity(), 0);
    EXPECT_TRUE(model.NeedsSavePrompt()) << "only the sensitivity changed";
    (void)model.SetSensitivity(7);
    EXPECT_EQ(model.sensitivity(), 1);
    EXPECT_FALSE(model.NeedsSavePrompt());
}

TEST_F(CurveFixture, ResetsRestoreDefaultsOnScreenOnly) {
    StoreWidths(Record(), 0.2f, 0.3f, 0.5f);
    Record().stick_curve[1][0].set(0.1f);
    const ProfileRecord before = Record();
    auto model = Model();
    (void)model.Lock(kSmall);
    // Resetting also moves the lock back to big, hence the locks flag.
    const auto curve = model.ResetCurve();
    EXPECT_TRUE(curve.plot);
    EXPECT_TRUE(curve.locks);
    EXPECT_EQ(Widths(model), (std::array{33, 33, 34}));
    EXPECT_EQ(model.locked_segment(), kBig);
    EXPECT_TRUE(model.ResetDeadZone().dead_zone);
    EXPECT_EQ(model.dead_zone(), 2);
    // Resets touch only the model; the record keeps every byte until a Save.
    EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0);
    EXPECT_TRUE(model.NeedsSavePrompt());
}

// ---- saving ----

TEST_F(CurveFixture, SaveCurveStoresTheNineValuesAndTheSensitivity) {
    DefaultRecord();
    Record().stick_curve[1][0].set(0.05f);
    Sensitivity() = 1;
    auto model = Model();
    // Big locked: dragging small to 20 gives 20/33/47, then with medium locked big to 50 gives
    // 20/30/50.
    Start(model, *this, {33, 33, 34}, kBig);
    (void)model.Track(kSmall, 20);  // 20 / 33 / 47
    (void)model.Lock(kMedium);
    (void)model.Track(kBig, 50);    // 20 / 30 / 50
    (void)model.SetSensitivity(0);
    (void)model.SpinDeadZone(+1);   // not saved by the curve Save
    const ProfileRecord before = Record();

    const auto outcome = model.SaveCurve();
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.file, EditorFileWrite::kWritten);
    EXPECT_EQ(StoredSegmentBits(Record()), ExpectedSegmentBits(20, 30, 50));
    EXPECT_EQ(Sensitivity(), 0);
    EXPECT_EQ(Record().stick_curve[1][0].get(), 0.05f);
    // The record may differ from the snapshot only within the range given; slot 0 keeps 0.05, as
    // checked above.
    ExpectOnlyChanged(before, Record(), 44, 80);
    EXPECT_TRUE(model.NeedsSavePrompt()) << "the dead zone is still unsaved";

    // The profile file on disk must carry the same curve bits and sensitivity as the record.
    const auto file = ReadFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(StoredSegmentBits(file->record), ExpectedSegmentBits(20, 30, 50));
    EXPECT_EQ(file->stick_sensitivity, 0);
}

TEST_F(CurveFixture, SaveDeadZoneStoresOnlyValueZeroAndTheSensitivity) {
    DefaultRecord();
    auto model = Model();
    (void)model.SpinDeadZone(+1);
    (void)model.Track(kSmall, 50);
    (void)model.SetSensitivity(0);
    const ProfileRecord before = Record();
    EXPECT_TRUE(model.SaveDeadZone().saved);
    // Dead zone 2 plus one step is 3, stored as 3/100 rounded once to float.
    EXPECT_EQ(Bits(Record().stick_curve[1][0].get()), Bits(static_cast<float>(3 / 100.0)));
    // Only value zero may change, although the widths were edited too.
    ExpectOnlyChanged(before, Record(), 40, 44);
    EXPECT_EQ(Sensitivity(), 0);
    EXPECT_TRUE(model.NeedsSavePrompt()) << "the widths are still unsaved";
    EXPECT_TRUE(model.SaveCurve().saved);
    EXPECT_FALSE(model.NeedsSavePrompt());
}

TEST_F(CurveFixture, EachSaveWritesTheFileWithWhatItStored) {
    DefaultRecord();
    auto model = Model();
    (void)model.Spin(kMedium, -1);
    (void)model.SpinDeadZone(+1);
    EXPECT_EQ(model.SaveCurve().file, EditorFileWrite::kWritten);
    auto file = ReadFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(StoredSegmentBits(file->record), ExpectedSegmentBits(33, 32, 35));
    // The curve Save left slot 0 at the default, so the stepped dead zone is not in the file yet.
    EXPECT_EQ(file->record.stick_curve[1][0].get(), 0.02f) << "the dead zone waits for its own Save";
    EXPECT_EQ(model.SaveDeadZone().file, EditorFileWrite::kWritten);
    file = ReadFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(Bits(file->record.stick_curve[1][0].get()), Bits(static_cast<float>(3 / 100.0)));
}

TEST_F(CurveFixture, YesWritesTheFileTwiceWithIdenticalContent) {
    DefaultRecord();
    auto model = Model();
    (void)model.Spin(kMedium, +1);
    (void)model.SpinDeadZone(-1);
    (void)model.SetSensitivity(0);
    int writes = 0;
    QByteArray first;
    // The hook runs each time the file path is fetched. On the second fetch it captures the bytes
    // of the first write.
    path_hook = [&] {
        if (writes++ == 1) first = FileBytes();
        return path;
    };
    const auto yes = model.SaveAll();
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(yes.saved);
    EXPECT_EQ(yes.file, EditorFileWrite::kWritten);
    EXPECT_FALSE(first.isEmpty());
    // The first write already equals the final file, so both writes carry the full set of edits.
    EXPECT_EQ(first, FileBytes());
    const auto file = ReadFile();
    ASSERT_TRUE(file.has_value());
    // Medium up one with big locked gives 33/34/33; the dead zone 2 − 1 is 1.
    EXPECT_EQ(StoredSegmentBits(file->record), ExpectedSegmentBits(33, 34, 33));
    EXPECT_EQ(file->record.stick_curve[1][0].get(), static_cast<float>(1 / 100.0));
    EXPECT_EQ(file->stick_sensitivity, 0);
    EXPECT_FALSE(model.NeedsSavePrompt());
}

TEST_F(CurveFixture, SavingClampsForeignValuesToTheSliderRanges) {
    // Small reads 0, the dead zone −30 and the sensitivity 9, all outside the controls' ranges.
    StoreWidths(Record(), 0.0f, 0.5f, 0.5f);
    Record().stick_curve[1][0].set(-0.3f);
    Sensitivity() = 9;
    auto model = Model();
    EXPECT_EQ(model.width(kSmall), 0);
    const auto outcome = model.SaveCurve();
    // values_changed reports that saving had to clamp. Small went to 1, so the stored curve is
    // 1/50/50 and every slot is finite.
    EXPECT_TRUE(outcome.values_changed);
    EXPECT_EQ(StoredSegmentBits(Record()), ExpectedSegmentBits(1, 50, 50));
    for (std::size_t i = 1; i < 10; ++i) EXPECT_TRUE(std::isfinite(Record().stick_curve[1][i].get())) << i;
    EXPECT_EQ(model.width(kSmall), 1);
    EXPECT_EQ(Sensitivity(), 1);
    EXPECT_TRUE(model.SaveDeadZone().values_changed);
    // The dead zone −30 is clamped to 0 on its own Save.
    EXPECT_EQ(Record().stick_curve[1][0].get(), 0.0f);
    EXPECT_EQ(model.dead_zone(), 0);
    EXPECT_FALSE(model.NeedsSavePrompt());
}

TEST_F(CurveFixture, MakerProfileRefusesEveryChangeButTheLock) {
    // This name makes the model read-only.
    SetName("Pro ZELVO tuning");
    DefaultRecord();
    WriteFile();
    const QByteArray file_before = FileBytes();
    const ProfileRecord before = Record();
    auto model = Model();
    EXPECT_TRUE(model.read_only());
    EXPECT_FALSE(model.Track(kSmall, 50).accepted);
    EXPECT_FALSE(model.Release(kSmall, 90).accepted);
    EXPECT_FALSE(model.Spin(kSmall, +1).accepted);
    EXPECT_FALSE(model.SpinDeadZone(+1).accepted);
    EXPECT_FALSE(model.SetSensitivity(0).accepted);
    EXPECT_FALSE(model.ResetCurve().accepted);
    EXPECT_FALSE(model.ResetDeadZone().accepted);
    // Moving the lock changes no stored value, so it is still allowed.
    EXPECT_TRUE(model.Lock(kSmall).accepted);
    EXPECT_FALSE(model.SaveCurve().saved);
    EXPECT_FALSE(model.SaveDeadZone().saved);
    EXPECT_FALSE(model.SaveAll().saved);
    EXPECT_FALSE(model.NeedsSavePrompt());
    EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0);
    EXPECT_EQ(FileBytes(), file_before);
}

TEST_F(CurveFixture, ArrivalRereadsAndDropsEdits) {
    DefaultRecord();
    auto model = Model();
    (void)model.Lock(kSmall);
    (void)model.Track(kMedium, 50);
    (void)model.SpinDeadZone(+5);
    // Reload drops the lock change and the width and dead-zone edits together.
    model.Reload();
    EXPECT_EQ(Widths(model), (std::array{33, 33, 34}));
    EXPECT_EQ(model.dead_zone(), 2);
    EXPECT_EQ(model.locked_segment(), kBig);
    EXPECT_FALSE(model.NeedsSavePrompt());
}

}  // namespace
}  // namespace halvex
