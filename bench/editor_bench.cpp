// The editors' model work: one slider drag step of the curve and trigger screens (rule, labels and
// the plot geometry the repaint draws), and a Save (encode + atomic rewrite of the profile file in
// a local temporary folder). Budgets: a drag step well under 0.5 ms, a save under 5 ms; the save is
// bounded below by the disk's flush, measured by the anchor in the same run.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "editors/curve_model.h"
#include "editors/dead_zone_l2r2_model.h"

namespace halvex {
namespace {

constexpr QRect kPlotBox{830, 188, 426, 310};
constexpr QRect kDeadZoneBox{150, 262, 244, 250};

struct Rig {
    Rig() {
        image.context.general.active_slot.set(1);
        image.SetProfileName(1, QStringLiteral("Bench"));
        image.ResetProfileToDefaults(1);
        path = dir.filePath(QStringLiteral("Bench.zlvs"));
    }
    EditorSlot::PathSource Path() {
        return [this] { return path; };
    }
    QTemporaryDir dir;
    ControllerImage image;
    QString path;
};

void BM_CurveDragStep(benchmark::State& state) {
    Rig rig;
    CurveModel model(rig.image, rig.Path());
    int position = 1;
    for (auto _ : state) {
        position = position % 90 + 1;  // every step moves
        const auto change = model.Track(CurveSegment::kSmall, position);
        const auto lines = CurvePlotLines(kPlotBox, model.width(CurveSegment::kSmall), model.width(CurveSegment::kMedium));
        const QRect area = CurvePlotRepaintArea(kPlotBox);
        const QString label = QString::number(model.width(CurveSegment::kSmall));
        benchmark::DoNotOptimize(change);
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(area);
        benchmark::DoNotOptimize(label);
    }
}

void BM_CurveDeadZoneStep(benchmark::State& state) {
    Rig rig;
    CurveModel model(rig.image, rig.Path());
    int step = 1;
    for (auto _ : state) {
        if (!model.SpinDeadZone(step).accepted) step = -step;
        const auto shape = DeadZonePictureShape(kDeadZoneBox, model.dead_zone());
        benchmark::DoNotOptimize(shape);
    }
}

void BM_TriggerDragStep(benchmark::State& state) {
    Rig rig;
    DeadZoneL2R2Model model(rig.image, rig.Path());
    RangeSliderModel slider;
    slider.SetClientSize(QSize(376, 46));
    slider.SetThumbPictureSize(QSize(30, 46));
    model.PlaceOn(Trigger::kL2, slider);
    (void)slider.Press(slider.lowThumb().center());
    int x = 0;
    for (auto _ : state) {
        x = (x + 7) % 120;
        (void)slider.Move(QPoint(x, 20));
        const auto change = model.TrackFrom(Trigger::kL2, slider);
        const QString text = model.lowText(Trigger::kL2);
        benchmark::DoNotOptimize(change);
        benchmark::DoNotOptimize(text);
    }
}

void BM_CurveEncode(benchmark::State& state) {
    int small = 1;
    for (auto _ : state) {
        small = small % 90 + 1;
        benchmark::DoNotOptimize(EncodeCurveSegments({small, 5, 95 - small}));
    }
}

void BM_CurveSave(benchmark::State& state) {
    Rig rig;
    CurveModel model(rig.image, rig.Path());
    for (auto _ : state) {
        const auto outcome = model.SaveCurve();
        if (outcome.file != EditorFileWrite::kWritten) state.SkipWithError("the file was not written");
        benchmark::DoNotOptimize(outcome);
    }
}

void BM_CurveSaveBoth(benchmark::State& state) {
    Rig rig;
    CurveModel model(rig.image, rig.Path());
    for (auto _ : state) {
        const auto outcome = model.SaveAll();
        if (outcome.file != EditorFileWrite::kWritten) state.SkipWithError("the file was not written");
        benchmark::DoNotOptimize(outcome);
    }
}

void BM_TriggerSave(benchmark::State& state) {
    Rig rig;
    DeadZoneL2R2Model model(rig.image, rig.Path());
    for (auto _ : state) {
        const auto outcome = model.Save(Trigger::kR2);
        if (outcome.file != EditorFileWrite::kWritten) state.SkipWithError("the file was not written");
        benchmark::DoNotOptimize(outcome);
    }
}

// Anchor for the saves: the same number of bytes written to a temporary file, flushed to the disk
// and renamed over the target with plain system calls, which is what an atomic save must cost at
// least on this disk.
void BM_AnchorSyncedRename(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string target = dir.filePath(QStringLiteral("Anchor.zlvs")).toStdString();
    const std::string temporary = target + ".tmp";
    const std::vector<char> bytes(1542, 'x');
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                        ::fdatasync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0) state.SkipWithError("anchor write failed");
    }
}

BENCHMARK(BM_CurveDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurveDeadZoneStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurveEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnchorSyncedRename)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurveSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurveSaveBoth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TriggerSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace halvex
