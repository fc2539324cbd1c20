#pragma once
// What the playback pages' cellular-tip tests share: the phone's network
// in the test's hand (Wi-Fi until set) and the phone turned as a user turns
// it, the screen and its window first, then the pages; both as they were
// when the scene ends. Header-only.
//
//   CellularTipScene scene;
//   scene.net->setState(NetworkState::viaWWAN());
//   CellularTipScene::turnPhone(UIInterfaceOrientation::LandscapeRight);

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "features/camera/cloud/views/JVCameraNetworkTipView.h"
#include "features/camera/cloud/views/JVCameraPlaybackControlMaskView.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/app/UIScreenTurner.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"

class CellularTipScene {
public:
    CellularTipScene() { Reachability::setSource(net); }
    ~CellularTipScene()
    {
        turnPhone(UIInterfaceOrientation::Portrait);
        Reachability::setSource(m_before);
    }
    CellularTipScene(const CellularTipScene&) = delete;
    CellularTipScene& operator=(const CellularTipScene&) = delete;

    static void turnPhone(UIInterfaceOrientation to)
    {
        auto device = UIDevice::currentDevice();
        device->setOrientation(0);
        device->setOrientation(long(to));
        NSNotificationCenter::defaultCenter().post(kJVStatusBarOrientationNotification);
    }
    // Where a view lies in its window.
    static CGRect inWindow(const UIView& view) { return view.convertRect_toView(view.bounds(), nullptr); }
    // Whether a touch at `point` of the window lands on `view` or inside it.
    static bool touches(UIWindow& window, CGPoint point, const UIView& view)
    {
        for (auto hit = window.hitTest(point, nullptr); hit; hit = hit->superview())
            if (hit.get() == &view)
                return true;
        return false;
    }

    // Where a full-screen tip of height `h` lies, its foot `above` points
    // over the screen's bottom, on a playback page whose landscape controls
    // reach into that band: right of the pause button and left of the
    // snapshot's column, 8 pt clear of each.
    static CGRect betweenPauseAndSnapshot(const JVCameraPlaybackControlMaskView& mask, double height, double above, double h)
    {
        const double left = inWindow(*mask.pauseButton()).maxX() + 8;
        const double right = inWindow(*mask.cameraButton()).minX() - 8;
        return CGRect::make(left, height - above - h, right - left, h);
    }
    // While the tip is up over a page's landscape controls, it covers none
    // of them, and a tap on each lands on it.
    static void clearOfControls(UIWindow& window, const UIView& tip, const UIView& controls)
    {
        for (const auto& control : controls.subviews()) {
            if (control->isHidden())
                continue;
            const CGRect at = inWindow(*control);
            EXPECT_FALSE(at.intersects(inWindow(tip))) << "the tip covers none of the landscape controls";
            EXPECT_TRUE(touches(window, { at.midX(), at.midY() }, *control)) << "and each takes its taps";
        }
    }
    // A playback page's tip that is up, upright at `upright`: the phone
    // turns to full screen, where it lies above the bar between the
    // controls; a second later it is closed by its button with
    // `byButton`; the phone turns back and it lies at `upright` again, a
    // turn neither showing nor hiding it. `settle` lets each turn land.
    static void movesWithTheTurns(UIWindow& window, const JVBaseCameraViewController& page, JVCameraNetworkTipView& tip,
        const JVCameraPlaybackControlMaskView& mask, CGRect upright, ManualClock& clock, bool byButton,
        const std::function<void()>& settle)
    {
        turnPhone(UIInterfaceOrientation::LandscapeRight);
        settle();
        ASSERT_FALSE(page.isPortrait());
        EXPECT_FALSE(tip.isHidden()) << "the turn leaves it up";
        const CGRect turned = betweenPauseAndSnapshot(mask, 375, 46, upright.size.height);
        EXPECT_EQ(inWindow(tip), turned) << "above the landscape bar, between the controls";
        EXPECT_EQ(inWindow(*tip.closeButton()).minX(), turned.maxX() - 12 - 44);
        EXPECT_TRUE(touches(window, { turned.midX(), turned.midY() }, tip)) << "over the full-screen picture";
        clearOfControls(window, tip, mask);
        clock.advance(1);
        if (byButton) {
            ASSERT_TRUE(UITestDriver::tapView(*tip.closeButton())) << "reachable in full screen";
            EXPECT_TRUE(tip.isHidden()) << "closed at once";
        }
        turnPhone(UIInterfaceOrientation::Portrait);
        settle();
        EXPECT_EQ(inWindow(tip), upright) << "back at the video's foot";
        EXPECT_EQ(inWindow(*tip.closeButton()).minX(), 375 - 12 - 44);
        EXPECT_EQ(tip.isHidden(), byButton) << "a turn neither shows nor hides it";
    }
    // The first starts a full-screen tip test plays, each on a fresh page.
    struct FirstStart {
        const char* what;
        bool startTurned;
        bool cellular;
        bool byButton;
    };
    static constexpr FirstStart kFirstStarts[] = {
        { "a first start in full screen over cellular, closed by its 3 s", true, true, false },
        { "a first start upright over cellular, closed in full screen by its button", false, true, true },
        { "a first start in full screen over Wi-Fi", true, false, false },
    };
    // How a page's test turns it (`orient(landscape)`), checks a tip that
    // is up where it should lie (`upAt(landscape)`), and where the tip
    // lies each way.
    struct Turns {
        std::function<void(bool landscape)> orient;
        std::function<void(bool landscape)> upAt;
        CGRect turned;
        CGRect upright;
    };
    // A tip that came up at `shownAt` on a page started turned or not:
    // still up through a turn and back (closed by its button on the way
    // with `byButton`), where it should lie each way, and closed 3 s after
    // it came.
    static void upThroughTurnsThenClosed(JVCameraNetworkTipView& tip, ManualClock& clock, double shownAt, bool startTurned,
        bool byButton, const Turns& turns)
    {
        turns.upAt(startTurned);
        EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("ipc_play_mobileplay_tips")));
        clock.advance(1);
        ASSERT_NO_FATAL_FAILURE(turns.orient(!startTurned));
        EXPECT_FALSE(tip.isHidden()) << "the turn leaves it up";
        turns.upAt(!startTurned);
        if (byButton) {
            ASSERT_TRUE(UITestDriver::tapView(*tip.closeButton()));
            EXPECT_TRUE(tip.isHidden()) << "closed at once";
        }
        ASSERT_NO_FATAL_FAILURE(turns.orient(startTurned));
        EXPECT_EQ(tip.isHidden(), byButton) << "a turn neither shows nor hides it";
        EXPECT_EQ(inWindow(tip), startTurned ? turns.turned : turns.upright) << "back where it was";
        ASSERT_LT(clock.monotonicNow(), shownAt + 2.9);
        clock.advance(shownAt + 2.9 - clock.monotonicNow());
        EXPECT_EQ(tip.isHidden(), byButton) << "still up before 3 s";
        clock.advance(0.2);
        EXPECT_TRUE(tip.isHidden()) << "closed 3 s after the start";
    }
    // A tip down for good: no turn either way, starting with the page's
    // own, shows it, and it follows each.
    static void downThroughTurns(JVCameraNetworkTipView& tip, bool landscapeNow, const Turns& turns)
    {
        for (bool landscape : { !landscapeNow, landscapeNow }) {
            ASSERT_NO_FATAL_FAILURE(turns.orient(landscape));
            EXPECT_TRUE(tip.isHidden()) << "no turn shows it";
            EXPECT_EQ(inWindow(tip), landscape ? turns.turned : turns.upright);
        }
    }

    const std::shared_ptr<ManualReachabilitySource> net = std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi());

private:
    std::shared_ptr<ReachabilitySource> m_before = Reachability::source();
    // Made before any page hears a turn, so the screen has turned first.
    std::shared_ptr<UIScreenTurner> m_turner = UIScreenTurner::install();
};
