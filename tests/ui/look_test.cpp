// Each look of each control draws the part of its strip it should: strips of flat colours are
// rendered into images and the colour that lands on the control tells which part was used.

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "ui/hover_button_look.h"
#include "ui/my_both_slider_ctrl.h"
#include "ui/my_spin_button_ctrl.h"
#include "ui/my_static.h"
#include "ui/vib_color_change.h"
#include "ui/arraw_top_combo_box.h"
#include "ui/we_combo_box.h"
#include "ui_test_support.h"

namespace halvex {
namespace {

using test::At;
using test::Canvas;
using test::Strip;

// Each part of a strip gets its own flat colour, so one sampled pixel tells which part a look
// stretched over the control.
const QColor kRed{200, 0, 0};
const QColor kGreen{0, 200, 0};
const QColor kBlue{0, 0, 200};
const QColor kYellow{200, 200, 0};
const QColor kCyan{0, 200, 200};
constexpr QSize kButton{40, 20};

// Paints the picture with the state onto a fresh 40 x 20 canvas and returns the centre pixel (20,
// 10). That pixel shows which part of the strip covers the button.
QColor ButtonColour(const Picture& picture, const HoverButtonState& state)
{
    QImage canvas = Canvas(kButton);
    QPainter painter(&canvas);
    HoverButtonLook::paint(&painter, canvas.rect(), picture, state);
    // Ends the painter so every draw call is finished before the pixel is read.
    painter.end();
    return At(canvas, kButton.width() / 2, kButton.height() / 2);
}

TEST(HoverButtonLooks, HalvesFollowHoverActiveAndNormalState)
{
    const Picture halves(Strip({kRed, kGreen}, 10, 10));
    struct Case {
        const char* name;
        HoverButtonState state;
        QColor expected;
    };
    // Normal shows the left half. Hover, active, or a cleared normal_state show the right half. In
    // toggle mode, hover alone keeps the left half, and only toggle_on picks the right.
    const Case cases[] = {
        {"normal", {}, kRed},
        {"hovered", {.hovered = true}, kGreen},
        {"active", {.active = true}, kGreen},
        {"on look", {.normal_state = false}, kGreen},
        {"toggle off", {.hovered = true, .toggle_mode = true}, kRed},
        {"toggle on", {.toggle_mode = true, .toggle_on = true}, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ButtonColour(halves, c.state), c.expected);
    }
}

TEST(HoverButtonLooks, ThirdsShowMiddleNormallyFirstWithItsFlagLastWhenHovered)
{
    const Picture thirds(Strip({kRed, kGreen, kBlue}, 10, 10));
    // The middle third shows normally and the last shows when hovered. first_part picks the first
    // third and wins over hover in the last row.
    EXPECT_EQ(ButtonColour(thirds, {.three_part = true}), kGreen);
    EXPECT_EQ(ButtonColour(thirds, {.hovered = true, .three_part = true}), kBlue);
    EXPECT_EQ(ButtonColour(thirds, {.three_part = true, .first_part = true}), kRed);
    EXPECT_EQ(ButtonColour(thirds, {.hovered = true, .three_part = true, .first_part = true}), kRed);
}

TEST(HoverButtonLooks, CutsOfOddWidths)
{
    // Width 7 cuts the halves at 3, so the left half is 3 columns and the right half 4. The thirds
    // cut at 2 and 5, so the first and last are 2 wide and the middle takes the remaining 3.
    EXPECT_EQ(HoverButtonLook::Span(7, {}), (StripSpan{0, 3}));
    EXPECT_EQ(HoverButtonLook::Span(7, {.hovered = true}), (StripSpan{3, 7}));
    EXPECT_EQ(HoverButtonLook::Span(7, {.toggle_mode = true, .toggle_on = true}), (StripSpan{3, 7}));
    EXPECT_EQ(HoverButtonLook::Span(7, {.three_part = true, .first_part = true}), (StripSpan{0, 2}));
    EXPECT_EQ(HoverButtonLook::Span(7, {.three_part = true}), (StripSpan{2, 5}));
    EXPECT_EQ(HoverButtonLook::Span(7, {.hovered = true, .three_part = true}), (StripSpan{5, 7}));
}

TEST(HoverButtonLooks, EmptyPictureDrawsNothing)
{
    // With an empty picture, nothing is drawn, so the centre keeps the canvas's starting black.
    EXPECT_EQ(ButtonColour(Picture(), {.hovered = true}), QColor(Qt::black));
}

TEST(StaticLooks, TwoStatePictureSkipsOneColumnAfterTheHalfWhileTracking)
{
    // With the first flag false, all 20 columns are used. With it true, the second flag picks the
    // left half 0..10 or the part from 11, one column past the half, leaving 9 columns.
    EXPECT_EQ(StaticLook::Span(20, false, true), (StripSpan{0, 20}));
    EXPECT_EQ(StaticLook::Span(20, true, false), (StripSpan{0, 10}));
    EXPECT_EQ(StaticLook::Span(20, true, true), (StripSpan{11, 20}));
}

TEST(LevelLooks, EachLevelShowsItsFifthAndOthersShowNothing)
{
    const Picture levels(Strip({kRed, kGreen, kBlue, kYellow, kCyan}, 10, 10));
    // Levels 0 and 6 fall outside 1..5 and leave the canvas black. Level n shows the nth fifth of
    // the strip.
    const QColor expected[] = {QColor(Qt::black), kRed, kGreen, kBlue, kYellow, kCyan, QColor(Qt::black)};
    for (int level = 0; level <= 6; ++level) {
        SCOPED_TRACE(level);
        QImage canvas = Canvas(QSize(30, 10));
        QPainter painter(&canvas);
        LevelLook::paint(&painter, canvas.rect(), levels, level);
        painter.end();
        // Sampling two opposite corners shows the chosen fifth is stretched over the whole 30 x 10
        // rectangle.
        EXPECT_EQ(At(canvas, 0, 0), expected[level]);
        EXPECT_EQ(At(canvas, 29, 9), expected[level]);
    }
}

TEST(LevelLooks, CutsRoundEachFifth)
{
    // Each cut is 101 * k / 5 rounded to the nearest column: 20.2 gives 20, 40.4 gives 40, 60.6
    // gives 61, and 80.8 gives 81. The middle fifth therefore gets the extra column.
    EXPECT_EQ(strip::LevelPart(101, 1), (StripSpan{0, 20}));
    EXPECT_EQ(strip::LevelPart(101, 2), (StripSpan{20, 40}));
    EXPECT_EQ(strip::LevelPart(101, 3), (StripSpan{40, 61}));
    EXPECT_EQ(strip::LevelPart(101, 4), (StripSpan{61, 81}));
    EXPECT_EQ(strip::LevelPart(101, 5), (StripSpan{81, 101}));
    EXPECT_EQ(strip::LevelPart(101, 0).width(), 0);
    EXPECT_EQ(strip::LevelPart(101, 6).width(), 0);
}

TEST(ComboLooks, DisabledNormalAndHotThirds)
{
    const Picture picture(Strip({kRed, kGreen, kBlue}, 10, 10));
    struct Case {
        bool disabled;
        bool hot;
        QColor expected;
    };
    // Disabled picks the first third even when hot. Otherwise, hot picks the last third and not
    // hot the middle one.
    for (const Case& c : {Case{true, true, kRed}, Case{false, false, kGreen}, Case{false, true, kBlue}}) {
        QImage canvas = Canvas(QSize(60, 20));
        QPainter painter(&canvas);
        ComboLook::paint(&painter, canvas.rect(), picture, c.disabled, c.hot, QString());
        painter.end();
        EXPECT_EQ(At(canvas, 30, 10), c.expected);
    }
    // With a width of 31, the middle third is 10 columns starting at 10, since 31 / 3 is 10
    // rounded down.
    EXPECT_EQ(ComboLook::Span(31, false, false), (StripSpan{10, 20}));
}

// The closed combo prints its text light on its dark picture, clear of the left edge, and dim
// in the disabled look.
TEST(ComboLooks, TextIsLightAndPaddedDimWhenDisabled)
{
    test::App();  // text needs the font database
    const QColor dark{18, 22, 28};
    // All three parts are dark, so any pixel lighter than 60 must be text.
    const Picture picture(Strip({dark, dark, dark}, 10, 30));
    for (const bool disabled : {false, true}) {
        QImage canvas = Canvas(QSize(63, 30));
        QPainter painter(&canvas);
        QFont font = painter.font();
        font.setPixelSize(18);
        painter.setFont(font);
        ComboLook::paint(&painter, canvas.rect(), picture, disabled, false, QStringLiteral("MW"));
        painter.end();
        // leftmost starts past the last column, so it stays there if no pixel is lit.
        int leftmost = canvas.width();
        int brightest = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const int lightness = QColor(canvas.pixel(x, y)).lightness();
                if (lightness > 60) leftmost = std::min(leftmost, x);
                brightest = std::max(brightest, lightness);
            }
        }
        // No lit pixel may lie left of the text origin, and the origin must be at least 6 pixels
        // in from the edge.
        EXPECT_GE(leftmost, kComboTextOrigin.x()) << disabled;
        EXPECT_GE(kComboTextOrigin.x(), 6);
        // The disabled text's brightest pixel stays below 130, while the enabled text rises above
        // 200.
        if (disabled) {
            EXPECT_LT(brightest, 130);
        } else {
            EXPECT_GT(brightest, 200);
        }
    }
}

// A closed combo lower than its font's line (the hold-time combo is 22 pixels high) keeps its
// whole text inside: the same text drawn without any clipping, on a canvas reaching below the
// combo, lights exactly the same pixels and none below the bottom edge.
TEST(ComboLooks, TextStandsWholeInsideALowCombo)
{
    test::App();
    const QColor dark{18, 22, 28};
    const Picture picture(Strip({dark, dark, dark}, 10, 30));
    const QString text = QStringLiteral("Mgjy");
    // Uses the same lightness threshold as the previous test to tell text from the dark ground.
    const auto lit = [](const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).lightness() > 60; };
    // 30 leaves room for the usual padding. 22 and 16 force the fitted font and a moved top.
    for (const int height : {30, 22, 16}) {
        SCOPED_TRACE(height);
        QFont font;
        font.setPixelSize(19);
        // The canvas is filled with the picture's own dark colour, so only text can light a pixel.
        QImage combo = Canvas(QSize(97, height), dark);
        QPainter painter(&combo);
        painter.setFont(font);
        ComboLook::paint(&painter, combo.rect(), picture, false, false, text);
        painter.end();

        // Rebuilds the combo's text with the same fitted font and top, drawn with TextDontClip on
        // a canvas 20 rows taller. Any part the combo would cut off shows up either as a mismatch
        // or below the height.
        const QFont fitted = ComboLook::FittedComboFont(font, height);
        const int top = ComboLook::ComboTextTop(QFontMetrics(fitted).height(), height);
        QImage whole = Canvas(QSize(97, height + 20), dark);
        QPainter free(&whole);
        free.setFont(fitted);
        free.setPen(kComboText);
        free.drawText(QRect(kComboTextOrigin.x(), top, 97 - kComboTextOrigin.x(), height - top),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
        free.end();

        int shown = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                // Rows under the combo must stay dark in the unclipped drawing, so the fitted text
                // ends inside the combo.
                if (y >= height) {
                    ASSERT_FALSE(lit(whole, x, y)) << "the text reaches below the combo at " << x << "," << y;
                    continue;
                }
                // Inside the combo, both drawings must light the same pixels, so nothing was
                // clipped.
                ASSERT_EQ(lit(combo, x, y), lit(whole, x, y)) << "the text is cut at " << x << "," << y;
                shown += lit(combo, x, y) ? 1 : 0;
            }
        }
        // Requiring more than 20 lit pixels rules out a pass where neither image drew any text.
        EXPECT_GT(shown, 20);
    }
    // A 22-pixel line in a 30-pixel combo leaves room, so the top is the usual origin.
    EXPECT_EQ(ComboLook::ComboTextTop(22, 30), kComboTextOrigin.y()) << "room enough: the usual padding";
}

TEST(ArrowComboLooks, TheCurrentItemStandsWholeInTheClosedCombo)
{
    struct Case {
        QSize item;
        QSize combo;
        QRect place;
    } const cases[] = {
        {{78, 13}, {97, 22}, {1, 9, 78, 13}},   // as the pictures are made: from y = 9
        {{78, 16}, {97, 22}, {1, 6, 78, 16}},   // taller: moved up to end at the bottom edge
        {{78, 44}, {97, 22}, {1, 0, 39, 22}},   // taller than the combo: scaled to its height
        {{78, 13}, {97, 40}, {1, 9, 78, 13}},
    };
    // Worked numbers: 22 - 16 = 6 puts the 16-high item's bottom on the combo's edge. 44 scaled to
    // 22 halves the width, so 78 becomes 39. In a 40-high combo, 9 + 13 = 22 fits, so y stays 9.
    for (const Case& c : cases) {
        EXPECT_EQ(ArrowComboLook::ItemPlace(c.item, c.combo), c.place) << c.item.height() << " in " << c.combo.height();
    }
}

TEST(SpinLooks, WhiteGroundWithTheHotHalfOfThePointedArrow)
{
    // With 1, the up button's part (top of the canvas, sampled at y = 10) shows red, its first
    // half, and the down button's part (bottom, sampled at y = 30) shows yellow, its second half.
    const Picture up(Strip({kRed, kGreen}, 10, 10));
    const Picture down(Strip({kBlue, kYellow}, 10, 10));
    QImage canvas = Canvas(QSize(20, 40));
    QPainter painter(&canvas);
    SpinButtonLook::paint(&painter, canvas.rect(), up, down, 1);
    painter.end();
    EXPECT_EQ(At(canvas, 10, 10), kRed);
    EXPECT_EQ(At(canvas, 10, 30), kYellow);

    QImage blank = Canvas(QSize(20, 40));
    QPainter blank_painter(&blank);
    // The canvas starts black, so the white read back here must be a ground the look fills itself,
    // even with empty pictures.
    SpinButtonLook::paint(&blank_painter, blank.rect(), Picture(), Picture(), -1);
    blank_painter.end();
    EXPECT_EQ(At(blank, 10, 10), QColor(Qt::white));
}

TEST(RangeSliderLooks, FillMarksOnlyTheZonesOutsideTheThumbs)
{
    // 420 - 20 leaves 400 pixels of travel for 0..4000, so low 1000 and high 3000 put the thumbs'
    // left edges at 100 and 300.
    RangeSliderModel model;
    model.SetClientSize(QSize(420, 20));
    model.SetThumbPictureSize(QSize(20, 20));
    model.SetMaximum(4000);
    model.SetLow(1000);   // left 100
    model.SetHigh(3000);  // left 300
    const Picture channel(Strip({kBlue}, 10, 10));
    const Picture thumb(Strip({kGreen}, 20, 20));
    const Picture fill(Strip({kRed}, 42, 10));
    QImage canvas = Canvas(QSize(420, 20));
    QPainter painter(&canvas);
    RangeSliderLook::paint(&painter, canvas.rect(), model, channel, thumb, fill);
    painter.end();
    EXPECT_EQ(At(canvas, 50, 10), kRed);     // lower dead zone
    EXPECT_EQ(At(canvas, 110, 10), kGreen);  // low thumb
    EXPECT_EQ(At(canvas, 200, 10), kBlue);   // between the thumbs
    EXPECT_EQ(At(canvas, 310, 10), kGreen);  // high thumb
    EXPECT_EQ(At(canvas, 400, 10), kRed);    // upper dead zone
    // Each fill source takes 10 columns at an end of the 42-wide fill picture: 0..10 on the left
    // and 32..42 on the right.
    EXPECT_EQ(model.LeftFillSource(42), (StripSpan{0, 10}));
    EXPECT_EQ(model.RightFillSource(42), (StripSpan{32, 42}));

    // With the thumbs at both ends, there is no dead zone, so both fill sources are empty.
    model.SetLow(0);
    model.SetHigh(4000);
    EXPECT_EQ(model.LeftFillSource(42).width(), 0);
    EXPECT_EQ(model.RightFillSource(42).width(), 0);
}

}  // namespace
}  // namespace halvex
