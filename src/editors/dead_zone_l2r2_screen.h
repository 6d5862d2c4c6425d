#pragma once
// The trigger dead-zone editor: for L2 and R2 a two-thumb slider setting the lower dead zone and
// the upper limit, their percents, Save and Reset per trigger. The rules are DeadZoneL2R2Model's.

#include <array>

#include "editors/dead_zone_l2r2_model.h"
#include "editors/editor_screen.h"

class QLabel;

namespace halvex {

class CMyBothSliderCtrl;

class CDeadZoneL2R2 : public EditorScreen {
    Q_OBJECT
public:
    explicit CDeadZoneL2R2(ScreenHost& host);

    [[nodiscard]] const DeadZoneL2R2Model& model() const { return model_; }
    [[nodiscard]] CMyBothSliderCtrl* slider(Trigger trigger) const;
    [[nodiscard]] QLabel* low_label(Trigger trigger) const;
    [[nodiscard]] QLabel* high_label(Trigger trigger) const;

protected:
    void Reload() override;
    [[nodiscard]] bool NeedsSavePrompt() const override { return model_.NeedsSavePrompt(); }
    EditorSaveOutcome SaveAll() override;
    [[nodiscard]] const EditorSlot& editor_slot() const override { return model_.slot(); }
    void OnEditorCommand(int id) override;
    bool OnEditorMessage(const ControlMessageEvent& message) override;

private:
    struct Side {
        CMyBothSliderCtrl* slider = nullptr;
        QLabel* low = nullptr;
        QLabel* high = nullptr;
    };
    void Apply(Trigger trigger, const TriggerChange& change);
    void Refresh(Trigger trigger);
    void Save(Trigger trigger);
    [[nodiscard]] const Side& side(Trigger trigger) const { return sides_[static_cast<std::size_t>(trigger)]; }

    DeadZoneL2R2Model model_;
    std::array<Side, 2> sides_{};
};

}  // namespace halvex
