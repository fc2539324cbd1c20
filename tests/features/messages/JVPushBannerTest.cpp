// The in-app banner of a push that arrives in the foreground: its timing on
// the platform clock, a swipe and a tap, and the push module putting it up
// only for an active app, a newer push taking its place, a tap opening the
// push's link for the signed-in account.

#include "features/messages/push/JVPushNotificationView.h"
#include "features/messages/push/JVSmartPushNotificationModuleImpl.h"
#include "features/messages/push/JVUserNotificationService.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/sdk/base/push/PushCloudFixture.h"

namespace {

// Collects the links the app is asked to open, in order, and reports each as handled. Tests
// compare this list to see whether a tap led anywhere.
class RecordingAppDelegate : public UIApplicationDelegate {
public:
    std::optional<bool> application_openURL_options(const App&, const std::string& url, const Value&) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

} // namespace

// Sets up an active application with a recording delegate and a key window that hosts the banners.
// Time moves only when a test calls pass, so each stage of a banner can be checked at a chosen
// moment.
class PushBanner : public PushCloudFixture {
protected:
    void SetUp() override
    {
        PushCloudFixture::SetUp();
        UIScreen::mainScreen()->reset();
        app = std::make_shared<UIApplication>();
        app->setDelegate(appDelegate);
        UIApplication::setSharedApplication(app);
        app->becomeActive();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        // The service is a shared instance and outlives the test, so the window given to it here
        // has to be taken back in TearDown.
        JVUserNotificationService::sharedInstance()->setHostView(window);
    }

    void TearDown() override
    {
        // A test may end with a banner still up. It is removed before the host view is cleared and
        // the window released, so nothing stays behind for the next test.
        if (auto banner = JVUserNotificationService::sharedInstance()->currentBanner())
            banner->removeFromSuperview();
        JVUserNotificationService::sharedInstance()->setHostView({});
        window.reset();
        UIApplication::setSharedApplication(nullptr);
        NSRunLoop::runUntilIdle();
        PushCloudFixture::TearDown();
    }

    // Moves the clock in small steps so every animation frame runs.
    void pass(double seconds)
    {
        // Adding 0.05 repeatedly gathers rounding error. The small tolerance keeps pass(0.35) at
        // seven steps; without it, a sum just under 0.35 could add an eighth.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            clock->advance(0.05);
            NSRunLoop::runUntilIdle();
        }
    }

    void present(const Value& payload, const std::string& title = "Door open")
    {
        UNNotification n { UNNotificationRequest { "r1", UNNotificationContent { title, "Front door: contact", "default", payload } }, 0 };
        // Starts empty to tell "never answered" from any answer. The module has to call the
        // completion before it returns, whether or not a banner appears; which options it chose is
        // not checked.
        std::optional<unsigned> options;
        module->userNotificationCenter_willPresentNotification(nullptr, n, [&](unsigned o) { options = o; });
        ASSERT_TRUE(options.has_value());
    }

    std::shared_ptr<RecordingAppDelegate> appDelegate = std::make_shared<RecordingAppDelegate>();
    std::shared_ptr<UIApplication> app;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVSmartPushNotificationModuleImpl> module = std::make_shared<JVSmartPushNotificationModuleImpl>();
};

// Checks at 0.35, 1.45 and 1.95 s. With 1.2 s of standing still in a total of 1.8 s, 0.6 s is left
// for sliding in and out, so the first two checks find the banner in place and the third finds it
// gone.
TEST_F(PushBanner, SlidesInStaysAndIsGoneAfterOnePointEightSecondsCompletingOnce)
{
    auto banner = JVPushNotificationView::make("Door open", "Front door: contact", "kalvorsmart://messageCenter");
    int completed = 0;
    banner->setCompleteBlock([&] { ++completed; });
    window->addSubview(banner);
    pass(0.35);
    EXPECT_DOUBLE_EQ(banner->frame().origin.y, 0);
    pass(1.1);
    EXPECT_DOUBLE_EQ(banner->frame().origin.y, 0) << "still shown within its 1.2 s";
    EXPECT_EQ(completed, 0);
    pass(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(banner->isHidden());
    // The resting place is one banner height above the top edge, so no part of it remains in view.
    EXPECT_DOUBLE_EQ(banner->frame().origin.y, -JVPushNotificationView::kHeight);
    // Waits well past the end to catch a second completion from a timer that was left running.
    pass(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(PushBanner, ASwipeUpOrATapSendsItAwayAtOnceAndOnlyOnce)
{
    // A click block is present for the swipe to prove that swiping does not call it, and absent
    // for the last tap to prove that the banner still leaves without one.
    struct Case {
        const char* name;
        bool tap;
        bool withClickBlock;
    } cases[] = { { "swipe up", false, true }, { "tap", true, true }, { "tap without a click block", true, false } };
    for (const auto& c : cases) {
        auto banner = JVPushNotificationView::make("Door open", "Front door: contact", "kalvorsmart://x");
        int completed = 0;
        std::vector<std::string> clicked;
        banner->setCompleteBlock([&] { ++completed; });
        if (c.withClickBlock)
            banner->setClickBlock([&](const std::string& t, const std::string& b, const std::string& l) {
                clicked = { t, b, l };
            });
        window->addSubview(banner);
        // The banner has to be in place first, or the touch would miss it. The drag then runs
        // upwards from y 90 to y 10.
        pass(0.35);
        if (c.tap)
            ASSERT_TRUE(UITestDriver::tapView(*banner)) << c.name;
        else
            ASSERT_TRUE(UITestDriver::drag(CGPoint { 100, 90 }, CGPoint { 100, 10 }, 5, 0.1)) << c.name;
        // Only 0.7 s have passed since the banner was added, well before it would leave by itself
        // at 1.8 s, so a completion now can only come from the gesture.
        pass(0.35);
        EXPECT_EQ(completed, 1) << c.name;
        EXPECT_TRUE(banner->isHidden()) << c.name;
        if (c.tap && c.withClickBlock)
            EXPECT_EQ(clicked, (std::vector<std::string> { "Door open", "Front door: contact", "kalvorsmart://x" })) << c.name;
        else
            EXPECT_TRUE(clicked.empty()) << c.name;
        // The slide-out once scheduled is cancelled, and a second call does nothing.
        banner->dissmissContent();
        // Runs past the moment of the automatic slide-out, which would otherwise complete a second
        // time.
        pass(2);
        EXPECT_EQ(completed, 1) << c.name;
        // A banner added by hand stays in the window after hiding, so it is taken out before the
        // next case adds its own.
        banner->removeFromSuperview();
    }
}

TEST_F(PushBanner, TheModuleShowsItOnlyForAnActiveAppAndATapOpensTheLinkOfTheOwnAccount)
{
    // This payload has no "ts" and still gets a banner, so a push without a time is not treated as
    // old.
    Value own = Value::dict({ { "uid", kUid }, { "link", "kalvorsmart://messageCenter?category=0" } });
    app->resignActive();
    present(own);
    EXPECT_EQ(JVUserNotificationService::sharedInstance()->currentBanner(), nullptr);

    app->becomeActive();
    present(Value::dict({ { "uid", kUid }, { "msgType", "doorbell" } }));
    EXPECT_EQ(JVUserNotificationService::sharedInstance()->currentBanner(), nullptr) << "doorbells go to the camera";

    present(own, "First");
    auto first = JVUserNotificationService::sharedInstance()->currentBanner();
    ASSERT_NE(first, nullptr);
    present(own, "Door open");
    auto banner = JVUserNotificationService::sharedInstance()->currentBanner();
    ASSERT_NE(banner, nullptr);
    // Without this check the old banner could have been reused with a new title, and the title
    // check below would not notice.
    EXPECT_NE(banner, first);
    EXPECT_EQ(first->superview(), nullptr) << "a newer push takes the place of the one showing";
    EXPECT_EQ(banner->titleLabel()->text(), "Door open");
    EXPECT_EQ(banner->contentTitleView()->text(), "Front door: contact");
    pass(0.35);
    ASSERT_TRUE(UITestDriver::tapView(*banner));
    EXPECT_EQ(appDelegate->opened, (std::vector<std::string> { "kalvorsmart://messageCenter?category=0" }));
    pass(0.35);
    EXPECT_EQ(banner->superview(), nullptr) << "removed once it has gone";

    // A push made 20 s ago or more (a missed one posted late) gets no banner.
    pass(2);
    // The payload's time is text in milliseconds while the clock counts seconds, hence the factor
    // 1000. The old push is exactly 20 s back, the edge at which a banner is refused.
    std::string now = std::to_string(std::int64_t(clock->wallNow() * 1000));
    std::string old = std::to_string(std::int64_t((clock->wallNow() - 20) * 1000));
    // Compares with whatever the service held before instead of expecting null, so the check is
    // about the old push alone.
    auto before = JVUserNotificationService::sharedInstance()->currentBanner();
    present(Value::dict({ { "uid", kUid }, { "ts", old } }), "Old");
    EXPECT_EQ(JVUserNotificationService::sharedInstance()->currentBanner(), before) << "no new banner";
    present(Value::dict({ { "uid", kUid }, { "ts", now } }), "New");
    ASSERT_NE(JVUserNotificationService::sharedInstance()->currentBanner(), nullptr);
    EXPECT_EQ(JVUserNotificationService::sharedInstance()->currentBanner()->titleLabel()->text(), "New");
    pass(2);

    // A phone whose clock runs 30 s ahead of the cloud's still shows a push
    // the cloud made just now: its age is read on the cloud's clock.
    auto defaults = NSUserDefaults::standardUserDefaults();
    Value offset = defaults->objectForKey(JVTimeOffsetKey);
    // With the phone at 1000 s the cloud is at 970 s, and the push is stamped 970000. On the
    // phone's own clock it would be 30 s old and refused; with the offset of -30 its age is 0.
    defaults->setObject(Value(-30.0), JVTimeOffsetKey);
    std::string cloudNow = std::to_string(std::int64_t((clock->wallNow() - 30) * 1000));
    present(Value::dict({ { "uid", kUid }, { "ts", cloudNow } }), "Ahead");
    auto ahead = JVUserNotificationService::sharedInstance()->currentBanner();
    // The saved offset is put back before the assertions, because a failing ASSERT would return
    // first and leave the changed value for other tests. If there was none, the key is removed.
    if (offset.isNil())
        defaults->removeObjectForKey(JVTimeOffsetKey);
    else
        defaults->setObject(offset, JVTimeOffsetKey);
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->titleLabel()->text(), "Ahead");
    pass(2);

    // Another account's push shows, but its tap opens nothing.
    present(Value::dict({ { "uid", "uid-someone-else" }, { "link", "kalvorsmart://messageCenter" } }));
    auto foreign = JVUserNotificationService::sharedInstance()->currentBanner();
    ASSERT_NE(foreign, nullptr);
    pass(0.35);
    ASSERT_TRUE(UITestDriver::tapView(*foreign));
    // The single entry is from the tap on the account's own push earlier in this test.
    EXPECT_EQ(appDelegate->opened.size(), 1u);
}

// A tapped push opens its link, whatever its kind: a doorbell's video-call
// link with the ring's time in whole seconds; another account's opens
// nothing; the completion hears "no new data" once each time.
TEST_F(PushBanner, ATappedPushOpensItsLinkADoorbellsWithTheRingsTime)
{
    // The app is inactive here, so the links open without any banner being involved.
    app->resignActive();
    // The doorbell's ts of 1700000000999 ms becomes time=1700000000: the last 999 ms are cut off,
    // not rounded up. It is joined with "&" because the link already has a query. The alarm's link
    // stays as it is, and the other account's doorbell expects an empty list.
    struct Case {
        const char* what;
        Value payload;
        std::vector<std::string> opened;
    } cases[] = {
        { "a doorbell",
            Value::dict({ { "uid", kUid }, { "msgType", "doorbell" }, { "ts", "1700000000999" },
                { "link", "kalvorsmart://videoCall?devId=bell_front" } }),
            { "kalvorsmart://videoCall?devId=bell_front&time=1700000000" } },
        { "an alarm", Value::dict({ { "uid", kUid }, { "link", "kalvorsmart://messageCenter?category=0" } }),
            { "kalvorsmart://messageCenter?category=0" } },
        { "another account's doorbell",
            Value::dict({ { "uid", "uid-someone-else" }, { "msgType", "doorbell" },
                { "link", "kalvorsmart://videoCall?devId=bell_front" } }),
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The delegate is shared by all cases, so its list is emptied first; otherwise the foreign
        // push would seem to open the alarm's link.
        appDelegate->opened.clear();
        int completions = 0;
        module->didReceiveRemoteNotification(c.payload, [&](UIBackgroundFetchResult result) {
            ++completions;
            EXPECT_EQ(result, UIBackgroundFetchResult::NoData);
        });
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(appDelegate->opened, c.opened);
        // Counted outside the callback, since the check inside it would pass unnoticed if the
        // completion were never called.
        EXPECT_EQ(completions, 1);
    }
}
