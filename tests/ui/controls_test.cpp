/*
 * Exercises the skinned controls, screens and helpers with GoogleTest on a Qt application that
 * test::App() sets up. Many tests build a SkinScreen on SkinFixture, which first writes its own
 * pictures into a temporary program folder. They then send synthetic key, mouse, Enter and Leave
 * events or clicks, and check signals caught by QSignalSpy, messages logged by a screen subclass,
 * or pixels of a frame from test::Render. RecordingScreen and NameScreen override OnControlMessage
 * so the order of reported (message, wparam, lparam) triples can be compared. The plain TEST cases
 * cover key swallowing, block-bar filling, fonts and posting messages from a worker thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include <QAbstractItemView>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "ui/arraw_top_combo_box.h"
#include "ui/block_progress_bar.h"
#include "ui/focus_cues.h"
#include "ui/fonts.h"
#include "ui/help_pictures.h"
#include "ui/layout_geometry.h"
#include "ui/hover_button.h"
#include "ui/limit_edit.h"
#include "ui/mask_static.h"
#include "ui/my_spin_button_ctrl.h"
#include "ui/name_characters.h"
#include "ui/picture_path.h"
#include "ui/save_prompt.h"
#include "ui/skin_screen.h"
#include "ui/tab_strip.h"
#include "ui/transparent_list_box.h"
#include "ui/vib_color_change.h"
#include "ui/we_combo_box.h"
#include "ui_test_support.h"

namespace halvex {
namespace {

using test::At;
using test::Received;

// Channel values 40, 80, 120 differ from both pure test colours. Backgrounds are saved as .jpg, a
// lossy format, so checks against this colour use EXPECT_NEAR with a tolerance of 3 rather than
// exact equality.
const QColor kBackground{40, 80, 120};
// Pure red and green are used for strips, marks and prompt backgrounds. Where they come from a PNG
// or an in-memory picture, their pixels can be compared exactly.
const QColor kRed{200, 0, 0};
const QColor kGreen{0, 200, 0};

// A program folder with a small picture set of its own.
class SkinFixture : public ::testing::Test {
protected:
    // test::App() is called before any widget is built. The ASSERT stops the test when the
    // temporary folder could not be created. The folder is stored with a trailing slash as the
    // prefix for every relative picture path.
    void SetUp() override
    {
        test::App();
        ASSERT_TRUE(dir_.isValid());
        context_.program_folder = dir_.path() + "/";
    }
    // The relative path is resolved through LanguagePath with the context's program and
    // localisation folders. Parent folders are made first because QImage::save does not create
    // them. A failed save reports the full path.
    void Write(const QString& relative, const QImage& image)
    {
        const QString path = LanguagePath(context_.program_folder, context_.localisation.folder, relative);
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    }
    // A whole kScreenSize RGB32 image is filled with one colour. Any pixel of a rendered screen
    // that no control covers then reads as that colour.
    void WriteBackground(const QString& relative, QColor colour)
    {
        QImage image(kScreenSize, QImage::Format_RGB32);
        image.fill(colour);
        Write(relative, image);
    }
    // sendEvent delivers the press synchronously to the target itself, whatever has focus, and
    // event filters installed on it see it first. Typed characters travel in text; key codes alone
    // carry no text.
    static void Key(QWidget* target, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
    }
    // Only a left-button press is sent, with no release. The global position is derived with
    // mapToGlobal so that a handler reading either position sees the same point.
    static void Press(QWidget* target, QPoint at)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), target->mapToGlobal(QPointF(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    // QTemporaryDir removes the folder and its contents on destruction, so each test starts from
    // an empty program folder.
    QTemporaryDir dir_;
    // Passed to every SkinScreen the fixture's tests build. Only program_folder is set here; the
    // localisation folder keeps its default.
    ScreenContext context_;
};

// A screen that records its control messages.
class RecordingScreen : public SkinScreen {
public:
    using SkinScreen::SkinScreen;
    // One entry per control message, in arrival order, compared whole against an expected vector.
    std::vector<Received> received;

protected:
    // Every message is recorded whatever its kind, and each is answered true.
    bool OnControlMessage(const ControlMessageEvent& m) override
    {
        received.push_back({m.message(), m.wparam(), m.lparam()});
        return true;
    }
};

// The picture file for button 1099 is never written, so its picture stays empty. A click must
// still emit SkinScreen::command with 1099. The point (20, 300) lies inside the button rect (x
// 0..46, y 268..401), yet it must show the background colour.
TEST_F(SkinFixture, ButtonWithMissingPictureDrawsNothingButStillClicks)
{
    WriteBackground("main\\Nsbackg.jpg", kBackground);
    SkinScreen screen(context_, nullptr);
    screen.SetBackground("main\\Nsbackg.jpg");
    CHoverButton* button = screen.AddButton(1099, "main\\profile3.png", QRect(0, 268, 47, 134), "Profile slot 3");
    EXPECT_TRUE(button->picture().isEmpty());
    QSignalSpy commands(&screen, &SkinScreen::command);
    button->click();
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 1099);
    const QImage frame = test::Render(screen);
    EXPECT_NEAR(At(frame, 20, 300).blue(), kBackground.blue(), 3);
    EXPECT_NEAR(At(frame, 20, 300).red(), kBackground.red(), 3);
}

// Two tabs of one group: the first selected, the second under the pointer. The skin draws hover
// with the selected half; the control's own outline must still tell them apart.
TEST_F(SkinFixture, HoveredInactiveTabNeverLooksSelected)
{
    // Both tabs share the same two-colour picture and the same size. The test compares whole
    // renders instead of colours, so it does not depend on which half the button uses for which
    // look.
    const Picture halves(test::Strip({QColor(200, 0, 0), QColor(0, 200, 0)}, 40, 30));
    QWidget window;
    window.resize(100, 40);
    auto* selected = new CHoverButton(&window);
    auto* hovered = new CHoverButton(&window);
    for (CHoverButton* tab : {selected, hovered}) {
        tab->resize(40, 30);
        tab->SetPicture(halves);
    }
    // Before the Enter event, the tabs differ only in their active flag.
    selected->SetActive(true);
    hovered->SetActive(false);
    // A synthetic Enter sets the hover state without a real pointer. The assertion after it checks
    // that the event took effect before any render is compared.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(hovered, &enter);
    ASSERT_TRUE(hovered->state().hovered);
    EXPECT_NE(test::Render(*hovered), test::Render(*selected)) << "a hovered tab looks like the selected one";
    // The selected tab under the pointer keeps the plain selected look, and so does a button of no
    // group (hover is its only second look).
    const QImage plain_selected = test::Render(*selected);
    QCoreApplication::sendEvent(selected, &enter);
    EXPECT_EQ(test::Render(*selected), plain_selected);
    // lone is never given SetActive. While hovered, it is expected to render exactly like the
    // selected tab at rest.
    CHoverButton lone;
    lone.resize(40, 30);
    lone.SetPicture(halves);
    QCoreApplication::sendEvent(&lone, &enter);
    EXPECT_EQ(test::Render(lone), plain_selected);
}

TEST_F(SkinFixture, FocusedButtonShowsARingAndF2ClicksIt)
{
    // Both halves are the same dark grey, so any pixel that changes when the button is focused can
    // only come from the focus ring.
    const Picture flat(test::Strip({QColor(30, 30, 30), QColor(30, 30, 30)}, 40, 30));
    QWidget window;
    window.resize(100, 40);
    auto* first = new CHoverButton(&window);
    auto* second = new CHoverButton(&window);
    second->move(50, 0);
    for (CHoverButton* b : {first, second}) {
        b->resize(40, 30);
        b->SetPicture(flat);
    }
    // hasFocus only reports true for a widget in the active window. The window is therefore shown
    // and awaited before any focus is set; otherwise the later ASSERTs would fail.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the offscreen window never became active";
    const QImage unfocused = test::Render(*second);
    // Focus a window hands out on its own shows no ring; the keyboard's does.
    second->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_EQ(test::Render(*second), unfocused);
    // Focus is put on first so that hiding it forces Qt to move focus to second.
    first->setFocus(Qt::OtherFocusReason);
    // Qt moves the focus "by Tab" when the focused control is hidden: still no ring.
    first->hide();
    ASSERT_TRUE(second->hasFocus());
    EXPECT_EQ(test::Render(*second), unfocused);
    first->show();
    // A Tab key from first moves focus to second with a keyboard focus reason. This is the one
    // path in the test after which the ring is expected.
    first->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    const QImage focused = test::Render(*second);
    // The button is 40x30. (2, 15) lies on its left edge and (20, 15) at its centre: the ring
    // colour must appear at the edge only, and the centre keeps the picture's grey.
    EXPECT_EQ(At(focused, 2, 15), kFocusRingColour) << "no ring on the focused button's edge";
    EXPECT_EQ(At(unfocused, 2, 15), QColor(30, 30, 30));
    EXPECT_EQ(At(focused, 20, 15), QColor(30, 30, 30)) << "the ring covers the picture";

    QSignalSpy clicks(second, &QAbstractButton::clicked);
    // A plain press of kActivationKey gives exactly one click. The same key with Shift gives none,
    // so the count stays at 1.
    QTest::keyClick(second, kActivationKey);
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(second, kActivationKey, Qt::ShiftModifier);  // another key: no click
    EXPECT_EQ(clicks.count(), 1);
}

// SetHelpReporting(31) makes the button report WM_HOVER_HELP with wparam 31 to its screen. lparam
// is 1 when the pointer arrives and 0 when it leaves.
TEST_F(SkinFixture, HelpReportingSendsRestAndLeaveWithTheHelpId)
{
    RecordingScreen screen(context_, nullptr);
    auto* help = new CHoverButton(&screen);
    help->SetHelpReporting(31);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(help, &enter);
    EXPECT_TRUE(help->state().hovered);
    QCoreApplication::sendEvent(help, &leave);
    EXPECT_FALSE(help->state().hovered);

    help->SetHoverLook(false);  // rests ignored, leaving still reported
    QCoreApplication::sendEvent(help, &enter);
    EXPECT_FALSE(help->state().hovered);
    QCoreApplication::sendEvent(help, &leave);
    // The first Enter and Leave give 1 then 0. After SetHoverLook(false), the second Enter adds
    // nothing and only its Leave adds a 0, giving three entries in all.
    const std::vector<Received> expected = {
        {WM_HOVER_HELP, 31, 1}, {WM_HOVER_HELP, 31, 0}, {WM_HOVER_HELP, 31, 0}};
    EXPECT_EQ(screen.received, expected);
}

// A 10x10 red PNG is registered as help picture 5 inside the rect at (100, 100), 200x100. Handle
// returns true for WM_HOVER_HELP with a known id, showing the mask on lparam 1 and hiding it on 0.
// Unknown id 6 and other message kinds return false.
TEST_F(SkinFixture, HelpPictureShowsWhileThePointerRests)
{
    Write("Right3D\\help1.png", test::Strip({kRed}, 10, 10, QImage::Format_ARGB32));
    RecordingScreen screen(context_, nullptr);
    HelpPictures help(&screen, QRect(100, 100, 200, 100));
    help.Add(5, "Right3D\\help1.png");
    EXPECT_TRUE(help.Handle(ControlMessageEvent(WM_HOVER_HELP, 5, 1)));
    EXPECT_FALSE(help.mask()->isHidden());
    EXPECT_EQ(help.mask()->picture().width(), 10);
    EXPECT_TRUE(help.Handle(ControlMessageEvent(WM_HOVER_HELP, 5, 0)));
    EXPECT_TRUE(help.mask()->isHidden());
    EXPECT_FALSE(help.Handle(ControlMessageEvent(WM_HOVER_HELP, 6, 1)));
    EXPECT_FALSE(help.Handle(ControlMessageEvent(WM_SLIDER_TRACK, 5, 1)));
}

// After Select(2), tab 2 is the only active tab, and every tab has an accessible name and sits at
// its kEditorTabs rect. Clicking a slot tab emits slotClicked with its index. Clicking the general
// tab emits generalClicked and selects it, and the screen finds it under id 1009.
TEST_F(SkinFixture, TabStripSelectsOneTabReportsClicksAndNamesEveryTab)
{
    SkinScreen screen(context_, nullptr);
    TabStrip tabs(&screen);
    QSignalSpy slot_clicks(&tabs, &TabStrip::slotClicked);
    QSignalSpy general(&tabs, &TabStrip::generalClicked);
    tabs.Select(2);
    for (int t = 0; t < kTabCount; ++t) {
        EXPECT_EQ(tabs.button(t)->state().active, t == 2);
        EXPECT_FALSE(tabs.button(t)->accessibleName().isEmpty());
        EXPECT_EQ(tabs.button(t)->geometry(), ToQRect(kEditorTabs[t].rect));
    }
    tabs.button(1)->click();
    ASSERT_EQ(slot_clicks.count(), 1);
    EXPECT_EQ(slot_clicks.at(0).at(0).toInt(), 1);
    tabs.button(kGeneralTab)->click();
    EXPECT_EQ(general.count(), 1);
    EXPECT_EQ(tabs.selected(), kGeneralTab);
    EXPECT_EQ(screen.Control(1009), tabs.button(kGeneralTab));
}

// Each editor hides its own list of controls and has its own Yes / No ids and places.
TEST_F(SkinFixture, SavePromptHidesOnlyTheListedControlsAndShowsYesNoUnderTheScreensIds)
{
    // The screen background and the prompt background get different colours, so the pixel at (640,
    // 5) shows which of them is drawn. Only the yes picture is written under savedata, which
    // leaves the no button without a picture.
    WriteBackground("Right3D\\R3Dbackg.jpg", kBackground);
    WriteBackground("SaveData\\R3Dsave.jpg", kGreen);
    Write("savedata\\savedata.png", test::Strip({QColor(0, 0, 0, 0)}, 64, 36, QImage::Format_ARGB32));
    Write("savedata\\savedata-yes.png", test::Strip({kRed, kGreen}, 125, 36));
    struct Case {
        const char* screen;
        int yes_id, no_id;
        QRect yes_rect, no_rect;
    };
    // The two screens use different no ids and rects, so registration under the ids and rects
    // passed in is checked with two distinct sets.
    const Case cases[] = {
        {"curve", 1203, 1205, kSaveYesRect, kSaveNoRect},
        {"triggers", 1203, 1204, QRect(531, 370, 125, 36), QRect(685, 370, 125, 36)},
    };
    // A fresh screen, tab strip and prompt are built for each case, so controls hidden by one case
    // cannot affect the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        SkinScreen screen(context_, nullptr);
        screen.SetBackground("Right3D\\R3Dbackg.jpg");
        TabStrip tabs(&screen);
        // Registered under 1122, which is in the prompt's hidden list, so it must hide once the
        // prompt is up.
        auto* slider = new QPushButton(&screen);
        screen.RegisterControl(1122, slider);
        SavePrompt prompt(&screen, {.background = "SaveData\\R3Dsave.jpg",
                                    .hidden = {1122, 1097, 1098, 1099, 1100},
                                    .yes_id = c.yes_id,
                                    .no_id = c.no_id,
                                    .yes_rect = c.yes_rect,
                                    .no_rect = c.no_rect});
        EXPECT_TRUE(prompt.yesButton()->isHidden());
        // With false, Back returns true and the prompt stays down. With true, Back returns false
        // and the prompt goes up.
        EXPECT_TRUE(prompt.Back(false));
        EXPECT_FALSE(prompt.isUp());

        EXPECT_FALSE(prompt.Back(true));
        ASSERT_TRUE(prompt.isUp());
        EXPECT_TRUE(slider->isHidden());
        // Tab 0 must hide through the listed ids, while the general tab stays because its id 1009
        // is not in the list.
        EXPECT_TRUE(tabs.button(0)->isHidden());
        EXPECT_FALSE(tabs.button(kGeneralTab)->isHidden());  // not listed: stays
        EXPECT_FALSE(prompt.yesButton()->isHidden());
        EXPECT_EQ(screen.Control(c.yes_id), prompt.yesButton());
        EXPECT_EQ(screen.Control(c.no_id), prompt.noButton());
        EXPECT_EQ(prompt.yesButton()->geometry(), c.yes_rect);
        EXPECT_EQ(prompt.noButton()->geometry(), c.no_rect);
        EXPECT_TRUE(prompt.noButton()->picture().isEmpty());  // its file is missing, it still answers
        EXPECT_EQ(prompt.yesButton()->accessibleName(), "Yes");
        EXPECT_FALSE(screen.overlay().isEmpty());
        const QImage frame = test::Render(screen);
        EXPECT_NEAR(At(frame, 640, 5).green(), kGreen.green(), 3);  // the prompt background

        // The spies are created only after the prompt is up, so they count just the no click. That
        // click emits SavePrompt::no once and one command carrying c.no_id.
        QSignalSpy commands(&screen, &SkinScreen::command);
        QSignalSpy no(&prompt, &SavePrompt::no);
        prompt.noButton()->click();
        EXPECT_EQ(no.count(), 1);
        ASSERT_EQ(commands.count(), 1);
        EXPECT_EQ(commands.at(0).at(0).toInt(), c.no_id);
    }
}

// hidden_before is already hidden when Ask runs, although its id 1205 is listed. Dismiss must show
// again only what Ask itself hid. It must also leave both answer buttons hidden, clear the overlay
// and bring back the blue screen background at (640, 5).
TEST_F(SkinFixture, QuitPromptTakenDownRestoresBackgroundAndOnlyTheControlsItHid)
{
    WriteBackground("general\\general_bkg.jpg", kBackground);
    WriteBackground("SaveData\\generasave.jpg", kGreen);
    SkinScreen screen(context_, nullptr);
    screen.SetBackground("general\\general_bkg.jpg");
    auto* shown = new QPushButton(&screen);
    auto* hidden_before = new QPushButton(&screen);
    hidden_before->hide();
    screen.RegisterControl(1117, shown);
    screen.RegisterControl(1205, hidden_before);
    SavePrompt prompt(&screen, {.background = "SaveData\\generasave.jpg",
                                .overlay = "main\\QuitMain.png",
                                .hidden = {1117, 1205}});
    prompt.Ask();
    EXPECT_TRUE(shown->isHidden());
    prompt.Dismiss();
    EXPECT_FALSE(prompt.isUp());
    EXPECT_FALSE(shown->isHidden());
    EXPECT_TRUE(hidden_before->isHidden());
    EXPECT_TRUE(prompt.yesButton()->isHidden());
    EXPECT_TRUE(prompt.noButton()->isHidden());
    EXPECT_TRUE(screen.overlay().isEmpty());
    const QImage frame = test::Render(screen);
    EXPECT_NEAR(At(frame, 640, 5).blue(), kBackground.blue(), 3);
}

// The screen's own picture is transparent except for an opaque red 100x100 square at the top left.
// SetDimmed receives only that picture, never the written MainbkgMask.jpg, yet the frame must be
// exactly red inside the square and show the mask's blue of 200 elsewhere.
TEST_F(SkinFixture, DimmedScreenBlendsItsPictureOverTheDimmedBackground)
{
    WriteBackground("main\\MainbkgMask.jpg", QColor(0, 0, 200));
    QImage own(kScreenSize, QImage::Format_ARGB32);
    own.fill(QColor(0, 0, 0, 0));
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            own.setPixelColor(x, y, QColor(255, 0, 0, 255));
        }
    }
    Write("CreatePf\\CreateProfile.png", own);
    SkinScreen screen(context_, nullptr);
    screen.SetDimmed("CreatePf\\CreateProfile.png");
    const QImage frame = test::Render(screen);
    EXPECT_EQ(At(frame, 50, 50), QColor(255, 0, 0));
    EXPECT_NEAR(At(frame, 640, 400).blue(), 200, 3);
}

// Space, Return, Enter and Escape are each sent to a push button as a press and a release, then
// Escape goes once more to the screen itself. With the default swallowed keys, none of them may
// click the button or reject the dialog that parents the screen.
TEST_F(SkinFixture, EnterEscapeAndSpaceAreSwallowedAnywhereOnTheScreen)
{
    QDialog dialog;
    SkinScreen screen(context_, &dialog);
    auto* button = new QPushButton(&screen);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        Key(button, key, key == Qt::Key_Space ? " " : QString());
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &release);
    }
    Key(&screen, Qt::Key_Escape);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_TRUE(KeySwallowFilter::IsSwallowed(Qt::Key_Space, SwallowedKeys::EnterEscapeSpace));
    EXPECT_FALSE(KeySwallowFilter::IsSwallowed(Qt::Key_Space, SwallowedKeys::EnterEscape));
    EXPECT_FALSE(KeySwallowFilter::IsSwallowed(Qt::Key_A, SwallowedKeys::EnterEscapeSpace));
}

// Return and Enter are swallowed under every set; only Escape and Space vary from case to case.
TEST(KeySwallowing, EachScreenKindSwallowsItsKeys)
{
    const struct {
        SwallowedKeys keys;
        bool escape;
        bool space;
    } cases[] = {
        {SwallowedKeys::EnterEscapeSpace, true, true},
        {SwallowedKeys::EnterEscape, true, false},
        {SwallowedKeys::EnterSpace, false, true},  // the firmware update screen: Escape is its Cancel
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(KeySwallowFilter::IsSwallowed(Qt::Key_Return, c.keys));
        EXPECT_TRUE(KeySwallowFilter::IsSwallowed(Qt::Key_Enter, c.keys));
        EXPECT_EQ(KeySwallowFilter::IsSwallowed(Qt::Key_Escape, c.keys), c.escape);
        EXPECT_EQ(KeySwallowFilter::IsSwallowed(Qt::Key_Space, c.keys), c.space);
    }
}

// CellFill gives one cell's fullness from 0 to 1. With 43 cells and 129 steps, each cell takes 3
// steps: done 1 fills cell 0 to 1/3, and done 3 fills it whole while cell 1 is still empty. done
// 200 and -5 are clamped to the range 0..129.
TEST(BlockBar, CellsFillWithTheirSteps)
{
    const struct {
        int cells, steps, done, cell;
        double fill;
    } cases[] = {
        {5, 5, 2, 1, 1.0}, {5, 5, 2, 2, 0.0},                          // one cell a step
        {43, 129, 0, 0, 0.0}, {43, 129, 1, 0, 1.0 / 3}, {43, 129, 2, 0, 2.0 / 3},
        {43, 129, 3, 0, 1.0}, {43, 129, 3, 1, 0.0}, {43, 129, 129, 42, 1.0},
        {43, 129, 200, 42, 1.0}, {43, 129, -5, 0, 0.0},                 // out of range: clamped
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(BlockBarPainter::CellFill(c.cell, c.cells, c.steps, c.done), c.fill, 1e-9)
            << c.cells << " cells, " << c.done << " of " << c.steps << ", cell " << c.cell;
    }
}

TEST(BlockBar, TheActivationBarKeepsItsWhiteCellsAndTheSkinnedBarDrawsAWellWithAccentCells)
{
    (void)test::App();
    // Each bar is drawn on a black canvas, so anything outside the bar's cells and well reads
    // black.
    const auto render = [](const BlockBarLook& look, QSize size, int steps, int done) {
        QImage image = test::Canvas(size, Qt::black);
        QPainter painter(&image);
        BlockBarPainter::Paint(painter, QRect(QPoint(), size), look, steps, done);
        return image;
    };
    // Five cells of (100 - 4 x 3) / 5 = 17 px: two white, three faint.
    const QImage activation = render(BlockBarLook::Activation(), {100, 6}, 5, 2);
    // Cells are 17 px wide with 3 px gaps: cell 0 spans x 0..16, cell 1 x 20..36 and cell 2 x
    // 40..56. x 8 and 28 therefore fall in the two done cells, x 18 in a gap and x 48 in cell 2,
    // which is still waiting.
    EXPECT_EQ(At(activation, 8, 3), QColor(255, 255, 255));
    EXPECT_EQ(At(activation, 28, 3), QColor(255, 255, 255));
    EXPECT_EQ(At(activation, 18, 3), QColor(0, 0, 0));  // the gap
    EXPECT_LT(At(activation, 48, 3).red(), 100);

    // 43 cells over 129 steps gives 3 steps a cell, so 65 done fills 21 cells and two thirds of
    // the 22nd. A point near the left end reads done, and one near the right end still reads
    // waiting.
    const BlockBarLook skinned = BlockBarLook::Skinned(43);
    const QImage empty = render(skinned, {432, 42}, 129, 0);
    const QImage half = render(skinned, {432, 42}, 129, 65);
    EXPECT_EQ(At(empty, 0, 0), QColor(0, 0, 0)) << "outside the rounded corner";
    // (216, 3) is the top middle of the 432x42 bar, above the cells, where only the well colour
    // shows.
    EXPECT_EQ(At(empty, 216, 3), skinned.well);
    EXPECT_EQ(At(empty, 20, 21), skinned.waiting);
    EXPECT_EQ(At(half, 20, 21), skinned.done);
    EXPECT_EQ(At(half, 400, 21), skinned.waiting);
}

TEST_F(SkinFixture, NameDialogsLetSpaceThrough)
{
    // EnterEscape leaves Space unswallowed, so the typed space reaches the edit and the text reads
    // "a b". Return is swallowed and adds nothing.
    SkinScreen screen(context_, nullptr, SwallowedKeys::EnterEscape);
    auto* edit = new CLimitEdit(&screen);
    Key(edit, Qt::Key_A, "a");
    Key(edit, Qt::Key_Space, " ");
    Key(edit, Qt::Key_B, "b");
    Key(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "a b");
}

// Each refused character is sent with key code 0 and only its text. None may enter the text, and
// each must send one WM_NAME_CHAR_REFUSED with notification id 1022 and lparam 0, so the count
// equals the list's size.
TEST_F(SkinFixture, LimitEditRefusesEachForbiddenTypedCharacterAndTellsItsParent)
{
    RecordingScreen screen(context_, nullptr);
    auto* edit = new CLimitEdit(&screen);
    edit->SetNotificationId(1022);
    Key(edit, Qt::Key_A, "a");
    for (char16_t c : kRefusedNameCharacters) {
        Key(edit, 0, QString(QChar(c)));
    }
    Key(edit, Qt::Key_B, "b");
    EXPECT_EQ(edit->text(), "ab");
    ASSERT_EQ(screen.received.size(), kRefusedNameCharacters.size());
    for (const Received& r : screen.received) {
        EXPECT_EQ(r, (Received{WM_NAME_CHAR_REFUSED, 1022, 0}));
    }
}

// The create and rename screens clear their warnings on every text change and set the refused
// warning on the message, so the message has to come after the change for the warning to stay.
class NameScreen : public SkinScreen {
public:
    using SkinScreen::SkinScreen;
    // The paste test's textChanged connection writes into this same log, so the order of the text
    // change and the refusal message can be checked.
    std::vector<std::string> log;

protected:
    // Writes "refused" only for WM_NAME_CHAR_REFUSED from id 1143 with lparam 0, and "other" for
    // anything else, so a wrong id or kind shows up in the comparison.
    bool OnControlMessage(const ControlMessageEvent& m) override
    {
        const bool refused = m.message() == WM_NAME_CHAR_REFUSED && m.wparam() == 1143 && m.lparam() == 0;
        log.push_back(refused ? "refused" : "other");
        return true;
    }
};

TEST_F(SkinFixture, LimitEditFiltersPastedTextAndReportsAfterTheTextChange)
{
    struct Case {
        const char* pasted;
        const char* text;
        std::vector<std::string> log;
    };
    // The 40-digit paste comes back as its first 32 characters with only a change in the log.
    // Length is cut without any refusal message, while forbidden characters give "changed"
    // followed by "refused".
    const Case cases[] = {
        {"my:pro*file?", "myprofile", {"changed", "refused"}},
        {":", "", {"changed", "refused"}},  // Qt tells a change even though nothing stays
        {"0123456789012345678901234567890123456789", "01234567890123456789012345678901", {"changed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        // A new NameScreen and edit are built for each case, so the log starts empty every time.
        NameScreen screen(context_, nullptr, SwallowedKeys::EnterEscape);
        auto* edit = new CLimitEdit(&screen);
        edit->SetNotificationId(1143);
        QObject::connect(edit, &QLineEdit::textChanged, [&screen] { screen.log.push_back("changed"); });
        // The paste goes through the system clipboard and a Ctrl+V key press, so the edit's own
        // paste handling runs as it would for a user.
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(edit, &paste);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(screen.log, c.log);
    }
}

TEST_F(SkinFixture, StrengthIndicatorOutsideItsLevelsDrawsNothing)
{
    // Levels 0 and 6 fall outside what the five-part strip offers. The middle pixel (25, 5) must
    // then stay black, with nothing drawn.
    for (int level : {0, 6}) {
        CVibColorChange indicator;
        indicator.resize(50, 10);
        indicator.SetPicture(Picture(test::Strip({kRed, kGreen, kRed, kGreen, kRed}, 10, 10)));
        indicator.SetLevel(level);
        const QImage frame = test::Render(indicator);
        EXPECT_EQ(At(frame, 25, 5), QColor(Qt::black)) << level;
    }
}

// Each combo gets its id through SetIdValue. A left press sends WM_COMBO_CLICKED or
// WM_ARROW_COMBO_CLICKED with that id and lparam 0. hidePopup closes any list the press opened
// before the next press.
TEST_F(SkinFixture, CombosTellTheirParentOnALeftPressWithTheirIdValue)
{
    RecordingScreen screen(context_, nullptr);
    auto* combo = new CWEComboBox(&screen);
    combo->addItems({"A", "B"});
    combo->setGeometry(10, 10, 120, 30);
    combo->SetIdValue(1300);
    auto* arrow = new ArrawTopComboBox(&screen);
    arrow->addItems({"1", "2"});
    arrow->setGeometry(10, 60, 120, 40);
    arrow->SetIdValue(1401);
    Press(combo, QPoint(5, 5));
    combo->hidePopup();
    Press(arrow, QPoint(5, 5));
    arrow->hidePopup();
    const std::vector<Received> expected = {{WM_COMBO_CLICKED, 1300, 0}, {WM_ARROW_COMBO_CLICKED, 1401, 0}};
    EXPECT_EQ(screen.received, expected);
}

// The curve screen steps its widths by the notification's delta: +1 on the upper arrow.
TEST_F(SkinFixture, SpinArrowsStepUpAndDownWithinTheRange)
{
    // The range is 1..98, starting at 97. A press and release at y 3 of the 29 px height steps up,
    // and at y 25 steps down. deltaPos carries the position before the step and the delta; at 98
    // the step is reported but the position stays clamped.
    CMySpinButtonCtrl spin;
    spin.resize(28, 29);
    spin.SetRange(1, 98);
    spin.SetPosition(97);
    QSignalSpy steps(&spin, &CMySpinButtonCtrl::deltaPos);
    struct Case {
        QPoint at;
        int before, delta, after;
    };
    const Case cases[] = {
        {QPoint(10, 3), 97, 1, 98},
        {QPoint(10, 3), 98, 1, 98},  // at the end the step is still told; the position stays
        {QPoint(10, 25), 98, -1, 97},
    };
    // steps is cleared for each case, so exactly one deltaPos must come from each press and
    // release pair.
    for (const Case& c : cases) {
        steps.clear();
        Press(&spin, c.at);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(c.at), spin.mapToGlobal(QPointF(c.at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&spin, &release);
        ASSERT_EQ(steps.count(), 1);
        EXPECT_EQ(steps.at(0).at(0).toInt(), c.before);
        EXPECT_EQ(steps.at(0).at(1).toInt(), c.delta);
        EXPECT_EQ(spin.position(), c.after);
    }
}

// Help pictures let the pointer through; the remapping cells are picked by a click, but not while
// disabled.
TEST_F(SkinFixture, PictureCellReportsClicksOnlyWhenAskedAndEnabled)
{
    struct Case {
        bool notify, enabled;
        int clicks;
    };
    const Case cases[] = {{false, true, 0}, {true, true, 1}, {true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notify << c.enabled);
        QWidget screen;
        screen.resize(200, 100);
        auto* cell = new CMaskStatic(&screen);
        cell->setGeometry(10, 10, 78, 41);
        cell->SetNotify(c.notify);
        cell->setEnabled(c.enabled);
        QSignalSpy clicks(cell, &CMaskStatic::clicked);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        // Through the window, so the press goes to whichever widget is hit there.
        QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        EXPECT_EQ(clicks.count(), c.clicks);
    }
}

// Before any SetItemHeight, a row's size hint follows its item picture's 20 px height. Afterwards
// every row, with or without a picture, takes the height that was set.
TEST_F(SkinFixture, ComboListRowsTakeTheOwnersItemHeight)
{
    CWEComboBox combo;
    combo.addItems({"M1", "M2"});
    ArrawTopComboBox arrow;
    arrow.addItems({"0", "1"});
    arrow.SetItemPicture(0, Picture(test::Strip({kRed, kGreen}, 40, 20)));
    EXPECT_EQ(arrow.view()->sizeHintForRow(0), 20);  // the item picture's height until set
    combo.SetItemHeight(28);
    arrow.SetItemHeight(13);
    EXPECT_EQ(combo.view()->sizeHintForRow(1), 28);
    EXPECT_EQ(arrow.view()->sizeHintForRow(0), 13);
    EXPECT_EQ(arrow.view()->sizeHintForRow(1), 13);
}

// Rows are 40 px high at y 100, so row 0 spans y 100..139 and row 1 y 140..179. (118, 120) and
// (118, 160) hit each row's mark at mid-height. (390, 290) lies inside the list below both rows.
TEST_F(SkinFixture, ListBoxDrawsItsRowsOverACopyOfTheScreenBehindIt)
{
    WriteBackground("main\\list.jpg", kBackground);
    SkinScreen screen(context_, nullptr);
    screen.SetBackground("main\\list.jpg");
    auto* list = new CTransparentListBox(&screen);
    list->setGeometry(100, 100, 300, 200);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->addItems({"Alpha", "Beta"});
    list->SetItemHeight(40);
    ListLookOptions look;
    look.normal = Qt::white;
    look.selected = Qt::yellow;
    list->SetUp(kTextFace, look);
    // measuredItemHeight must equal MeasureText of a row's text in the face given to SetUp, and it
    // must exceed 20 px.
    EXPECT_EQ(list->measuredItemHeight(), list->MeasureText("Alpha"));
    EXPECT_GT(list->measuredItemHeight(), 20);
    list->SetMarks(Picture(test::Strip({kRed}, 10, 10)), Picture(test::Strip({kGreen}, 10, 10)));
    list->setCurrentRow(1);
    screen.show();

    const QImage frame = test::Render(screen);
    EXPECT_NEAR(At(frame, 390, 290).blue(), kBackground.blue(), 3);  // no row: the copied screen
    EXPECT_EQ(At(frame, 100 + 18, 100 + 20), kGreen);                  // unselected mark of row 0
    EXPECT_EQ(At(frame, 100 + 18, 100 + 60), kRed);                    // selected mark of row 1
    // Row 0's text area is searched for any pure white pixel, the normal text colour, because
    // fixed points would depend on glyph shapes.
    bool text_drawn = false;
    for (int x = 140; x < 300 && !text_drawn; ++x) {
        for (int y = 100; y < 140 && !text_drawn; ++y) {
            text_drawn = At(frame, x, y) == QColor(Qt::white);
        }
    }
    EXPECT_TRUE(text_drawn);
}

TEST(Fonts, PrivateFacesAndArialAreAnsweredByFreeFonts)
{
    test::App();
    // RegisterFonts returns a count. With zero, every family check below would fail for an
    // unrelated reason, so the test stops with a hint instead.
    ASSERT_GT(RegisterFonts(), 0) << "DejaVu / Liberation fonts missing: run scripts/install-deps";
    // QFontInfo reports the family actually matched, so each private face name must resolve to its
    // configured kLabelStandIn or kTextStandIn family.
    EXPECT_EQ(QFontInfo(QFont(kLabelFace)).family(), kLabelStandIn);
    EXPECT_EQ(QFontInfo(QFont(kLabelFaceAlt)).family(), kLabelStandIn);
    EXPECT_EQ(QFontInfo(QFont(kTextFace)).family(), kTextStandIn);
}

TEST(Messages, WorkerPostReturnsAtOnceAndIsHandledLaterOnTheUiThread)
{
    test::App();
    test::MessageSink sink;
    const QPointer<QObject> guard(&sink);
    // The worker writes posted while this thread reads it in a loop, so it must be atomic.
    std::atomic<bool> posted = false;
    std::jthread worker([&] {
        PostMessageFromWorker(guard, WM_FW_PACKAGE_READY, 3, 4);
        posted = true;
    });
    // The UI thread handles no events while the worker posts: a waiting post would never return.
    while (!posted) std::this_thread::yield();
    worker.join();
    // The worker has finished, yet nothing may be delivered before sendPostedEvents runs the queue
    // on this thread. Then exactly one message arrives with both parameters, 3 and 4.
    EXPECT_TRUE(sink.received.empty());
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(sink.received.size(), 1u);
    EXPECT_EQ(sink.received.front(), (Received{WM_FW_PACKAGE_READY, 3, 4}));
}

TEST(Messages, WorkerPostToAReceiverGoneBeforeDeliveryIsDropped)
{
    test::App();
    auto* sink = new test::MessageSink;
    const QPointer<QObject> guard(sink);
    // The jthread is joined at once, so the message is already queued before the sink is deleted.
    // The QPointer then reads null, and the queued delivery must not touch the freed receiver.
    std::jthread([&] { PostMessageFromWorker(guard, WM_FW_DOWNLOAD_FAILED); }).join();
    delete sink;
    QCoreApplication::sendPostedEvents();  // must not reach the deleted receiver
    EXPECT_TRUE(guard.isNull());
}

// Screens lay controls out in panels; the controls' messages must still reach the screen.
TEST_F(SkinFixture, ControlMessagesFromInsidePanelsReachTheEnclosingScreen)
{
    // help sits two panels deep inside outer. nested is a RecordingScreen of its own placed in
    // outer's panel. Each message must reach the nearest enclosing screen only, and ScreenOf(help)
    // must find outer through both panels.
    RecordingScreen outer(context_, nullptr);
    auto* panel = new QWidget(&outer);
    auto* inner_panel = new QWidget(panel);
    auto* help = new CHoverButton(inner_panel);
    help->SetHelpReporting(7);
    // A screen nested in a panel of another screen keeps its own controls' messages.
    auto* nested = new RecordingScreen(context_, panel);
    auto* nested_help = new CHoverButton(new QWidget(nested));
    nested_help->SetHelpReporting(8);

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(help, &enter);
    QCoreApplication::sendEvent(nested_help, &enter);
    EXPECT_EQ(outer.received, (std::vector<Received>{{WM_HOVER_HELP, 7, 1}}));
    EXPECT_EQ(nested->received, (std::vector<Received>{{WM_HOVER_HELP, 8, 1}}));
    EXPECT_EQ(ScreenOf(help), &outer);
}

// With no SkinScreen above it, the button's message goes to its direct parent, a MessageSink. A
// button with no parent has no one to tell, and SendToScreen returns false.
TEST(Messages, ControlOutsideAnyScreenReportsToItsParent)
{
    test::App();
    test::MessageSink sink;
    auto* help = new CHoverButton(&sink);
    help->SetHelpReporting(9);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(help, &enter);
    EXPECT_EQ(sink.received, (std::vector<Received>{{WM_HOVER_HELP, 9, 1}}));
    CHoverButton orphan;
    EXPECT_FALSE(SendToScreen(&orphan, WM_HOVER_HELP));  // no parent: nobody to tell
}

}  // namespace
}  // namespace halvex
