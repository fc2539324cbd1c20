// The full-screen controls of the live page, the round PTZ pad and the
// first-use gesture guide, headless on the manual clock with real touches:
// each control's code, the microphone's held and tapped ways, touches that
// fall through to the video, the slide away and back, and the pad's
// quarters.

#include <gtest/gtest.h>

#include "features/camera/live/views/JVCameraPageView.h"
#include "features/camera/live/views/JVCameraPreviewControlMaskView.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// Control codes and the other callbacks are kept in separate lists. Both pads report the same
// direction numbers, so the prefixes "ptz" for the mask's pad and "pad" for the free-standing one
// keep them apart.
struct Heard : JVCameraPreviewControlViewDelegate, JVCameraDirectionGuideControlViewDelegate {
    std::vector<unsigned> codes;
    std::vector<std::string> calls;
    void controlView_didControlAction(JVCameraPreviewControlMaskView&, unsigned control) override { codes.push_back(control); }
    void startWithLandSpacePTZDirection(unsigned d) override { calls.push_back("ptz " + std::to_string(d)); }
    void stopLandSpacePTZ() override { calls.push_back("ptz stop"); }
    void startRoomIn() override { calls.push_back("zoom in"); }
    void startRoomOut() override { calls.push_back("zoom out"); }
    void stopRoom() override { calls.push_back("zoom stop"); }
    void controlView_didHideAllControl_animated(JVCameraPreviewControlMaskView&, bool hidden, bool animated) override
    {
        // Yields one of four texts, for instance "hidden" for a jump and "shown animated" for a
        // slide back.
        calls.push_back(std::string(hidden ? "hidden" : "shown") + (animated ? " animated" : ""));
    }
    void startWithDirection(unsigned d) override { calls.push_back("pad " + std::to_string(d)); }
    void stop() override { calls.push_back("pad stop"); }
};

// The frame is in the superview's coordinates, so the result is a screen point only when that
// superview starts at the screen's origin, as the mask does. Views nested deeper need a conversion
// first.
CGPoint middle(const UIView& v)
{
    CGRect f = v.frame();
    return { f.origin.x + f.size.width * 0.5, f.origin.y + f.size.height * 0.5 };
}

struct CameraLiveControls : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        landscape(667);
    }
    void TearDown() override
    {
        // The views leave the window before the base fixture tears it down.
        if (mask)
            mask->removeFromSuperview();
        if (video)
            video->removeFromSuperview();
        mask.reset();
        video.reset();
        AlertTest::TearDown();
    }
    // Builds the video and the mask anew for a screen of the given long side, 375 points high. The
    // old pair is taken out first, or a second call would leave an earlier mask in the window to
    // catch touches. Screen and window get their size before the mask is made, so it sees the
    // final size from the start.
    void landscape(double longSide)
    {
        if (mask)
            mask->removeFromSuperview();
        if (video)
            video->removeFromSuperview();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, longSide, 375));
        window->setFrame(CGRect::make(0, 0, longSide, 375));
        CGRect screen { 0, 0, longSide, 375 };
        video = std::make_shared<UIView>(screen);
        auto tap = std::make_shared<UITapGestureRecognizer>();
        // Counts the taps that the mask lets through. The count runs on when landscape() is called
        // again.
        tap->addTarget([this](UIGestureRecognizer&) { ++videoTaps; });
        video->addGestureRecognizer(tap);
        window->addSubview(video);
        mask = std::make_shared<JVCameraPreviewControlMaskView>(screen, heard);
        // The mask goes in after the video and so lies above it: a touch reaches the video only
        // where the mask declines it.
        window->addSubview(mask);
        window->layoutIfNeeded();
        settle();
    }

    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
    std::shared_ptr<UIView> video;
    std::shared_ptr<JVCameraPreviewControlMaskView> mask;
    int videoTaps { 0 };
};

} // namespace

TEST_F(CameraLiveControls, EachControlReportsItsCode)
{
    // Code 3, the microphone, is left out because it reports nothing until its way of talking is
    // set. Back reports 8 but is reached through its own accessor, since buttonForControl(8) gives
    // null.
    struct Case {
        std::shared_ptr<UIView> control;
        unsigned code;
    } cases[] = {
        { mask->buttonForControl(0), 0 },
        { mask->buttonForControl(1), 1 },
        { mask->buttonForControl(2), 2 },
        { mask->buttonForControl(4), 4 },
        { mask->backButton(), 8 },
    };
    for (const auto& c : cases) {
        // Cleared for each control, so the comparison proves one report per tap and not merely
        // that the code turned up.
        heard->codes.clear();
        ASSERT_TRUE(UITestDriver::tapAtPoint(middle(*c.control)));
        settle();
        EXPECT_EQ(heard->codes, std::vector<unsigned> { c.code }) << c.control->accessibilityIdentifier();
    }
    EXPECT_EQ(mask->buttonForControl(5), nullptr) << "pause is the playback mask's";
    EXPECT_EQ(mask->buttonForControl(8), nullptr);
    // None of the taps above may fall through to the video as well.
    EXPECT_EQ(videoTaps, 0);
}

TEST_F(CameraLiveControls, TheMicrophoneIsHeldOneWayAndTappedTwoWayWithOneSetOfTargets)
{
    // Before its way is known it reports nothing.
    ASSERT_TRUE(UITestDriver::tapAtPoint(middle(*mask->micButton())));
    settle();
    EXPECT_TRUE(heard->codes.empty());

    // Presses the microphone, lets the press be handled, then drags to the far left of the screen
    // and lifts there. The button sits at the right edge, so the release is well outside it.
    auto hold = [&] {
        auto touch = UITestDriver::touchDown(middle(*mask->micButton()));
        EXPECT_TRUE(touch);
        if (!touch)
            return;
        settle();
        // Let go outside the button: still the end of the hold.
        UITestDriver::touchMove(*touch, { 10, 187 });
        UITestDriver::touchUp(*touch);
        settle();
    };
    // The first argument picks the way: true means held, with 6 on the press and 7 on the release;
    // false means tapped, with a single 3 per tap.
    mask->updateMicActionWithTalkWay_isTalking(true, false);
    hold();
    EXPECT_EQ(heard->codes, (std::vector<unsigned> { 6, 7 }));

    heard->codes.clear();
    mask->updateMicActionWithTalkWay_isTalking(false, false);
    ASSERT_TRUE(UITestDriver::tapAtPoint(middle(*mask->micButton())));
    settle();
    EXPECT_EQ(heard->codes, std::vector<unsigned> { 3 });

    heard->codes.clear();
    // The held way is set twice in a row, after the tapped one. If each call added its targets
    // without taking away the earlier ones, the hold would report 6 and 7 twice, or a 3 as well.
    mask->updateMicActionWithTalkWay_isTalking(true, true);
    mask->updateMicActionWithTalkWay_isTalking(true, false);
    hold();
    EXPECT_EQ(heard->codes, (std::vector<unsigned> { 6, 7 })) << "no double reports";
}

TEST_F(CameraLiveControls, TouchesBetweenTheControlsReachTheVideo)
{
    // On a screen of 667 by 375 this is close to the centre, away from the controls at the edges.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 330, 187 }));
    settle();
    EXPECT_EQ(videoTaps, 1) << "the middle of the screen is the video's";
    // The zoom buttons are hidden, yet their place is the mask's.
    ASSERT_TRUE(mask->zoominBtn()->isHidden());
    ASSERT_TRUE(UITestDriver::tapAtPoint(middle(*mask->zoominBtn())));
    settle();
    // The count stays at 1: the mask keeps the tap on the hidden button's place, yet no zoom
    // starts.
    EXPECT_EQ(videoTaps, 1);
    EXPECT_TRUE(heard->calls.empty());

    mask->setHiddenForRoom(false);
    // Zoom runs for as long as the button is pressed: the touch down starts it and the lift sends
    // the stop, so one short press gives both calls.
    auto touch = UITestDriver::touchDown(middle(*mask->zoomoutBtn()));
    ASSERT_TRUE(touch);
    UITestDriver::touchUp(*touch);
    settle();
    EXPECT_EQ(heard->calls, (std::vector<std::string> { "zoom out", "zoom stop" }));
}

TEST_F(CameraLiveControls, DisablingTheToolsLeavesBackPadAndZoom)
{
    // The microphone gets a way first. Without one it would be silent anyway, and its silence
    // below would say nothing about being disabled.
    mask->updateMicActionWithTalkWay_isTalking(false, false);
    // The pad and the zoom buttons are brought up too, so that they can be touched after the tools
    // are disabled.
    mask->updatePTZControlViewIfisSupportedPTZ(true);
    mask->setHiddenForRoom(false);
    mask->enableAllControl(false);
    for (unsigned code : { 0u, 1u, 2u, 3u, 4u })
        EXPECT_FALSE(mask->buttonForControl(code)->isEnabled()) << code;
    // The state alone is not enough: real taps on all five tools must also leave the codes empty.
    for (unsigned code : { 0u, 1u, 2u, 3u, 4u }) {
        ASSERT_TRUE(UITestDriver::tapAtPoint(middle(*mask->buttonForControl(code))));
        settle();
    }
    EXPECT_TRUE(heard->codes.empty());
    ASSERT_TRUE(UITestDriver::tapAtPoint(middle(*mask->backButton())));
    settle();
    EXPECT_EQ(heard->codes, std::vector<unsigned> { 8 });
    // The direction buttons lie inside the pad's panel, so their middle is converted from the
    // panel's coordinates before the touch. Button 2 carries code 4, hence "ptz 4" below.
    auto touch = UITestDriver::touchDown(mask->controlView()->panelView()->convertPoint_toView(
        middle(*mask->controlView()->directionButtons()[2]), nullptr));
    ASSERT_TRUE(touch);
    UITestDriver::touchUp(*touch);
    auto zoom = UITestDriver::touchDown(middle(*mask->zoominBtn()));
    ASSERT_TRUE(zoom);
    UITestDriver::touchUp(*zoom);
    settle();
    EXPECT_EQ(heard->calls, (std::vector<std::string> { "ptz 4", "ptz stop", "zoom in", "zoom stop" }));
}

TEST_F(CameraLiveControls, TheLooksFollowTheirCodesAndTheMicrophoneHasNone)
{
    auto hd = mask->buttonForControl(1), record = mask->buttonForControl(2), mic = mask->micButton();
    // The look is read from the accessibility identifier, which follows the state: code 1 switches
    // between the hd and sd names, and code 2 when on takes the record_on name.
    mask->setOn_forControl(true, 1);
    mask->setOn_forControl(true, 2);
    EXPECT_EQ(hd->accessibilityIdentifier(), "jarvo_ipc_hd");
    EXPECT_EQ(record->accessibilityIdentifier(), "jarvo_ipc_record_on");
    mask->setOn_forControl(false, 1);
    EXPECT_EQ(hd->accessibilityIdentifier(), "jarvo_ipc_sd");
    // Remembered before code 3 is switched on, to show that the microphone keeps both its picture
    // and its identifier.
    auto micImage = mic->imageForState(UIControlStateNormal);
    mask->setOn_forControl(true, 3);
    EXPECT_EQ(mic->imageForState(UIControlStateNormal), micImage);
    EXPECT_EQ(mic->accessibilityIdentifier(), "jarvo_ipc_talk");
    // Loading disables the button, so it cannot be tapped again until the loading is stopped.
    mask->startLoadingControl(0);
    EXPECT_FALSE(mask->buttonForControl(0)->isEnabled());
    mask->stopLoadingControl(0);
    EXPECT_TRUE(mask->buttonForControl(0)->isEnabled());
    mask->setIsHDBtnHidden(true);
    EXPECT_TRUE(hd->isHidden());
    EXPECT_TRUE(mask->isHDBtnHidden());
}

TEST_F(CameraLiveControls, ATapSlidesTheControlsAwayAndBackToTheScreensInset)
{
    // The inset depends on the long side: 812 gives 44 and 736 gives 20. For 812 the pad therefore
    // returns to x = 44, the zoom button to 164, and the microphone's right edge to 787.
    struct Case {
        double longSide, inset;
    } cases[] = { { 812, 44 }, { 736, 20 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longSide);
        landscape(c.longSide);
        mask->updatePTZControlViewIfisSupportedPTZ(true);
        heard->calls.clear();
        // Without animation the frames must be final at once, so nothing is settled before they
        // are read. The pad and the back button end at the left edge, the tools end at the top
        // edge, and the microphone starts where the screen ends.
        mask->hideAllControl_animated(true, false);
        EXPECT_TRUE(mask->allControlsHidden());
        EXPECT_EQ(heard->calls, std::vector<std::string> { "hidden" }) << "told at once, also without animation";
        EXPECT_EQ(mask->controlView()->frame().maxX(), 0);
        EXPECT_EQ(mask->backButton()->frame().maxX(), 0);
        EXPECT_EQ(mask->buttonForControl(0)->frame().maxY(), 0);
        EXPECT_EQ(mask->micButton()->frame().origin.x, c.longSide);
        // With the controls hidden a tap brings them back, this time animated, so the slide has to
        // finish before the frames are read.
        mask->onTap();
        settle();
        EXPECT_FALSE(mask->allControlsHidden());
        // Only the last entry is compared, because the list still begins with the "hidden" from
        // the jump above.
        EXPECT_EQ(heard->calls.back(), "shown animated");
        EXPECT_EQ(mask->controlView()->frame().origin.x, c.inset);
        EXPECT_EQ(mask->zoominBtn()->frame().origin.x, c.inset + 120);
        EXPECT_EQ(mask->micButton()->frame().maxX(), c.longSide - 25);
        // The back button returns to the screen's edge and not to the inset.
        EXPECT_EQ(mask->backButton()->frame().origin.x, 0);
    }
}

TEST_F(CameraLiveControls, ThePadLightsItsQuarterAndStopsWhereverTheFingerLifts)
{
    auto pad = std::make_shared<JVCameraDirectionGuideControlView>(CGRect { 100, 100, 120, 120 });
    pad->setDelegate(heard);
    window->addSubview(pad);
    window->layoutIfNeeded();
    // Near each quarter's outer edge: the touch areas overlap at their corners.
    auto at = [&](std::size_t i) {
        // Points in the panel's own coordinates, in the order of the direction buttons: right,
        // left, top, bottom. They carry the codes 1, 2, 4 and 8 in that order.
        const CGPoint outer[] = { { 110, 60 }, { 10, 60 }, { 60, 10 }, { 60, 110 } };
        return pad->panelView()->convertPoint_toView(outer[i], nullptr);
    };
    struct Case {
        std::size_t button;
        unsigned code;
    } cases[] = { { 0, 1 }, { 1, 2 }, { 2, 4 }, { 3, 8 } };
    for (const auto& c : cases) {
        heard->calls.clear();
        auto touch = UITestDriver::touchDown(at(c.button));
        ASSERT_TRUE(touch);
        EXPECT_FALSE(pad->highlightImage()->isHidden());
        // The pad ends at 220 in both directions, so the finger is outside it when it lifts. The
        // stop must come all the same, or the camera would go on turning, and the light must go
        // out.
        UITestDriver::touchMove(*touch, { 300, 300 });
        UITestDriver::touchUp(*touch);
        settle();
        EXPECT_TRUE(pad->highlightImage()->isHidden());
        EXPECT_EQ(heard->calls, (std::vector<std::string> { "pad " + std::to_string(c.code), "pad stop" }));
    }
    heard->calls.clear();
    // Code 4 is the top quarter, button 2.
    pad->disableDirection(4);
    // A disabled quarter may leave the touch without a taker, so a missing touch is no failure
    // here; what counts is that nothing is reported.
    auto up = UITestDriver::touchDown(at(2));
    if (up)
        UITestDriver::touchUp(*up);
    settle();
    EXPECT_TRUE(heard->calls.empty()) << "a disabled quarter sends neither start nor stop";
    pad->enableAllDirection();
    // The same quarter again, to show that enabling brings back both its start and its stop.
    auto again = UITestDriver::touchDown(at(2));
    ASSERT_TRUE(again);
    UITestDriver::touchUp(*again);
    settle();
    EXPECT_EQ(heard->calls, (std::vector<std::string> { "pad 4", "pad stop" }));
    pad->removeFromSuperview();
}

TEST_F(CameraLiveControls, TheGestureGuideStaysUntilTapped)
{
    // The guide gets a host of its own, so its superview can be compared and the host taken away
    // at the end.
    auto host = std::make_shared<UIView>(window->bounds());
    window->addSubview(host);
    auto guide = std::make_shared<JVCameraGuideView>();
    guide->showInView(host);
    EXPECT_EQ(guide->frame(), host->bounds());
    // Two minutes on the manual clock, which cost the test no real waiting.
    settle(120);
    EXPECT_EQ(guide->superview().get(), host.get()) << "no time-out";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Tap anywhere to close"));
    settle();
    // The tap takes the guide out of its host by itself; only the host is left to remove.
    EXPECT_FALSE(guide->superview());
    host->removeFromSuperview();
}

TEST_F(CameraLiveControls, ThePageViewShowsOneTabsPageAtATime)
{
    // SetUp leaves a landscape screen, and the tab pages are checked in portrait, so screen and
    // window are turned here.
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    window->setFrame(CGRect::make(0, 0, 375, 667));
    auto pages = std::make_shared<JVCameraPageView>(CGRect { 0, 300, 375, 300 });
    std::vector<std::shared_ptr<UIView>> views { std::make_shared<UIView>(), std::make_shared<UIView>(), std::make_shared<UIView>() };
    std::vector<long> actions;
    std::vector<JVCameraPageItem> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(JVCameraPageItem::itemWithImage(nullptr, "Tab " + std::to_string(i), views[std::size_t(i)]));
    // A tab without a page runs its block and leaves the page.
    auto bare = JVCameraPageItem::itemWithImage(nullptr, "Tab 3", nullptr);
    // The block is given the tab's own index, so a tap on this fourth tab records 3.
    bare.ActionBlock = [&](long index) { actions.push_back(index); };
    items.push_back(bare);
    pages->setItems(items);
    window->addSubview(pages);
    window->layoutIfNeeded();
    // Gives the visibility of all three pages at once, so a single comparison proves that the
    // right one shows and that the others are hidden.
    auto shown = [&] {
        std::vector<bool> visible;
        for (const auto& v : views)
            visible.push_back(!v->isHidden());
        return visible;
    };
    EXPECT_EQ(shown(), (std::vector<bool> { true, false, false }));
    const auto& tabs = pages->tabBar()->subviews();
    ASSERT_EQ(tabs.size(), 4u);
    // Four tabs share the width of 375 equally, 93.75 each, so they start at 0, 93.75, 187.5 and
    // 281.25.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(tabs[i]->frame().origin.x, 93.75 * double(i));
    // The bar takes the lowest 50 of the 300 points, and the pages get the 250 above it.
    EXPECT_EQ(pages->tabBar()->frame().origin.y, 250);
    EXPECT_EQ(views[0]->frame().size.height, 250);

    ASSERT_TRUE(UITestDriver::tapViewWithText("Tab 2"));
    settle();
    EXPECT_EQ(shown(), (std::vector<bool> { false, false, true }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Tab 3"));
    settle();
    EXPECT_EQ(actions, std::vector<long> { 3 });
    EXPECT_EQ(shown(), (std::vector<bool> { false, false, true })) << "no page, nothing moves";
    // With four tabs the valid indexes are 0 to 3, so -1 and 4 lie just outside and must be
    // ignored. The selection is still 2, which also shows that the tab without a page did not take
    // it over.
    for (long bad : { -1L, 4L })
        pages->switchItemAtIndex(bad);
    EXPECT_EQ(pages->lastSelectedIndex(), 2);

    // Blocked tabs take no taps; code still switches.
    pages->setUpItemsEnable(false);
    // The text is still found and touched, so the assertion holds; it is the switch that must not
    // happen.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Tab 0"));
    settle();
    EXPECT_EQ(shown(), (std::vector<bool> { false, false, true }));
    pages->switchItemAtIndex(1);
    EXPECT_EQ(shown(), (std::vector<bool> { false, true, false }));

    // Rebuilt with two: two tabs, the bar above the pages, the first chosen.
    pages->setBottomOffset(34);
    // The offset is set before the rebuild and lifts the bar by 34, to y = 216. The four old tabs
    // must go, leaving two, and the first page is chosen again although the second was showing.
    pages->setItems({ items[0], items[1] });
    window->layoutIfNeeded();
    EXPECT_EQ(pages->tabBar()->subviews().size(), 2u);
    // The last subview is drawn on top, so the rebuilt pages must not be added over the bar.
    EXPECT_EQ(pages->subviews().back(), pages->tabBar());
    EXPECT_EQ(pages->tabBar()->frame().origin.y, 300 - 50 - 34);
    EXPECT_EQ(shown()[0], true);
    pages->removeFromSuperview();
}
