// The curve and trigger editors on the offscreen platform, opened from the main screen on the
// simulated pad: saves reach the profile file and, after activation, the pad; Back with and
// without changes; tabs drop edits; a maker profile refuses everything; the pad going away hides
// the editor and its return re-reads it; keys, accessible names and the drawn labels.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "editors/curve_screen.h"
#include "editors/dead_zone_l2r2_screen.h"
#include "editors/editor_screens.h"
#include "editors/general_screen_fixture.h"
#include "editors/general_settings_screen.h"
#include "layout/triggers_layout.h"
#include "l10n/localized_texts.h"
#include "profile/profile_file.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/hover_button.h"
#include "ui/mask_static.h"
#include "ui/my_both_slider_ctrl.h"
#include "ui/my_slider_ctrl.h"
#include "ui/my_spin_button_ctrl.h"
#include "ui/tab_strip.h"
#include "ui/text_fit.h"

namespace halvex {
namespace {

namespace curve = layout::curve;
namespace trig = layout::triggers;

// Solid fill for the curve screen's background picture written in the constructor; the plot test
// looks for line colours drawn on top of it.
const QColor kCurveBackground(40, 40, 40);

using test::WritePicture;

// Sends a key press and then its release straight to the widget with sendEvent, so both are
// handled before Key returns and no event-loop turn or window focus is needed.
void Key(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// Reads one stored float from the edited stick's curve in a record. The tests use index 0 for the
// dead zone and 1, 4 and 7 for the small, medium and big segment widths, which they then decode.
float Stored(const ProfileRecord& record, std::size_t value) { return record.stick_curve[kEditedStickCurve][value].get(); }

// Runs the real main screen with a simulated pad. Every test starts it, opens an editor through
// its main-screen button, and drives the editor with keys, spin signals and clicks.
class EditorScreenTest : public test::PadWindowFixture {
protected:
    EditorScreenTest()
    {
        // The pictures are written into the resource folder before any screen starts, so the curve
        // editor finds its background and the help picture that the hover test expects to be
        // non-empty.
        WritePicture(res_.path() + QStringLiteral("/res/English/right3d/r3dbkg.jpg"), kCurveBackground, QSize(1280, 720));
        WritePicture(res_.path() + QStringLiteral("/res/English/right3d/help-2.png"), Qt::yellow);
    }

    // The defaults give three slots with the second one unnamed. language picks the text set, and
    // profile_folder false leaves the profile folder uncreated so a test can put something else in
    // its place.
    void Start(const std::vector<std::string>& names = {"Race", "", "Drift"}, int language = 0,
               bool profile_folder = true)
    {
        if (!pad) pad = test::NamedPad(names);  // one pad for the whole test, however often the main screen starts
        AttachPad();
        if (profile_folder) MakeProfileFolder();
        ShowWindow(HandTickedOptions(language));
    }

    // Both open through the main screen's own button rather than building the editor directly, and
    // the first test then finds the slot's editor recorded in the main screen state.
    CCurve* OpenCurve() { return OpenFrom<CCurve>(IDC_CURVE); }
    CDeadZoneL2R2* OpenTriggers() { return OpenFrom<CDeadZoneL2R2>(IDC_TRIGGERS); }

    // The main screen counts as shown when its curve button would be visible within the screen,
    // whether or not the window itself is showing.
    bool MainControlsShown() { return dlg->Control(IDC_CURVE)->isVisibleTo(&dlg->screen()); }
};

// ---- the curve editor ----

TEST_F(EditorScreenTest, CurveOpensFromTheMainScreenWithTheSlotsValuesAndName)
{
    Start();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(MainControlsShown());
    EXPECT_EQ(dlg->state().slot_editor[0], SlotEditor::Curve);
    EXPECT_EQ(editor->profile_name_label()->text(), "Race");
    // Segment widths start at 33, 33 and 34, a total of 100, and the dead zone starts at 2. Later
    // tests count their expected values from these.
    EXPECT_EQ(editor->value_label(CurveSegment::kSmall)->text(), "33");
    EXPECT_EQ(editor->value_label(CurveSegment::kBig)->text(), "34");
    EXPECT_EQ(static_cast<QLabel*>(editor->Control(curve::kDeadZoneValue))->text(), "2");
    EXPECT_TRUE(editor->sensitivity_shown());  // the pad runs 1.52
    EXPECT_FALSE(editor->slider(CurveSegment::kBig)->isEnabled());  // big locked on entry
    EXPECT_TRUE(static_cast<CHoverButton*>(editor->Control(curve::kLockBig))->state().active);
    EXPECT_TRUE(static_cast<CHoverButton*>(editor->tabs().button(0))->state().active);
}

TEST_F(EditorScreenTest, EachCurveSaveWritesAFileThatDecodesToTheShownValues)
{
    Start();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    // Small up by one with the keyboard (big is locked and gives way), medium up by a spin step.
    editor->slider(CurveSegment::kSmall)->setFocus();
    // Big is the locked segment, so raising small by one takes that one from big: 33/33/34 becomes
    // 34/33/33, and the medium spin step then gives 34/34/32. The total stays 100.
    Key(editor->slider(CurveSegment::kSmall), Qt::Key_Up);
    // The first argument of deltaPos matches the value shown before the step, and the second is
    // the step itself.
    emit editor->spin(CurveSegment::kMedium)->deltaPos(33, 1);
    EXPECT_EQ(editor->value_label(CurveSegment::kSmall)->text(), "34");
    EXPECT_EQ(editor->value_label(CurveSegment::kMedium)->text(), "34");
    EXPECT_EQ(editor->value_label(CurveSegment::kBig)->text(), "32");
    Click(*editor, curve::kSave);
    // ReadFile decodes the file at the fixture's path; an empty optional would mean the Save wrote
    // nothing there.
    auto file = ReadFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(DecodeSegmentWidth(Stored(file->record, 1)), 34);
    EXPECT_EQ(DecodeSegmentWidth(Stored(file->record, 4)), 34);
    EXPECT_EQ(DecodeSegmentWidth(Stored(file->record, 7)), 32);
    EXPECT_EQ(DecodeDeadZone(Stored(file->record, 0)), 2);  // the dead zone was not saved by this Save

    // The dead zone down twice, then its own Save.
    emit static_cast<CMySpinButtonCtrl*>(editor->Control(curve::kDeadZoneSpin))->deltaPos(2, -1);
    // The second step starts from 1, the value after the first step, so the dead zone goes from 2
    // to 1 and then to 0.
    emit static_cast<CMySpinButtonCtrl*>(editor->Control(curve::kDeadZoneSpin))->deltaPos(1, -1);
    Click(*editor, curve::kDeadZoneSave);
    file = ReadFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(DecodeDeadZone(Stored(file->record, 0)), 0);
    // After both Saves the file matches the image's record byte for byte, so neither Save left any
    // part of the record out of date.
    EXPECT_EQ(std::memcmp(&file->record, &Record(), sizeof(ProfileRecord)), 0);
    // A successful write shows no file notice.
    EXPECT_FALSE(editor->file_notice_shown());

    // Everything saved: Back leaves at once.
    Click(*editor, curve::kBack);
    EXPECT_FALSE(editor->prompt_up());
    // Open returns null only once the editor has been closed, not merely hidden.
    EXPECT_EQ(Open<CCurve>(), nullptr);
}

TEST_F(EditorScreenTest, SavedCurveReachesThePadAfterActivation)
{
    Start();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    Key(editor->slider(CurveSegment::kSmall), Qt::Key_PageUp);  // 43 / 33 / 24
    Key(editor->Control(curve::kSensitivitySwitch), Qt::Key_Left);  // low sensitivity
    Click(*editor, curve::kSave);
    Click(*editor, curve::kBack);
    // Saving writes only the image and the file. The pad receives the record only when the main
    // screen's activate command runs, and the test settles before reading the simulated pad's
    // state.
    dlg->OnCommand(IDC_ACTIVATE);
    Settle();
    const SimulatorState state = pad->state();
    ProfileRecord stored{};
    // The pad's block is copied as raw bytes into a zeroed record, so Stored and the decoders read
    // it just as they read a file record.
    std::memcpy(&stored, state.blocks[1].data(), sizeof stored);
    EXPECT_EQ(DecodeSegmentWidth(Stored(stored, 1)), 43);
    EXPECT_EQ(DecodeSegmentWidth(Stored(stored, 7)), 24);
    // The Left key moved the sensitivity switch to low, and the pad reports 1 for it.
    EXPECT_EQ(state.low_sensitivity[0], 1);
}

TEST_F(EditorScreenTest, CurveBackWithoutChangesLeavesAtOnceAndForgetsTheSlotsEditor)
{
    Start();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    // QPointer clears itself when the editor is deleted, so the check below tells a closed editor
    // apart from a hidden one.
    QPointer<CCurve> guard = editor;
    Click(*editor, curve::kBack);
    EXPECT_FALSE(guard);
    EXPECT_TRUE(MainControlsShown());
    EXPECT_TRUE(dlg->state().main_controls_visible);
    // Leaving by Back forgets the slot's editor, unlike a tab change, which keeps it.
    EXPECT_EQ(dlg->state().slot_editor[0], SlotEditor::None);
    // Nothing changed, so no file was written for the profile.
    EXPECT_FALSE(QFile::exists(FilePath()));
}

TEST_F(EditorScreenTest, CurveBackAfterOnlyASensitivityChangeAsksAndNoLeavesWithoutWriting)
{
    Start();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    const ProfileRecord before = Record();
    Key(editor->Control(curve::kSensitivitySwitch), Qt::Key_Left);
    Click(*editor, curve::kBack);
    // A sensitivity change on its own counts as unsaved, so Back asks instead of leaving.
    ASSERT_TRUE(editor->prompt_up());
    // While the question is up, the slider, save, back, name and info controls are hidden, and so
    // is control 1097.
    for (int id : {int{curve::kSmallSlider}, int{curve::kSave}, int{curve::kBack}, 1097, int{curve::kProfileName},
                   int{curve::kInfoBig}}) {
        EXPECT_FALSE(Shown(*editor, id)) << id;
    }
    // The sensitivity switch and its labels stay visible beside the Yes and No buttons, as does
    // control 1009.
    for (int id : {int{curve::kSensitivitySwitch}, int{curve::kLowLabel}, 1009, int{curve::kPromptYes},
                   int{curve::kPromptNo}}) {
        EXPECT_TRUE(Shown(*editor, id)) << id;
    }
    QPointer<CCurve> guard = editor;
    Click(*editor, curve::kPromptNo);
    EXPECT_FALSE(guard);
    EXPECT_TRUE(MainControlsShown());
    EXPECT_FALSE(QFile::exists(FilePath()));
    // No drops the edit. The record is unchanged and the sensitivity in the image's context stays
    // at 1.
    EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0);
    EXPECT_EQ(dlg->image().context.stick_sensitivity[0], 1);
}

TEST_F(EditorScreenTest, CurveYesSavesBothPartsAndLeaves)
{
    Start();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    emit editor->spin(CurveSegment::kSmall)->deltaPos(33, -1);  // 32 / 33 / 35
    // The dead zone goes from 2 up to 3. With both the curve and the dead zone unsaved, Yes has to
    // save both parts.
    emit static_cast<CMySpinButtonCtrl*>(editor->Control(curve::kDeadZoneSpin))->deltaPos(2, 1);
    Click(*editor, curve::kBack);
    ASSERT_TRUE(editor->prompt_up());
    Click(*editor, curve::kPromptYes);
    EXPECT_EQ(Open<CCurve>(), nullptr);
    const auto file = ReadFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(DecodeSegmentWidth(Stored(file->record, 1)), 32);
    EXPECT_EQ(DecodeSegmentWidth(Stored(file->record, 7)), 35);
    EXPECT_EQ(DecodeDeadZone(Stored(file->record, 0)), 3);
    EXPECT_TRUE(MainControlsShown());
}

TEST_F(EditorScreenTest, ASaveThatCannotWriteTheFileKeepsTheImageAndSaysSo)
{
    // No profile folder is made, so a plain file can take the path where the folder belongs.
    Start({"Race"}, 0, false);
    // A plain file where the profile folder should be: no write can succeed, even for root.
    QFile blocker(data_.path() + QStringLiteral("/MyProFile"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    emit editor->spin(CurveSegment::kSmall)->deltaPos(33, 1);
    Click(*editor, curve::kSave);
    // The failed write raises the notice, while the editor still shows the new value.
    EXPECT_TRUE(editor->file_notice_shown());
    EXPECT_EQ(DecodeSegmentWidth(Stored(Record(), 1)), 34);  // the image has it
    EXPECT_EQ(editor->value_label(CurveSegment::kSmall)->text(), "34");

    // Yes cannot write either: the question goes, the notice stays, the editor stays open.
    emit static_cast<CMySpinButtonCtrl*>(editor->Control(curve::kDeadZoneSpin))->deltaPos(2, 1);
    Click(*editor, curve::kBack);
    ASSERT_TRUE(editor->prompt_up());
    Click(*editor, curve::kPromptYes);
    EXPECT_FALSE(editor->prompt_up());
    EXPECT_TRUE(editor->file_notice_shown());
    // Open returns the same editor, because a failed Yes keeps it open.
    EXPECT_EQ(Open<CCurve>(), editor);
    EXPECT_EQ(DecodeDeadZone(Stored(Record(), 0)), 3);
    Click(*editor, curve::kBack);  // nothing differs from the image any more
    EXPECT_EQ(Open<CCurve>(), nullptr);
}

TEST_F(EditorScreenTest, ASlotWithoutANameSavesToTheImageOnlyWithoutANotice)
{
    Start({"Race", "Shooter"});
    dlg->OnCommand(IDC_SLOT_1 + 3);  // "Default3" names the slot: give it an empty name instead
    dlg->image().SetProfileName(3, QString());
    // The model re-reads the current profile so that its file path follows the emptied name. An
    // empty path means the slot has no file.
    dlg->model().RefreshCurrentProfile();
    ASSERT_TRUE(FilePath().isEmpty());
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    emit editor->spin(CurveSegment::kSmall)->deltaPos(33, 1);
    Click(*editor, curve::kSave);
    EXPECT_EQ(DecodeSegmentWidth(Stored(Record(), 1)), 34);
    EXPECT_FALSE(editor->file_notice_shown());
    // The change lands in the image only, no notice is shown, and the profile folder stays empty.
    EXPECT_TRUE(QDir(data_.path() + QStringLiteral("/MyProFile")).isEmpty());
}

TEST_F(EditorScreenTest, ATabToASlotWithoutAnEditorDropsTheEditsAndShowsTheMainScreen)
{
    Start();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    const ProfileRecord before = Record();
    emit editor->spin(CurveSegment::kSmall)->deltaPos(33, 1);
    Click(*editor, 1099);  // slot 3
    EXPECT_EQ(Open<CCurve>(), nullptr);
    // The third slot, index 2, becomes current, and its name Drift is shown.
    EXPECT_EQ(slot(), 2);
    EXPECT_TRUE(MainControlsShown());
    EXPECT_EQ(dlg->state().current_profile_name, "Drift");
    EXPECT_EQ(dlg->state().slot_editor[0], SlotEditor::Curve);  // remembered for slot 1
    // The unsaved small-segment edit is gone from slot 0's record, and no file was written for
    // Race.
    EXPECT_EQ(std::memcmp(&before, &dlg->image().GetProfile(0), sizeof before), 0);
    EXPECT_FALSE(QFile::exists(dlg->model().MyProfilePath(QStringLiteral("Race"))));

    // Back to slot 1: its curve editor opens again, with the values as stored.
    dlg->OnCommand(IDC_SLOT_1);
    Settle();
    CCurve* again = Open<CCurve>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->value_label(CurveSegment::kSmall)->text(), "33");
}

TEST_F(EditorScreenTest, ATabToASlotWithARememberedEditorOpensItInPlace)
{
    Start();
    // Slot index 2 is marked as having the trigger editor, so the tab change opens that editor
    // directly instead of the main screen.
    dlg->state().slot_editor[2] = SlotEditor::Triggers;
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    QPointer<CCurve> guard = editor;
    // This is the same tab click as in the test above.
    Click(*editor, 1099);
    EXPECT_FALSE(guard);
    CDeadZoneL2R2* triggers = Open<CDeadZoneL2R2>();
    ASSERT_NE(triggers, nullptr);
    EXPECT_TRUE(triggers->isVisible());
    EXPECT_FALSE(MainControlsShown());
    EXPECT_EQ(triggers->profile_name_label()->text(), "Drift");
    // Tab 2 is the active one, matching slot index 2.
    EXPECT_TRUE(triggers->tabs().button(2)->state().active);
}

TEST_F(EditorScreenTest, TheGeneralTabWithoutAGeneralScreenReturnsToTheMainScreen)
{
    Start();
    dlg->SetEditorFactory(kEditorGeneral, {});  // a build without the general settings screen
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    // Control 1009 is the button this test and the next one use to ask for the general settings.
    Click(*editor, 1009);
    EXPECT_EQ(Open<CCurve>(), nullptr);
    // The main screen still records that the general editor was asked for, even though none could
    // be made.
    EXPECT_EQ(dlg->last_requested_editor(), kEditorGeneral);
    EXPECT_TRUE(MainControlsShown());
}

TEST_F(EditorScreenTest, TheGeneralTabOpensTheGeneralSettingsAndBackReturnsToTheSlotsEditor)
{
    Start();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    Click(*editor, 1009);
    EXPECT_EQ(Open<CCurve>(), nullptr);
    CGeneralSeting* general = Open<CGeneralSeting>();
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->isVisible());
    EXPECT_FALSE(MainControlsShown());
    EXPECT_TRUE(general->tabs().button(kGeneralTab)->state().active);
    Click(*general, 2);  // Back, nothing changed
    EXPECT_EQ(Open<CGeneralSeting>(), nullptr);
    EXPECT_NE(Open<CCurve>(), nullptr) << "the slot's recorded editor comes back in its place";
}

TEST_F(EditorScreenTest, AMakerProfileRefusesEveryChangeOnBothEditors)
{
    // A name carrying the maker's name marks the profile as the maker's, and the editors then
    // treat it as read-only.
    Start({"Zelvo Arena"});
    const ProfileRecord before = Record();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->slider(CurveSegment::kSmall)->model().read_only());
    EXPECT_TRUE(static_cast<CMySliderCtrl*>(editor->Control(curve::kSensitivitySwitch))->model().read_only());
    Key(editor->slider(CurveSegment::kSmall), Qt::Key_Up);
    Key(editor->Control(curve::kSensitivitySwitch), Qt::Key_Left);
    emit editor->spin(CurveSegment::kMedium)->deltaPos(33, 1);
    emit static_cast<CMySpinButtonCtrl*>(editor->Control(curve::kDeadZoneSpin))->deltaPos(2, 1);
    // A slider track message is sent as if from a drag. Like the keys and spin signals above, it
    // must change nothing.
    SendMessage(editor, WM_SLIDER_TRACK, curve::kSmallSlider);
    // Reset, dead-zone reset and both Saves are clicked as well, and none of them may write.
    for (int id : {int{curve::kReset}, int{curve::kDeadZoneReset}, int{curve::kSave}, int{curve::kDeadZoneSave}}) {
        Click(*editor, id);
    }
    EXPECT_EQ(editor->value_label(CurveSegment::kSmall)->text(), "33");
    EXPECT_EQ(editor->value_label(CurveSegment::kMedium)->text(), "33");
    EXPECT_EQ(static_cast<QLabel*>(editor->Control(curve::kDeadZoneValue))->text(), "2");
    // The lock selectors still work.
    Click(*editor, curve::kLockSmall);
    EXPECT_FALSE(editor->slider(CurveSegment::kSmall)->isEnabled());
    Click(*editor, curve::kBack);
    EXPECT_EQ(Open<CCurve>(), nullptr);  // nothing changed: no question

    CDeadZoneL2R2* triggers = OpenTriggers();
    ASSERT_NE(triggers, nullptr);
    EXPECT_TRUE(triggers->slider(Trigger::kL2)->model().read_only());
    Key(triggers->slider(Trigger::kL2), Qt::Key_Right);
    Key(triggers->slider(Trigger::kR2), Qt::Key_Down);
    Click(*triggers, trig::kResetL2);
    Click(*triggers, trig::kSaveL2);
    Click(*triggers, trig::kSaveR2);
    EXPECT_EQ(triggers->low_label(Trigger::kL2)->text(), "0 %");
    EXPECT_EQ(triggers->high_label(Trigger::kR2)->text(), "100 %");
    Click(*triggers, trig::kBack);
    EXPECT_EQ(Open<CDeadZoneL2R2>(), nullptr);

    // After both editors, the record, the sensitivity and the file system are all exactly as they
    // were.
    EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0);
    EXPECT_EQ(dlg->image().context.stick_sensitivity[0], 1);
    EXPECT_FALSE(QFile::exists(FilePath()));
}

TEST_F(EditorScreenTest, RemovalHidesTheEditorAndArrivalReReadsIt)
{
    Start();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    emit editor->spin(CurveSegment::kSmall)->deltaPos(33, 1);
    emit static_cast<CMySpinButtonCtrl*>(editor->Control(curve::kDeadZoneSpin))->deltaPos(2, 1);
    // Clicking the small lock moves the lock off big. After the re-read, the lock is expected back
    // on big.
    Click(*editor, curve::kLockSmall);
    pad->Unplug();
    bus.DeliverPendingChanges();
    Settle();
    Settle();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Open<CCurve>(), editor);  // hidden, not closed

    pad->Plug();
    bus.DeliverPendingChanges();
    Settle();
    Settle();
    EXPECT_TRUE(editor->isVisible());
    // Arrival re-reads the slot, so both spin edits are gone and the values are back to 33 and 2.
    EXPECT_EQ(editor->value_label(CurveSegment::kSmall)->text(), "33");
    EXPECT_EQ(static_cast<QLabel*>(editor->Control(curve::kDeadZoneValue))->text(), "2");
    // The lock returns to big as it is on entry, which leaves small free again.
    EXPECT_EQ(editor->model().locked_segment(), CurveSegment::kBig);
    EXPECT_TRUE(editor->slider(CurveSegment::kSmall)->isEnabled());
    // Nothing differs from the image now, so Back closes at once.
    Click(*editor, curve::kBack);
    EXPECT_EQ(Open<CCurve>(), nullptr);  // the edits went with the re-read
}

TEST_F(EditorScreenTest, OldFirmwareHidesTheSensitivitySwitch)
{
    struct Case {
        const char* version;
        bool shown;
    };
    // The main screen starts only once. Each case sets the firmware version in its state before
    // opening the curve editor and closes it with Back at the end, so every case opens a fresh
    // editor.
    for (const Case c : {Case{"1.51", false}, Case{"1.52", true}, Case{"1.100", false}, Case{"", true}}) {
        SCOPED_TRACE(c.version);
        if (!dlg) Start();
        dlg->state().firmware_version = QString::fromLatin1(c.version);
        CCurve* editor = OpenCurve();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->sensitivity_shown(), c.shown);
        for (int id : {int{curve::kLowLabel}, int{curve::kHighLabel}, int{curve::kSensitivitySwitch},
                       int{curve::kSwitchFrame}}) {
            EXPECT_EQ(Shown(*editor, id), c.shown) << id;
        }
        Click(*editor, curve::kBack);
    }
}

TEST_F(EditorScreenTest, HelpPictureShowsWhileThePointerRestsOnAnInfoButton)
{
    Start();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    auto* help = static_cast<CMaskStatic*>(editor->Control(curve::kHelpPicture));
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isVisible());
    // The hover message with 1 for an info button shows the help picture, and with 0 hides it. The
    // message returns true each time.
    EXPECT_TRUE(SendMessage(editor, WM_HOVER_HELP, curve::kInfoSmall, 1));
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->picture().isEmpty());  // help-2.png
    EXPECT_TRUE(SendMessage(editor, WM_HOVER_HELP, curve::kInfoSmall, 0));
    EXPECT_FALSE(help->isVisible());
}

TEST_F(EditorScreenTest, ThePlotFollowsTheScreenValues)
{
    Start();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    // middle is the pixel halfway along a plot line.
    const auto middle = [](const PlotLine& line) { return (line.from + line.to) / 2; };
    // A pen two pixels wide: the colour is on the point or next to it.
    const auto near = [&](QPoint p, const QColor& colour) {
        // The editor is rendered afresh on each check, so every check sees the screen as it is at
        // that moment.
        const QImage image = test::Render(*editor);
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (image.pixelColor(p + QPoint(dx, dy)) == colour) return true;
            }
        }
        return false;
    };
    // CurvePlotLines gives the expected lines for a small and a medium width. The first and third
    // lines are checked against their own colours.
    auto lines = CurvePlotLines(kCurvePlotBox, 33, 33);
    EXPECT_TRUE(near(middle(lines[0]), QColor(135, 213, 253)));
    EXPECT_TRUE(near(middle(lines[2]), QColor(187, 42, 23)));
    Key(editor->slider(CurveSegment::kSmall), Qt::Key_PageUp);  // 43 / 33 / 24
    // The old middle of the second line is kept so the test can show that the line moved away from
    // it after the change to 43/33/24.
    const QPoint old_middle = middle(lines[1]);
    lines = CurvePlotLines(kCurvePlotBox, 43, 33);
    EXPECT_TRUE(near(middle(lines[1]), QColor(28, 247, 28)));
    EXPECT_FALSE(near(old_middle, QColor(28, 247, 28)));
    // The dead-zone picture: its outer circle at the top of its box.
    const DeadZonePicture shape = DeadZonePictureShape(kCurveDeadZoneBox, 2);
    // One pixel below the top of the outer circle's box lies on the circle's stroke.
    const QPoint top((shape.outer.left + shape.outer.right) / 2, shape.outer.top + 1);
    EXPECT_TRUE(near(top, QColor(147, 207, 243)));
}

TEST_F(EditorScreenTest, SensitivityLabelsFitOnOneLineInEveryLanguage)
{
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        // The main screen is torn down so Start can build it again in this language. The pad made
        // on the first pass is reused.
        dlg.reset();
        Start({"Race"}, language);
        CCurve* editor = OpenCurve();
        ASSERT_NE(editor, nullptr);
        const auto texts = TextsFor(language);
        ASSERT_TRUE(texts);
        for (int id : {int{curve::kLowLabel}, int{curve::kHighLabel}}) {
            auto* label = static_cast<QLabel*>(editor->Control(id));
            // The label text must equal the language's UTF-16 text exactly, built from its data
            // and its length.
            EXPECT_EQ(label->text(), QString::fromUtf16(id == curve::kLowLabel ? texts->sensitivity_low.data()
                                                                              : texts->sensitivity_high.data(),
                                                         static_cast<qsizetype>(id == curve::kLowLabel
                                                                                    ? texts->sensitivity_low.size()
                                                                                    : texts->sensitivity_high.size())));
            const QFontMetrics metrics(label->font());
            EXPECT_GE(label->font().pixelSize(), kLegibleFloorPixels);
            // The font stays at or above the legible floor, and the text fits one line. Its height
            // fits the label, and the wider of its advance and its ink width fits inside the
            // contents rect.
            EXPECT_LE(metrics.height(), label->height());
            const QRect inside = label->contentsRect();
            EXPECT_LE(std::max(metrics.horizontalAdvance(label->text()), metrics.boundingRect(label->text()).width()),
                      inside.width());
            EXPECT_FALSE(label->wordWrap());
        }
        // Clear of the big segment's info icon.
        auto* low = static_cast<QLabel*>(editor->Control(curve::kLowLabel));
        const QRect info = editor->Control(curve::kInfoBig)->geometry();
        // The text's left edge is the label's left plus its contents margin, and it must lie to
        // the right of the icon's right edge.
        EXPECT_GT(low->geometry().left() + low->contentsRect().left(), info.right());
    }
}

// ---- the trigger editor ----

TEST_F(EditorScreenTest, TriggerSaveL2WritesOnlyL2AndBackStillAsksForR2)
{
    Start();
    Record().trigger_low[1].set(100);  // R2 as stored
    CDeadZoneL2R2* editor = OpenTriggers();
    ASSERT_NE(editor, nullptr);
    // L2 starts at 0 % and 100 %. R2's stored low of 100 is 2.4 % of 4095 and shows as 2 %.
    EXPECT_EQ(editor->low_label(Trigger::kL2)->text(), "0 %");
    EXPECT_EQ(editor->high_label(Trigger::kL2)->text(), "100 %");
    EXPECT_EQ(editor->low_label(Trigger::kR2)->text(), "2 %");
    const ProfileRecord before = Record();

    Key(editor->slider(Trigger::kL2), Qt::Key_Right);  // low + 1 %
    Key(editor->slider(Trigger::kL2), Qt::Key_Down);   // high - 1 %
    Key(editor->slider(Trigger::kR2), Qt::Key_Right);
    // The exact size of a key step is not asserted, only its direction: low must rise above 0 and
    // high must fall below 4095.
    const int l2_low = editor->model().low(Trigger::kL2);
    const int l2_high = editor->model().high(Trigger::kL2);
    EXPECT_GT(l2_low, 0);
    EXPECT_LT(l2_high, 4095);
    EXPECT_EQ(editor->low_label(Trigger::kL2)->text(), TriggerPercentText(l2_low));
    Click(*editor, trig::kSaveL2);
    const auto file = ReadFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->record.trigger_low[0].get(), l2_low);
    // The file keeps the high thumb as its cut from the top, so the stored value is 4095 minus
    // high, and a high of 4095 is stored as 0.
    EXPECT_EQ(file->record.trigger_high_cut[0].get(), 4095 - l2_high);
    EXPECT_EQ(file->record.trigger_low[1].get(), 100);  // R2's edit stays on the screen only
    // Only L2's two fields may differ from the record as it was before the edits.
    ProfileRecord expected = before;
    expected.trigger_low[0].set(static_cast<uint16_t>(l2_low));
    expected.trigger_high_cut[0].set(static_cast<uint16_t>(4095 - l2_high));
    EXPECT_EQ(std::memcmp(&expected, &file->record, sizeof expected), 0);

    Click(*editor, trig::kBack);
    ASSERT_TRUE(editor->prompt_up());
    // While the question is up, the R2 slider is hidden, but the profile name and control 1097
    // stay visible.
    EXPECT_FALSE(Shown(*editor, trig::kR2Slider));
    EXPECT_TRUE(Shown(*editor, trig::kProfileName));
    EXPECT_TRUE(Shown(*editor, 1097));
    Click(*editor, trig::kPromptYes);
    EXPECT_EQ(Open<CDeadZoneL2R2>(), nullptr);
    const auto after = ReadFile();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->record.trigger_low[1].get(), 141);  // 100 + one percent step of 41
    EXPECT_EQ(after->record.trigger_low[0].get(), l2_low);
}

TEST_F(EditorScreenTest, TriggerLowOutsideTheDragZoneStaysUntilReset)
{
    Start();
    Record().trigger_low[0].set(1500);
    CDeadZoneL2R2* editor = OpenTriggers();
    ASSERT_NE(editor, nullptr);
    // 1500 of 4095 is 36.6 %, shown rounded as 37 %, which is above the 33 % a drag can reach.
    EXPECT_EQ(editor->low_label(Trigger::kL2)->text(), "37 %");
    Key(editor->slider(Trigger::kL2), Qt::Key_Left);
    // Left does not pull the value back into range; it stays at 1500 until Reset.
    EXPECT_EQ(editor->model().low(Trigger::kL2), 1500);
    Click(*editor, trig::kResetL2);
    EXPECT_EQ(editor->low_label(Trigger::kL2)->text(), "0 %");
    EXPECT_EQ(editor->slider(Trigger::kL2)->low(), 0);
    // Stepping up to the limit snaps back to 33 %.
    for (int i = 0; i < 40; ++i) Key(editor->slider(Trigger::kL2), Qt::Key_Right);
    // Forty steps would go far past 33 %, but the low stops at 1351, which is 33 % of 4095.
    EXPECT_EQ(editor->model().low(Trigger::kL2), 1351);
    EXPECT_EQ(editor->low_label(Trigger::kL2)->text(), "33 %");
    // The high thumb stepped below half snaps back to 50 %.
    for (int i = 0; i < 60; ++i) Key(editor->slider(Trigger::kL2), Qt::Key_Down);
    // Sixty steps down from 4095 would go well below half, but the high stops at 2048, which is 50
    // %.
    EXPECT_EQ(editor->model().high(Trigger::kL2), 2048);
    EXPECT_EQ(editor->high_label(Trigger::kL2)->text(), "50 %");
    Click(*editor, trig::kBack);
    ASSERT_TRUE(editor->prompt_up());
    Click(*editor, trig::kPromptNo);
    EXPECT_EQ(Open<CDeadZoneL2R2>(), nullptr);
    // No drops everything: the image keeps 1500 and no file appears.
    EXPECT_EQ(Record().trigger_low[0].get(), 1500);
    EXPECT_FALSE(QFile::exists(FilePath()));
}

TEST_F(EditorScreenTest, TriggerEditorHidesOnRemovalAndReReadsOnArrival)
{
    Start();
    CDeadZoneL2R2* editor = OpenTriggers();
    ASSERT_NE(editor, nullptr);
    Key(editor->slider(Trigger::kR2), Qt::Key_Right);
    pad->Unplug();
    bus.DeliverPendingChanges();
    Settle();
    Settle();
    EXPECT_FALSE(editor->isVisible());
    pad->Plug();
    bus.DeliverPendingChanges();
    Settle();
    Settle();
    EXPECT_TRUE(editor->isVisible());
    // Arrival re-reads the slot, so R2's key step is gone and its low is back at 0 %.
    EXPECT_EQ(editor->low_label(Trigger::kR2)->text(), "0 %");
    EXPECT_EQ(editor->slider(Trigger::kR2)->low(), 0);
}

// ---- both ----

TEST_F(EditorScreenTest, EnterEscapeAndSpaceDoNothingOnTheEditors)
{
    Start();
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    emit editor->spin(CurveSegment::kSmall)->deltaPos(33, 1);
    QWidget* back = editor->Control(curve::kBack);
    back->setFocus();
    // Return, Enter, Escape and Space go both to the focused Back button and to the slider. None
    // of them may close the editor, raise the question or change the value.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
        Key(back, key);
        Key(editor->slider(CurveSegment::kSmall), key);
    }
    Settle();
    EXPECT_FALSE(editor->prompt_up());
    EXPECT_EQ(Open<CCurve>(), editor);
    // The earlier spin edit is still shown as 34.
    EXPECT_EQ(editor->value_label(CurveSegment::kSmall)->text(), "34");
}

TEST_F(EditorScreenTest, EveryControlHasAnAccessibleName)
{
    Start();
    const auto check = [](SkinScreen& screen) {
        // Only direct children are checked, and each needs a non-empty accessible name. A failure
        // reports the child's class and position.
        for (QWidget* child : screen.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_FALSE(child->accessibleName().isEmpty())
                << child->metaObject()->className() << " at " << child->x() << "," << child->y();
        }
    };
    CCurve* editor = OpenCurve();
    ASSERT_NE(editor, nullptr);
    check(*editor);
    // Back on the unchanged curve editor closes it before the trigger editor opens.
    Click(*editor, curve::kBack);
    CDeadZoneL2R2* triggers = OpenTriggers();
    ASSERT_NE(triggers, nullptr);
    check(*triggers);
}

}  // namespace
}  // namespace halvex
