// The SD-card playback page headless on the manual clock, its camera
// unreachable: the connect failure with its retry, and the background
// rule (back within 5 s keeps the connection, away longer drops it), which
// a phone call follows too.

#include <gtest/gtest.h>

#include "features/camera/sdplayback/JVCameraNewPlaybackViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/audio/JVAudioInterruption.h"
#include "platform/uikit/app/UIApplication.h"
#include "tests/features/camera/live/CameraHeadlessFixture.h"

namespace {

// Opens the page by its registered class name and lets the connect attempt run out, so each test
// starts from a failed connection. The tests then post system notifications and move the clock by
// hand, and read the result from the presenter's state and from `fetches`, which rises by one with
// each start.
struct CameraSDPlaybackBackground : CameraHeadlessFixture {
    void releasePage() override { page.reset(); }
    void open()
    {
        page = ClassRegistry::shared().createAs<JVCameraNewPlaybackViewController>("JVCameraNewPlaybackViewController");
        ASSERT_TRUE(page);
        page->setDevId("live-cam");
        nav->pushViewController(page, false);
        settle();
    }
    unsigned state() { return page->presenter()->connectState(); }

    std::shared_ptr<JVCameraNewPlaybackViewController> page;
};

} // namespace

TEST_F(CameraSDPlaybackBackground, AFailedConnectOffersRetryAndTheBackgroundDropsItAfterFiveSeconds)
{
    // An ASSERT inside open() leaves only open(), so this wrapper is what stops the test before a
    // null page is used.
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(state(), JVCameraConnectStateFailed);
    EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusFailed);
    EXPECT_EQ(page->presenter()->playMode(), 2u) << "SD playback";
    int before = fetches;
    page->statusView_didTouchButtonInStatus(*page->statusView(), JVCameraStatusViewStatusFailed);
    settle();
    EXPECT_EQ(fetches, before + 1) << "retry connects again";

    auto& center = NSNotificationCenter::defaultCenter();
    center.post(UIApplicationDidEnterBackgroundNotification);
    // Going to the background only schedules the disconnect; the connection is dropped when the 5
    // s are over.
    EXPECT_TRUE(page->hasPendingDisconnect());
    clock->advance(4);
    NSRunLoop::runUntilIdle();
    EXPECT_NE(state(), JVCameraConnectStateDisconnected);
    before = fetches;
    center.post(UIApplicationWillEnterForegroundNotification);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(page->hasPendingDisconnect());
    EXPECT_EQ(fetches, before + 1) << "back in time: the stream starts again";
    // 4 s + 3 s = 7 s since the page went to the background, past the 5 s at which the disconnect
    // would have run had the return not cancelled it.
    clock->advance(3);
    NSRunLoop::runUntilIdle();
    EXPECT_NE(state(), JVCameraConnectStateDisconnected) << "the cancelled disconnect never runs";

    center.post(UIApplicationDidEnterBackgroundNotification);
    clock->advance(4.9);
    NSRunLoop::runUntilIdle();
    EXPECT_NE(state(), JVCameraConnectStateDisconnected);
    // 4.9 s + 0.2 s = 5.1 s, so the limit lies between the two checks.
    clock->advance(0.2);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(state(), JVCameraConnectStateDisconnected) << "away for 5 s: the connection goes";
}

TEST_F(CameraSDPlaybackBackground, LeavingResetsThePresentersPlayback)
{
    ASSERT_NO_FATAL_FAILURE(open());
    page->jv_naviBackItemAction(nullptr);
    settle();
    // The fixture still holds the page after it has left the stack, which is why its presenter can
    // be read below.
    EXPECT_NE(nav->topViewController(), page);
    EXPECT_EQ(page->presenter()->playMode(), 0u);
    EXPECT_EQ(page->presenter()->playbackState(), JVCameraPlaybackStateIdle);
}

TEST_F(CameraSDPlaybackBackground, APhoneCallStopsLikeTheBackgroundAndItsEndStartsAgain)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(state(), JVCameraConnectStateFailed);
    JVPostAudioSessionInterruption(kJVAudioSessionInterruptionTypeBegan);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(page->hasPendingDisconnect()) << "the call began: as the background";
    int before = fetches;
    JVPostAudioSessionInterruption(kJVAudioSessionInterruptionTypeEnded);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(page->hasPendingDisconnect());
    EXPECT_EQ(fetches, before + 1) << "the call ended: the stream starts again";
    // 6 s is longer than the 5 s limit, so a disconnect left over from the call would show here.
    clock->advance(6);
    NSRunLoop::runUntilIdle();
    EXPECT_NE(state(), JVCameraConnectStateDisconnected);
}
