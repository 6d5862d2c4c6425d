// The macro editor on the offscreen platform, opened from the main screen on the simulated pad:
// steps recorded from the pad's streamed report into the step display, saved to the profile file
// and shown again on re-opening; refused inputs and the input error picture; the step limit; the
// last-18 window of the displays with the marks under the separators; the pad going away and
// coming back mid-capture; a maker profile; Back with its question; files that cannot be written.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "editors/curve_screen.h"
#include "editors/editor_screens.h"
#include "editors/general_screen_fixture.h"
#include "editors/input_symbols.h"
#include "editors/live_capture.h"
#include "editors/macro_screen.h"
#include "layout/macro_layout.h"
#include "layout/main_layout.h"
#include "profile/profile_file.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/arraw_top_combo_box.h"
#include "ui/hover_button.h"
#include "ui/macro_set_display.h"
#include "ui/mask_static.h"
#include "ui/picture_path.h"
#include "ui/tab_strip.h"

namespace halvex {
namespace {

namespace table = layout::macro;
using Symbols = std::vector<MacroSymbol>;

// Every symbol picture is one flat colour that names its symbol.
QColor SymbolColour(MacroSymbol s) { return QColor(10 + 6 * s, 200 - 3 * s, 77); }

using test::WritePicture;

QImage Flat(const QColor& colour, QSize size = QSize(12, 12))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// What a display shows, cell by cell, up to its last filled cell (-1 for an empty cell between).
Symbols Cells(const CMacroSetDisplay& display)
{
    // Maps each cell back to a symbol by comparing its top-left pixel with every SymbolColour. An
    // empty cell stays kMacroEnd, and trailing empties are dropped so a case lists only what is
    // shown.
    Symbols out;
    for (int i = 0; i < display.cellCount(); ++i) {
        const Picture& cell = display.cell(i);
        MacroSymbol symbol = kMacroEnd;
        if (!cell.isEmpty()) {
            const QColor c = cell.image().pixelColor(0, 0);
            for (MacroSymbol s = 0; s < kMacroSymbolCount; ++s) {
                if (SymbolColour(s) == c) symbol = s;
            }
            // A filled cell whose colour matches no symbol means the display drew some other
            // picture.
            EXPECT_NE(symbol, kMacroEnd) << "cell " << i << " shows no symbol's picture";
        }
        out.push_back(symbol);
    }
    while (!out.empty() && out.back() == kMacroEnd) out.pop_back();
    return out;
}

class MacroScreenTest : public test::PadWindowFixture {
protected:
    MacroScreenTest()
    {
        // Writes a flat picture under the English resource folder for every symbol that has a
        // picture name, and a red one for the input error. Symbols without a name get no file and
        // show as empty cells.
        const QString folder = res_.path() + QStringLiteral("/res/English/");
        for (MacroSymbol s = 0; s < kMacroSymbolCount; ++s) {
            const std::string_view picture = MacroSymbolPicture(s);
            if (picture.empty()) continue;
            WritePicture(folder + NormaliseRelativeName(QString::fromLatin1(picture.data(), picture.size())),
                         Flat(SymbolColour(s)));
        }
        WritePicture(folder + QStringLiteral("macro/inputerror.png"), Flat(Qt::red, QSize(30, 4)));
    }

    // A pad made before Start is kept. The window waits for the focus because capture listens only
    // while the step display holds it.
    void Start(const std::vector<std::string>& names = {"Race", "", "Drift"}, bool profile_folder = true)
    {
        if (!pad) pad = test::NamedPad(names);
        AttachPad();
        if (profile_folder) MakeProfileFolder();
        ShowWindow(HandTickedOptions(0), {.wait_for_focus = true});
    }

    CMacro* Editor() { return Open<CMacro>(); }
    CMacro* OpenMacros()
    {
        // Opens the editor through the main screen's IDC_MACROS command and remembers it for the
        // helpers below.
        editor = OpenFrom<CMacro>(IDC_MACROS);
        return editor;
    }

    void Click(int id)
    {
        // Clicks the real button so the editor's own handler runs; Settle then lets queued work
        // finish before the test looks.
        auto* button = qobject_cast<QAbstractButton*>(editor->Control(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
        Settle();
    }
    // Modify buttons have consecutive ids from kFirstModify, one per macro.
    void Modify(int macro) { Click(table::kFirstModify + macro); }

    // The link has published a report read after now; then timer 10 ticks once.
    void Tick()
    {
        Settle();
        // Waits for the sequence to move on by two, not one, so that at least one report was read
        // after the pad's input changed. It gives up after 5 s, and capture's tick then runs once
        // at once rather than on its timer.
        const uint64_t before = dlg->link().LatestInput().sequence;
        const QDeadlineTimer deadline(std::chrono::seconds(5));
        while (dlg->link().LatestInput().sequence < before + 2 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        ASSERT_GE(dlg->link().LatestInput().sequence, before + 2) << "the pad streams no reports";
        editor->capture().TickNow();
    }
    void Press(std::initializer_list<int> codes)
    {
        // Every input is set on the simulated pad first, so one Tick sees them all held together.
        for (int code : codes) ASSERT_TRUE(pad->SetInputPressed(code, true));
        Tick();
    }
    void Release(std::initializer_list<int> codes)
    {
        for (int code : codes) ASSERT_TRUE(pad->SetInputPressed(code, false));
        Tick();
    }
    // Press and release each input, joined by "+", then Add.
    void Step(std::initializer_list<int> codes)
    {
        bool first = true;
        for (int code : codes) {
            if (!first) Click(table::kAddInput);
            Press({code});
            Release({code});
            first = false;
        }
        Click(table::kAddStep);
    }

    // The Curve button stands for the main screen's own controls, which stay hidden while an
    // editor is open.
    bool MainControlsShown() { return dlg->Control(IDC_CURVE)->isVisibleTo(&dlg->screen()); }
    bool ErrorShown() { return !editor->input_error()->isHidden(); }

    CMacro* editor = nullptr;
};

TEST_F(MacroScreenTest, StepsRecordedFromThePadAreSavedToTheFileAndShownAgainOnReopening)
{
    Start();
    ASSERT_NE(OpenMacros(), nullptr);
    EXPECT_EQ(dlg->state().slot_editor[0], SlotEditor::Macros);
    EXPECT_FALSE(MainControlsShown());
    EXPECT_FALSE(editor->edit_panel_shown());
    // Opening the editor starts one live capture on the pad link; Back must stop it again.
    EXPECT_EQ(LiveCapture::RunningOn(dlg->link()), 1);

    Modify(0);
    ASSERT_TRUE(editor->edit_panel_shown());
    EXPECT_TRUE(editor->step_display()->hasFocus()) << "capture listens while the step display has the focus";
    EXPECT_TRUE(editor->step_display()->selected());
    EXPECT_TRUE(editor->row(0)->selected());
    EXPECT_FALSE(editor->row(1)->selected());
    EXPECT_TRUE(static_cast<CHoverButton*>(editor->Control(table::kFirstModify))->state().active);

    // A symbol shows as its input code: Cross as kInputCross, and the later {5, kMacroPlus, 4} is
    // Cross + Square.
    Press({kInputCross});
    EXPECT_EQ(Cells(*editor->step_display()), Symbols{kInputCross});
    Release({kInputCross});
    Click(table::kAddInput);
    Press({kInputSquare});
    Release({kInputSquare});
    EXPECT_EQ(Cells(*editor->step_display()), (Symbols{5, kMacroPlus, 4}));
    EXPECT_EQ(editor->step_display()->accessibleName().toStdString(), "Step: Cross + Square");

    // Choosing a hold time hands the focus back to the step display.
    editor->hold_time_combo()->setFocus();
    // Index 3 is the time that later shows the long mark and is saved as 2048.
    editor->hold_time_combo()->setCurrentIndex(3);
    EXPECT_TRUE(editor->step_display()->hasFocus());
    EXPECT_TRUE(SendMessage(editor, WM_ARROW_COMBO_CLICKED, table::kHoldTime)) << "the combo's press is answered";

    Click(table::kAddStep);
    EXPECT_EQ(Cells(*editor->step_display()), Symbols{});
    EXPECT_EQ(Cells(*editor->sequence_display()), (Symbols{5, kMacroPlus, 4}));
    Step({kInputL1});
    EXPECT_EQ(Cells(*editor->sequence_display()), (Symbols{5, kMacroPlus, 4, kMacroSeparator, 8}));
    // Only the separator carries a mark, long for index 3's time; the last step's hold gets none.
    EXPECT_EQ(Cells(*editor->marks_display()),
              (Symbols{kMacroMarkBlank, kMacroMarkBlank, kMacroMarkBlank, kMacroMarkLong, kMacroMarkBlank}));
    EXPECT_EQ(editor->sequence_display()->accessibleName().toStdString(), "Sequence: Cross + Square, long; L1, no hold");

    Click(table::kSave);
    EXPECT_FALSE(editor->edit_panel_shown());
    EXPECT_EQ(Cells(*editor->row(0)), (Symbols{5, kMacroPlus, 4, kMacroSeparator, 8}));
    const auto file = ReadFile();
    ASSERT_TRUE(file);
    // Each step is one word of input bits; step 2 stays 0, which ends the macro.
    EXPECT_EQ(file->record.macro_buttons[0][0].get(), (1u << kInputCross) | (1u << kInputSquare));
    EXPECT_EQ(file->record.macro_buttons[0][1].get(), 1u << kInputL1);
    EXPECT_EQ(file->record.macro_buttons[0][2].get(), 0u);
    EXPECT_EQ(file->record.macro_times[0][0].get(), 2048);

    Click(table::kBack);  // saved: nothing to ask
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_TRUE(MainControlsShown());
    EXPECT_EQ(LiveCapture::RunningOn(dlg->link()), 0);

    // Re-opened from the file: the same step words, shown in their own order.
    dlg->image().GetProfile(slot()).macro_buttons[0][0].set(0);
    ASSERT_TRUE(LoadProfileFile(dlg->image(), FilePath()).ok());
    ASSERT_NE(OpenMacros(), nullptr);
    EXPECT_EQ(Cells(*editor->row(0)), (Symbols{4, kMacroPlus, 5, kMacroSeparator, 8}));
    EXPECT_EQ(editor->row(0)->accessibleName().toStdString(), "Macro 1: Square + Cross, long; L1, no hold");
}

TEST_F(MacroScreenTest, UpPlusRightIsSavedAsDirectionFiveAndReopensAsTheDiagonal)
{
    Start();
    ASSERT_NE(OpenMacros(), nullptr);
    Modify(1);
    Press({kInputPovUp});
    Release({kInputPovUp});
    Click(table::kAddInput);
    Press({kInputPovRight});
    Release({kInputPovRight});
    // Entered one at a time, the step keeps Up + Right; the diagonal appears only when the saved
    // word 5 is decoded on re-opening.
    EXPECT_EQ(Cells(*editor->step_display()), (Symbols{kMacroUp, kMacroPlus, kMacroRight}));
    Click(table::kAddStep);
    Click(table::kSave);
    EXPECT_EQ(Record().macro_buttons[1][0].get(), 5u);
    EXPECT_EQ(Record().macro_times[1][0].get(), 0) << "a one-step macro has no hold time";
    ASSERT_TRUE(ReadFile());
    EXPECT_EQ(ReadFile()->record.macro_buttons[1][0].get(), 5u);
    EXPECT_EQ(Cells(*editor->row(1)), (Symbols{kMacroUp, kMacroPlus, kMacroRight})) << "as entered until re-opened";

    Click(table::kBack);
    ASSERT_NE(OpenMacros(), nullptr);
    EXPECT_EQ(Cells(*editor->row(1)), Symbols{kMacroUpRight});
    // Both pressed at once the pad reports the diagonal itself.
    Modify(2);
    Press({kInputPovUp, kInputPovRight});
    EXPECT_EQ(Cells(*editor->step_display()), Symbols{kMacroUpRight});
}

TEST_F(MacroScreenTest, ARefusedInputShowsTheInputErrorForAboutASecond)
{
    Start();
    ASSERT_NE(OpenMacros(), nullptr);
    Modify(0);
    EXPECT_FALSE(ErrorShown());
    Press({kInputPovUp});
    Release({kInputPovUp});
    Click(table::kAddInput);
    Press({kInputPovDown});  // up and down in one step
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(Cells(*editor->step_display()), (Symbols{kMacroUp, kMacroPlus}));
    // input_error_timing says the error's timer runs; calling OnInputErrorTimer directly plays its
    // expiry.
    EXPECT_TRUE(editor->input_error_timing());
    editor->OnInputErrorTimer();  // the second is up
    EXPECT_FALSE(ErrorShown());
    Release({kInputPovDown});
    EXPECT_FALSE(ErrorShown());

    Press({kInputCross});  // accepted: the step goes on
    Release({kInputCross});
    Click(table::kAddInput);
    Press({kInputCross});  // a duplicate
    EXPECT_TRUE(ErrorShown());
    Release({kInputCross});
    Press({kInputPovLeft});  // accepted: the error goes at once
    EXPECT_FALSE(ErrorShown());
    // Neither refused input entered the step: only Up, Cross and Left remain, joined by two +
    // marks.
    EXPECT_EQ(Cells(*editor->step_display()), (Symbols{kMacroUp, kMacroPlus, 5, kMacroPlus, kMacroLeft}));
}

TEST_F(MacroScreenTest, CaptureFollowsTheFocusOfTheMainWindowNotWhichWindowIsActive)
{
    Start();
    ASSERT_NE(OpenMacros(), nullptr);
    Modify(0);
    ASSERT_TRUE(editor->step_display()->hasFocus());
    // Another window takes the activation (the virtual pad window, whose buttons the user clicks):
    // the step display is still the main window's focus, and what the pad sends is recorded.
    QWidget other;
    other.setWindowTitle(QStringLiteral("another window"));
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other)) << "the platform moves no activation";
    ASSERT_FALSE(dlg->isActiveWindow());
    ASSERT_EQ(dlg->focusWidget(), editor->step_display());
    Press({kInputCross});
    EXPECT_EQ(Cells(*editor->step_display()), Symbols{kInputCross});
    Release({kInputCross});

    // The focus moved inside the main window: nothing is taken.
    editor->hold_time_combo()->setFocus();
    ASSERT_EQ(dlg->focusWidget(), editor->hold_time_combo());
    Click(table::kAddInput);
    // The combo takes the focus again after the click, so the press comes while the step display
    // lacks it.
    editor->hold_time_combo()->setFocus();
    Press({kInputSquare});
    Release({kInputSquare});
    EXPECT_EQ(Cells(*editor->step_display()), (Symbols{kInputCross, kMacroPlus}));

    // Hands the activation back so the main window ends as it began.
    other.close();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
}

TEST_F(MacroScreenTest, TheThirtySecondStepIsAddedAndTheThirtyThirdRefused)
{
    Start();
    // Writing 31 steps straight into the record leaves room for one Add before the 32-step limit.
    for (std::size_t i = 0; i < kMacroSteps - 1; ++i) Record().macro_buttons[0][i].set(1u << kInputCross);
    ASSERT_NE(OpenMacros(), nullptr);
    Modify(0);
    Step({kInputTriangle});
    EXPECT_EQ(Cells(*editor->sequence_display()).back(), kInputTriangle);
    Press({kInputCircle});
    Release({kInputCircle});
    Click(table::kAddStep);
    EXPECT_EQ(Cells(*editor->step_display()), Symbols{kInputCircle}) << "the step stays to be added elsewhere";
    EXPECT_EQ(Cells(*editor->sequence_display()).back(), kInputTriangle);
    Click(table::kSave);
    // Word 31, the last, holds the step that fit.
    EXPECT_EQ(Record().macro_buttons[0][31].get(), 1u << kInputTriangle);
}

TEST_F(MacroScreenTest, LongMacrosShowTheirLastEighteenEntriesWithTheMarksUnderThem)
{
    Start();
    const uint32_t step = (1u << kInputSquare) | (1u << kInputCross) | (1u << kInputTriangle);
    const uint16_t times[] = {0, 32, 128, 3072};
    for (std::size_t i = 0; i < 4; ++i) {
        Record().macro_buttons[2][i].set(step);
        Record().macro_times[2][i].set(times[i]);
    }
    ASSERT_NE(OpenMacros(), nullptr);
    // 23 entries: Square + Cross + Triangle four times, with a separator between the steps.
    Symbols all;
    for (int s = 0; s < 4; ++s) {
        if (s > 0) all.push_back(kMacroSeparator);
        all.insert(all.end(), {4, kMacroPlus, 5, kMacroPlus, 7});
    }
    // The row and the sequence display both show the last 18 of the 23 entries, starting at the
    // first separator.
    const Symbols last18(all.end() - 18, all.end());
    EXPECT_EQ(Cells(*editor->row(2)), last18);
    Modify(2);
    EXPECT_EQ(Cells(*editor->sequence_display()), last18);
    // Marks sit under separators only: all[5], all[11] and all[17] are positions 0, 6 and 12 of
    // the window.
    Symbols marks(18, kMacroMarkBlank);
    marks[0] = kMacroMarkNone;    // after step 0: hold time 0
    marks[6] = kMacroMarkShort;   // after step 1: 32
    marks[12] = kMacroMarkMedium; // after step 2: 128; the last step has no mark
    EXPECT_EQ(Cells(*editor->marks_display()), marks);
}

TEST_F(MacroScreenTest, ThePadGoingAwayMidCaptureHidesTheEditorAndItsReturnReloadsWithTheStreamOn)
{
    Start();
    ASSERT_NE(OpenMacros(), nullptr);
    Modify(0);
    Press({kInputCross});
    ASSERT_EQ(Cells(*editor->step_display()), Symbols{kInputCross});
    // Unplug and DeliverPendingChanges make the bus report the removal, and the two Settles let
    // the editor's queued handling of it run.
    pad->Unplug();
    bus.DeliverPendingChanges();
    Settle();
    Settle();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Editor(), editor) << "hidden, not closed";
    editor->capture().TickNow();  // nothing from an absent pad
    EXPECT_EQ(Cells(*editor->step_display()), Symbols{kInputCross});

    pad->Plug();
    bus.DeliverPendingChanges();
    Settle();
    Settle();
    EXPECT_TRUE(editor->isVisible());
    // The return reloads the editor: no macro is open, no row is selected and no Modify button is
    // active.
    EXPECT_FALSE(editor->edit_panel_shown());
    EXPECT_FALSE(editor->row(0)->selected());
    EXPECT_FALSE(static_cast<CHoverButton*>(editor->Control(table::kFirstModify))->state().active);
    // The pad forgot its stream when it went: the editor asked for it again.
    Modify(0);
    // Cross is still held on the pad from before the unplug; releasing it first makes Square the
    // only new press.
    Release({kInputCross});
    Press({kInputSquare});
    EXPECT_EQ(Cells(*editor->step_display()), Symbols{kInputSquare});
}

TEST_F(MacroScreenTest, AMakerProfileRefusesCaptureAndEveryEdit)
{
    // A maker's profile name: everything is refused, and the record and the file must come out
    // untouched.
    Start({"Zelvo Arena"});
    Record().macro_buttons[0][0].set(1u << kInputCircle);
    // A byte copy of the whole record; memcmp after Back proves nothing wrote to it.
    const ProfileRecord before = Record();
    ASSERT_NE(OpenMacros(), nullptr);
    Modify(0);
    EXPECT_TRUE(editor->edit_panel_shown()) << "a maker macro can still be looked at";
    EXPECT_EQ(Cells(*editor->sequence_display()), Symbols{kInputCircle});
    Press({kInputCross});
    EXPECT_EQ(Cells(*editor->step_display()), Symbols{});
    // Each edit button in turn; none may change the sequence or save.
    for (int id : {int{table::kAddInput}, int{table::kAddStep}, int{table::kDeleteInput}, int{table::kDeleteStep},
                   int{table::kClear}, int{table::kSave}}) {
        Click(id);
    }
    EXPECT_TRUE(editor->edit_panel_shown()) << "Save did nothing";
    EXPECT_EQ(Cells(*editor->sequence_display()), Symbols{kInputCircle});
    Click(table::kBack);
    EXPECT_EQ(Editor(), nullptr) << "nothing changed: no question";
    EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0);
    // Save was refused too, so no profile file was ever made.
    EXPECT_FALSE(QFile::exists(FilePath()));
}

TEST_F(MacroScreenTest, BackAfterAnAddedStepAsksAndEachAnswerLeaves)
{
    struct Case {
        bool yes;
        uint32_t stored;
    };
    // The No round runs first, then Yes; the window stays between rounds, so Start runs only once.
    for (const Case c : {Case{false, 0u}, Case{true, 1u << kInputR1}}) {
        SCOPED_TRACE(c.yes ? "Yes" : "No");
        if (!dlg) Start();
        ASSERT_NE(OpenMacros(), nullptr);
        Modify(3);
        Step({kInputR1});  // in the stored copy, not yet in the record
        Click(table::kBack);
        // The question hides the edit panel, the rows and Back but leaves the tabs, and capture is
        // already off.
        ASSERT_TRUE(editor->prompt_up());
        EXPECT_FALSE(editor->edit_panel_shown());
        EXPECT_FALSE(editor->row(0)->isVisible());
        EXPECT_FALSE(editor->Control(table::kBack)->isVisible());
        EXPECT_TRUE(editor->tabs().button(0)->isVisible());
        EXPECT_EQ(LiveCapture::RunningOn(dlg->link()), 0) << "the stream went off with Back";
        Click(c.yes ? table::kPromptYes : table::kPromptNo);
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_TRUE(MainControlsShown());
        EXPECT_EQ(dlg->state().slot_editor[0], SlotEditor::None);
        EXPECT_EQ(Record().macro_buttons[3][0].get(), c.stored);
        const auto file = ReadFile();
        // Only Yes writes the file; after No none exists, since nothing was saved before.
        EXPECT_EQ(file.has_value(), c.yes);
        if (file) {
            EXPECT_EQ(file->record.macro_buttons[3][0].get(), c.stored);
        }
    }
}

TEST_F(MacroScreenTest, ASaveThatCannotWriteTheFileKeepsTheEditsOnScreenAndSaysSo)
{
    // profile_folder false leaves the folder's name free for the plain file made next.
    Start({"Race"}, false);
    // A plain file where the profile folder should be: no write can succeed, even for root.
    QFile blocker(data_.path() + QStringLiteral("/MyProFile"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_NE(OpenMacros(), nullptr);
    Modify(0);
    Step({kInputTriangle});
    // Circle is held but not added when Save runs, so it stays in the step after the failed write.
    Press({kInputCircle});
    Click(table::kSave);
    EXPECT_TRUE(editor->file_notice_shown());
    EXPECT_TRUE(editor->edit_panel_shown()) << "the macro stays open to be saved again";
    EXPECT_EQ(Cells(*editor->sequence_display()), Symbols{kInputTriangle});
    EXPECT_EQ(Cells(*editor->step_display()), Symbols{kInputCircle});
    EXPECT_EQ(Record().macro_buttons[0][0].get(), 1u << kInputTriangle) << "the record has it";
    // The row shows the macro from the record even though the file write failed.
    EXPECT_EQ(Cells(*editor->row(0)), Symbols{kInputTriangle});

    // Yes cannot write either: the question goes, the notice stays, the editor stays and listens.
    Release({kInputCircle});
    // Circle is released first, so the next macro's step starts with L2 alone.
    Modify(1);
    Step({kInputL2});
    Click(table::kBack);
    ASSERT_TRUE(editor->prompt_up());
    Click(table::kPromptYes);
    EXPECT_FALSE(editor->prompt_up());
    EXPECT_EQ(Editor(), editor);
    EXPECT_TRUE(editor->file_notice_shown());
    EXPECT_EQ(Record().macro_buttons[1][0].get(), 1u << kInputL2);
    // The failed Yes keeps the slot on the macro editor.
    EXPECT_EQ(dlg->state().slot_editor[0], SlotEditor::Macros);
    Modify(2);
    Press({kInputR2});
    EXPECT_EQ(Cells(*editor->step_display()), Symbols{kInputR2});
    Click(table::kBack);  // nothing differs from the record any more
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(MacroScreenTest, ASlotWithoutANameSavesToTheRecordOnly)
{
    Start({"Race", "Shooter"});
    // Selects the fourth slot and clears its name; the refresh leaves the current profile without
    // a file path.
    dlg->OnCommand(IDC_SLOT_1 + 3);
    dlg->image().SetProfileName(3, QString());
    dlg->model().RefreshCurrentProfile();
    ASSERT_TRUE(FilePath().isEmpty());
    ASSERT_NE(OpenMacros(), nullptr);
    Modify(0);
    Step({kInputTouch});
    Click(table::kSave);
    EXPECT_EQ(Record().macro_buttons[0][0].get(), 1u << kInputTouch);
    EXPECT_FALSE(editor->file_notice_shown());
    EXPECT_FALSE(editor->edit_panel_shown());
    // Saving without a path must leave the profile folder empty.
    EXPECT_TRUE(QDir(data_.path() + QStringLiteral("/MyProFile")).isEmpty());
}

TEST_F(MacroScreenTest, ATabToAnotherSlotsMacroEditorHandsTheStreamOver)
{
    Start();
    // The third slot's editor is preset to the macro editor, so its tab opens another macro
    // editor.
    dlg->state().slot_editor[2] = SlotEditor::Macros;
    ASSERT_NE(OpenMacros(), nullptr);
    QPointer<CMacro> first = editor;
    Modify(0);
    Press({kInputCross});
    Release({kInputCross});
    Click(1099);  // slot 3, whose editor is the macro editor too
    // The first editor is gone, as its QPointer is null. The new one, for the slot named Drift,
    // keeps exactly one capture running on the link.
    EXPECT_FALSE(first);
    editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->profile_name_label()->text(), "Drift");
    EXPECT_EQ(LiveCapture::RunningOn(dlg->link()), 1);
    Modify(0);
    Press({kInputSquare});
    EXPECT_EQ(Cells(*editor->step_display()), Symbols{kInputSquare}) << "the pad still streams";
}

TEST_F(MacroScreenTest, OpenedInPlaceOfAnotherEditorAsTheRemappingScreensEditDoes)
{
    Start();
    // The curve editor is open first; OpenEditorForSlot must replace it rather than put the macro
    // editor on top of it.
    dlg->OnCommand(IDC_CURVE);
    Settle();
    // The remapping screen's Edit (and its answer to the save question) ends in this call.
    dlg->state().slot_editor[0] = SlotEditor::Macros;
    dlg->OpenEditorForSlot(kEditorMacros);
    Settle();
    editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // No curve editor may be left among the hosted screens.
    for (HostedScreen* s : dlg->open_screens()) EXPECT_EQ(dynamic_cast<CCurve*>(s), nullptr);
    Modify(0);
    Press({kInputL3});
    EXPECT_EQ(Cells(*editor->step_display()), Symbols{kInputL3});
    Click(table::kBack);
    EXPECT_TRUE(MainControlsShown());
    // Back from an editor opened this way still returns to the main screen and clears the slot's
    // editor.
    EXPECT_EQ(dlg->state().slot_editor[0], SlotEditor::None);
}

TEST_F(MacroScreenTest, EveryControlHasAnAccessibleName)
{
    Start();
    ASSERT_NE(OpenMacros(), nullptr);
    Modify(0);
    for (const layout::Row& row : table::kControls) {
        QWidget* control = editor->Control(row.id);
        ASSERT_NE(control, nullptr) << row.id;
        // Labels and the edit panel are skipped; every other control in the layout table must
        // carry a name.
        if (row.kind == layout::Kind::Label || row.id == table::kEditPanel) continue;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << row.id;
    }
}

}  // namespace
}  // namespace halvex
