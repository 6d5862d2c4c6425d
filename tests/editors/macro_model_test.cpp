// The macro editor without a screen: capture of a step from report snapshots with its refusals,
// "+", both Deletes, Add, Reset, Save, and Back with the save question.
#include <gtest/gtest.h>

#include <vector>

#include <QFile>

#include "editors/macro_model.h"
#include "editor_test_support.h"

namespace halvex {
namespace {

using test::kHatReleased;
using test::PadReport;

// Byte 5 carries the button bits and the hat value shares the press byte; OR-ing kHatReleased with
// a button enters the button with no direction.
constexpr uint8_t kSquare = 0x10, kCross = 0x20, kCircle = 0x40, kTriangle = 0x80;  // byte 5
constexpr uint8_t kUp = 0x00, kUpRight = 0x01, kRight = 0x02, kDown = 0x04, kLeft = 0x06;  // hat

std::vector<MacroSymbol> Symbols(const MacroSymbolList& list) { return {list.symbols().begin(), list.symbols().end()}; }

class MacroTest : public ::testing::Test {
protected:
    // Every test starts from the default profile in the slot's record.
    MacroTest() { ApplyDefaultProfile(slot.record()); }

    MacroModel& Open() {
        // emplace destroys any previous model and builds a new one from slot.main, so a second
        // Open rereads the record; the Save and arrival tests rely on this.
        model.emplace(slot.main);
        return *model;
    }
    MacroTick Press(uint8_t byte5, uint8_t byte6 = 0, uint8_t byte7 = 0) {
        const InputReport r = PadReport(byte5, byte6, byte7);
        // Both flags are true and a report is given; CaptureNeedsAnOpenMacroTheFocusAndAPad shows
        // that clearing either flag makes the tick skipped.
        return model->CaptureTick(true, true, &r);
    }
    // Enters one step: each input pressed and released, joined by "+", then Add.
    void Step(std::initializer_list<uint8_t> byte5s) {
        // The press of kHatReleased after each input leaves nothing held, so the next press counts
        // as new rather than as an input still held.
        bool first = true;
        for (uint8_t b : byte5s) {
            if (!first) {
                EXPECT_TRUE(model->Plus());
            }
            (void)Press(b);
            (void)Press(kHatReleased);
            first = false;
        }
        EXPECT_TRUE(model->AddStep());
    }
    void SetWords(int macro, std::initializer_list<uint32_t> words) {
        // Writes the record directly, from step 0 on; an open model only sees these words after
        // Open rebuilds it or DeviceArrived reloads it.
        auto& out = slot.record().macro_buttons[static_cast<std::size_t>(macro)];
        std::size_t i = 0;
        for (uint32_t w : words) out[i++].set(w);
    }

    test::EditorSlot slot;
    std::optional<MacroModel> model;
};

TEST_F(MacroTest, CaptureBuildsTheStepAndRefusesConflictsAndDuplicates) {
    struct Input {
        enum Kind { kPress, kPlus } kind;
        uint8_t byte5;
    };
    struct Case {
        const char* name;
        std::vector<Input> inputs;
        std::vector<MacroSymbol> step;
        bool refused;  // the last tick refused an input
    };
    using I = Input;
    const I plus{I::kPlus, 0};
    // Read from the cases: an input stays pending and the next one replaces it until Plus appends
    // 26 after it. A refused input leaves the step as it was. A duplicate stops the rest of that
    // tick but keeps inputs taken before it. Up shows as 2, Right as 0, Down as 3 and Up-right as
    // 28.
    const Case cases[] = {
        {"up and right together are the diagonal", {{I::kPress, kUpRight}}, {28}, false},
        {"up, +, down: down is refused", {{I::kPress, kUp}, plus, {I::kPress, kDown}}, {2, 26}, true},
        {"up, +, right is accepted", {{I::kPress, kUp}, plus, {I::kPress, kRight}}, {2, 26, 0}, false},
        {"right, +, left is refused", {{I::kPress, kRight}, plus, {I::kPress, kLeft}}, {0, 26}, true},
        {"a diagonal excludes up", {{I::kPress, kUpRight}, plus, {I::kPress, kUp}}, {28, 26}, true},
        {"up excludes a diagonal", {{I::kPress, kUp}, plus, {I::kPress, kUpRight}}, {2, 26}, true},
        {"a pending direction is replaced", {{I::kPress, kUp}, {I::kPress, kDown}}, {3}, false},
        {"several held: the last in order stays pending", {{I::kPress, kHatReleased | kSquare | kCircle}}, {6}, false},
        {"a duplicate skips the rest of the tick",
         {{I::kPress, kHatReleased | kCross}, plus, {I::kPress, kHatReleased | kCross | kTriangle}}, {5, 26}, true},
        {"inputs before the duplicate are still taken",
         {{I::kPress, kHatReleased | kCross}, plus, {I::kPress, kHatReleased | kSquare | kCross}}, {5, 26, 4}, true},
        {"a refused direction does not stop the buttons",
         {{I::kPress, kUp}, plus, {I::kPress, kDown | kTriangle}}, {2, 26, 7}, false},
        {"nothing pressed changes nothing", {{I::kPress, kHatReleased | kCircle}, {I::kPress, kHatReleased}}, {6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Open rebuilds the model for each case, so every case starts with an empty step on macro
        // 1.
        Open().Modify(1);
        MacroTick last;
        for (const Input& in : c.inputs) {
            if (in.kind == I::kPlus) {
                EXPECT_TRUE(model->Plus());
            } else {
                last = Press(in.byte5);
            }
        }
        // Both the tick's refused flag and input_error_shown are compared with the last tick,
        // since an earlier refusal would stay shown until an input is accepted.
        EXPECT_EQ(Symbols(model->step_list()), c.step);
        EXPECT_EQ(last.refused, c.refused);
        EXPECT_EQ(model->input_error_shown(), c.refused);
    }
}

TEST_F(MacroTest, CaptureNeedsAnOpenMacroTheFocusAndAPad) {
    Open();
    EXPECT_TRUE(Press(kHatReleased | kCross).skipped) << "no macro open";
    model->Modify(0);
    const InputReport cross = PadReport(kHatReleased | kCross);
    EXPECT_TRUE(model->CaptureTick(true, false, &cross).skipped);
    EXPECT_TRUE(model->CaptureTick(false, true, &cross).skipped);
    EXPECT_FALSE(model->CaptureTick(true, true, nullptr).step_changed) << "no report: nothing pressed";
    EXPECT_TRUE(model->CaptureTick(true, true, &cross).step_changed);
    // Only a newly pressed input changes the step: Cross held over a second tick is not added
    // again.
    EXPECT_FALSE(model->CaptureTick(true, true, &cross).step_changed) << "held: no redraw";
    EXPECT_EQ(Symbols(model->step_list()), (std::vector<MacroSymbol>{5}));
}

TEST_F(MacroTest, AcceptedInputHidesTheInputError) {
    Open().Modify(0);
    (void)Press(kHatReleased | kCross);
    model->Plus();
    // A + is pending, so Cross again duplicates the step's first input and is refused.
    EXPECT_TRUE(Press(kHatReleased | kCross).refused);
    EXPECT_TRUE(model->input_error_shown());
    (void)Press(kHatReleased | kCircle);
    EXPECT_FALSE(model->input_error_shown());
}

TEST_F(MacroTest, PlusAndDeleteInputWalkTheCursor) {
    Open().Modify(0);
    EXPECT_FALSE(model->Plus()) << "nothing pending";
    (void)Press(kUp);
    EXPECT_TRUE(model->Plus());
    EXPECT_FALSE(model->Plus()) << "a + is already pending";
    (void)Press(kRight);
    EXPECT_EQ(Symbols(model->step_list()), (std::vector<MacroSymbol>{2, 26, 0}));
    // The cursor stands on the pending input at index 2, after the + at index 1.
    EXPECT_EQ(model->cursor(), 2u);

    struct After {
        std::vector<MacroSymbol> step;
        std::size_t cursor;
    } const deletes[] = {
        {{2, 26}, 2},  // the pending input
        {{2}, 0},      // the "+": up is pending again
        {{}, 0},
        {{}, 0},
    };
    // Each DeleteInput takes the last entry. First the pending Right goes, then the +, which makes
    // Up pending again with the cursor at 0, then Up itself. On an empty step it still returns
    // true.
    for (const After& a : deletes) {
        EXPECT_TRUE(model->DeleteInput());
        EXPECT_EQ(Symbols(model->step_list()), a.step);
        EXPECT_EQ(model->cursor(), a.cursor);
    }
    (void)Press(kDown);
    EXPECT_EQ(Symbols(model->step_list()), (std::vector<MacroSymbol>{3}));
}

// Add writes the chosen hold time at the index of the separator it counts before appending: the
// first Add times step 0, every later Add the step before the one it appends.
TEST_F(MacroTest, AddTakesTheHoldTimeAndDropsATrailingPlus) {
    Open().Modify(2);
    // Add with nothing pending is refused; the chosen item decides the time each later Add writes.
    EXPECT_FALSE(model->AddStep()) << "empty step";
    model->SetHoldTimeItem(1);
    (void)Press(kHatReleased | kCross);
    model->Plus();
    // The trailing + is dropped, leaving {5}, and item 1 writes 32 at index 0.
    EXPECT_TRUE(model->AddStep());
    EXPECT_EQ(Symbols(model->sequence()), (std::vector<MacroSymbol>{5}));
    EXPECT_EQ(model->hold_times()[0], 32);

    model->SetHoldTimeItem(3);
    (void)Press(kHatReleased | kSquare);
    EXPECT_TRUE(model->AddStep());
    model->SetHoldTimeItem(std::nullopt);
    (void)Press(kHatReleased | kCircle);
    EXPECT_TRUE(model->AddStep());
    EXPECT_EQ(Symbols(model->sequence()), (std::vector<MacroSymbol>{5, 27, 4, 27, 6}));
    // The second Add, with item 3, wrote 2048 over index 0. The third Add, with no item selected,
    // left index 1 at its 0.
    EXPECT_EQ(model->hold_times()[0], 2048);
    EXPECT_EQ(model->hold_times()[1], 0) << "no item selected: unchanged";
    // The marks follow the times: 2048 falls in 1025 to 2500 and shows 35, the 0 at index 1 shows
    // 37, and every other entry is blank (32).
    EXPECT_EQ(Symbols(model->marks()), (std::vector<MacroSymbol>{32, 35, 32, 37, 32}));
    EXPECT_TRUE(model->step_list().empty());
    EXPECT_EQ(model->cursor(), 0u);
    // In macro 2's stored copy, step 0 holds Cross (bit 5) and step 2 holds Circle (bit 6).
    EXPECT_EQ(model->stored().buttons[2][0], 1u << 5);
    EXPECT_EQ(model->stored().buttons[2][2], 1u << 6);
    EXPECT_EQ(model->stored().times[2][0], 2048);
    EXPECT_EQ(slot.record().macro_buttons[2][0].get(), 0u) << "the record waits for Save";
}

TEST_F(MacroTest, ThirtySecondStepIsAcceptedAndTheThirtyThirdRefused) {
    Open().Modify(0);
    // Step presses, releases and adds, so 32 calls fill every word of macro 0 with Cross.
    for (int i = 0; i < 32; ++i) Step({kHatReleased | kCross});
    (void)Press(kHatReleased | kCircle);
    // The 33rd Add returns false and leaves every stored word as it was.
    EXPECT_FALSE(model->AddStep());
    const auto words = model->stored().buttons[0];
    EXPECT_TRUE(std::all_of(words.begin(), words.end(), [](uint32_t w) { return w == 1u << 5; }));
}

TEST_F(MacroTest, LongSequenceShowsItsLastEighteenEntriesWithTheMarksUnderThem) {
    Open().Modify(0);
    model->SetHoldTimeItem(2);
    // Five two-input steps give 5 × 3 symbols plus 4 separators, the 19 entries asserted next.
    for (int i = 0; i < 5; ++i) Step({kHatReleased | kSquare, kHatReleased | kCross});
    ASSERT_EQ(model->sequence().size(), 19u);
    const DisplayCells sequence = model->SequenceCells();
    const DisplayCells marks = model->MarksCells();
    // An 18-cell window over 19 entries starts at entry 1. Every separator was timed with item 2,
    // so it shows the medium mark; every other cell shows the blank one.
    for (std::size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(sequence.cells[i], model->sequence().at(i + 1)) << i;
        EXPECT_EQ(marks.cells[i], sequence.cells[i] == kMacroSeparator ? kMacroMarkMedium : kMacroMarkBlank) << i;
    }
}

TEST_F(MacroTest, SaveWritesTheRecordAndFileAndReopensDiagonalsAsOneSymbol) {
    Open().Modify(1);
    (void)Press(kUp);
    // Up and Right, joined by +, are merged by the encoder into direction value 5.
    model->Plus();
    (void)Press(kRight);
    model->SetHoldTimeItem(4);
    EXPECT_TRUE(model->AddStep());
    const MacroSave saved = model->Save();
    ASSERT_TRUE(saved.done);
    EXPECT_TRUE(saved.file.ok()) << saved.file.message.toStdString();
    EXPECT_FALSE(model->editing());
    EXPECT_EQ(slot.record().macro_buttons[1][0].get(), 5u);
    EXPECT_EQ(slot.record().macro_times[1][0].get(), 0) << "a one-step macro has no hold time";
    EXPECT_EQ(slot.ReadFile().record.macro_buttons[1][0].get(), 5u);
    EXPECT_EQ(Symbols(model->decoded(1)), (std::vector<MacroSymbol>{2, 26, 0})) << "shown as entered";

    // The rebuilt model decodes word 5 as the single diagonal symbol 28.
    Open();
    EXPECT_EQ(Symbols(model->decoded(1)), (std::vector<MacroSymbol>{28})) << "reopened: the diagonal";
    // Everything was saved, so Back leaves without a question.
    EXPECT_EQ(model->Back().exit, MacroExit::kToMainScreen);
}

TEST_F(MacroTest, HoldTimeOfTheFirstStepIsKeptWhenThereAreTwo) {
    Open().Modify(0);
    // The first Add writes item 4's 3072 at index 0, and the second Add rewrites index 0 with the
    // same item, so step 0 keeps 3072 once a step follows it.
    model->SetHoldTimeItem(4);
    Step({kHatReleased | kCross});
    Step({kHatReleased | kCircle});
    ASSERT_TRUE(model->Save().done);
    EXPECT_EQ(slot.record().macro_times[0][0].get(), 3072);
    EXPECT_EQ(slot.ReadFile().record.macro_times[0][0].get(), 3072);
}

TEST_F(MacroTest, SaveNeedsAnOpenedMacroAndWithoutAFileOnlyTheRecordChanges) {
    Open();
    EXPECT_FALSE(model->Save().done);
    // An empty profile path makes Save skip the file with kSkippedNoPath but still write the
    // record.
    slot.main.set_current_profile_path({});
    model->Modify(3);
    Step({kHatReleased | kTriangle});
    const MacroSave saved = model->Save();
    EXPECT_TRUE(saved.done);
    EXPECT_EQ(saved.file.status, ProfileFileStatus::kSkippedNoPath);
    EXPECT_EQ(slot.record().macro_buttons[3][0].get(), 1u << 7);
}

TEST_F(MacroTest, AFailedFileWriteKeepsTheRecordAndTheMacroOpen) {
    // A plain file where the profile's folder should be: no write can succeed, even for root.
    const QString blocker = slot.dir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    slot.main.set_current_profile_path(blocker + QStringLiteral("/Racing.zlvs"));

    Open().Modify(2);
    Step({kHatReleased | kCross});
    const MacroSave saved = model->Save();
    ASSERT_TRUE(saved.done);
    EXPECT_FALSE(saved.file.ok());
    EXPECT_FALSE(saved.file.skipped());
    EXPECT_TRUE(model->editing()) << "the edits stay in view";
    EXPECT_EQ(Symbols(model->sequence()), (std::vector<MacroSymbol>{5}));
    EXPECT_EQ(slot.record().macro_buttons[2][0].get(), 1u << 5) << "the record has the macro";
    EXPECT_EQ(model->Back().exit, MacroExit::kToMainScreen) << "nothing left to ask about";
}

TEST_F(MacroTest, DeleteStepAndResetRewriteTheStoredCopy) {
    Open().Modify(0);
    model->SetHoldTimeItem(3);
    Step({kHatReleased | kCross});
    Step({kHatReleased | kCircle});
    Step({kHatReleased | kSquare});
    // Deleting the third step clears its word. Step 1, now the last, gets kStepBecameLastHoldTime
    // both in the shown times and in the stored copy.
    EXPECT_TRUE(model->DeleteStep());
    EXPECT_EQ(Symbols(model->sequence()), (std::vector<MacroSymbol>{5, 27, 6}));
    EXPECT_EQ(model->hold_times()[1], kStepBecameLastHoldTime);
    EXPECT_EQ(model->stored().buttons[0][2], 0u);
    EXPECT_EQ(model->stored().times[0][1], kStepBecameLastHoldTime);
    EXPECT_TRUE(model->DeleteStep());
    EXPECT_TRUE(model->DeleteStep());
    EXPECT_TRUE(model->sequence().empty());

    Step({kHatReleased | kCross});
    // Reset clears the whole stored macro, words and times alike, not only the shown rows.
    EXPECT_TRUE(model->ResetMacro());
    EXPECT_TRUE(model->sequence().empty());
    EXPECT_TRUE(model->marks().empty());
    EXPECT_EQ(model->stored().buttons[0], MacroWords{});
    EXPECT_EQ(model->stored().times[0], MacroTimes{});
}

TEST_F(MacroTest, BackAsksWhenTheStoredCopyDiffersFromTheRecord) {
    Open();
    // With nothing changed, Back turns the stream off and goes straight to the main screen.
    MacroLeave leave = model->Back();
    EXPECT_TRUE(leave.stream_off);
    EXPECT_EQ(leave.exit, MacroExit::kToMainScreen);

    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Set each round so the check below proves that either answer resets slot 1's editor to
        // None.
        slot.main.state().slot_editor[1] = SlotEditor::Macros;
        Open().Modify(2);
        Step({kHatReleased | kCircle});  // in the stored copy, not yet in the record
        leave = model->Back();
        EXPECT_EQ(leave.exit, MacroExit::kAsk);
        EXPECT_EQ(model->BackgroundPicture(), "SaveData\\macrosave.jpg");
        EXPECT_EQ(model->OverlayPicture(), "SaveData\\SaveData.png");
        EXPECT_FALSE(model->editing());
        leave = yes ? model->Yes() : model->No();
        EXPECT_EQ(leave.exit, MacroExit::kToMainScreen);
        EXPECT_EQ(slot.main.state().slot_editor[1], SlotEditor::None);
        EXPECT_EQ(slot.record().macro_buttons[2][0].get(), yes ? 1u << 6 : 0u);
        EXPECT_EQ(leave.file.has_value(), yes);
    }
    // Only the Yes round wrote the file, so after both rounds it holds Circle.
    EXPECT_EQ(slot.ReadFile().record.macro_buttons[2][0].get(), 1u << 6);
}

TEST_F(MacroTest, ModifyOfMacroOneRestoresItsStoredCopyFromTheRecord) {
    Open();
    for (const int m : {0, 1}) {
        SCOPED_TRACE(m);
        // Modify again on macro 0 drops the unsaved step, back to the record's 0. On macro 1 the
        // added Cross stays in the stored copy.
        model->Modify(m);
        Step({kHatReleased | kCross});
        model->Modify(m);
        EXPECT_EQ(model->stored().buttons[static_cast<std::size_t>(m)][0], m == 0 ? 0u : 1u << 5);
    }
}

TEST_F(MacroTest, StoredBitsWithoutPicturesShowEmptyCellsAndSurviveSave) {
    // Bits 12 and 20 have no pictures; with Square at bit 4 they decode to Square + Input 12 +
    // Input 20 at cells 0, 2 and 4.
    SetWords(0, {(1u << 12) | (1u << 20) | (1u << 4)});
    Open();
    const DisplayCells row = model->RowCells(0);
    EXPECT_EQ(MacroSymbolPicture(row.cells[0]), "macro\\macroChar\\Square.png");
    EXPECT_EQ(MacroSymbolPicture(row.cells[2]), "");
    EXPECT_EQ(MacroSymbolPicture(row.cells[4]), "");
    model->Modify(0);
    // Saving the reopened macro unchanged must write the picture-less bits back too.
    ASSERT_TRUE(model->Save().done);
    EXPECT_EQ(slot.record().macro_buttons[0][0].get(), (1u << 12) | (1u << 20) | (1u << 4));
    EXPECT_EQ(model->RowAccessibleText(0), QStringLiteral("Square + Input 12 + Input 20, no hold"));
}

TEST_F(MacroTest, MakerProfileRefusesEveryEdit) {
    // A profile name marking the profile as the maker's makes capture and every edit refuse, and
    // Back then leaves without asking.
    slot.image.SetProfileName(1, QStringLiteral("ZELVO shooter"));
    Open().Modify(0);
    EXPECT_TRUE(Press(kHatReleased | kCross).skipped);
    EXPECT_FALSE(model->Plus());
    EXPECT_FALSE(model->AddStep());
    EXPECT_FALSE(model->DeleteInput());
    EXPECT_FALSE(model->DeleteStep());
    EXPECT_FALSE(model->ResetMacro());
    EXPECT_FALSE(model->Save().done);
    EXPECT_EQ(model->Back().exit, MacroExit::kToMainScreen);
}

TEST_F(MacroTest, ArrivalReloadsAndAsksForTheStreamAgain) {
    Open().Modify(0);
    Step({kHatReleased | kCross});
    // The record changes under the open model. DeviceArrived reloads it, ends editing and resets
    // the hold time item, and the unsaved Cross is gone, so Back asks nothing.
    SetWords(0, {1u << 7});
    EXPECT_TRUE(model->DeviceArrived());
    EXPECT_FALSE(model->editing());
    EXPECT_FALSE(model->edited_macro());
    EXPECT_EQ(model->hold_time_item(), kDefaultHoldTimeItem);
    EXPECT_EQ(Symbols(model->decoded(0)), (std::vector<MacroSymbol>{7}));
    EXPECT_EQ(model->Back().exit, MacroExit::kToMainScreen);
}

}  // namespace
}  // namespace halvex
