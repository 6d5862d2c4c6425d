/*
 * Builds and drives the stick-curve editor screen. The constructor lays out the width sliders,
 * spins, labels and lock buttons, the dead-zone controls and the sensitivity switch from the
 * layout table, then hides the switch group on firmware that lacks it. Input arrives as slider
 * messages in OnEditorMessage, button commands in OnEditorCommand and spin deltaPos signals; each
 * is handed to CurveModel, and the CurveChange it returns goes to Apply, which refreshes only the
 * controls it names. PaintScreen redraws the plot lines and the dead-zone ellipses from the
 * model's current values on every paint.
 */
#include "editors/curve_screen.h"

#include <QLabel>
#include <QPainter>

#include "app/main_screen_model.h"
#include "l10n/localized_texts.h"
#include "ui/fonts.h"
#include "ui/hover_button.h"
#include "ui/my_slider_ctrl.h"
#include "ui/my_spin_button_ctrl.h"
#include "ui/my_static.h"
#include "ui/screen_host.h"
#include "ui/tab_strip.h"
#include "ui/text_fit.h"

namespace halvex {

namespace {

namespace table = layout::curve;
using Id = table::Id;

using Layout = ScreenLayout<table::kControls>;

// All four arrays run small, medium, big, the order of kCurveSegments, so index i names the same
// segment in each; OnEditorMessage relies on this to turn a slider id into a segment.
constexpr std::array<int, 3> kSliderIds{Id::kSmallSlider, Id::kMediumSlider, Id::kBigSlider};
constexpr std::array<int, 3> kSpinIds{Id::kSmallSpin, Id::kMediumSpin, Id::kBigSpin};
constexpr std::array<int, 3> kValueIds{Id::kSmallValue, Id::kMediumValue, Id::kBigValue};
constexpr std::array<int, 3> kLockIds{Id::kLockSmall, Id::kLockMedium, Id::kLockBig};
// Dead zone comes first here; CurveFrame pairs each entry with the help picture at the same index
// of table::kHelpPictures.
constexpr std::array<int, 4> kInfoIds{Id::kInfoDeadZone, Id::kInfoSmall, Id::kInfoMedium, Id::kInfoBig};
constexpr std::array<const char*, 3> kSegmentNames{"Small", "Medium", "Big"};

// "Arial" at 15 points, as pixels at the 96 dots per inch the screens are drawn for.
constexpr int kNumberPixels = 20;
// The sensitivity labels: height 17, shrunk to fit their rectangles on one line.
constexpr int kSensitivityPixels = 17;
// Room kept free beside the labels: the low one ends at the switch frame, and the info icon of
// the big segment ends where the low label's rectangle starts.
constexpr int kLowLabelLeftGap = 6;
constexpr int kHighLabelRightGap = 3;
// Language codes whose sensitivity labels use kLabelFaceAlt instead of kLabelFace.
constexpr int kMyriadLanguages[] = {5, 8};

// Maps kSmall 1, kMedium 2, kBig 3 to array indices 0, 1, 2, the same mapping CurveModel uses
// internally.
constexpr std::size_t Index(CurveSegment segment) { return static_cast<std::size_t>(segment) - 1; }

QColor ToQColor(RgbColor c) { return QColor(c.r, c.g, c.b); }

// The length is passed explicitly, so the view does not need a terminating null.
QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Gathers what EditorScreen needs for this screen: backgrounds, the controls hidden while the save
// prompt is up, the prompt's buttons, the profile-name and help areas, the info pictures and the
// file-notice rectangle.
EditorFrameLayout CurveFrame()
{
    EditorFrameLayout frame;
    frame.background = ToQString(table::kBackground);
    frame.prompt.background = ToQString(table::kPromptBackground);
    // The sensitivity controls and the General tab stay up.
    frame.prompt.hidden = {Id::kDeadZoneValue, Id::kDeadZoneSpin, Id::kDeadZoneSave, Id::kDeadZoneReset,
                           Id::kSmallValue,    Id::kMediumValue,  Id::kBigValue,     Id::kSmallSpin,
                           Id::kMediumSpin,    Id::kBigSpin,      Id::kSmallSlider,  Id::kMediumSlider,
                           Id::kBigSlider,     Id::kReset,        Id::kLockSmall,    Id::kLockMedium,
                           Id::kLockBig,       Id::kBack,         Id::kProfileName,  Id::kSave,
                           Id::kInfoDeadZone,  Id::kInfoSmall,    Id::kInfoMedium,   Id::kInfoBig};
    // Every editor tab is hidden during the prompt as well, in addition to the listed controls.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        frame.prompt.hidden.push_back(kEditorTabs[static_cast<std::size_t>(slot)].id);
    }
    frame.prompt.yes_id = Id::kPromptYes;
    frame.prompt.no_id = Id::kPromptNo;
    frame.prompt.yes_rect = Layout::RectOf(Id::kPromptYes);
    frame.prompt.no_rect = Layout::RectOf(Id::kPromptNo);
    frame.profile_name = Layout::RectOf(Id::kProfileName);
    frame.help_area = Layout::RectOf(Id::kHelpPicture);
    frame.help_picture_id = Id::kHelpPicture;
    // Each info button is paired with the help picture at the same index.
    for (std::size_t i = 0; i < kInfoIds.size(); ++i) {
        frame.help.push_back({kInfoIds[i], ToQString(table::kHelpPictures[i])});
    }
    // Between the dead-zone buttons and the curve buttons.
    frame.file_notice = QRect(424, 626, 278, 48);
    return frame;
}

}  // namespace

// The path source captures host by reference and asks the host's model each time it is called, so
// it always sees the current profile; the host must therefore outlive this screen.
CCurve::CCurve(ScreenHost& host)
    : EditorScreen(host, CurveFrame()),
      model_(host.image(), [&host] { return host.model().current_profile_path(); })
{
    // BuildControls must run first because it creates low_label_ and high_label_, which
    // SetSensitivityTexts rewrites; Enter runs only after every control exists.
    BuildControls();
    SetSensitivityTexts();
    // Firmware before the switch existed: its controls stay hidden for the whole visit.
    sensitivity_shown_ = SensitivitySwitchShown(host.state().firmware_version);
    // Visibility is set once here; nothing else in this file changes it.
    for (int id : {int{Id::kLowLabel}, int{Id::kSensitivitySwitch}, int{Id::kHighLabel}, int{Id::kSwitchFrame}}) {
        Control(id)->setVisible(sensitivity_shown_);
    }
    Enter();
}

void CCurve::BuildControls()
{
    const QString thumb = ToQString(table::kCurveThumb);
    const QString spin_down = ToQString(table::kSpinDown);
    QFont number_font(QString::fromLatin1(kTextFace));
    number_font.setPixelSize(kNumberPixels);

    for (std::size_t i = 0; i < kSliderIds.size(); ++i) {
        const auto segment = kCurveSegments[i];
        const QString name = QString::fromLatin1(kSegmentNames[i]);
        CMySliderCtrl* slider =
            AddSlider(kSliderIds[i], Layout::PictureOf(kSliderIds[i]), thumb, Layout::RectOf(kSliderIds[i]), name);
        // The sliders share the spins' range 1..98, which CurveModel's positions always stay
        // within.
        slider->SetVertical(true);
        slider->SetInverted(true);
        slider->SetRange(kSegmentMin, kSegmentMax);
        sliders_[i] = slider;

        CMySpinButtonCtrl* spin = AddSpin(kSpinIds[i], Layout::PictureOf(kSpinIds[i]), spin_down,
                                          Layout::RectOf(kSpinIds[i]), name + QStringLiteral(" step"));
        spin->SetRange(kSegmentMin, kSegmentMax);
        // The first deltaPos argument is ignored; only the step of +1 or -1 goes to the model,
        // which decides whether it is allowed.
        connect(spin, &CMySpinButtonCtrl::deltaPos, this,
                [this, segment](int, int step) { StepSegment(segment, step); });
        spins_[i] = spin;

        labels_[i] = AddLabel(kValueIds[i], Layout::RectOf(kValueIds[i]), number_font, Qt::white, Qt::AlignCenter,
                              name + QStringLiteral(" width"));

        CHoverButton* lock = AddButton(kLockIds[i], Layout::PictureOf(kLockIds[i]), Layout::RectOf(kLockIds[i]),
                                       Layout::NameOf(kLockIds[i]));
        lock->SetHoverLook(false);
        locks_[i] = lock;
    }

    dead_zone_label_ = AddLabel(Id::kDeadZoneValue, Layout::RectOf(Id::kDeadZoneValue), number_font, Qt::white,
                                Qt::AlignCenter, QStringLiteral("Dead zone"));
    dead_zone_spin_ = AddSpin(Id::kDeadZoneSpin, Layout::PictureOf(Id::kDeadZoneSpin), spin_down,
                              Layout::RectOf(Id::kDeadZoneSpin), QStringLiteral("Dead zone step"));
    dead_zone_spin_->SetRange(kDeadZoneMin, kDeadZoneMax);
    // The dead-zone spin takes the same path as StepSegment: nothing happens when Refused() holds.
    connect(dead_zone_spin_, &CMySpinButtonCtrl::deltaPos, this, [this](int, int step) {
        if (Refused()) return;
        Apply(model_.SpinDeadZone(step));
    });

    // The frame is a plain picture, registered under its id so the constructor can hide it through
    // Control(); the switch is created after it and raised so its thumb paints above the frame.
    auto* frame = new CMyStatic(this);
    frame->setGeometry(Layout::RectOf(Id::kSwitchFrame));
    frame->SetPicture(LoadPicture(Layout::PictureOf(Id::kSwitchFrame)), false);
    frame->setAccessibleName(QStringLiteral("Sensitivity switch frame"));
    RegisterControl(Id::kSwitchFrame, frame);
    switch_ = AddSlider(Id::kSensitivitySwitch, Layout::PictureOf(Id::kSensitivitySwitch),
                        ToQString(table::kSwitchThumb), Layout::RectOf(Id::kSensitivitySwitch),
                        Layout::NameOf(Id::kSensitivitySwitch));
    switch_->SetRange(kSensitivityLow, kSensitivityHigh);
    switch_->raise();

    const int language = context().localisation.language;
    // The interface language chooses between the two label faces.
    const bool myriad = std::find(std::begin(kMyriadLanguages), std::end(kMyriadLanguages), language) !=
                        std::end(kMyriadLanguages);
    QFont label_font(QString::fromLatin1(myriad ? kLabelFaceAlt : kLabelFace));
    label_font.setPixelSize(kSensitivityPixels);
    label_font.setWeight(QFont::Normal);
    low_label_ = AddLabel(Id::kLowLabel, Layout::RectOf(Id::kLowLabel), label_font, Qt::white,
                          Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Low sensitivity"));
    high_label_ = AddLabel(Id::kHighLabel, Layout::RectOf(Id::kHighLabel), label_font, Qt::white,
                           Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("High sensitivity"));
    // English defaults, so the labels keep a text when TextsFor finds no localised ones.
    low_label_->setText(QStringLiteral("Low sensitivity"));
    high_label_->setText(QStringLiteral("High sensitivity"));

    // The returned pointers are not kept; clicks on these buttons come back as ids in
    // OnEditorCommand.
    for (int id : {int{Id::kSave}, int{Id::kReset}, int{Id::kDeadZoneSave}, int{Id::kDeadZoneReset}, int{Id::kBack}}) {
        (void)AddButton(id, Layout::PictureOf(id), Layout::RectOf(id), Layout::NameOf(id));
    }
    for (int id : kInfoIds) AddInfoButton(id, Layout::PictureOf(id), Layout::RectOf(id));
}

// Sets the localised labels, then shrinks each one's font until its text fits on one line.
void CCurve::SetSensitivityTexts()
{
    if (const auto texts = TextsFor(context().localisation.language)) {
        low_label_->setText(Text(texts->sensitivity_low));
        high_label_->setText(Text(texts->sensitivity_high));
    }
    // One line each, shrunk until it fits beside its neighbours.
    const auto fit = [](QLabel* label, int gap) {
        // The fit uses the width less the gap because that same gap becomes the label's contents
        // margin below; for example, a label 120 pixels wide with gap 6 must fit its text into
        // 114.
        const FittedFont fitted = FitOneLine(label->font(), label->text(), QSize(label->width() - gap, label->height()));
        label->setFont(fitted.font);
        label->setWordWrap(false);
        // The accessible name follows the text that is actually displayed.
        label->setAccessibleName(label->text());
    };
    fit(low_label_, kLowLabelLeftGap);
    fit(high_label_, kHighLabelRightGap);
    low_label_->setContentsMargins(kLowLabelLeftGap, 0, 0, 0);
    high_label_->setContentsMargins(0, 0, kHighLabelRightGap, 0);
}

CMySliderCtrl* CCurve::slider(CurveSegment segment) const { return sliders_[Index(segment)]; }
CMySpinButtonCtrl* CCurve::spin(CurveSegment segment) const { return spins_[Index(segment)]; }
QLabel* CCurve::value_label(CurveSegment segment) const { return labels_[Index(segment)]; }

// The model reload discards unsaved edits; every control is then refreshed and the whole screen
// repainted.
void CCurve::Reload()
{
    model_.Reload();
    RefreshAll();
    update();
}

// Unlike Apply, this repaints the whole plot box rather than only CurvePlotRepaintArea.
void CCurve::RefreshAll()
{
    for (CurveSegment segment : kCurveSegments) RefreshSegment(segment);
    RefreshDeadZone();
    RefreshSensitivity();
    RefreshLocks();
    update(kCurvePlotBox);
}

void CCurve::RefreshSegment(CurveSegment segment)
{
    const std::size_t i = Index(segment);
    // The label shows the width, which may be a foreign value read from the record, while the
    // slider and spin show the position, which always lies in 1..98.
    labels_[i]->setText(QString::number(model_.width(segment)));
    // The slider is moved only when its value differs, so a slider already at the model's
    // position, such as the one being dragged, is left untouched.
    if (sliders_[i]->value() != model_.position(segment)) sliders_[i]->SetValue(model_.position(segment));
    spins_[i]->SetPosition(model_.position(segment));
}

void CCurve::RefreshDeadZone()
{
    dead_zone_label_->setText(QString::number(model_.dead_zone()));
    dead_zone_spin_->SetPosition(model_.dead_zone());
    update(kCurveDeadZoneBox);
}

void CCurve::RefreshSensitivity()
{
    // The thumb snaps to the chosen end.
    switch_->SetValue(model_.sensitivity_position());
    const auto colour = [this](QLabel* label, int label_sensitivity) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         ToQColor(SensitivityLabelColor(label_sensitivity, model_.sensitivity())));
        label->setPalette(palette);
    };
    colour(low_label_, kSensitivityLow);
    colour(high_label_, kSensitivityHigh);
}

// The locked segment's lock shows as active and its slider and spin are disabled; the other two
// segments stay editable.
void CCurve::RefreshLocks()
{
    for (CurveSegment segment : kCurveSegments) {
        const std::size_t i = Index(segment);
        const bool free = model_.enabled(segment);
        locks_[i]->SetActive(!free);
        sliders_[i]->setEnabled(free);
        spins_[i]->setEnabled(free);
    }
}

void CCurve::Apply(const CurveChange& change)
{
    // A refused change carries no flags worth acting on, so nothing is refreshed.
    if (!change.accepted) return;
    for (CurveSegment segment : kCurveSegments) {
        if (change.segments[Index(segment)]) RefreshSegment(segment);
    }
    // Only the plot's own area is repainted while a width moves.
    if (change.plot) update(CurvePlotRepaintArea(kCurvePlotBox));
    if (change.dead_zone) RefreshDeadZone();
    if (change.sensitivity) RefreshSensitivity();
    if (change.locks) RefreshLocks();
}

void CCurve::StepSegment(CurveSegment segment, int step)
{
    if (Refused()) return;
    Apply(model_.Spin(segment, step));
}

// Returns false for messages this screen does not own, leaving them unhandled here.
bool CCurve::OnEditorMessage(const ControlMessageEvent& message)
{
    const bool track = message.message() == WM_SLIDER_TRACK;
    if (!track && message.message() != WM_SLIDER_RELEASE) return false;
    const auto id = static_cast<int>(message.wparam());
    if (id == Id::kSensitivitySwitch) {
        // Track and release from the switch are treated alike; the switch's current value is read
        // rather than taken from the message.
        if (!Refused()) Apply(model_.SetSensitivity(switch_->value()));
        return true;
    }
    const auto it = std::find(kSliderIds.begin(), kSliderIds.end(), id);
    if (it == kSliderIds.end()) return false;
    // A refused slider message is still reported as handled.
    if (Refused()) return true;
    const auto i = static_cast<std::size_t>(it - kSliderIds.begin());
    const CurveSegment segment = kCurveSegments[i];
    const int position = sliders_[i]->value();
    // For example, dragging the medium slider to 50 sends model_.Track(kMedium, 50) while it moves
    // and model_.Release(kMedium, 50) when it is let go.
    Apply(track ? model_.Track(segment, position) : model_.Release(segment, position));
    return true;
}

void CCurve::OnEditorCommand(int id)
{
    switch (id) {
    // The lock buttons skip Refused(), so they also work on profiles that cannot be edited; every
    // other command checks it first.
    case Id::kLockSmall: Apply(model_.Lock(CurveSegment::kSmall)); break;
    case Id::kLockMedium: Apply(model_.Lock(CurveSegment::kMedium)); break;
    case Id::kLockBig: Apply(model_.Lock(CurveSegment::kBig)); break;
    case Id::kSave:
        if (!Refused()) AfterSave(model_.SaveCurve());
        break;
    case Id::kDeadZoneSave:
        if (!Refused()) AfterSave(model_.SaveDeadZone());
        break;
    case Id::kReset:
        if (!Refused()) Apply(model_.ResetCurve());
        break;
    case Id::kDeadZoneReset:
        if (!Refused()) Apply(model_.ResetDeadZone());
        break;
    default: break;
    }
}

// After a save, every control is refreshed when the stored values were clamped and therefore
// differ from what was shown.
void CCurve::AfterSave(const EditorSaveOutcome& outcome)
{
    ShowSaveOutcome(outcome);
    if (outcome.values_changed) RefreshAll();
}

EditorSaveOutcome CCurve::SaveAll() { return model_.SaveAll(); }

void CCurve::PaintScreen(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // The plot follows the label widths of small and medium rather than the slider positions; the
    // big segment's line comes from the box corner.
    for (const PlotLine& line : CurvePlotLines(kCurvePlotBox, model_.width(CurveSegment::kSmall),
                                               model_.width(CurveSegment::kMedium))) {
        painter.setPen(QPen(ToQColor(line.color), kPlotPenWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(line.from, line.to);
    }
    const DeadZonePicture shape = DeadZonePictureShape(kCurveDeadZoneBox, model_.dead_zone());
    // The edges' right and bottom are one past the last pixel.
    const auto ellipse = [&painter](const PixelEdges& e, RgbColor colour) {
        painter.setPen(QPen(ToQColor(colour), kDeadZonePenWidth));
        // A zero-sized inner shape, used for a dead zone of 0, is drawn as a single point.
        if (e.right == e.left && e.bottom == e.top) {
            painter.drawPoint(e.left, e.top);
        } else {
            // The edges' right and bottom lie one past the last pixel, so the rectangle is one
            // smaller; edges 10 and 110 give a width of 99.
            painter.drawEllipse(QRect(e.left, e.top, e.right - e.left - 1, e.bottom - e.top - 1));
        }
    };
    ellipse(shape.outer, kDeadZoneOuterColor);
    ellipse(shape.inner, kDeadZoneInnerColor);
    painter.restore();
}

}  // namespace halvex
