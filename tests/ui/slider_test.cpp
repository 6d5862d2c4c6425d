/*
 * Checks SliderModel and RangeSliderModel through Press, Move, Release and Leave. Each call
 * returns the notices to send (Track, Release) and whether to redraw. It then checks that
 * CMySliderCtrl and CMyBothSliderCtrl pass those notices to their parent as messages carrying the
 * id value. A drag starts only with Press, and Release compares its time with the press time to
 * decide on a quick click, which moves a horizontal slider's thumb to the pointer. In the range
 * slider, a low thumb dragged past 33 percent snaps back to 1351, and a high thumb dragged below
 * 50 percent snaps to 2048.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "ui/my_both_slider_ctrl.h"
#include "ui/my_slider_ctrl.h"
#include "ui/range_slider_model.h"
#include "ui/slider_model.h"
#include "ui_test_support.h"

namespace halvex {
namespace {

using Notices = std::vector<SliderNotice>;
// The order a quick click reports in: the value change first, then the release.
const Notices kTrackRelease{SliderNotice::Track, SliderNotice::Release};
// 100 ms past the second, so offsets below 900 ms stay within the same second. The case that
// crosses a second uses its own times.
const QTime kNoon(12, 0, 0, 100);

// The curve screen's slider: vertical, inverted, 1..98, thumb 20 high in a 30 x 200 control.
SliderModel CurveSlider(int value)
{
    SliderModel m;
    m.SetClientSize(QSize(30, 200));
    // A 20-pixel thumb in a 200-pixel track leaves 180 pixels of travel. Because the slider is
    // inverted, the top end means 98.
    m.SetThumbLength(20);
    m.SetVertical(true);
    m.SetInverted(true);
    m.SetRange(1, 98);
    m.SetValue(value);
    return m;
}

// Horizontal 0..1 slider, 100 x 20 (thumb 20 x 20).
SliderModel SwitchSlider()
{
    SliderModel m;
    m.SetClientSize(QSize(100, 20));
    m.SetRange(0, 1);
    // With a width of 100 and a 20-pixel thumb, there are 80 pixels of travel, so the value 1 puts
    // the thumb's left edge at 80.
    m.SetValue(0);
    return m;
}

TEST(SliderDrag, InvertedCurveSliderReportsItsMaximumAtTheTopAndMinimumAtTheBottom)
{
    SliderModel m = CurveSlider(50);
    const QPoint grab = m.thumb().center();
    // Pressing on the thumb only starts the drag, so the press itself reports nothing.
    EXPECT_TRUE(m.Press(grab, kNoon).notices.empty());
    EXPECT_TRUE(m.dragging());

    // A pointer far above the track is clamped: the value stops at 98 and the thumb's top at 0.
    SliderOutcome up = m.Move(QPoint(grab.x(), -500));
    EXPECT_EQ(up.notices, Notices{SliderNotice::Track});
    EXPECT_EQ(m.value(), 98);
    EXPECT_EQ(m.thumb().top(), 0);

    m.Move(QPoint(grab.x(), 5000));
    EXPECT_EQ(m.value(), 1);
    EXPECT_EQ(m.thumb().bottom() + 1, 200);  // trailing edge stops at the end of the track

    EXPECT_EQ(m.Release(QPoint(grab.x(), 5000), kNoon).notices, Notices{SliderNotice::Release});
    EXPECT_FALSE(m.dragging());
}

TEST(SliderDrag, GrabDistanceIsKeptWhileDragging)
{
    SliderModel m = CurveSlider(98);  // thumb at 0..20
    m.Press(QPoint(10, 15), kNoon);   // 15 below the thumb's top
    // With the pointer at 105 and a grab offset of 15, the thumb's top is 105 - 15 = 90.
    m.Move(QPoint(10, 105));
    EXPECT_EQ(m.thumb().top(), 90);
}

TEST(SliderValue, SetValueIsLimitedAndReadBackFromTheThumb)
{
    SliderModel m;
    m.SetClientSize(QSize(100, 20));  // scale (100 - 20) / 10 = 8
    m.SetRange(0, 10);
    m.SetValue(3);
    // 3 * 8 = 24. Setting 99 is limited to 10, which gives 10 * 8 = 80.
    EXPECT_EQ(m.thumb().left(), 24);
    EXPECT_EQ(m.value(), 3);
    m.SetValue(99);
    EXPECT_EQ(m.value(), 10);
    EXPECT_EQ(m.thumb().left(), 80);
    // Inverting puts the maximum at the left, so 10 now sits at 0.
    m.SetInverted(true);
    m.SetValue(10);
    EXPECT_EQ(m.thumb().left(), 0);
    EXPECT_EQ(m.value(), 10);
}

TEST(SliderQuickClick, QuickClickOnTheRightHalfOfAZeroOneSliderReportsOne)
{
    SliderModel m = SwitchSlider();
    // A press in the right half, released 100 ms later, counts as a quick click. The value becomes
    // 1 and the thumb is centred on x = 75, so its left edge is 75 - 10 = 65.
    EXPECT_TRUE(m.Press(QPoint(75, 10), kNoon).notices.empty());
    const SliderOutcome out = m.Release(QPoint(75, 10), kNoon.addMSecs(100));
    EXPECT_EQ(out.notices, kTrackRelease);
    EXPECT_EQ(m.value(), 1);
    EXPECT_EQ(m.thumb().left(), 65);  // centred on the pointer
}

TEST(SliderQuickClick, ThumbCentringStopsAtBothEnds)
{
    SliderModel m = SwitchSlider();
    // Centring on 99 would put the left edge at 89, so it stops at 100 - 20 = 80. Centring on 2
    // would give -8, so it stops at 0.
    m.Press(QPoint(99, 10), kNoon);
    m.Release(QPoint(99, 10), kNoon.addMSecs(10));
    EXPECT_EQ(m.thumb().left(), 80);
    m.Press(QPoint(2, 10), kNoon);
    m.Release(QPoint(2, 10), kNoon.addMSecs(10));
    EXPECT_EQ(m.thumb().left(), 0);
    EXPECT_EQ(m.value(), 0);
}

TEST(SliderQuickClick, SlowOrSecondCrossingPressDoesNotMoveTheThumb)
{
    struct Case {
        const char* name;
        QTime press;
        QTime release;
    };
    // 149 ms is quick and 150 ms is not. The third case is only 60 ms apart across a second
    // boundary, and the fourth has the same millisecond a minute later, yet neither may count as
    // quick.
    const Case cases[] = {
        {"150 ms", kNoon, kNoon.addMSecs(150)},
        {"160 ms", kNoon, kNoon.addMSecs(160)},
        {"crosses a second", QTime(12, 0, 0, 950), QTime(12, 0, 1, 10)},
        {"same ms a minute later", kNoon, kNoon.addSecs(60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliderModel m = SwitchSlider();
        m.Press(QPoint(75, 10), c.press);
        EXPECT_TRUE(m.Release(QPoint(75, 10), c.release).notices.empty());
        EXPECT_EQ(m.value(), 0);
        EXPECT_EQ(m.thumb().left(), 0);
    }
    EXPECT_TRUE(IsQuickClick(kNoon, kNoon.addMSecs(149)));
}

TEST(SliderQuickClick, PendingClickIsClearedByAnyRelease)
{
    SliderModel m = SwitchSlider();
    m.Press(QPoint(75, 10), kNoon);
    // The slow release clears the pending click, so the next 50 ms press and release are judged on
    // their own and report Track and Release.
    m.Release(QPoint(75, 10), kNoon.addMSecs(500));  // too slow, clears it
    m.Press(QPoint(75, 10), kNoon.addMSecs(600));
    EXPECT_EQ(m.Release(QPoint(75, 10), kNoon.addMSecs(650)).notices, kTrackRelease);
}

TEST(SliderQuickClick, VerticalSlidersDoNotMoveOnAClick)
{
    SliderModel m = CurveSlider(50);
    const int top = m.thumb().top();
    // A quick click near the bottom of a vertical slider reports nothing and leaves both the thumb
    // and the value where they were.
    m.Press(QPoint(10, 190), kNoon);
    EXPECT_TRUE(m.Release(QPoint(10, 190), kNoon.addMSecs(20)).notices.empty());
    EXPECT_EQ(m.thumb().top(), top);
    EXPECT_EQ(m.value(), 50);
}

TEST(SliderQuickClick, InvertedHorizontalSliderReportsTheConvertedValue)
{
    SliderModel m = SwitchSlider();
    m.SetInverted(true);
    m.SetValue(1);
    // In the inverted slider, value 1 sits at the left, so a click near the right end sets the
    // minimum, 0.
    m.Press(QPoint(90, 10), kNoon);
    m.Release(QPoint(90, 10), kNoon.addMSecs(20));
    EXPECT_EQ(m.value(), 0);  // right end of an inverted slider is its minimum
}

TEST(SliderLeave, LeavingSendsReleaseEvenWithoutAPressAndEndsADrag)
{
    SliderModel m = SwitchSlider();
    // Leave reports Release even when nothing was pressed. The Move before the press is a plain
    // hover, and the Leave after the press ends the drag and asks for a redraw.
    EXPECT_EQ(m.Leave().notices, Notices{SliderNotice::Release});
    m.Move(QPoint(5, 5));
    m.Press(m.thumb().center(), kNoon);
    const SliderOutcome out = m.Leave();
    EXPECT_EQ(out.notices, Notices{SliderNotice::Release});
    EXPECT_TRUE(out.redraw);
    EXPECT_FALSE(m.dragging());
}

TEST(SliderReadOnly, IgnoresEveryInput)
{
    SliderModel m = SwitchSlider();
    // Read-only blocks every input, including Leave, which otherwise always reports Release.
    m.SetReadOnly(true);
    m.Press(m.thumb().center(), kNoon);
    EXPECT_FALSE(m.dragging());
    EXPECT_TRUE(m.Move(QPoint(90, 10)).notices.empty());
    EXPECT_TRUE(m.Release(QPoint(90, 10), kNoon.addMSecs(5)).notices.empty());
    EXPECT_TRUE(m.Leave().notices.empty());
    EXPECT_EQ(m.value(), 0);
}

// Trigger slider: 0..4095 in 420 x 20 with a 20 x 20 thumb picture.
RangeSliderModel TriggerSlider(int low, int high)
{
    // 420 - 20 leaves 400 pixels of travel for 0..4095.
    RangeSliderModel m;
    m.SetClientSize(QSize(420, 20));
    m.SetThumbPictureSize(QSize(20, 20));
    m.SetMaximum(4095);
    m.SetLow(low);
    m.SetHigh(high);
    return m;
}

TEST(RangeSlider, PercentOfAValue)
{
    const RangeSliderModel m = TriggerSlider(0, 4095);
    // The results match value * 100 / 4095 rounded to nearest: 1500 gives 36.6, so 37; 1351 gives
    // 32.99, so 33; 2048 gives 50.01, so 50.
    EXPECT_EQ(m.Percent(1500), 37);
    EXPECT_EQ(m.Percent(1351), 33);
    EXPECT_EQ(m.Percent(2048), 50);
    EXPECT_EQ(m.Percent(4095), 100);
}

TEST(RangeSlider, LowThumbAt1500CannotBeDragged)
{
    RangeSliderModel m = TriggerSlider(1500, 4095);
    const QRect before = m.lowThumb();
    m.Press(before.center());
    // 1500 is already about 37 percent, past the low thumb's limit, so moving it changes nothing.
    EXPECT_TRUE(m.Move(QPoint(0, 10)).notices.empty());
    EXPECT_EQ(m.low(), 1500);
    EXPECT_EQ(m.lowThumb(), before);
    // The press still counted as a drag: its release reports.
    EXPECT_EQ(m.Release().notices, Notices{SliderNotice::Release});
}

TEST(RangeSlider, OvershootingThumbsSnapBackTo33And50Percent)
{
    RangeSliderModel m = TriggerSlider(200, 3800);
    m.Press(m.lowThumb().center());
    // Dragging to x = 419 overshoots, so the low thumb snaps to 1351. Its left edge is 1351 * 400
    // / 4095 = 131.97, plus 0.5, truncated to 132.
    EXPECT_EQ(m.Move(QPoint(419, 10)).notices, Notices{SliderNotice::Track});
    EXPECT_EQ(m.low(), 1351);
    EXPECT_EQ(m.lowThumb().left(), static_cast<int>(1351 * (400.0 / 4095) + 0.5));
    m.Release();

    m.Press(m.highThumb().center());
    // Dragging the high thumb to x = 0 overshoots its zone, so it snaps to 2048, 50 percent.
    m.Move(QPoint(0, 10));
    EXPECT_EQ(m.high(), 2048);
    m.Release();

    // Within their zones the thumbs follow the pointer.
    m.Press(m.lowThumb().center());
    // Back inside its zone, the low thumb follows the pointer to x = 0, and the value becomes 0.
    m.Move(QPoint(0, 10));
    EXPECT_EQ(m.lowThumb().left(), 0);
    EXPECT_EQ(m.low(), 0);
}

TEST(RangeSlider, HighThumbBelow49PercentCannotBeDragged)
{
    // 1900 * 100 / 4095 = 46.4, below the limit, so dragging the high thumb to x = 400 leaves
    // 1900.
    RangeSliderModel m = TriggerSlider(0, 1900);  // p = 46
    m.Press(m.highThumb().center());
    m.Move(QPoint(400, 10));
    EXPECT_EQ(m.high(), 1900);
}

TEST(RangeSlider, TallThumbPictureShrinksByTheWholeHeightFactor)
{
    RangeSliderModel m;
    m.SetClientSize(QSize(420, 20));
    m.SetThumbPictureSize(QSize(20, 70));  // 70 / 20 = 3 in whole numbers
    // The 20-pixel picture width divided by the factor 3 is 6.67, and the expected width is 7.
    EXPECT_EQ(m.ThumbWidth(), 7);
}

TEST(RangeSlider, LeaveAlwaysReportsReleaseAndEndsDrags)
{
    RangeSliderModel m = TriggerSlider(200, 3800);
    EXPECT_EQ(m.Leave().notices, Notices{SliderNotice::Release});
    m.Move(QPoint(1, 1));
    m.Press(m.lowThumb().center());
    m.Leave();
    // After Leave has ended the drag, a Move and a Release report nothing, because no thumb is
    // held.
    EXPECT_TRUE(m.Move(QPoint(300, 10)).notices.empty());
    EXPECT_TRUE(m.Release().notices.empty());
}

// The widgets deliver the model's notices to their parent with their id value.
class SliderWidgets : public ::testing::Test {
protected:
    static void Mouse(QWidget& w, QEvent::Type type, QPoint at)
    {
        // Presses and releases carry the left button, and moves carry none. The left button counts
        // as held except on release, as a real drag would send it.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &event);
    }
    // The application exists before any widget is made. The sink is the parent that collects the
    // messages the sliders send.
    QApplication& app_ = test::App();
    test::MessageSink sink_;
};

TEST_F(SliderWidgets, DragReportsTrackThenReleaseWithTheIdValue)
{
    auto* slider = new CMySliderCtrl(&sink_);
    slider->SetPictures(Picture(test::Strip({Qt::gray}, 30, 200)), Picture(test::Strip({Qt::white}, 30, 20)));
    slider->setGeometry(0, 0, 30, 200);
    slider->SetVertical(true);
    slider->SetInverted(true);
    slider->SetRange(1, 98);
    slider->SetValue(50);
    slider->SetIdValue(1051);
    const QPoint grab = slider->model().thumb().center();
    Mouse(*slider, QEvent::MouseButtonPress, grab);
    // The pointer is 40 pixels above the control, which drives the inverted slider to its maximum,
    // 98.
    Mouse(*slider, QEvent::MouseMove, QPoint(grab.x(), -40));
    Mouse(*slider, QEvent::MouseButtonRelease, QPoint(grab.x(), -40));
    EXPECT_EQ(slider->value(), 98);
    const std::vector<test::Received> expected = {{WM_SLIDER_TRACK, 1051, 0}, {WM_SLIDER_RELEASE, 1051, 0}};
    EXPECT_EQ(sink_.received, expected);
}

TEST_F(SliderWidgets, QuickClickUsesTheLocalClockAndLeaveSendsRelease)
{
    auto* slider = new CMySliderCtrl(&sink_);
    slider->setGeometry(0, 0, 100, 20);
    slider->SetRange(0, 1);
    slider->SetIdValue(7);
    QTime now = kNoon;
    // An injected clock makes the press-to-release gap exactly 40 ms, so the click is quick.
    slider->SetClock([&now] { return now; });
    Mouse(*slider, QEvent::MouseButtonPress, QPoint(75, 10));
    now = now.addMSecs(40);
    Mouse(*slider, QEvent::MouseButtonRelease, QPoint(75, 10));
    EXPECT_EQ(slider->value(), 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(slider, &leave);
    // The quick click gives Track then Release, and the Leave adds a second Release.
    const std::vector<test::Received> expected = {
        {WM_SLIDER_TRACK, 7, 0}, {WM_SLIDER_RELEASE, 7, 0}, {WM_SLIDER_RELEASE, 7, 0}};
    EXPECT_EQ(sink_.received, expected);
}

TEST_F(SliderWidgets, DisabledSliderReportsNothingWhenThePointerLeaves)
{
    auto* slider = new CMySliderCtrl(&sink_);
    slider->setGeometry(0, 0, 30, 200);
    slider->SetIdValue(1128);
    // While disabled, the slider sends nothing on Leave. Once it is enabled again, the same event
    // gives one Release.
    slider->setEnabled(false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(slider, &leave);
    EXPECT_TRUE(sink_.received.empty());
    slider->setEnabled(true);
    QCoreApplication::sendEvent(slider, &leave);
    EXPECT_EQ(sink_.received, (std::vector<test::Received>{{WM_SLIDER_RELEASE, 1128, 0}}));
}

TEST_F(SliderWidgets, RangeSliderReportsTrackAndRelease)
{
    auto* slider = new CMyBothSliderCtrl(&sink_);
    slider->SetPictures(Picture(), Picture(test::Strip({Qt::white}, 20, 20)), Picture());
    slider->setGeometry(0, 0, 420, 20);
    slider->SetMaximum(4095);
    slider->SetLow(200);
    slider->SetHigh(3800);
    slider->SetIdValue(1033);
    const QPoint grab = slider->model().lowThumb().center();
    Mouse(*slider, QEvent::MouseButtonPress, grab);
    // x = 400 overshoots the low thumb's zone, so it snaps to 1351, as the model test shows.
    Mouse(*slider, QEvent::MouseMove, QPoint(400, 10));
    Mouse(*slider, QEvent::MouseButtonRelease, QPoint(400, 10));
    EXPECT_EQ(slider->low(), 1351);
    const std::vector<test::Received> expected = {{WM_RANGE_TRACK, 1033, 0}, {WM_RANGE_RELEASE, 1033, 0}};
    EXPECT_EQ(sink_.received, expected);
}

}  // namespace
}  // namespace halvex
