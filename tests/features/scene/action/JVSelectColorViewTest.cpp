// The colour slider: only a touch on the track moves the thumb and tells
// the owner; the position reads back as a fraction; the brightness fill
// follows the thumb; the saturation track takes a new hue.

#include <gtest/gtest.h>

#include "features/scene/action/JVSelectColorView.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/controls/UIImageView.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// The handler keeps the pointer to the counter, so the counter must live as long as the view can
// send events.
std::shared_ptr<JVSelectColorView> slider(unsigned type, int* events)
{
    auto view = JVSelectColorView::initWtithFrame(CGRect::make(0, 0, JV_ScreenWidth(), 120), type, "Level", type == 3);
    view->addTarget([events](UIControl&) { ++*events; }, UIControlEventValueChanged);
    return view;
}

// The slider's position is the middle of the thumb, not its left edge, so all expected places are
// compared with this value.
double thumbCentre(const JVSelectColorView& view)
{
    const CGRect f = view.sliderView()->frame();
    return f.origin.x + f.size.width / 2;
}

} // namespace

TEST(ColourSlider, OnlyATouchOnTheTrackMovesTheThumbAndTellsTheOwner)
{
    // The track runs from 44 to the screen width less 44, both ends included; one point outside on
    // either side is a miss.
    const double right = JV_ScreenWidth() - 44;
    struct Case {
        double x;
        bool moves;
    } cases[] = { { 43, false }, { 44, true }, { 150, true }, { right, true }, { right + 1, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        int events = 0;
        auto view = slider(3, &events);
        // Gives a missed touch a known place to leave the thumb at. Setting it sends no event, so
        // the counter is still 0 when the touch comes.
        view->setPercent(0.5);
        const double before = thumbCentre(*view);
        view->touchAt(c.x);
        EXPECT_EQ(events, c.moves ? 1 : 0);
        EXPECT_NEAR(thumbCentre(*view), c.moves ? c.x : before, 0.01);
    }
}

TEST(ColourSlider, ThePositionReadsBackAndTheBrightnessFillFollowsIt)
{
    int events = 0;
    auto view = slider(2, &events);
    // The centre is 44 + percent * (width - 88). On a screen 375 wide the track is 287 long, and
    // 0.5 puts the thumb at 187.5.
    struct Case {
        double percent;
        double centre;
    } cases[] = { { 0, 44 }, { 0.5, 44 + (JV_ScreenWidth() - 88) / 2 }, { 1, JV_ScreenWidth() - 44 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        view->setPercent(c.percent);
        EXPECT_NEAR(thumbCentre(*view), c.centre, 0.01);
        EXPECT_NEAR(view->currentPercent(), c.percent, 1e-9);
        // The fill starts where the track does, so its width is the thumb's centre less 44.
        EXPECT_NEAR(view->brightFillWidth(), c.centre - 44, 0.01);
    }
    EXPECT_EQ(events, 0) << "a position set from code is not an event";
    // The same fill must follow a touch, which reaches the thumb by another way than a set
    // percent.
    view->touchAt(44);
    EXPECT_NEAR(view->brightFillWidth(), 0, 0.01) << "the left end: an empty fill";
    view->touchAt(JV_ScreenWidth() - 44);
    EXPECT_NEAR(view->brightFillWidth(), JV_ScreenWidth() - 88, 0.01) << "the right end: the whole track";
}

TEST(ColourSlider, TheSaturationTrackTakesANewHue)
{
    int events = 0;
    auto saturation = slider(1, &events);
    ASSERT_TRUE(saturation->saturationLayer());
    auto before = saturation->saturationLayer()->colors();
    ASSERT_EQ(before.size(), 2u);
    // The hue is a fraction, so 1/3 is green. The first of the two stops is the saturated end, and
    // the count of stops must stay at two.
    saturation->setSaturationPercent(1.0 / 3);
    auto after = saturation->saturationLayer()->colors();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[0]->green(), 1, 0.01) << "hue 1/3 at full saturation is green";
    EXPECT_NEAR(after[0]->red(), 0, 0.01);
}
