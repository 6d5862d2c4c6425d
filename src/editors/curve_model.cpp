/*
 * Converts the stick response curve between the three segment widths the editor shows, in percent,
 * and the nine float values kept in the controller image, and lays out the curve and dead-zone
 * pictures. CurveModel loads from its EditorSlot and keeps widths_ (what would be saved) apart
 * from positions_ (where the sliders stand), plus one locked segment that absorbs changes. Each
 * editing call returns a CurveChange naming what the view must update and leaves the state
 * untouched when refused. Store functions clamp and put values into the image; Save functions then
 * write the profile file.
 */
#include "editors/curve_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "controller/activation.h"
#include "editors/editor_numbers.h"

namespace halvex {
namespace {

constexpr double kPercent = 100.0;
constexpr double kHalf = 0.5;
constexpr double kThree = 3.0;
constexpr double kTwo = 2.0;
constexpr double kFirstEnd = 0.33;   // output heights of the first two segment ends on the plot
constexpr double kSecondEnd = 0.66;
constexpr double kPixelPercent = 0.01;
constexpr int kPlotInsetX = 60;
constexpr int kPlotInsetY = 40;
constexpr int kPlotRepaintInset = 40;

// Position of w_i, k_i, c_i of segment i (0..2) among curve values 1..9.
constexpr std::size_t WidthValue(std::size_t i) { return 3 * i; }

int ClampSegment(int v) { return std::clamp(v, kSegmentMin, kSegmentMax); }

// Clamped so a very large width cannot push a point outside the plot coordinate range.
int PlotCoordinate(double v) {
    return std::clamp(TruncateShown(v), -kPlotCoordinateLimit, kPlotCoordinateLimit);
}

}  // namespace

std::array<float, kCurveSegmentValues> EncodeCurveSegments(const std::array<int, 3>& widths) {
    // Works on the cumulative segment ends f, e and h as fractions: for widths 33, 33 and 34 they
    // are 0.33, 0.66 and 1.0, the offsets come out as 0, (2 − 0.66/0.33)·kOneThird = 0 and 1 −
    // 1/(0.34·3) ≈ 0.0196, and each slope is kSlopeNumerator over its segment's share.
    const double f = widths[0] / kPercent;
    const double e = (widths[0] + widths[1]) / kPercent;
    const double h = (widths[0] + widths[1] + widths[2]) / kPercent;
    const std::array<double, kCurveSegmentValues> v{
        widths[0] / kPercent, kSlopeNumerator / f,       0.0,
        widths[1] / kPercent, kSlopeNumerator / (e - f), (kTwo - e / (e - f)) * kOneThird,
        widths[2] / kPercent, kSlopeNumerator / (h - e), 1.0 - h / ((h - e) * kThree),
    };
    std::array<float, kCurveSegmentValues> stored{};
    std::transform(v.begin(), v.end(), stored.begin(), [](double x) { return static_cast<float>(x); });
    return stored;
}

// Percent to fraction: 25 is stored as 0.25f.
float EncodeDeadZone(int dead_zone) { return static_cast<float>(dead_zone / kPercent); }

int DecodeSegmentWidth(float stored) {
    const double product = static_cast<double>(stored) * kPercent;
    // A product beyond float's range would be undefined to narrow; it is far beyond any shown
    // value anyway.
    if (!(std::abs(product) < kShownValueLimit)) return TruncateShown(product);
    // Narrowing to float first removes double noise: 0.29f times 100 is 28.9999992 in double but
    // exactly 29 as a float.
    return TruncateShown(static_cast<float>(product));
}

// Adding a half makes this round to the nearest percent, so a stored value a hair under n/100
// still gives n.
int DecodeDeadZone(float stored) { return TruncateShown(static_cast<double>(stored) * kPercent + kHalf); }

bool SensitivitySwitchShown(const QString& firmware_version) {
    return firmware_version.isEmpty() || FirmwareTakesSensitivity(firmware_version);
}

RgbColor SensitivityLabelColor(int label_sensitivity, int sensitivity) {
    return label_sensitivity == sensitivity ? kSensitivityAccent : kTextWhite;
}

std::array<PlotLine, 3> CurvePlotLines(const QRect& plot_box, int small, int medium) {
    // For a box at 0,0 of 320×280 with widths 30 and 40, the plot area is 200×200, the first end
    // lands at (120, 174) and the second at (200, 108), and the third line runs from the top-right
    // corner back to the second end.
    const int left = plot_box.x() + kPlotInsetX;
    const int right = plot_box.x() + plot_box.width() - kPlotInsetX;
    const int top = plot_box.y() + kPlotInsetY;
    const int bottom = plot_box.y() + plot_box.height() - kPlotInsetY;
    const int w = right - left;
    const int h = bottom - top;
    const int y1 = TruncateShown(h * kFirstEnd);
    const int y2 = TruncateShown(h * kSecondEnd);
    const int x1 = PlotCoordinate(small / kPercent * w + left);
    const int x2 = PlotCoordinate(medium / kPercent * w + x1);
    return {
        PlotLine{QPoint(left, bottom), QPoint(x1, bottom - y1), kPlotColors[0]},
        PlotLine{QPoint(x1, bottom - y1), QPoint(x2, bottom - y2), kPlotColors[1]},
        PlotLine{QPoint(right, top), QPoint(x2, bottom - y2), kPlotColors[2]},
    };
}

QRect CurvePlotRepaintArea(const QRect& plot_box) {
    // A line ending on the area's edge is half a pen wide outside it.
    constexpr int inset = kPlotRepaintInset - kPlotPenWidth;
    return plot_box.adjusted(inset, inset, -inset, -inset);
}

DeadZonePicture DeadZonePictureShape(const QRect& dead_zone_box, int dead_zone) {
    const int x = dead_zone_box.x();
    const int y = dead_zone_box.y();
    const int w = dead_zone_box.width();
    const int h = dead_zone_box.height();
    int v = std::clamp(dead_zone, kDeadZoneMin, kDeadZoneMax);
    // Halving would make 1 look like 0, so it is drawn as 2; a 200 px wide box with dead zone 10
    // gets a 10 px radius.
    if (v == 1) v = 2;
    const int q = v / 2;
    const int cx = x + w / 2;
    const int cy = y + h / 2;
    const double rx = q * (w * kPixelPercent);
    const double ry = q * (h * kPixelPercent);
    return {
        PixelEdges{x, y, x + w, y + h},
        PixelEdges{TruncateShown(cx - rx + kHalf), TruncateShown(cy - ry + kHalf), TruncateShown(cx + rx + kHalf),
                   TruncateShown(cy + ry + kHalf)},
    };
}

// ---- CurveModel ----

CurveModel::CurveModel(ControllerImage& image, EditorSlot::PathSource current_profile_path)
    : slot_(image, std::move(current_profile_path)) {
    Reload();
}

void CurveModel::Reload() {
    slot_.Refresh();
    const StickCurve& curve = slot_.record().stick_curve[kEditedStickCurve];
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        widths_[i] = DecodeSegmentWidth(curve[1 + WidthValue(i)].get());
        // Widths keep the decoded value even when it is out of range, while the sliders get it
        // clamped; the saved copies taken below are what NeedsSavePrompt compares against.
        positions_[i] = ClampSegment(widths_[i]);
    }
    dead_zone_ = DecodeDeadZone(curve[kCurveDeadZoneValue].get());
    sensitivity_ = slot_.stick_sensitivity();
    locked_ = kDefaultLockedSegment;
    saved_widths_ = widths_;
    saved_dead_zone_ = dead_zone_;
}

int CurveModel::width(CurveSegment segment) const { return widths_[Index(segment)]; }

int CurveModel::position(CurveSegment segment) const { return positions_[Index(segment)]; }

int CurveModel::sensitivity_position() const { return std::clamp(sensitivity_, kSensitivityLow, kSensitivityHigh); }

// Returns the segment that is neither moved nor locked; callers have already refused moving the
// locked one.
CurveSegment CurveModel::OtherFree(CurveSegment moved) const {
    for (CurveSegment s : kCurveSegments) {
        if (s != moved && s != locked_) return s;
    }
    return moved;  // not reached: moved is never the locked one here
}

CurveChange CurveModel::Track(CurveSegment moved, int position) {
    CurveChange change;
    if (read_only() || moved == locked_) return change;
    const std::size_t xi = Index(moved);
    const std::size_t yi = Index(OtherFree(moved));
    const std::size_t li = Index(locked_);
    int x = ClampSegment(position);
    const int y = positions_[yi];
    // The locked segment takes what the two free ones leave, so after this call the three sum to
    // kSegmentTotal; when that would leave it under kSegmentMin, the moved one is cut back to
    // kSegmentTotal − kSegmentMin − y instead.
    int l = kSegmentTotal - x - y;
    if (l < kSegmentMin) {
        x = kSegmentTotal - kSegmentMin - y;
        l = kSegmentMin;
    }
    const bool moved_changed = widths_[xi] != x || positions_[xi] != x;
    const bool locked_changed = widths_[li] != l || positions_[li] != l;
    positions_[xi] = x;
    widths_[xi] = x;
    positions_[li] = l;
    widths_[li] = l;
    change.accepted = true;
    change.segments[xi] = moved_changed || position != x;  // a slider set back
    change.segments[li] = locked_changed;
    change.plot = moved_changed || locked_changed;
    return change;
}

CurveChange CurveModel::Release(CurveSegment moved, int position) {
    CurveChange change;
    if (read_only() || moved == locked_) return change;
    const std::size_t xi = Index(moved);
    const int y = positions_[Index(OtherFree(moved))];
    // A release short of where the locked segment would be squeezed changes nothing; at or beyond
    // it, the slider snaps back to the width Track accepted.
    if (position < kSegmentTotal - y) return change;
    positions_[xi] = ClampSegment(widths_[xi]);
    change.accepted = true;
    change.segments[xi] = true;
    return change;
}

CurveChange CurveModel::Spin(CurveSegment segment, int step) {
    CurveChange change;
    if (read_only() || segment == locked_) return change;
    const std::size_t xi = Index(segment);
    const std::size_t li = Index(locked_);
    const int y = positions_[Index(OtherFree(segment))];
    // Summed in 64 bits so an extreme step cannot overflow; a step taking the segment below
    // kSegmentMin or up to kSegmentTotal − y is refused whole, and otherwise the locked segment
    // moves the opposite way, clamped.
    const int64_t n = int64_t{positions_[xi]} + step;
    if (n < kSegmentMin || n >= kSegmentTotal - y) return change;
    positions_[xi] = static_cast<int>(n);
    widths_[xi] = positions_[xi];
    positions_[li] = static_cast<int>(std::clamp<int64_t>(int64_t{positions_[li]} - step, kSegmentMin, kSegmentMax));
    widths_[li] = positions_[li];
    change.accepted = true;
    change.segments[xi] = true;
    change.segments[li] = true;
    change.plot = true;
    return change;
}

CurveChange CurveModel::SpinDeadZone(int step) {
    CurveChange change;
    if (read_only()) return change;
    const int64_t n = int64_t{dead_zone_} + step;
    // Out of range is refused rather than clamped, so spinning never takes the value outside
    // kDeadZoneMin..kDeadZoneMax.
    if (n < kDeadZoneMin || n > kDeadZoneMax) return change;
    dead_zone_ = static_cast<int>(n);
    change.accepted = true;
    change.dead_zone = true;
    return change;
}

CurveChange CurveModel::SetSensitivity(int position) {
    CurveChange change;
    if (read_only()) return change;
    sensitivity_ = std::clamp(position, kSensitivityLow, kSensitivityHigh);
    change.accepted = true;
    change.sensitivity = true;
    return change;
}

CurveChange CurveModel::Lock(CurveSegment segment) {
    CurveChange change;
    // Unlike the other edits, locking is not refused on a read-only slot; choosing the current
    // lock is a no-op.
    if (segment == locked_) return change;
    locked_ = segment;
    change.accepted = true;
    change.locks = true;
    return change;
}

CurveChange CurveModel::ResetCurve() {
    CurveChange change;
    if (read_only()) return change;
    // Only the curve and its lock are reset; the dead zone, the sensitivity and the saved copies
    // stay, so NeedsSavePrompt reports any difference.
    widths_ = kDefaultSegmentWidths;
    positions_ = kDefaultSegmentWidths;
    locked_ = kDefaultLockedSegment;
    change.accepted = true;
    change.segments = {true, true, true};
    change.plot = true;
    change.locks = true;
    return change;
}

CurveChange CurveModel::ResetDeadZone() {
    CurveChange change;
    if (read_only()) return change;
    dead_zone_ = kDefaultDeadZone;
    change.accepted = true;
    change.dead_zone = true;
    return change;
}

bool CurveModel::StoreCurve(bool& clamped) {
    std::array<int, 3> widths{};
    // The clamped copies are stored, and the model adopts them only when the slot accepts them, so
    // a failed store leaves the model as it was.
    std::transform(widths_.begin(), widths_.end(), widths.begin(), ClampSegment);
    const int sensitivity = sensitivity_position();
    const auto values = EncodeCurveSegments(widths);
    const bool stored = slot_.Store([&](EditorSlotValues slot) {
        slot.stick_sensitivity = static_cast<uint8_t>(sensitivity);
        StickCurve& curve = slot.record.stick_curve[kEditedStickCurve];
        // The nine curve values go to indices 1 to 9 of the edited stick curve, matching the
        // widths Reload reads at 1, 4 and 7.
        for (std::size_t i = 0; i < values.size(); ++i) curve[1 + i].set(values[i]);
    });
    if (!stored) return false;
    // clamped only ever turns on, so SaveAll learns whether either store changed a value.
    clamped = clamped || widths != widths_ || sensitivity != sensitivity_;
    widths_ = widths;
    positions_ = widths;
    saved_widths_ = widths;
    sensitivity_ = sensitivity;
    return true;
}

bool CurveModel::StoreDeadZone(bool& clamped) {
    const int dead_zone = std::clamp(dead_zone_, kDeadZoneMin, kDeadZoneMax);
    const int sensitivity = sensitivity_position();
    const bool stored = slot_.Store([&](EditorSlotValues slot) {
        slot.record.stick_curve[kEditedStickCurve][kCurveDeadZoneValue].set(EncodeDeadZone(dead_zone));
        slot.stick_sensitivity = static_cast<uint8_t>(sensitivity);
    });
    if (!stored) return false;
    clamped = clamped || dead_zone != dead_zone_ || sensitivity != sensitivity_;
    dead_zone_ = dead_zone;
    saved_dead_zone_ = dead_zone;
    sensitivity_ = sensitivity;
    return true;
}

EditorSaveOutcome CurveModel::SaveCurve() {
    bool clamped = false;
    // A refused store writes no file and returns a default outcome.
    if (!StoreCurve(clamped)) return {};
    auto outcome = slot_.WriteFile();
    outcome.values_changed = clamped;
    return outcome;
}

EditorSaveOutcome CurveModel::SaveDeadZone() {
    bool clamped = false;
    if (!StoreDeadZone(clamped)) return {};
    auto outcome = slot_.WriteFile();
    outcome.values_changed = clamped;
    return outcome;
}

EditorSaveOutcome CurveModel::SaveAll() {
    // Both values go into the image before the first write, so the two writes (one per Save)
    // carry the same content and a failed second write loses nothing.
    bool clamped = false;
    if (!StoreCurve(clamped) || !StoreDeadZone(clamped)) return {};
    auto outcome = slot_.WriteFile();
    outcome.Merge(slot_.WriteFile());
    outcome.values_changed = clamped;
    return outcome;
}

// Sensitivity is compared with the slot's stored value rather than a snapshot, so storing either
// part clears that difference.
bool CurveModel::NeedsSavePrompt() const {
    return widths_ != saved_widths_ || dead_zone_ != saved_dead_zone_ || slot_.stick_sensitivity() != sensitivity_;
}

}  // namespace halvex
