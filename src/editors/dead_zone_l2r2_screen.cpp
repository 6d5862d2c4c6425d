/*
 * The trigger dead-zone editor screen. It builds two sides, L2 and R2, from the triggers layout
 * table; each side is a two-thumb slider with a low and a high value label, and the screen adds
 * Save, Reset, Back and eight info buttons. A drag sends the slider's two values to the model's
 * Track, and the TriggerChange it returns tells Apply which thumbs and labels to rewrite. Save,
 * Reset and the prompt's SaveAll also go through the model, and Refresh rewrites a whole side from
 * it. Each value change is gated by Refused().
 */
#include "editors/dead_zone_l2r2_screen.h"

#include <QLabel>

#include "app/main_screen_model.h"
#include "layout/triggers_layout.h"
#include "ui/fonts.h"
#include "ui/layout_geometry.h"
#include "ui/my_both_slider_ctrl.h"
#include "ui/screen_host.h"

namespace halvex {

namespace {

namespace table = layout::triggers;
using Id = table::Id;

using Layout = ScreenLayout<table::kControls>;

// The number of info buttons, kFirstInfo up to kFirstInfo + 7; kHelpOfInfo is sized by it, and any
// entry left out of its initializer would be zero and so point at the first help picture.
constexpr int kInfoCount = 8;
// "Arial" at 15 points, as pixels at 96 dots per inch.
constexpr int kNumberPixels = 20;
constexpr QColor kValueColor{0, 242, 149};

// One trigger's table ids, its fill picture and the name used in accessible names; entry i of
// kSides fills sides_[i], which side() reaches by the Trigger's numeric value, so each entry must
// sit at its Trigger's index.
struct SideIds {
    int slider;
    int low;
    int high;
    const char* fill;
    const char* name;
};
constexpr std::array<SideIds, 2> kSides{{
    {Id::kL2Slider, Id::kL2LowValue, Id::kL2HighValue, table::kL2Fill.data(), "L2"},
    {Id::kR2Slider, Id::kR2LowValue, Id::kR2HighValue, table::kR2Fill.data(), "R2"},
}};

// Info buttons 1230..1237 and their help pictures: L2 low, L2 high twice, then R2.
constexpr std::array<std::size_t, kInfoCount> kHelpOfInfo{0, 1, 0, 1, 2, 3, 2, 3};

// Builds the frame handed to EditorScreen. The prompt's hidden list holds every control of this
// editor, so they all vanish while the question is up. Each info button is paired with a help
// picture through kHelpOfInfo; for example, info i = 6 gives kHelpOfInfo[6] = 2 and so
// table::kHelpPictures[2].
EditorFrameLayout TriggerFrame()
{
    EditorFrameLayout frame;
    frame.background = ToQString(table::kBackground);
    frame.prompt.background = ToQString(table::kPromptBackground);
    // The tabs and the profile name stay up.
    frame.prompt.hidden = {Id::kL2Slider, Id::kR2Slider, Id::kL2LowValue, Id::kL2HighValue, Id::kR2LowValue,
                           Id::kR2HighValue, Id::kSaveL2, Id::kResetL2, Id::kResetR2, Id::kSaveR2, Id::kBack};
    // The info buttons are hidden by id, kFirstInfo + 0 to kFirstInfo + 7, rather than listed.
    for (int i = 0; i < kInfoCount; ++i) frame.prompt.hidden.push_back(Id::kFirstInfo + i);
    frame.prompt.yes_id = Id::kPromptYes;
    frame.prompt.no_id = Id::kPromptNo;
    frame.prompt.yes_rect = Layout::RectOf(Id::kPromptYes);
    frame.prompt.no_rect = Layout::RectOf(Id::kPromptNo);
    frame.profile_name = Layout::RectOf(Id::kProfileName);
    frame.help_area = Layout::RectOf(Id::kHelpPicture);
    frame.help_picture_id = Id::kHelpPicture;
    for (int i = 0; i < kInfoCount; ++i) {
        frame.help.push_back({Id::kFirstInfo + i, ToQString(table::kHelpPictures[kHelpOfInfo[static_cast<std::size_t>(i)]])});
    }
    // Between the L2 and R2 buttons.
    frame.file_notice = QRect(504, 626, 320, 48);
    return frame;
}

}  // namespace

// The base is built first with the frame, then model_. The path lambda captures host by reference
// and is asked at each save, so the host must outlive this screen.
CDeadZoneL2R2::CDeadZoneL2R2(ScreenHost& host)
    : EditorScreen(host, TriggerFrame()),
      model_(host.image(), [&host] { return host.model().current_profile_path(); })
{
    QFont number_font(QString::fromLatin1(kTextFace));
    number_font.setPixelSize(kNumberPixels);
    const Picture thumb = LoadPicture(ToQString(table::kThumb));
    for (std::size_t i = 0; i < kSides.size(); ++i) {
        const SideIds& ids = kSides[i];
        const QString name = QString::fromLatin1(ids.name);
        auto* slider = new CMyBothSliderCtrl(this);
        slider->setGeometry(Layout::RectOf(ids.slider));
        slider->SetPictures(LoadPicture(Layout::PictureOf(ids.slider)), thumb,
                            LoadPicture(QString::fromLatin1(ids.fill)));
        slider->SetMaximum(kTriggerMax);
        slider->SetIdValue(ids.slider);
        slider->setAccessibleName(Layout::NameOf(ids.slider));
        slider->setAccessibleDescription(
            QStringLiteral("Left and Right move the lower dead zone, Down and Up the upper limit"));
        RegisterControl(ids.slider, slider);
        // Guarded ranges are set read-only by the base on every frame refresh while the slot is
        // refused.
        GuardRange(slider);
        // sides_ is filled here, before Enter() below runs Reload, which dereferences these
        // pointers; until then they are null.
        sides_[i].slider = slider;
        sides_[i].low = AddLabel(ids.low, Layout::RectOf(ids.low), number_font, kValueColor, Qt::AlignCenter,
                                 name + QStringLiteral(" lower dead zone"));
        sides_[i].high = AddLabel(ids.high, Layout::RectOf(ids.high), number_font, kValueColor, Qt::AlignCenter,
                                  name + QStringLiteral(" upper limit"));
    }
    for (int id : {int{Id::kSaveL2}, int{Id::kResetL2}, int{Id::kSaveR2}, int{Id::kResetR2}, int{Id::kBack}}) {
        (void)AddButton(id, Layout::PictureOf(id), Layout::RectOf(id), Layout::NameOf(id));
    }
    for (int i = 0; i < kInfoCount; ++i) {
        const int id = Id::kFirstInfo + i;
        AddInfoButton(id, Layout::PictureOf(id), Layout::RectOf(id));
    }
    // Must stay last: it runs Reload and the frame refresh, which need every control created
    // above.
    Enter();
}

CMyBothSliderCtrl* CDeadZoneL2R2::slider(Trigger trigger) const { return side(trigger).slider; }
QLabel* CDeadZoneL2R2::low_label(Trigger trigger) const { return side(trigger).low; }
QLabel* CDeadZoneL2R2::high_label(Trigger trigger) const { return side(trigger).high; }

// The model is read again first, so both sides show its fresh values before the repaint.
void CDeadZoneL2R2::Reload()
{
    model_.Reload();
    Refresh(Trigger::kL2);
    Refresh(Trigger::kR2);
    update();
}

// Rewrites both thumbs and both labels unconditionally, unlike Apply, which touches only what the
// change names.
void CDeadZoneL2R2::Refresh(Trigger trigger)
{
    const Side& s = side(trigger);
    s.slider->SetLow(model_.low(trigger));
    s.slider->SetHigh(model_.high(trigger));
    s.low->setText(model_.lowText(trigger));
    s.high->setText(model_.highText(trigger));
}

// A change the model did not accept leaves the slider and labels as they are.
void CDeadZoneL2R2::Apply(Trigger trigger, const TriggerChange& change)
{
    if (!change.accepted) return;
    const Side& s = side(trigger);
    if (change.thumbs) {
        s.slider->SetLow(model_.low(trigger));
        s.slider->SetHigh(model_.high(trigger));
    }
    // A label is set only when its text changed, so a drag repaints only what moved.
    if (change.low_label) s.low->setText(model_.lowText(trigger));
    if (change.high_label) s.high->setText(model_.highText(trigger));
}

bool CDeadZoneL2R2::OnEditorMessage(const ControlMessageEvent& message)
{
    // Any other message returns false and is left to the caller.
    if (message.message() != WM_RANGE_TRACK && message.message() != WM_RANGE_RELEASE) return false;
    const auto id = static_cast<int>(message.wparam());
    const Trigger trigger = id == Id::kR2Slider ? Trigger::kR2 : Trigger::kL2;
    if (id != Id::kL2Slider && id != Id::kR2Slider) return false;
    // A release, or a track on a refused slot, is consumed here without reaching the model.
    if (message.message() == WM_RANGE_RELEASE || Refused()) return true;
    const CMyBothSliderCtrl* s = side(trigger).slider;
    // The slider's current low and high go to Track, and its TriggerChange decides what Apply
    // rewrites.
    Apply(trigger, model_.Track(trigger, s->low(), s->high()));
    return true;
}

void CDeadZoneL2R2::Save(Trigger trigger)
{
    if (Refused()) return;
    const EditorSaveOutcome outcome = model_.Save(trigger);
    ShowSaveOutcome(outcome);
    // values_changed means the model clamped values, so this side is redrawn from the model.
    if (outcome.values_changed) Refresh(trigger);
}

void CDeadZoneL2R2::OnEditorCommand(int id)
{
    switch (id) {
    case Id::kSaveL2: Save(Trigger::kL2); break;
    case Id::kSaveR2: Save(Trigger::kR2); break;
    case Id::kResetL2:
        // Reset runs through Apply like a drag, so only the parts its change names are redrawn.
        if (!Refused()) Apply(Trigger::kL2, model_.Reset(Trigger::kL2));
        break;
    case Id::kResetR2:
        if (!Refused()) Apply(Trigger::kR2, model_.Reset(Trigger::kR2));
        break;
    default: break;
    }
}

// Yes of the save prompt; the outcome is returned unshown, since OnPromptAnswer shows it, and both
// sides are redrawn only when values were clamped.
EditorSaveOutcome CDeadZoneL2R2::SaveAll()
{
    const EditorSaveOutcome outcome = model_.SaveAll();
    if (outcome.values_changed) {
        Refresh(Trigger::kL2);
        Refresh(Trigger::kR2);
    }
    return outcome;
}

}  // namespace halvex
