#pragma once
// Rules of the stick-curve editor (CCurve): the three segment widths with one segment locked, the
// dead zone, the sensitivity switch, how they are read from and stored into the second stick curve
// of the active record, and the geometry of the curve plot and the dead-zone picture.
//
// Handlers return a CurveChange telling the screen what to refresh; a refused request returns an
// empty one. The rules work on the slider positions, which the sliders keep within 1..98, so
// values read from a foreign record are shown as read and never overflow a computation.

#include <array>
#include <cstdint>

#include <QPoint>
#include <QRect>
#include <QString>

#include "editors/editor_slot.h"
#include "profile/controller_image.h"

namespace halvex {

// Values of locked_segment.
enum class CurveSegment { kSmall = 1, kMedium = 2, kBig = 3 };
inline constexpr std::array<CurveSegment, 3> kCurveSegments{CurveSegment::kSmall, CurveSegment::kMedium,
                                                            CurveSegment::kBig};

inline constexpr int kSegmentMin = 1;
inline constexpr int kSegmentMax = 98;
inline constexpr int kSegmentTotal = 100;
inline constexpr std::array<int, 3> kDefaultSegmentWidths{33, 33, 34};
inline constexpr CurveSegment kDefaultLockedSegment = CurveSegment::kBig;
inline constexpr int kDeadZoneMin = 0;
inline constexpr int kDeadZoneMax = 100;
inline constexpr int kDefaultDeadZone = 2;
inline constexpr int kSensitivityLow = 0;
inline constexpr int kSensitivityHigh = 1;

// The editor works on the second stick curve of the record: dead zone, then (width, slope,
// offset) for each segment.
inline constexpr std::size_t kEditedStickCurve = 1;
inline constexpr std::size_t kCurveDeadZoneValue = 0;
inline constexpr std::size_t kCurveSegmentValues = 9;  // values 1..9
static_assert(sizeof(StickCurve) == 40 && offsetof(ProfileRecord, stick_curve) == 0,
              "the edited curve is record bytes 40..79");

// The slopes use this seven-decimal constant, which is not one third; c2 uses the exact third.
inline constexpr double kSlopeNumerator = 0.3333334;
inline constexpr double kOneThird = 1.0 / 3.0;

// Values 1..9 of the curve (w1, k1, c1, w2, k2, c2, w3, k3, c3) for widths in percent, computed
// in double and rounded to float only here. Widths must be 1..98 (CurveModel clamps them).
[[nodiscard]] std::array<float, kCurveSegmentValues> EncodeCurveSegments(const std::array<int, 3>& widths);
[[nodiscard]] float EncodeDeadZone(int dead_zone);
// width × 100 rounded to float before truncation, so a stored 0.29 reads as 29.
[[nodiscard]] int DecodeSegmentWidth(float stored);
// Rounded: truncate(value × 100 + 0.5).
[[nodiscard]] int DecodeDeadZone(float stored);

// The switch is hidden for a version text that compares below "1.52" as a plain string ("1.100"
// does); an unknown (empty) version shows it.
[[nodiscard]] bool SensitivitySwitchShown(const QString& firmware_version);

// ---- what the screen paints ----

struct RgbColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

inline constexpr RgbColor kTextWhite{255, 255, 255};
inline constexpr RgbColor kSensitivityAccent{78, 156, 156};  // the label of the chosen sensitivity
inline constexpr std::array<RgbColor, 3> kPlotColors{RgbColor{135, 213, 253}, RgbColor{28, 247, 28},
                                                    RgbColor{187, 42, 23}};
inline constexpr int kPlotPenWidth = 2;
inline constexpr RgbColor kDeadZoneOuterColor{147, 207, 243};
inline constexpr RgbColor kDeadZoneInnerColor{0, 255, 0};
inline constexpr int kDeadZonePenWidth = 3;

// Colour of a sensitivity label: the accent when it names the current sensitivity.
[[nodiscard]] RgbColor SensitivityLabelColor(int label_sensitivity, int sensitivity);

// Edges as the drawing rules state them: right and bottom are one past the last column and row.
struct PixelEdges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    [[nodiscard]] QRect rect() const { return QRect(left, top, right - left, bottom - top); }
    friend bool operator==(const PixelEdges&, const PixelEdges&) = default;
};

struct PlotLine {
    QPoint from;
    QPoint to;
    RgbColor color;
};

// Far outside any screen; a foreign width cannot push a point past it.
inline constexpr int kPlotCoordinateLimit = 32767;

// The three solid lines of the plot for the screen's values (not the record), in the coordinates
// of plot_box (the plot's group box in screen coordinates). Segment 3 runs from the top right
// corner back to the end of segment 2. No axes or grid.
[[nodiscard]] std::array<PlotLine, 3> CurvePlotLines(const QRect& plot_box, int small, int medium);
// What a width change repaints: the box shrunk by 40 pixels, kept wide enough for the pen.
[[nodiscard]] QRect CurvePlotRepaintArea(const QRect& plot_box);

struct DeadZonePicture {
    PixelEdges outer;  // ellipse inscribed in the box
    PixelEdges inner;  // zero width and height: a single point at the centre
};
// Inner diameter = dead zone percent of the outer one, rounded down to an even percent (1 counts
// as 2). A foreign dead zone outside 0..100 is drawn as its nearer end.
[[nodiscard]] DeadZonePicture DeadZonePictureShape(const QRect& dead_zone_box, int dead_zone);

// ---- the screen's values and rules ----

struct CurveChange {
    bool accepted = false;               // false: refused, nothing changed
    std::array<bool, 3> segments{};      // label, slider and spin of small, medium, big to refresh
    bool plot = false;                   // repaint CurvePlotRepaintArea
    bool dead_zone = false;              // label 1188 and the dead-zone picture
    bool sensitivity = false;            // switch position and both label colours
    bool locks = false;                  // lock selectors and which slider and spin are enabled
};

class CurveModel {
public:
    CurveModel(ControllerImage& image, EditorSlot::PathSource current_profile_path);

    // Entry and controller arrival: values from the record, locked_segment 3, saved copies, the
    // slot's maker state. Unsaved edits are lost.
    void Reload();

    [[nodiscard]] const EditorSlot& slot() const { return slot_; }
    [[nodiscard]] bool read_only() const { return slot_.read_only(); }
    [[nodiscard]] QString profile_name() const { return slot_.profile_name(); }

    // The number shown in a segment's label ("%d"); as read from the record until changed.
    [[nodiscard]] int width(CurveSegment segment) const;
    // Position of the segment's slider and spin, always within 1..98.
    [[nodiscard]] int position(CurveSegment segment) const;
    [[nodiscard]] CurveSegment locked_segment() const { return locked_; }
    [[nodiscard]] bool enabled(CurveSegment segment) const { return segment != locked_; }
    [[nodiscard]] int dead_zone() const { return dead_zone_; }
    [[nodiscard]] int sensitivity() const { return sensitivity_; }
    [[nodiscard]] int sensitivity_position() const;  // 0..1

    // WM_SLIDER_TRACK from a width slider at position: the coupling rule.
    CurveChange Track(CurveSegment moved, int position);
    // WM_SLIDER_RELEASE: a slider left where the locked segment would drop below 1 goes back to
    // its label's number.
    CurveChange Release(CurveSegment moved, int position);
    // One step (+1 or -1) of a width spin; refused for the locked segment and when the locked
    // segment would drop below 1.
    CurveChange Spin(CurveSegment segment, int step);
    CurveChange SpinDeadZone(int step);
    // WM_SLIDER_TRACK or WM_SLIDER_RELEASE from the switch; the thumb snaps to the chosen end.
    CurveChange SetSensitivity(int position);
    // Lock selectors; they work for maker profiles too.
    CurveChange Lock(CurveSegment segment);
    CurveChange ResetCurve();     // 33 / 33 / 34, big locked; the record is not touched
    CurveChange ResetDeadZone();  // 2

    // Save (curve): sensitivity byte and curve values 1..9, then the file. Save (dead zone):
    // value 0 and the sensitivity byte, then the file. What is stored is clamped to the slider
    // ranges (widths 1..98, dead zone 0..100, sensitivity 0..1), and the screen then shows that.
    EditorSaveOutcome SaveCurve();
    EditorSaveOutcome SaveDeadZone();
    // Yes in the save prompt: both saves in that order, each writing the file; both are stored
    // before the first write, so the two writes are identical.
    EditorSaveOutcome SaveAll();

    // Back: widths, dead zone or sensitivity differ from what was read or last saved.
    [[nodiscard]] bool NeedsSavePrompt() const;

private:
    static std::size_t Index(CurveSegment segment) { return static_cast<std::size_t>(segment) - 1; }
    [[nodiscard]] CurveSegment OtherFree(CurveSegment moved) const;
    // Store one Save's values into the image; false when refused. clamped is raised when a
    // stored value differs from the one shown.
    bool StoreCurve(bool& clamped);
    bool StoreDeadZone(bool& clamped);

    EditorSlot slot_;
    std::array<int, 3> widths_{};
    std::array<int, 3> positions_{};
    std::array<int, 3> saved_widths_{};
    CurveSegment locked_ = kDefaultLockedSegment;
    int dead_zone_ = 0;
    int saved_dead_zone_ = 0;
    int sensitivity_ = 0;
};

}  // namespace halvex
