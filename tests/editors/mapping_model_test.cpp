// Button remapping without a screen: live capture from report snapshots, the back-button switches
// and their normalisation, Save, Reset, and leaving with or without the save question.
#include <gtest/gtest.h>

#include <QFile>

#include "editors/input_symbols.h"
#include "editors/mapping_model.h"
#include "editor_test_support.h"

namespace halvex {
namespace {

using test::kHatReleased;
using test::PadReport;

// Bit masks for the report bytes named on the right; test::PadReport takes byte 5 first, then
// bytes 6 and 7, and byte 5 also carries the direction value in its low bits, with kHatReleased
// meaning no direction.
constexpr uint8_t kSquare = 0x10, kCross = 0x20, kCircle = 0x40, kTriangle = 0x80;  // byte 5
constexpr uint8_t kL1 = 0x01, kR3 = 0x80;                                          // byte 6
constexpr uint8_t kTouch = 0x02;                                                   // byte 7

using BackBytes = std::array<uint8_t, 4>;

// Each test starts from the default profile in an EditorSlot and builds a MappingModel on demand,
// so whatever a test writes into the slot before Open() is what the model snapshots.
class MappingTest : public ::testing::Test {
protected:
    // ApplyDefaultProfile fills the slot's record before any model exists, so every test begins
    // with the default map and back buttons {9, 8, 11, 10}.
    MappingTest() {
        ApplyDefaultProfile(slot.record());
        slot.macro() = 0;  // as derived from the default back buttons
    }

    // Writes the four back-button bytes into the slot's record, not into a model; call it before
    // Open() so the next model reads them.
    void SetBack(BackBytes b) { std::copy(b.begin(), b.end(), slot.record().button_map.begin() + kFirstBackButton); }
    // Reads the back bytes from the record rather than the working map, so it only shows what Save
    // or Yes has committed.
    BackBytes RecordBack() {
        BackBytes b{};
        std::copy_n(slot.record().button_map.begin() + kFirstBackButton, 4, b.begin());
        return b;
    }
    // Re-emplacing destroys the previous model and takes a new snapshot of the slot, which stands
    // for the screen being closed and opened again; `previous` is passed in and survives the swap.
    MappingModel& Open() {
        model.emplace(slot.main, previous);
        return *model;
    }
    // One tick with the pad present and the given cell focused.
    MappingTick Tick(const InputReport& report, int cell = IDC_MAP_CROSS) {
        // Always passes pad-present as true, so the skipped path is only reached through direct
        // CaptureTick calls or a maker profile.
        return model->CaptureTick(true, cell, &report);
    }

    // Holds the record, the switches, the main state and a temporary folder for the profile file
    // that Save writes.
    test::EditorSlot slot;
    InputReport previous{};  // the program-wide previous report
    // Optional so Open() can replace the model while the slot and `previous` live on.
    std::optional<MappingModel> model;
};

// Expected codes are 5 for cross, 4 for square, 6 for circle, 7 for triangle and 8 for L1. When
// several inputs change in one report, the one examined last wins: square and triangle together
// give 7, not 4.
TEST_F(MappingTest, CaptureAssignsTheLastChangedInputInExaminationOrder) {
    struct Press {
        InputReport report;
        int assigned;  // code given to the focused cell by this tick, -1 for none
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
    };
    const InputReport idle = PadReport(kHatReleased);
    const Case cases[] = {
        {"square and triangle together assign triangle", {{PadReport(kHatReleased | kSquare | kTriangle), 7}}},
        {"a held button assigns once",
         {{PadReport(kHatReleased | kCross), 5}, {PadReport(kHatReleased | kCross), -1}, {PadReport(kHatReleased | kCross), -1}}},
        {"holding cross then pressing square assigns cross again",
         {{PadReport(kHatReleased | kCross), 5}, {PadReport(kHatReleased | kCross | kSquare), 5}}},
        {"holding L1 then pressing cross assigns cross",
         {{PadReport(kHatReleased, kL1), 8}, {PadReport(kHatReleased | kCross, kL1), 5}}},
        {"releasing one button re-assigns the others held in its byte",
         {{PadReport(kHatReleased | kSquare | kCircle), 6}, {PadReport(kHatReleased | kSquare), 4}}},
        {"releasing everything assigns nothing", {{PadReport(kHatReleased | kCircle), 6}, {idle, -1}}},
        {"straight directions", {{PadReport(0x00), 2}, {PadReport(0x02), 0}, {PadReport(0x04), 3}, {PadReport(0x06), 1}}},
        {"diagonals are ignored",
         {{PadReport(0x01), -1}, {PadReport(0x03), -1}, {PadReport(0x05), -1}, {PadReport(0x07), -1}}},
        {"a direction is examined before the buttons of its byte", {{PadReport(0x00 | kTriangle), 7}}},
        {"inputs 12, 13 and 16 are never assigned", {{PadReport(kHatReleased, 0x30, 0x01), -1}}},
        {"touch pad and R3", {{PadReport(kHatReleased, 0, kTouch), 17}, {PadReport(kHatReleased, kR3, kTouch), 15}}},
    };
    // Each case clears `previous` and opens a new model, then sends an idle tick, so the first
    // press is a change from nothing rather than from the last case's report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        previous = {};
        Open();
        (void)Tick(idle);
        // A report that matches the last one assigns nothing, which is why a held cross gives -1
        // on its second and third ticks.
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            const MappingTick t = Tick(c.presses[i].report);
            if (c.presses[i].assigned < 0) {
                EXPECT_EQ(t.assigned_cell, 0) << "press " << i;
            } else {
                EXPECT_EQ(t.assigned_cell, IDC_MAP_CROSS) << "press " << i;
                EXPECT_EQ(t.assigned_code, c.presses[i].assigned) << "press " << i;
                // Position 5 of the working map is where the cross cell writes, so it must hold
                // the same code as the tick's assigned_code.
                EXPECT_EQ(model->working_map()[5], c.presses[i].assigned) << "press " << i;
            }
        }
    }
}

// Each pair is a cell id and the working-map position it writes; holding L1 must put kInputL1 at
// that position and give the cell the L1 picture.
TEST_F(MappingTest, CaptureWritesTheFocusedCellsPositionAndPicture) {
    struct Case {
        int cell;
        std::size_t position;
    } const cases[] = {
        {1160, 4}, {1163, 7}, {1164, 8}, {1167, 11}, {1168, 14}, {1169, 15}, {1170, 17},
        {1171, 0}, {1172, 1}, {1173, 2}, {1174, 3}, {1175, 26}, {1178, 29},
    };
    slot.macro() = 0;  // back-button cells take buttons in shortcut mode
    // `previous` is cleared for each cell so that L1 counts as a new press every time, not as a
    // button still held.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        previous = {};
        Open();
        (void)Tick(PadReport(kHatReleased, kL1), c.cell);
        EXPECT_EQ(model->working_map()[c.position], kInputL1);
        EXPECT_EQ(model->CellPicture(c.cell), "map\\mapChar\\L1.png");
    }
}

// Scans cell ids 1100 to 1220: every id that has a map position lies between IDC_MAP_SQUARE and
// IDC_MAP_M4, and no cell writes position 12, 13 or 16.
TEST_F(MappingTest, InputsWithoutANameHaveNoCellAndNoPicture) {
    for (int id = 1100; id <= 1220; ++id) {
        const std::optional<std::size_t> position = MapPositionOfCell(id);
        if (!position) continue;
        EXPECT_TRUE(id >= IDC_MAP_SQUARE && id <= IDC_MAP_M4) << id;
        EXPECT_NE(*position, 12u) << id;
        EXPECT_NE(*position, 13u) << id;
        EXPECT_NE(*position, 16u) << id;
    }
    // Codes 12, 13 and 16 have an empty name in input_symbols and no picture, which is why capture
    // never assigns them.
    for (const int code : {12, 13, 16}) {
        EXPECT_TRUE(input_symbols[static_cast<std::size_t>(code)].name.empty()) << code;
        EXPECT_TRUE(InputCellPicture(code).empty()) << code;
    }
    // A stored 12 (from a file or the pad) shows an empty cell rather than a wrong picture.
    slot.record().button_map[kInputCross] = 12;
    // The model reads the stored 12 from the record at Open and has to show it as an empty picture
    // rather than fail.
    Open();
    EXPECT_TRUE(model->CellPicture(IDC_MAP_CROSS).empty());
}

// `previous` belongs to the fixture, so the second model still sees cross held and assigns nothing
// for it.
TEST_F(MappingTest, PreviousReportOutlivesTheScreenAndOnlyFocusedTicksAdvanceIt) {
    Open();
    (void)Tick(PadReport(kHatReleased | kCross));
    Open();  // screen closed and opened again, cross still held
    EXPECT_EQ(Tick(PadReport(kHatReleased | kCross)).assigned_cell, 0);

    // Without a focused cell the report is not looked at, so focusing later still sees the change.
    (void)model->CaptureTick(true, 0, nullptr);
    const InputReport square = PadReport(kHatReleased | kSquare);
    EXPECT_EQ(model->CaptureTick(true, 1057, &square).assigned_cell, 0);
    EXPECT_EQ(Tick(square).assigned_code, kInputSquare);
}

// A focused tick with no report resets `previous` to NoInputReport, so the cross that is still
// held counts as a new press on the following report.
TEST_F(MappingTest, TickWithoutANewReportReadsAsNothingPressed) {
    Open();
    EXPECT_EQ(Tick(PadReport(kHatReleased | kCross)).assigned_code, kInputCross);
    EXPECT_EQ(model->CaptureTick(true, IDC_MAP_CROSS, nullptr).assigned_cell, 0);
    EXPECT_EQ(previous, NoInputReport());
    // The held button shows up as a change again on the next report.
    EXPECT_EQ(Tick(PadReport(kHatReleased | kCross), IDC_MAP_CIRCLE).assigned_code, kInputCross);
}

// The request cycle: with no pad the tick is skipped; the first tick asks for capture and further
// ticks wait for the answer; a failed answer lets the next tick ask again, and a successful one
// opens capture.
TEST_F(MappingTest, CaptureAsksForTheStreamUntilASessionOpens) {
    Open();
    const InputReport idle = PadReport(kHatReleased);
    EXPECT_TRUE(model->CaptureTick(false, IDC_MAP_CROSS, &idle).skipped);  // no pad: nothing
    EXPECT_TRUE(Tick(idle).request_capture_on);
    EXPECT_FALSE(Tick(idle).request_capture_on) << "one request at a time";
    model->CaptureOnFinished(false);
    EXPECT_TRUE(Tick(idle).request_capture_on) << "a failed SESSION_OPEN is retried";
    model->CaptureOnFinished(true);
    EXPECT_TRUE(model->capture_open());
    EXPECT_FALSE(Tick(idle).request_capture_on);

    // Removing the device closes capture, so the next tick asks again. Back while that request is
    // pending still reports stream_off, and a success that arrives after Back does not reopen
    // capture.
    model->DeviceRemoved();
    EXPECT_FALSE(model->capture_open());
    EXPECT_TRUE(Tick(idle).request_capture_on);
    EXPECT_TRUE(model->Back().stream_off) << "a request still queued is stopped too";
    model->CaptureOnFinished(true);  // its late answer
    EXPECT_FALSE(model->capture_open());
}

// Destroying() reports a needed stop only after a capture has opened, and only once: the second
// call returns false.
TEST_F(MappingTest, StreamIsStoppedOnlyWhenCaptureWasOpened) {
    Open();
    EXPECT_FALSE(model->Destroying());
    (void)Tick(PadReport(kHatReleased));
    model->CaptureOnFinished(true);
    EXPECT_TRUE(model->Destroying());
    EXPECT_FALSE(model->Destroying());
}

// With the macro switch off, back bytes show as pictures (9 gives R1, 8 gives L1); with it on, the
// cells are empty and the bytes become combo choices, 26 to 29 giving 0 to 3, while 30 and bytes
// outside 26 to 29 give no choice.
TEST_F(MappingTest, EntryShowsBackButtonsAndCombosFromTheBytes) {
    struct Case {
        BackBytes bytes;
        uint8_t macro_on;
        std::array<std::string_view, 4> cells;
        std::array<std::optional<int>, 4> combos;
    } const cases[] = {
        {{9, 8, 31, 17}, 0, {"map\\mapChar\\R1.png", "map\\mapChar\\L1.png", "", "map\\mapChar\\Touch.png"}, {}},
        {{12, 18, 24, 32}, 0, {"", "map\\mapChar\\M1.png", "", ""}, {}},
        {{26, 30, 29, 27}, 1, {"", "", "", ""}, {0, std::nullopt, 3, 1}},
        {{9, 26, 11, 10}, 1, {"", "", "", ""}, {std::nullopt, 0, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SetBack(c.bytes);
        slot.macro() = c.macro_on;
        Open();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(model->CellPicture(IDC_MAP_M1 + i), c.cells[static_cast<std::size_t>(i)]);
            EXPECT_EQ(model->ComboSelection(i), c.combos[static_cast<std::size_t>(i)]);
        }
    }
}

// DeviceArrived derives the switches again from the bytes. All 32 turns shortcuts off and leaves
// macro as it was; all 30 turns both on even when macro was 0; a mix of 31 and 30 keeps the
// earlier macro value; all 31 turns macro off even when it was 1.
TEST_F(MappingTest, StartStatesComeFromTheBackButtonBytes) {
    struct Case {
        BackBytes bytes;
        uint8_t macro_before;
        bool shortcuts_on, macro_on;
    } const cases[] = {
        {{32, 32, 32, 32}, 1, false, true},
        {{30, 30, 30, 30}, 0, true, true},
        {{31, 31, 30, 30}, 0, true, false},
        {{31, 31, 30, 30}, 1, true, true},
        {{31, 31, 31, 31}, 1, true, false},
    };
    // The trace shows only the first and last byte and the earlier macro value, which is enough to
    // tell the cases apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.bytes[0]) << "," << int(c.bytes[3]) << " macro " << int(c.macro_before));
        SetBack(c.bytes);
        slot.shortcuts() = 1;
        slot.macro() = c.macro_before;
        Open().DeviceArrived();  // an arrival derives the slot's switches again
        EXPECT_EQ(model->looks().shortcuts_on_active, c.shortcuts_on);
        EXPECT_EQ(model->looks().macro_on_active, c.macro_on);
    }
}

// The first two fields of MappingLooks follow the switches directly; the other five are fixed by
// the pair, for example shortcuts off gives the same last three values whatever macro is.
TEST_F(MappingTest, LooksFollowTheTwoSwitches) {
    struct Case {
        bool shortcuts, macro;
        MappingLooks looks;
    } const cases[] = {
        {true, true, {true, true, false, true, false, true, false}},
        {true, false, {true, false, true, false, true, false, true}},
        {false, true, {false, true, false, false, true, true, true}},
        {false, false, {false, false, false, false, true, true, true}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shortcuts " << c.shortcuts << " macro " << c.macro);
        EXPECT_TRUE(model->SetShortcuts(c.shortcuts));
        EXPECT_TRUE(model->SetMacros(c.macro));
        EXPECT_EQ(model->looks(), c.looks);
        // The setters write the slot's switch bytes as 1 or 0 at once, not at Save.
        EXPECT_EQ(slot.shortcuts(), c.shortcuts ? 1 : 0);
        EXPECT_EQ(slot.macro(), c.macro ? 1 : 0);
    }
}

// Save rewrites the back bytes. With macro on, a cell with no combo choice becomes 30 ({26, 27,
// 28, 29} with M2 cleared gives {26, 30, 28, 29}); with macro off, 26 to 30 become 31 and other
// bytes stay; with shortcuts off, all four become 32.
TEST_F(MappingTest, SaveNormalisesTheBackButtons) {
    struct Case {
        const char* name;
        BackBytes entry;
        uint8_t shortcuts, macro;
        std::array<std::optional<int>, 4> combos;
        BackBytes saved;
        bool cells_null, combos_kept;
    } const cases[] = {
        {"macro on, M2 without a selection", {26, 27, 28, 29}, 1, 1, {0, std::nullopt, 2, 3}, {26, 30, 28, 29}, true, true},
        {"macro off turns 26..30 into 31", {26, 30, 9, 31}, 1, 0, {}, {31, 31, 9, 31}, false, false},
        {"shortcuts off", {26, 27, 9, 10}, 0, 1, {0, 1, 2, 3}, {32, 32, 32, 32}, true, false},
        {"shortcuts off, macro off", {9, 8, 11, 10}, 0, 0, {}, {32, 32, 32, 32}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBack(c.entry);
        slot.shortcuts() = c.shortcuts;
        slot.macro() = c.macro;
        Open();
        // Combo choices are set through the model, so they reach the record only through Save.
        for (int i = 0; i < 4; ++i) model->SetComboSelection(i, c.combos[static_cast<std::size_t>(i)]);
        const MappingSave saved = model->Save();
        EXPECT_TRUE(saved.done);
        EXPECT_TRUE(saved.file.ok()) << saved.file.message.toStdString();
        EXPECT_EQ(RecordBack(), c.saved);
        BackBytes in_file{};
        // The file is read back from disk so that the saved bytes are checked apart from the
        // record.
        std::copy_n(slot.ReadFile().record.button_map.begin() + kFirstBackButton, 4, in_file.begin());
        EXPECT_EQ(in_file, c.saved);
        EXPECT_EQ(model->CellPicture(IDC_MAP_M1 + 1) == kNullCellPicture, c.cells_null);
        EXPECT_EQ(model->ComboSelection(0).has_value(), c.combos_kept && c.combos[0].has_value());
        // After Save the snapshot matches the working state, so Back leaves without asking.
        EXPECT_EQ(model->Back().exit, MappingExit::kToMainScreen) << "Save takes a new snapshot";
    }
}

// The record is updated even when there is no path (kSkippedNoPath) and even when the write fails
// (kCannotWrite, with a message).
TEST_F(MappingTest, SaveWithoutAFileOrWithAFailedWriteStillUpdatesTheRecord) {
    slot.macro() = 0;
    Open();
    (void)Tick(PadReport(kHatReleased | kTriangle));

    slot.main.set_current_profile_path({});
    MappingSave saved = model->Save();
    EXPECT_EQ(saved.file.status, ProfileFileStatus::kSkippedNoPath);
    EXPECT_EQ(slot.record().button_map[5], kInputTriangle);

    // A folder that cannot take the file: the write fails, nothing is left half-written.
    const QString blocked = slot.dir.filePath(QStringLiteral("no-such-folder/Racing.zlvs"));
    slot.main.set_current_profile_path(blocked);
    (void)Tick(PadReport(kHatReleased | kCircle));
    saved = model->Save();
    EXPECT_EQ(saved.file.status, ProfileFileStatus::kCannotWrite);
    EXPECT_FALSE(saved.file.message.isEmpty());
    EXPECT_EQ(slot.record().button_map[5], kInputCircle);
    // The blocked path must not leave a file behind after the failed write.
    EXPECT_FALSE(QFile::exists(blocked));
}

// Reset sets the slot's switches at once (shortcuts 1, macro 0), loads the default map and clears
// the combo choices, but the record keeps its old map until Save; Back then asks.
TEST_F(MappingTest, ResetLoadsTheDefaultsWithShortcutsOnAndMacroOffUntilSave) {
    SetBack({26, 27, 30, 30});
    slot.record().button_map[5] = kInputSquare;
    slot.macro() = 1;
    slot.shortcuts() = 0;
    Open();
    model->SetComboSelection(0, 2);
    EXPECT_TRUE(model->Reset());
    EXPECT_EQ(slot.shortcuts(), 1);
    EXPECT_EQ(slot.macro(), 0);
    EXPECT_EQ(model->working_map(), DefaultProfileRecord().button_map);
    EXPECT_EQ(model->CellPicture(IDC_MAP_M1), "map\\mapChar\\R1.png");
    EXPECT_EQ(model->CellPicture(IDC_MAP_CROSS), "map\\mapChar\\cross.png");
    EXPECT_FALSE(model->ComboSelection(0));
    EXPECT_EQ(slot.record().button_map[5], kInputSquare) << "the record waits for Save";
    EXPECT_EQ(model->Back().exit, MappingExit::kAsk);
}

// A switch turned off and back on matches the snapshot, so Back leaves without asking, reports no
// stream_off because capture never opened, and clears the slot_editor entry that was set to
// Mapping.
TEST_F(MappingTest, BackAsksOnlyWhenMapOrSwitchesDifferFromTheSnapshot) {
    Open();
    EXPECT_EQ(model->Back().exit, MappingExit::kToMainScreen);

    slot.main.state().slot_editor[1] = SlotEditor::Mapping;
    Open();
    EXPECT_TRUE(model->SetShortcuts(false));
    EXPECT_TRUE(model->SetShortcuts(true));
    const MappingLeave leave = model->Back();
    EXPECT_EQ(leave.exit, MappingExit::kToMainScreen);
    EXPECT_FALSE(leave.stream_off);
    EXPECT_EQ(slot.main.state().slot_editor[1], SlotEditor::None);

    Open();
    // The fixture starts with macro 0, so turning it on is a change; while asking, the model shows
    // the save pictures and hides the disabled layer.
    EXPECT_TRUE(model->SetMacros(true));
    EXPECT_EQ(model->Back().exit, MappingExit::kAsk);
    EXPECT_TRUE(model->asking());
    EXPECT_EQ(model->BackgroundPicture(), "SaveData\\mapsave.jpg");
    EXPECT_EQ(model->OverlayPicture(), "SaveData\\SaveData.png");
    EXPECT_FALSE(model->looks().disabled_layer_shown);
}

// No restores the switches from the snapshot and leaves the record's position 5 at its default
// kInputCross without writing a file.
TEST_F(MappingTest, AnswersToTheSaveQuestion) {
    // No: the record stays, the switches go back to their snapshot.
    slot.macro() = 0;
    Open();
    (void)Tick(PadReport(kHatReleased | kTriangle));
    EXPECT_TRUE(model->SetShortcuts(false));
    ASSERT_EQ(model->Back().exit, MappingExit::kAsk);
    EXPECT_EQ(model->No().exit, MappingExit::kToMainScreen);
    EXPECT_EQ(slot.shortcuts(), 1);
    EXPECT_EQ(slot.record().button_map[5], kInputCross);
    EXPECT_FALSE(QFile::exists(slot.main.current_profile_path()));

    // Yes: saved into record and file, then back to the main screen.
    Open();
    (void)Tick(PadReport(kHatReleased | kCircle));
    ASSERT_EQ(model->Back().exit, MappingExit::kAsk);
    // Yes saves into the record and the file; a second Yes without a pending question returns
    // kStay.
    const MappingLeave yes = model->Yes();
    EXPECT_EQ(yes.exit, MappingExit::kToMainScreen);
    ASSERT_TRUE(yes.file);
    EXPECT_TRUE(yes.file->ok());
    EXPECT_EQ(slot.record().button_map[5], kInputCircle);
    EXPECT_EQ(slot.ReadFile().record.button_map[5], kInputCircle);
    EXPECT_EQ(model->Yes().exit, MappingExit::kStay) << "no question, no answer";
}

// Back derives macro_on for every slot from its back bytes, not only for the open one: all
// MAP_UNASSIGNED turns slot 3 off, all MAP_MACRO_NONE turns slot 0 on.
TEST_F(MappingTest, LeavingDerivesTheMacroSwitchOfEverySlot) {
    std::fill_n(slot.image.GetProfile(3).button_map.begin() + kFirstBackButton, 4, MAP_UNASSIGNED);
    slot.main.state().macro_on[3] = 1;
    std::fill_n(slot.image.GetProfile(0).button_map.begin() + kFirstBackButton, 4, MAP_MACRO_NONE);
    slot.main.state().macro_on[0] = 0;
    Open();
    EXPECT_EQ(model->Back().exit, MappingExit::kToMainScreen);
    EXPECT_EQ(slot.main.state().macro_on[3], 0);
    EXPECT_EQ(slot.main.state().macro_on[0], 1);
}

// With macro off, Edit refuses: the screen stays, capture stays open and the captured circle is
// kept in the working map.
TEST_F(MappingTest, EditOpensTheMacrosOnlyWithShortcutsAndMacroOn) {
    slot.macro() = 0;
    Open();
    (void)Tick(PadReport(kHatReleased | kCircle));
    model->CaptureOnFinished(true);
    const MappingLeave refused = model->Edit();
    EXPECT_EQ(refused.exit, MappingExit::kStay);
    EXPECT_FALSE(refused.stream_off);
    EXPECT_TRUE(model->capture_open());
    EXPECT_EQ(model->working_map()[5], kInputCircle);

    // With all four bytes at 26 and macro on, nothing differs from the snapshot, so Edit goes
    // straight to the macro editor and marks the slot_editor entry as Macros.
    SetBack({26, 26, 26, 26});
    slot.macro() = 1;
    Open();
    MappingLeave edit = model->Edit();
    EXPECT_EQ(edit.exit, MappingExit::kToMacroEditor);
    EXPECT_EQ(slot.main.state().slot_editor[1], SlotEditor::Macros);

    // With changes: the question first, then the macros whatever the answer.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        SetBack({26, 26, 26, 26});
        Open();
        model->SetComboSelection(0, 3);
        ASSERT_EQ(model->Edit().exit, MappingExit::kAsk);
        EXPECT_TRUE(model->macro_editor_pending());
        edit = yes ? model->Yes() : model->No();
        EXPECT_EQ(edit.exit, MappingExit::kToMacroEditor);
        EXPECT_FALSE(model->macro_editor_pending());
        EXPECT_EQ(RecordBack()[0], yes ? MAP_MACRO_4 : MAP_MACRO_1);
    }
}

// The profile name set here makes the model treat it as a maker profile: capture is skipped, Save,
// Reset and the switches are refused, a combo choice is ignored, and the default back bytes stay
// as they were.
TEST_F(MappingTest, MakerProfileRefusesEveryChangeAndLeavesWithoutAQuestion) {
    slot.image.SetProfileName(1, QStringLiteral("Zelvo Pro"));
    slot.main.RefreshCurrentProfile();
    Open();
    EXPECT_TRUE(model->maker_profile());
    EXPECT_TRUE(Tick(PadReport(kHatReleased | kCircle)).skipped);
    EXPECT_FALSE(model->Save().done);
    EXPECT_FALSE(model->Reset());
    EXPECT_FALSE(model->SetShortcuts(false));
    EXPECT_FALSE(model->SetMacros(false));
    model->SetComboSelection(0, 1);
    EXPECT_EQ(model->Back().exit, MappingExit::kToMainScreen);
    EXPECT_EQ(RecordBack(), (BackBytes{9, 8, 11, 10}));
}

// The overlay starts on the cross picture, and picking cell 1171 moves it to the picture for that
// cell; 1057 is not a mapping cell, so PickCell returns 0 and the highlight stays on 1171.
TEST_F(MappingTest, PickingACellOrComboMovesTheHighlight) {
    Open();
    EXPECT_EQ(model->OverlayPicture(), "map\\mapX.png");
    EXPECT_EQ(model->PickCell(1171), IDC_MAP_CROSS);
    EXPECT_EQ(model->OverlayPicture(), "map\\mapPovR.png");
    EXPECT_EQ(model->PickCell(1057), 0);
    EXPECT_EQ(model->highlighted_cell(), 1171);
    // Clicking combo 1180 moves the highlight to cell 1176 and its M2 overlay, while 1210 is not
    // accepted as a combo.
    EXPECT_TRUE(model->ComboClicked(1180));
    EXPECT_EQ(model->highlighted_cell(), 1176);
    EXPECT_EQ(model->OverlayPicture(), "map\\mapM2.png");
    EXPECT_FALSE(model->ComboClicked(1210));
}

}  // namespace
}  // namespace halvex
