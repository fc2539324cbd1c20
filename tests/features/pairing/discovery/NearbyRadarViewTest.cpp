// The radar's own view on the platform clock: its one-second timer counts
// from its latest start and tells whole seconds; a ripple grows from the
// dot's size until it reaches the top and is gone by the end of its life,
// and the dot pulses as each ripple leaves; the Next button, the search
// buttons, the gateway box and the manual-add hint change only as the
// search's states say.

#include <gtest/gtest.h>

#include <vector>

#include "features/pairing/discovery/JVNearbyRadarView.h"
#include "features/pairing/discovery/JVZeroConfigRippleLayer.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "tests/support/AppResources.h"

namespace {

// Keeps button and tip calls in one list and timer ticks in another, so a test can compare the
// exact sequence of seconds without other callbacks mixed in. The view gets it as a shared
// pointer, and the fixture keeps its own, so the lists can still be read after the view is gone.
class RadarViewListener : public JVNearbyRadarViewDelegate {
public:
    void checkEnableRadarDevices() override { calls.push_back("help"); }
    void gotoNext() override { calls.push_back("next"); }
    void wifiSearchBtnClick() override { calls.push_back("wifi"); }
    void bleSearchBtnClick() override { calls.push_back("ble"); }
    void selectedGateway() override { calls.push_back("gateway"); }
    void timerRunWithSecond(int seconds) override { ticks.push_back(seconds); }
    std::vector<std::string> calls;
    std::vector<int> ticks;
};

class NearbyRadarView : public ::testing::Test {
protected:
    void SetUp() override
    {
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        radar = JVNearbyRadarView::make(CGRect::make(0, 0, 375, 600));
        radar->setDelegate(listener);
    }
    // The view goes first and the run loop is drained after it, so work its end leaves queued runs
    // while the manual clock and the resources still exist. The shared main screen is reset last,
    // since its bounds would otherwise carry into the next test.
    void TearDown() override
    {
        radar.reset();
        NSRunLoop::runUntilIdle();
        UIScreen::mainScreen()->reset();
    }
    // Time moves only here: the clock steps forward, then the run loop delivers what came due.
    // Without the drain a tick or an animation's end could still be waiting when the test looks.
    void advance(double seconds)
    {
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
    }

    // Members are built before SetUp runs, so the clock is in place before any view takes the
    // time. It is declared first and therefore destroyed last, after the view and the listener.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    testsupport::ScopedAppResources resources;
    std::shared_ptr<RadarViewListener> listener = std::make_shared<RadarViewListener>();
    std::shared_ptr<JVNearbyRadarView> radar;
};

} // namespace

TEST_F(NearbyRadarView, TheTimerTellsWholeSecondsFromItsLatestStart)
{
    radar->timerStop();
    EXPECT_FALSE(radar->timerRunning()) << "stopping no timer does nothing";
    radar->timerStart();
    advance(2.5);
    EXPECT_EQ(listener->ticks, (std::vector<int> { 1, 2 }));
    radar->timerStart();
    // The restart comes at 2.5 s. Had the first timer lived on, it would have told 3, 4 and 5 at
    // its own whole seconds within these 3 s, and the list would hold more than 1, 2, 3 after the
    // first two entries.
    advance(3);
    EXPECT_EQ(listener->ticks, (std::vector<int> { 1, 2, 1, 2, 3 })) << "one timer, counting from the second start";
    radar->timerStop();
    advance(5);
    EXPECT_EQ(listener->ticks.size(), 5u);
    radar.reset();
    advance(1);
    EXPECT_EQ(listener->ticks.size(), 5u) << "a view gone hears no tick";
}

TEST_F(NearbyRadarView, ARippleGrowsFromTheDotToTheTopAndFadesInItsSecondHalf)
{
    auto ripple = radar->rippleView();
    ASSERT_TRUE(ripple->emitterView());
    EXPECT_EQ(ripple->emitterView()->bounds().size.width, JVNearbyRadarView::kDotSide);
    // The layer is scaled from a fixed side, so each scale times kSide gives a width in points: 8
    // at the start and 600 at the end, whatever kSide is.
    auto [from, to] = JVZeroConfigRippleLayer::scales(*ripple);
    EXPECT_DOUBLE_EQ(from * JVZeroConfigRippleLayer::kSide, 8) << "it starts as wide as the dot";
    EXPECT_DOUBLE_EQ(to * JVZeroConfigRippleLayer::kSide, 600) << "its edge ends at the top of a 600-point view";

    ripple->start();
    NSRunLoop::runUntilIdle();
    std::shared_ptr<CALayer> first;
    for (const auto& layer : ripple->layer()->sublayers())
        if (std::dynamic_pointer_cast<JVZeroConfigRippleLayer>(layer))
            first = layer;
    ASSERT_TRUE(first) << "the first ripple leaves at once";
    auto dot = ripple->emitterView()->layer();
    EXPECT_NEAR(dot->presentationState().transform.a, 2, 0.05) << "the dot swells as a ripple leaves";
    advance(0.5);
    EXPECT_NEAR(dot->presentationState().transform.a, 1, 1e-6) << "and springs back in 0.5 s";
    advance(0.5);
    auto ripple0 = std::dynamic_pointer_cast<JVZeroConfigRippleLayer>(first);
    auto alpha = [&] { return ripple0->presentedFade(); };
    EXPECT_NEAR(alpha(), 0.8, 1e-6) << "full in the first half";
    // With the two half seconds before it this makes 2.25 s of a 3 s life. The fade starts at 1.5
    // s, so half of it is done: 0.8 * (1 - 0.75 / 1.5) = 0.4. The growth runs over the whole life:
    // 8 + 592 * 0.75 = 452 points.
    advance(1.25);
    EXPECT_NEAR(alpha(), 0.4, 0.02) << "half way through its fade";
    double width = first->presentationState().frame().size.width;
    EXPECT_NEAR(width, 8 + (600 - 8) * 2.25 / 3, 1);
    // Stops at 2.999 s, a thousandth short of the end, so the ripple is measured while it still
    // has a running animation and not after it.
    advance(0.749);
    EXPECT_LT(alpha(), 0.01) << "gone by the end of its 3 s";
    EXPECT_DOUBLE_EQ(first->presentationState().opacity, 1) << "the disc fades by its colour, never through an offscreen layer";
    ripple->stop();
}

// A ripple is a ring: clear at its centre, white toward its edge, and the
// whole of it fades with the fade's value.
TEST_F(NearbyRadarView, ARippleIsARadialGradientClearAtItsCentre)
{
    auto ripple = JVZeroConfigRippleLayer::layer();
    EXPECT_EQ(ripple->type(), CAGradientLayer::Type::Radial);
    EXPECT_TRUE(ripple->masksToBounds());
    auto host = std::make_shared<UIView>();
    host->setFrame(CGRect::make(0, 0, 50, 50));
    host->setBackgroundColor(UIColor::blackColor());
    ripple->setPosition(CGPoint { 25, 25 });
    host->layer()->addSublayer(ripple);
    // The red channel of a pixel over the black host.
    auto grey = [&](int x, int y) { return int((ViewRenderer::snapshot(*host, 1)->pixelAt(x, y) >> 16) & 0xFF); };
    // Point (25, 3) lies 22 points from the centre and (1, 1) about 34, so the second is outside
    // the disc though inside the host. White over black lifts all channels alike, so red alone is
    // enough to judge by.
    int centre = grey(25, 25), nearEdge = grey(25, 3), outside = grey(1, 1);
    EXPECT_LT(centre, 20) << "the centre is clear";
    EXPECT_GT(nearEdge, 100) << "toward the edge it turns white";
    EXPECT_LT(outside, 10) << "a disc: the corners stay clear";
    ripple->setValueForKeyPath(JVZeroConfigRippleLayer::kFadeKeyPath, 0.0);
    EXPECT_LT(grey(25, 3), 10) << "faded out, nothing shows";
}

TEST_F(NearbyRadarView, TheButtonsFollowTheSearchsStates)
{
    EXPECT_TRUE(radar->nextBtn()->isHidden());
    EXPECT_FALSE(radar->wifiSearchBtn()->isHidden());
    EXPECT_TRUE(radar->bleSearchBtn()->isHidden());
    double wifiAlone = radar->wifiSearchBtn()->frame().origin.y;
    radar->setupBleBtnHidden(false);
    EXPECT_FALSE(radar->bleSearchBtn()->isHidden());
    // The Wi-Fi button's foot must end 12 points above the Bluetooth button's top. Its place alone
    // was noted first, so hiding Bluetooth again can be checked against it.
    EXPECT_DOUBLE_EQ(radar->wifiSearchBtn()->frame().maxY(), radar->bleSearchBtn()->frame().origin.y - 12)
        << "the Wi-Fi button moves up above the Bluetooth button";
    radar->setupBleBtnHidden(true);
    EXPECT_DOUBLE_EQ(radar->wifiSearchBtn()->frame().origin.y, wifiAlone) << "and back into its place";

    radar->showNextBtn();
    advance(0.4);
    EXPECT_TRUE(radar->nextBtnShowing());
    EXPECT_FALSE(radar->nextBtn()->isHidden());
    EXPECT_TRUE(radar->wifiSearchBtn()->isHidden());
    radar->setupBleBtnHidden(false);
    EXPECT_TRUE(radar->bleSearchBtn()->isHidden()) << "with Next up both search buttons stay hidden";
    EXPECT_TRUE(radar->wifiSearchBtn()->isHidden());
    radar->showNextBtn();
    advance(0.4);
    EXPECT_TRUE(radar->nextBtnShowing()) << "a second showing changes nothing";
    EXPECT_TRUE(radar->wifiSearchBtn()->isHidden());
    radar->customNextButtonText("Done");
    EXPECT_EQ(radar->nextBtn()->titleForState(UIControlStateNormal).value_or(""), "Done");

    // With the icon the name replaces the %@ of the localized "selected" text; without it the
    // label asks the user to choose. If that text lost its placeholder, find would return npos and
    // replace would throw.
    struct Case {
        const char* name;
        bool icon;
        std::string text;
    } cases[] = {
        { "Hall hub", true, "" },
        { "", false, jv_localized("jv_activator_select_gateway") },
    };
    radar->gatewayShow(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        radar->updateGatewayContent(c.name, c.icon);
        std::string expected = c.text.empty() ? jv_localized("jv_activator_selected") : c.text;
        if (c.text.empty())
            expected.replace(expected.find("%@"), 2, c.name);
        EXPECT_EQ(radar->gwLabel()->text(), expected);
    }
    EXPECT_FALSE(radar->gwBoxView()->isHidden());
}

TEST_F(NearbyRadarView, TheManualHintSlidesInAboveTheWifiButtonAndOutByItsClose)
{
    auto tips = radar->tipsView();
    EXPECT_FALSE(radar->manualTipsShowing());
    EXPECT_TRUE(tips->isHidden());
    radar->dismissManualTipsView();
    advance(0.6);
    EXPECT_TRUE(tips->isHidden()) << "hiding a hidden hint does nothing";
    radar->showManualTipsView();
    advance(0.6);
    EXPECT_TRUE(radar->manualTipsShowing());
    EXPECT_FALSE(tips->isHidden());
    EXPECT_DOUBLE_EQ(tips->frame().maxY(), radar->wifiSearchBtn()->frame().origin.y - 6);
    EXPECT_DOUBLE_EQ(tips->frame().size.width, 320);
    std::string text = tips->contentLabel()->text();
    EXPECT_EQ(text, "Nothing found yet? Enter your Wi-Fi so devices can join it, or see which devices need it");
    tips->closeBtnClick();
    advance(0.6);
    EXPECT_FALSE(radar->manualTipsShowing());
    EXPECT_TRUE(tips->isHidden()) << "out of sight and out of reach";
}
