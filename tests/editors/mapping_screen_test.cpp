// The remapping editor on the offscreen platform, opened from the main screen on the simulated
// pad: a button pressed on the pad lands in the focused cell through the streamed input report,
// Save writes the profile file and activation stores it in the pad; the switch buttons with their
// looks and the main screen's pairs; Back, the question and Edit; a maker profile; the pad going
// away and coming back while capturing; the stream handed over to the macro editor.
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "controller/command_sequences.h"
#include "controller/device_link.h"
#include "editors/editor_screens.h"
#include "editors/general_screen_fixture.h"
#include "editors/input_symbols.h"
#include "editors/live_capture.h"
#include "editors/mapping_screen.h"
#include "layout/mapping_layout.h"
#include "profile/profile_file.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/hover_button.h"
#include "ui/mask_static.h"
#include "ui/stall_meter.h"
#include "ui/tab_strip.h"
#include "ui/we_combo_box.h"

namespace halvex {
namespace {

namespace map = layout::mapping;
using namespace std::chrono_literals;

// Byte offset of button_map inside ProfileRecord, so that block[kMapOffset + code] in a block
// stored in the pad is the map entry for input code.
constexpr std::size_t kMapOffset = offsetof(ProfileRecord, button_map);
// The stream start and stop command codes as they appear in a command report; StreamCommands keeps
// only these two.
constexpr uint8_t kStreamStart = 0x7D;
constexpr uint8_t kStreamStop = 0x7E;

// Cell pictures told apart by colour.
const QColor kTriangleColour(200, 0, 0);
// Each cell picture is one solid colour, so reading a single pixel tells which picture a cell
// shows.
const QColor kTouchColour(0, 200, 0);
const QColor kCrossColour(0, 0, 200);
// The picture the back-button cells show when macros are on after a Save.
const QColor kNullColour(90, 90, 90);

using test::WritePicture;

QColor PictureColour(const CMaskStatic* cell)
{
    // A cell with no picture gives an invalid QColor, which matches none of the colours above,
    // instead of reading a pixel from an empty image.
    return cell->picture().isEmpty() ? QColor() : cell->picture().image().pixelColor(0, 0);
}

// The stream commands in the order the pad received them ("7d", "7e").
std::vector<uint8_t> StreamCommands(const std::vector<std::string>& trace)
{
    // Order and repeats are kept, so a test can check the exact sequence of starts and stops, e.g.
    // {start, stop} for one entry and one leave.
    std::vector<uint8_t> out;
    for (const std::string& line : trace) {
        // "OUT 05a5<code>5a..." is a command report.
        if (line.rfind("OUT 05a5", 0) != 0 || line.size() < 10) continue;
        // rfind at position 0 is a prefix test, and the size check keeps substr(8, 2) in range;
        // e.g. "OUT 05a57d5a..." gives 0x7D and is kept.
        const auto code = static_cast<uint8_t>(std::stoi(line.substr(8, 2), nullptr, 16));
        if (code == kStreamStart || code == kStreamStop) out.push_back(code);
    }
    return out;
}

// What the macro editor does on entry, enough to see that the stream it needs stays on: its own
// capture, which asks for the stream on its first tick.
class MacroStandIn : public HostedScreen {
public:
    // The report callback discards every report because only the stream's state is checked; Start
    // puts the capture in the running state that LiveCapture::RunningOn counts in the tests.
    explicit MacroStandIn(ScreenHost& host) : HostedScreen(host), capture(*this, host.device_link(), [](const InputReport*) {})
    {
        capture.Start();
    }
    // opened_ records what the request reported, so a test can see whether the stream was open for
    // the macro editor after the hand-over.
    void FirstTick() { capture.RequestCaptureOn([this](bool opened) { opened_ = opened; }); }
    LiveCapture capture;
    bool opened_ = false;
};

class MappingScreenTest : public test::PadWindowFixture {
protected:
    // Every picture the editor shows is written into the fixture's resource folder before any test
    // starts the window.
    MappingScreenTest()
    {
        const QString folder = res_.path() + QStringLiteral("/res/English/");
        WritePicture(folder + QStringLiteral("map/mapchar/tri.png"), kTriangleColour);
        WritePicture(folder + QStringLiteral("map/mapchar/touch.png"), kTouchColour);
        WritePicture(folder + QStringLiteral("map/mapchar/cross.png"), kCrossColour);
        WritePicture(folder + QStringLiteral("map/mapchar/null.png"), kNullColour);
        // mapft.jpg is written at 1280x720 in plain dark grey.
        WritePicture(folder + QStringLiteral("map/mapft.jpg"), Qt::darkGray, QSize(1280, 720));
    }

    ~MappingScreenTest() override
    {
        // CMapping::previous_report() is shared across editor instances and tests, so clearing it
        // keeps one test's last report from looking like held buttons in the next.
        ReleaseAll();
        CMapping::previous_report() = {};
    }

    // The default names give three slots, the second unnamed; a pad already made by the test is
    // kept.
    void Start(const std::vector<std::string>& names = {"Race", "", "Drift"})
    {
        if (!pad) pad = test::NamedPad(names);
        AttachPad();
        MakeProfileFolder();
        // With hand-ticked options no capture tick happens on its own; the tests drive each one
        // through TickNow.
        ShowWindow(HandTickedOptions());
    }

    // Null when the main screen's IDC_MAPPING command did not open the editor; tests assert on it
    // before use.
    CMapping* OpenMapping() { return OpenFrom<CMapping>(IDC_MAPPING); }

    // The first tick asks for the stream; once the pad answered, capture is open.
    void OpenCapture(CMapping& editor)
    {
        editor.capture().TickNow();
        // Settle lets the pad's answer to the stream request be handled before capture_open is
        // read.
        Settle();
        ASSERT_TRUE(editor.model().capture_open());
    }

    // Waits until the link has published a report whose byte matches, then ticks once.
    void TickWhen(CMapping& editor, const std::function<bool(const InputReport&)>& ready)
    {
        const auto until = std::chrono::steady_clock::now() + 5s;
        // A tick taken before the matching report is published would see the older report and lose
        // the press, so this polls every 1 ms for up to 5 s and fails the test on time-out.
        while (!ready(dlg->link().LatestInput().report)) {
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "the pad's report never arrived";
            std::this_thread::sleep_for(1ms);
        }
        editor.capture().TickNow();
    }

    // A press on the pad, taken by one tick, then the release, taken by another.
    void Press(CMapping& editor, int code)
    {
        ASSERT_TRUE(pad->SetInputPressed(code, true));
        TickWhen(editor, [code](const InputReport& r) { return Pressed(r, code); });
        // Waiting for the release as well means the next Press starts from a report where the
        // button is up.
        ASSERT_TRUE(pad->SetInputPressed(code, false));
        TickWhen(editor, [code](const InputReport& r) { return !Pressed(r, code); });
    }

    static bool Pressed(const InputReport& r, int code)
    {
        for (const InputButtonBit& bit : kInputButtonBits) {
            // The code is looked up in kInputButtonBits and its mask tested in its byte; a code
            // not in the table gives false, so waiting for it pressed would time out.
            if (bit.code == code) return (r[bit.byte] & bit.mask) != 0;
        }
        return false;
    }

    void ClickCell(CMapping& editor, int id)
    {
        QTest::mouseClick(editor.cell(id), Qt::LeftButton);
        // Clicking a cell makes it the highlighted cell, the one the next press lands in.
        Settle();
    }
    // Judged by the mapping button alone, relative to the screen, so a hidden parent also counts
    // as hidden.
    bool MainControlsShown() { return dlg->Control(IDC_MAPPING)->isVisibleTo(&dlg->screen()); }
    // The control is assumed to be a CHoverButton; its active flag is what the main screen draws
    // for each pair.
    bool MainActive(int id) { return static_cast<CHoverButton*>(dlg->Control(id))->state().active; }

    void ReleaseAll()
    {
        // Does nothing when no pad was made.
        if (pad) pad->SetButtonBytes(0x08, 0, 0);
    }
};

TEST_F(MappingScreenTest, ButtonsPressedOnThePadReachTheCellsTheFileAndAfterActivationThePad)
{
    Start();
    // Tracing starts before entry so the stream start sent on entry is recorded.
    pad->SetTraceCapture(true);
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(MainControlsShown());
    // Entry hides the main controls and marks slot 0 as showing the mapping editor.
    EXPECT_EQ(dlg->state().slot_editor[0], SlotEditor::Mapping);
    EXPECT_EQ(editor->profile_name_label()->text(), "Race");
    EXPECT_TRUE(editor->tabs().button(0)->state().active);
    // At entry the map is unchanged, so Cross shows its own picture.
    EXPECT_EQ(PictureColour(editor->cell(map::kCrossCell)), kCrossColour);
    EXPECT_TRUE(editor->capture().running());
    OpenCapture(*editor);

    // Cross has the focus at entry.
    Press(*editor, kInputTriangle);
    EXPECT_EQ(PictureColour(editor->cell(map::kCrossCell)), kTriangleColour);
    EXPECT_EQ(editor->cell(map::kCrossCell)->accessibleDescription(), "acts as Triangle");
    ClickCell(*editor, map::kL1Cell);
    EXPECT_EQ(editor->model().highlighted_cell(), map::kL1Cell);
    Press(*editor, kInputTouch);
    EXPECT_EQ(PictureColour(editor->cell(map::kL1Cell)), kTouchColour);
    // Captures live in the editor's working map; the profile record changes only on Save.
    EXPECT_EQ(Record().button_map[kInputCross], kInputCross) << "nothing reaches the record before Save";

    Click(*editor, map::kSave);
    const auto file = ReadFile();
    ASSERT_TRUE(file);
    // button_map is indexed by the physical input and holds the input it acts as.
    EXPECT_EQ(file->record.button_map[kInputCross], kInputTriangle);
    EXPECT_EQ(file->record.button_map[kInputL1], kInputTouch);
    // After Save the editor matches its snapshot, so Back leaves without a question.
    Click(*editor, map::kBack);
    EXPECT_EQ(Open<CMapping>(), nullptr);
    EXPECT_TRUE(MainControlsShown());
    EXPECT_EQ(dlg->state().slot_editor[0], SlotEditor::None);
    // One start on entry and one stop on leave, nothing more.
    EXPECT_EQ(StreamCommands(pad->TakeTrace()), (std::vector<uint8_t>{kStreamStart, kStreamStop}));
    EXPECT_EQ(LiveCapture::RunningOn(dlg->link()), 0);

    // Activation stores the saved profile in the pad; the map shows up in the pad's block at index
    // 1.
    dlg->OnCommand(IDC_ACTIVATE);
    Settle();
    const Block block = pad->state().blocks[1];
    EXPECT_EQ(block[kMapOffset + kInputCross], kInputTriangle);
    EXPECT_EQ(block[kMapOffset + kInputL1], kInputTouch);
}

TEST_F(MappingScreenTest, ATickWithNothingNewKeepsTheButtonsThePadStillHolds)
{
    Start();
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    OpenCapture(*editor);
    // L1 is held from here to the end of the test while Cross is pressed with the Cross cell
    // focused.
    ASSERT_TRUE(pad->SetInputPressed(kInputL1, true));
    TickWhen(*editor, [](const InputReport& r) { return Pressed(r, kInputL1); });
    ASSERT_TRUE(pad->SetInputPressed(kInputCross, true));
    TickWhen(*editor, [](const InputReport& r) { return Pressed(r, kInputCross); });
    ASSERT_EQ(editor->model().working_map()[kInputCross], kInputCross);

    // Ticks that find nothing new since the last one, then the next report of the same buttons.
    bool nothing_new = false;
    // Two ticks back to back with an unchanged sequence number prove the second found nothing new;
    // up to 100 tries because the pump may publish between them.
    for (int i = 0; i < 100 && !nothing_new; ++i) {
        const uint64_t before = dlg->link().LatestInput().sequence;
        editor->capture().TickNow();
        editor->capture().TickNow();
        nothing_new = dlg->link().LatestInput().sequence == before;
    }
    ASSERT_TRUE(nothing_new) << "every tick found a new report";
    const uint64_t seen = dlg->link().LatestInput().sequence;
    // Then a fresh report of the same held buttons is taken; a repeat of what the pad still holds
    // must not count as a new press.
    TickWhen(*editor, [this, seen](const InputReport&) { return dlg->link().LatestInput().sequence != seen; });
    EXPECT_EQ(editor->model().working_map()[kInputCross], kInputCross) << "L1 held with Cross pressed gives Cross";
    ReleaseAll();
}

TEST_F(MappingScreenTest, AStreamStoppedBehindTheScreensBackIsAskedForAgain)
{
    Start();
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    OpenCapture(*editor);
    pad->SetTraceCapture(true);
    // What the main screen's version read does to the stream when a pad arrives without a known
    // version.
    dlg->link().Submit(nullptr, [](CommandProtocol& protocol) { return CommandSequences(protocol).StreamOff(); });
    Settle();
    // Hand ticks spanning 1000 ms of capture periods (2 * 500 is taken before the division), e.g.
    // 250 ticks at a 4 ms period, long enough for the editor to notice the stream stopped.
    for (int i = 0; i < 2 * 500 / LiveCapture::kPeriodMs; ++i) editor->capture().TickNow();
    Settle();
    // The stop submitted above, then the editor's own new start.
    EXPECT_EQ(StreamCommands(pad->TakeTrace()), (std::vector<uint8_t>{kStreamStop, kStreamStart}));
    ASSERT_TRUE(editor->model().capture_open());
    Press(*editor, kInputCircle);
    EXPECT_EQ(editor->model().working_map()[kInputCross], kInputCircle);
}

TEST_F(MappingScreenTest, SwitchButtonsSetTheLooksAndTheMainScreensPairs)
{
    Start();
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    // Rows run in order and each builds on the clicks before it; click 0 checks the state at
    // entry, and the last row brings every switch back to its start.
    struct Case {
        int click;
        bool shortcuts, macro;
        bool cells_enabled, combos_enabled, combos_disabled_look, layer, edit_disabled_look;
    } const cases[] = {
        {0, true, false, true, false, true, false, true},  // the default profile: shortcuts, no macros
        {map::kMacroOn, true, true, false, true, false, true, false},
        {map::kShortcutsOff, false, true, false, false, true, true, true},
        {map::kMacroOff, false, false, false, false, true, true, true},
        {map::kShortcutsOn, true, false, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        if (c.click != 0) Click(*editor, c.click);
        EXPECT_EQ(editor->button(map::kShortcutsOn)->state().active, c.shortcuts);
        EXPECT_EQ(editor->button(map::kShortcutsOff)->state().active, !c.shortcuts);
        EXPECT_EQ(editor->button(map::kMacroOn)->state().active, c.macro);
        EXPECT_EQ(editor->button(map::kMacroOff)->state().active, !c.macro);
        // The four back-button cells start at kM1Cell, and their combos are indexed 0 to 3.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(editor->cell(map::kM1Cell + i)->isEnabled(), c.cells_enabled) << i;
            EXPECT_EQ(editor->combo(i)->isEnabled(), c.combos_enabled) << i;
        }
        EXPECT_EQ(editor->disabled_layer_shown(), c.layer);
        // first_part is the disabled look of the Edit button, which stays enabled either way; a
        // click with macros off does nothing.
        EXPECT_EQ(editor->button(map::kEditMacros)->state().first_part, c.edit_disabled_look);
        EXPECT_TRUE(editor->button(map::kEditMacros)->isEnabled());
        // The main screen heard of it and drew its pairs again.
        EXPECT_EQ(MainActive(IDC_SHORTCUTS_ON), c.shortcuts);
        EXPECT_EQ(MainActive(IDC_MACRO_ON), c.macro);
    }
    // Back after toggling everything back to where it started: no question.
    Click(*editor, map::kBack);
    EXPECT_EQ(Open<CMapping>(), nullptr);
}

TEST_F(MappingScreenTest, BackAfterAChangeAsksAndNoLeavesTheRecordAndTheSwitches)
{
    Start();
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    OpenCapture(*editor);
    Press(*editor, kInputTriangle);
    // Both a captured button and a switch change, so the editor differs from its snapshot in two
    // ways.
    Click(*editor, map::kShortcutsOff);
    // Tracing starts after entry, so only what the question does to the stream is recorded.
    pad->SetTraceCapture(true);
    Click(*editor, map::kBack);
    ASSERT_TRUE(editor->prompt_up());
    EXPECT_TRUE(Shown(*editor, map::kPromptYes));
    EXPECT_TRUE(Shown(*editor, map::kPromptNo));
    // The ids are wrapped in int{} so the braced list has one element type.
    for (int id : {int{map::kCrossCell}, int{map::kM1Combo}, int{map::kShortcutsOn}, int{map::kEditMacros},
                   int{map::kSave}, int{map::kBack}, int{map::kProfileName}}) {
        EXPECT_FALSE(Shown(*editor, id)) << id;
    }
    EXPECT_FALSE(editor->tabs().button(0)->isVisibleTo(editor));
    EXPECT_TRUE(editor->tabs().button(kGeneralTab)->isVisibleTo(editor));
    EXPECT_FALSE(editor->disabled_layer_shown());
    EXPECT_FALSE(editor->capture().running()) << "nothing to capture while asking";
    // Putting the question up stops the stream once and stops the capture.
    EXPECT_EQ(StreamCommands(pad->TakeTrace()), std::vector<uint8_t>{kStreamStop});

    Click(*editor, map::kPromptNo);
    EXPECT_EQ(Open<CMapping>(), nullptr);
    EXPECT_TRUE(MainControlsShown());
    // No throws away both the capture and the switch change: no record change, no file, the
    // shortcut switch back at 1.
    EXPECT_EQ(Record().button_map[kInputCross], kInputCross);
    EXPECT_EQ(dlg->state().shortcuts_on[0], 1) << "No gives the switches back";
    EXPECT_TRUE(MainActive(IDC_SHORTCUTS_ON));
    EXPECT_FALSE(ReadFile());
    // Leaving after No sends no further stream command, since the stream was already stopped for
    // the question.
    EXPECT_TRUE(StreamCommands(pad->TakeTrace()).empty());
}

TEST_F(MappingScreenTest, YesSavesTheNormalisedBackButtonsAndLeaves)
{
    Start();
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    Click(*editor, map::kMacroOn);
    // Combo index 3 is macro 4; the other three combos are never touched.
    editor->combo(2)->setCurrentIndex(3);  // M3 plays macro 4; the others choose nothing
    Click(*editor, map::kBack);
    ASSERT_TRUE(editor->prompt_up());
    Click(*editor, map::kPromptYes);
    EXPECT_EQ(Open<CMapping>(), nullptr);
    const std::array<uint8_t, 4> expected{MAP_MACRO_NONE, MAP_MACRO_NONE, MAP_MACRO_4, MAP_MACRO_NONE};
    // The four back-button entries from kFirstBackButton are in M1 to M4 order, the untouched ones
    // stored as MAP_MACRO_NONE.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Record().button_map.begin() + kFirstBackButton));
    const auto file = ReadFile();
    ASSERT_TRUE(file);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file->record.button_map.begin() + kFirstBackButton));
    // Yes also commits the macro switch for slot 0 on the main screen.
    EXPECT_EQ(dlg->state().macro_on[0], 1);
    EXPECT_TRUE(MainActive(IDC_MACRO_ON));
}

TEST_F(MappingScreenTest, AYesThatCannotWriteTheFileKeepsTheScreenAndItsSlotEditor)
{
    Start();
    // A plain file where the profile folder should be: no write can succeed, even for root.
    const QString folder = data_.path() + QStringLiteral("/MyProFile");
    // The profile folder is removed and an empty file of the same name takes its place, so the
    // write under it fails.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    Click(*editor, map::kMacroOn);
    editor->combo(2)->setCurrentIndex(3);
    Click(*editor, map::kBack);
    ASSERT_TRUE(editor->prompt_up());
    Click(*editor, map::kPromptYes);
    // A failed write keeps the editor open with the question gone and the file notice shown.
    EXPECT_EQ(Open<CMapping>(), editor);
    EXPECT_FALSE(editor->prompt_up());
    EXPECT_TRUE(editor->file_notice_shown());
    // The record is updated before the file write, so it holds the change even though the write
    // failed.
    EXPECT_EQ(Record().button_map[kFirstBackButton + 2], MAP_MACRO_4) << "the record has it";
    EXPECT_EQ(dlg->state().slot_editor[0], SlotEditor::Mapping) << "the slot keeps the editor still up";
}

TEST_F(MappingScreenTest, ResetShowsTheDefaultsAndBackThenAsks)
{
    Start();
    // The record is changed before entry; setting all four back entries to MAP_MACRO_NONE and
    // deriving the switches makes the editor open with macros on.
    Record().button_map[kInputCross] = kInputTriangle;
    std::fill_n(Record().button_map.begin() + kFirstBackButton, 4, MAP_MACRO_NONE);
    dlg->DeriveSlotSwitches(0);
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(PictureColour(editor->cell(map::kCrossCell)), kTriangleColour);
    EXPECT_TRUE(editor->button(map::kMacroOn)->state().active);
    // Reset sets the editor's view and the main screen's pairs to the defaults, but not the
    // record.
    Click(*editor, map::kReset);
    EXPECT_EQ(PictureColour(editor->cell(map::kCrossCell)), kCrossColour);
    EXPECT_TRUE(editor->button(map::kMacroOff)->state().active);
    EXPECT_TRUE(editor->button(map::kShortcutsOn)->state().active);
    EXPECT_TRUE(editor->cell(map::kM1Cell)->isEnabled());
    EXPECT_FALSE(editor->disabled_layer_shown());
    EXPECT_TRUE(MainActive(IDC_MACRO_OFF));
    EXPECT_EQ(Record().button_map[kInputCross], kInputTriangle) << "Reset waits for Save";
    // After Reset the editor differs from its snapshot, so Back asks.
    Click(*editor, map::kBack);
    EXPECT_TRUE(editor->prompt_up());
}

TEST_F(MappingScreenTest, SaveWithMacrosOnShowsTheEmptyPictureInTheBackButtonCells)
{
    Start();
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    Click(*editor, map::kMacroOn);
    Click(*editor, map::kSave);
    // Each of the four back-button cells shows the empty picture once Save has run with macros on.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PictureColour(editor->cell(map::kM1Cell + i)), kNullColour) << i;
    Click(*editor, map::kBack);
    // Save's new snapshot covers the switch change, so Back leaves without asking.
    EXPECT_EQ(Open<CMapping>(), nullptr) << "Save took a new snapshot";
}

TEST_F(MappingScreenTest, EditWithMacrosOffDoesNothingAndWithMacrosOnAsksThenOpensTheMacros)
{
    Start();
    // The factory puts a MacroStandIn where the macro editor would open, so the hand-over can be
    // watched.
    dlg->SetEditorFactory(kEditorMacros, [](ScreenHost& host) -> HostedScreen* { return new MacroStandIn(host); });
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    OpenCapture(*editor);
    // With macros off Edit is a no-op: same editor, no question, capture still running.
    Click(*editor, map::kEditMacros);
    EXPECT_EQ(Open<CMapping>(), editor);
    EXPECT_FALSE(editor->prompt_up());
    EXPECT_TRUE(editor->capture().running());

    Click(*editor, map::kMacroOn);
    pad->SetTraceCapture(true);
    // Tracing from here records only what the way to the macro editor does to the stream.
    Click(*editor, map::kEditMacros);
    ASSERT_TRUE(editor->prompt_up()) << "the switch changed: the question first";
    // No skips the save but still continues to the macro editor.
    Click(*editor, map::kPromptNo);
    EXPECT_EQ(Open<CMapping>(), nullptr);
    MacroStandIn* macros = Open<MacroStandIn>();
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(dlg->state().slot_editor[0], SlotEditor::Macros);
    // The macro switch clicked before the question stays on even though No dropped the edit.
    EXPECT_EQ(dlg->state().macro_on[0], 1) << "No on the way to the macros keeps the switches";
    EXPECT_FALSE(MainControlsShown());
    macros->FirstTick();
    Settle();
    EXPECT_EQ(StreamCommands(pad->TakeTrace()), (std::vector<uint8_t>{kStreamStop, kStreamStart}));
    EXPECT_EQ(LiveCapture::RunningOn(dlg->link()), 1);
}

TEST_F(MappingScreenTest, ATabToTheMacroEditorLeavesItTheStreamAndThePump)
{
    Start();
    dlg->SetEditorFactory(kEditorMacros, [](ScreenHost& host) -> HostedScreen* { return new MacroStandIn(host); });
    // Slot 2 already shows the macro editor, so its tab opens a MacroStandIn.
    dlg->state().slot_editor[2] = SlotEditor::Macros;
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    OpenCapture(*editor);
    Press(*editor, kInputTriangle);
    pad->SetTraceCapture(true);
    // The QPointer turns null when the old editor is deleted.
    QPointer<CMapping> old = editor;
    editor->tabs().button(2)->click();
    // The macro editor's first tick comes before the old editor is deleted.
    MacroStandIn* macros = Open<MacroStandIn>();
    ASSERT_NE(macros, nullptr);
    macros->FirstTick();
    Settle();
    Settle();  // whatever the old editor's deletion submitted has run
    // Two settles later the old editor is gone and slot 2 is current.
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(slot(), 2);
    EXPECT_TRUE(macros->opened_);
    EXPECT_EQ(StreamCommands(pad->TakeTrace()), std::vector<uint8_t>{kStreamStart}) << "the stream stays on";
    EXPECT_EQ(LiveCapture::RunningOn(dlg->link()), 1);
    // The unsaved Triangle capture never reached the profile image.
    EXPECT_EQ(dlg->image().GetProfile(0).button_map[kInputCross], kInputCross) << "the tab dropped the edit";
    // The pump still publishes the pad's reports.
    const uint64_t seen = dlg->link().LatestInput().sequence;
    // Three more reports within 5 s show the pump kept running after the old editor went.
    EXPECT_TRUE(StallMeter::RunUntil([&] { return dlg->link().LatestInput().sequence > seen + 2; }, 5s));
}

TEST_F(MappingScreenTest, AMakerProfileTakesNothingAndLeavesWithoutAQuestion)
{
    // A single slot holding a maker profile, which the editor must leave untouched.
    Start({"Zelvo Arena"});
    pad->SetTraceCapture(true);
    const ProfileRecord before = Record();
    // Copies taken before entry, compared after leaving.
    const auto switches = dlg->state().shortcuts_on;
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->capture().running());
    // Capture never runs for this profile, and even a hand tick opens nothing.
    editor->capture().TickNow();
    Settle();
    EXPECT_FALSE(editor->model().capture_open());
    // Switches, Reset and Save all change nothing here.
    for (int id : {int{map::kShortcutsOff}, int{map::kMacroOn}, int{map::kReset}, int{map::kSave}}) Click(*editor, id);
    EXPECT_TRUE(editor->button(map::kShortcutsOn)->state().active);
    EXPECT_TRUE(editor->button(map::kMacroOff)->state().active);
    editor->combo(0)->setCurrentIndex(1);
    Click(*editor, map::kBack);
    EXPECT_EQ(Open<CMapping>(), nullptr);
    // The record is compared byte for byte with the copy taken before entry.
    EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0);
    EXPECT_EQ(dlg->state().shortcuts_on, switches);
    EXPECT_FALSE(ReadFile());
    // No stream command was sent at any point.
    EXPECT_TRUE(StreamCommands(pad->TakeTrace()).empty());
}

TEST_F(MappingScreenTest, PadLeavingMidCaptureHidesTheScreenAndItsReturnStartsCaptureAgain)
{
    Start();
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    OpenCapture(*editor);
    Press(*editor, kInputTriangle);
    pad->Unplug();
    // The bus passes the removal on; two settles let the link and then the screen handle it.
    bus.DeliverPendingChanges();
    Settle();
    Settle();
    EXPECT_FALSE(editor->isVisible());
    // The editor is hidden but stays open.
    EXPECT_EQ(Open<CMapping>(), editor);
    EXPECT_FALSE(editor->model().capture_open());
    editor->capture().TickNow();  // no pad: the tick does nothing
    Settle();
    // While the pad is away the working map keeps the capture made before.
    EXPECT_EQ(editor->model().working_map()[kInputCross], kInputTriangle);

    pad->Plug();
    // On return the profile is read again, which replaces the unsaved working map, and the focus
    // goes back to the Cross cell.
    bus.DeliverPendingChanges();
    Settle();
    Settle();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(PictureColour(editor->cell(map::kCrossCell)), kCrossColour) << "the unsaved capture went with the re-read";
    EXPECT_EQ(editor->window()->focusWidget(), editor->cell(map::kCrossCell));
    // Capture has to be opened again after the return.
    OpenCapture(*editor);
    Press(*editor, kInputTouch);
    EXPECT_EQ(editor->model().working_map()[kInputCross], kInputTouch);
}

TEST_F(MappingScreenTest, AComboClickMovesTheHighlightToItsBackButton)
{
    // The M3 highlight picture is written before Start so it exists when the editor opens.
    WritePicture(res_.path() + QStringLiteral("/res/English/map/mapm3.png"), Qt::magenta);
    Start();
    CMapping* editor = OpenMapping();
    ASSERT_NE(editor, nullptr);
    Click(*editor, map::kMacroOn);
    // Pressing the combo opens its popup; hidePopup closes it again so nothing is left open.
    QTest::mousePress(editor->combo(2), Qt::LeftButton);
    editor->combo(2)->hidePopup();
    // The highlight moves to the M3 cell and its layer shows the picture written above.
    EXPECT_EQ(editor->model().highlighted_cell(), map::kM1Cell + 2);
    EXPECT_EQ(editor->highlight_layer().image().pixelColor(0, 0), QColor(Qt::magenta));
}
// ---- the user-interface thread while capturing ----

// With real timers: the capture timer ticks every 4 ms while the pad stops answering the stream
// command or vanishes in the middle, and a 1 ms timer on the same thread never waits long (a return
// to waiting on the pad would show the pad's whole time-out); the bench reports the real figures.
class MappingStallTest : public test::PadStallFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The pad is made here so Start can give it the faults before attaching it.
    MappingStallTest() { pad = SimulatedController::Create(); }
    // The shared previous report is cleared so it cannot carry into another test.
    ~MappingStallTest() override { CMapping::previous_report() = {}; }

    void Start(const char* faults)
    {
        auto parsed = SimFaults::Parse(faults);
        // A faults string the parser rejects fails the test with the parser's message.
        ASSERT_TRUE(parsed.faults) << parsed.error;
        pad->SetFaults(*parsed.faults);
        AttachPad();
        // No settle at show, so the window comes up under real time like the rest of the run.
        ShowWindow(RealTimeOptions(), {.settle = false});
        EnterWhenShown();
    }

    CMapping* Editor() { return Open<CMapping>(); }
    bool Capturing()
    {
        CMapping* editor = Editor();
        // False while the editor is hidden, e.g. after the pad left, even though it stays open.
        return editor != nullptr && editor->isVisible() && editor->model().capture_open();
    }
    // A press on the pad until the focused cell (Cross) has taken it, then the release.
    void PressUntilTaken(int code)
    {
        ASSERT_TRUE(pad->SetInputPressed(code, true));
        EXPECT_TRUE(StallMeter::RunUntil(
            [&] { return Editor() && Editor()->model().working_map()[kInputCross] == code; }, kWaitBound));
        ASSERT_TRUE(pad->SetInputPressed(code, false));
        // 50 ms of running lets the release be taken before the next step.
        StallMeter::RunFor(50ms);
    }
};

TEST_P(MappingStallTest, CapturingNeverHoldsTheUserInterfaceThread)
{
    Start(GetParam());
    meter.Start();
    // Queued so the command runs inside the event loop the meter is watching, not directly from
    // the test.
    QMetaObject::invokeMethod(dlg.get(), [this] { dlg->OnCommand(IDC_MAPPING); }, Qt::QueuedConnection);
    ASSERT_TRUE(StallMeter::RunUntil([this] { return Capturing(); }, kWaitBound));
    PressUntilTaken(kInputTriangle);

    // The pad goes in the middle of capturing and comes back.
    pad->Unplug();
    // Waits until the link itself reports the device closed, then 200 ms more with the pad away.
    ASSERT_TRUE(StallMeter::RunUntil([this] { return !dlg->link().device_open(); }, kWaitBound));
    StallMeter::RunFor(200ms);
    EXPECT_FALSE(Editor()->isVisible());
    pad->Plug();
    // After the pad comes back, capture has to reopen on its own, with the editor visible again.
    ASSERT_TRUE(StallMeter::RunUntil([this] { return Capturing(); }, kWaitBound));
    PressUntilTaken(kInputCircle);
    StallMeter::RunFor(200ms);

    // The largest stall is checked and reported under the "largest_stall_ms" key.
    StopAndExpectNoStall("largest_stall_ms");
}

INSTANTIATE_TEST_SUITE_P(Faults, MappingStallTest, ::testing::Values("", "no-reply:7d", "slow:5"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The raw parameters hold ':' and may be empty, which test names
                             // cannot; "" becomes HealthyPad, "slow:5" SlowPad, and the only other
                             // value, "no-reply:7d", SilentStreamStart.
                             const std::string f = info.param;
                             return f.empty() ? std::string("HealthyPad") : f == "slow:5" ? std::string("SlowPad")
                                                                                          : std::string("SilentStreamStart");
                         });

}  // namespace
}  // namespace halvex
