#pragma once
// The stick-curve editor: three segment widths on coupled sliders with one segment locked, the
// dead zone with its picture, and the sensitivity switch on firmware that has it. The rules are
// CurveModel's; this screen places the controls, paints the plot and the dead-zone picture and
// refreshes what a rule's outcome names.

#include <array>

#include <QRect>

#include "editors/curve_model.h"
#include "editors/editor_screen.h"
#include "layout/curve_layout.h"
#include "ui/layout_geometry.h"

class QLabel;

namespace halvex {

class CHoverButton;
class CMySliderCtrl;
class CMySpinButtonCtrl;

inline constexpr QRect kCurvePlotBox =
    ToQRect(layout::At(layout::curve::kControls, layout::curve::kPlotArea).rect);
inline constexpr QRect kCurveDeadZoneBox =
    ToQRect(layout::At(layout::curve::kControls, layout::curve::kDeadZoneArea).rect);

class CCurve : public EditorScreen {
    Q_OBJECT
public:
    explicit CCurve(ScreenHost& host);

    [[nodiscard]] const CurveModel& model() const { return model_; }
    [[nodiscard]] bool sensitivity_shown() const { return sensitivity_shown_; }
    [[nodiscard]] CMySliderCtrl* slider(CurveSegment segment) const;
    [[nodiscard]] CMySpinButtonCtrl* spin(CurveSegment segment) const;
    [[nodiscard]] QLabel* value_label(CurveSegment segment) const;

protected:
    void Reload() override;
    [[nodiscard]] bool NeedsSavePrompt() const override { return model_.NeedsSavePrompt(); }
    EditorSaveOutcome SaveAll() override;
    [[nodiscard]] const EditorSlot& editor_slot() const override { return model_.slot(); }
    void OnEditorCommand(int id) override;
    bool OnEditorMessage(const ControlMessageEvent& message) override;
    void PaintScreen(QPainter& painter) override;

private:
    void BuildControls();
    void SetSensitivityTexts();
    void Apply(const CurveChange& change);
    void RefreshAll();
    void RefreshSegment(CurveSegment segment);
    void RefreshDeadZone();
    void RefreshSensitivity();
    void RefreshLocks();
    void AfterSave(const EditorSaveOutcome& outcome);
    void StepSegment(CurveSegment segment, int step);

    CurveModel model_;
    std::array<CMySliderCtrl*, 3> sliders_{};
    std::array<CMySpinButtonCtrl*, 3> spins_{};
    std::array<QLabel*, 3> labels_{};
    std::array<CHoverButton*, 3> locks_{};
    QLabel* dead_zone_label_ = nullptr;
    CMySpinButtonCtrl* dead_zone_spin_ = nullptr;
    CMySliderCtrl* switch_ = nullptr;
    QLabel* low_label_ = nullptr;
    QLabel* high_label_ = nullptr;
    bool sensitivity_shown_ = true;
};

}  // namespace halvex
