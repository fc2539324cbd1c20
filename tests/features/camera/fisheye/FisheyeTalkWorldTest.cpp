// The fisheye live page's hold-to-talk against camsim: the talk is asked
// for only once the press has lasted 0.2 s, so a quick tap asks the camera
// for nothing; a held press talks (the camera hears the microphone's
// clicks) with the camera's sound off, and letting go ends the talk.

#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/audio/JVFileAudioSource.h"
#include "platform/uikit/animation/CAPropertyAnimation.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/fisheye/FisheyeWorldFixture.h"
#include "tests/support/ClickWav.h"
#include "uikit/camera/overlay/JVCameraToastView.h"

class FisheyeTalkWorldTest : public FisheyeWorldFixture {
protected:
    void SetUp() override
    {
        FisheyeWorldFixture::SetUp();
        // The microphone: quiet with two clicks (10 ms of 1 kHz) 600 ms apart.
        std::string path = (dir / "clicks.wav").string();
        ASSERT_TRUE(click_wav::write(path));
        JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
        JVAudioSources::setMicrophoneFactory([path](double, int) { return JVFileAudioSource::fromFile(path, 320); });
    }
    void TearDown() override
    {
        FisheyeWorldFixture::TearDown();
        JVAudioSources::setMicrophoneFactory(nullptr);
        JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
    }
    std::size_t talksOn()
    {
        std::size_t on = 0;
        for (const auto& r : camsim->reports("talk"))
            on += r["on"].boolValue() ? 1 : 0;
        return on;
    }
};

TEST_F(FisheyeTalkWorldTest, AQuickTapAsksNothingAndAHeldPressTalks)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return page->micBtn()->isEnabled() && page->statusView()->isHidden(); }));
    ASSERT_FALSE(page->presenter()->isTwoWayTalk()) << "camsim's fisheye talks one way";
    // Held down, the button lies on a light grey the size of the button.
    auto pressed = page->micBtn()->backgroundImageForState(UIControlStateHighlighted);
    ASSERT_TRUE(pressed) << "the pressed look";
    EXPECT_EQ(pressed->size(), page->micBtn()->bounds().size);
    EXPECT_EQ(page->micBtn()->titleForState(UIControlStateNormal), "Hold to talk");
    auto point = UITestDriver::tapPointOfView(*page->micBtn());
    ASSERT_TRUE(point);
    std::size_t before = talksOn();

    // A tap: the start overlay shows until the 0.2 s have passed, then goes without a talk.
    auto tap = UITestDriver::touchDown(*point);
    ASSERT_TRUE(tap);
    EXPECT_TRUE(page->micLoadingView()) << "the start overlay shows at the press";
    // Its three dots blink in turn, a third of a second apart.
    std::vector<double> begins;
    std::function<void(const UIView&)> dots = [&](const UIView& v) {
        if (auto blink = v.layer()->animationForKey("opacity"))
            begins.push_back(blink->beginTime());
        for (const auto& child : v.subviews())
            dots(*child);
    };
    dots(*page->micLoadingView());
    ASSERT_EQ(begins.size(), 3u) << "three blinking dots";
    EXPECT_NEAR(begins[1] - begins[0], 0.33, 1e-9);
    EXPECT_NEAR(begins[2] - begins[0], 0.66, 1e-9);
    UITestDriver::touchUp(*tap);
    ASSERT_TRUE(until([&] { return page->micLoadingView() == nullptr; }, 5));
    EXPECT_FALSE(page->presenter()->isTalking());
    EXPECT_FALSE(page->micAnimateView());

    // A held press talks once the 0.2 s are over, and the camera hears it.
    std::size_t clicks = camsim->reports("talk-click").size();
    auto hold = UITestDriver::touchDown(*point);
    ASSERT_TRUE(hold);
    EXPECT_FALSE(page->presenter()->isTalking()) << "not before 0.2 s";
    ASSERT_TRUE(until([&] { return page->presenter()->isTalking() && page->micAnimateView(); }));
    EXPECT_TRUE(page->presenter()->isMuted()) << "the user's voice, not the camera's sound";
    EXPECT_FALSE(page->snapBtn()->isEnabled()) << "a one-way talk holds the other controls";
    ASSERT_TRUE(camsim->pump([&] { return camsim->reports("talk-click").size() >= clicks + 2; }));
    // Only the held press asked: the tap before it reached the camera as nothing.
    EXPECT_EQ(talksOn(), before + 1);
    UITestDriver::touchUp(*hold);
    EXPECT_FALSE(page->presenter()->isTalking());
    EXPECT_FALSE(page->micAnimateView());
    ASSERT_TRUE(camsim->pump([&] {
        auto talk = camsim->reports("talk");
        return !talk.empty() && !talk.back()["on"].boolValue();
    }));
    EXPECT_EQ(talksOn(), before + 1);
}

// The user's own ends of a one-way talk, each at once and without a word:
// a release after the request but before the camera's answer, a press the
// system takes away, a new press while the talk runs.
TEST_F(FisheyeTalkWorldTest, EveryEndTheUserMakesStopsTheTalkAtOnceAndSilently)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return page->micBtn()->isEnabled() && page->statusView()->isHidden(); }));
    auto point = UITestDriver::tapPointOfView(*page->micBtn());
    ASSERT_TRUE(point);
    auto toast = JVCameraToastView::sharedToastView();
    auto toastShown = [&] { return toast->superview() != nullptr; };
    auto idle = [&] {
        EXPECT_FALSE(page->presenter()->isTalking());
        EXPECT_TRUE(page->micBtn()->isEnabled());
        EXPECT_FALSE(page->micLoadingView());
        for (const auto& b : { page->recordBtn(), page->definitionBtn(), page->soundBtn(), page->snapBtn(), page->fullScreenBtn() })
            EXPECT_TRUE(b->isEnabled()) << "connected: the tools come back " << b->accessibilityIdentifier();
    };
    auto talkOff = [&] {
        return camsim->pump([&] {
            auto talk = camsim->reports("talk");
            return !talk.empty() && !talk.back()["on"].boolValue();
        });
    };

    {
        SCOPED_TRACE("let go before the answer");
        toast->removeFromSuperview();
        camsim->control(kCamera, Value::dict({ { "holdAnswers", "talk.start" } }));
        auto press = UITestDriver::touchDown(*point);
        ASSERT_TRUE(press);
        ASSERT_TRUE(camsim->pump([&] { return camsim->control(kCamera, Value::dict())["held"].intValue() > 0; }));
        settle();
        ASSERT_TRUE(page->presenter()->isTalking()) << "asked for: it counts as talking";
        ASSERT_TRUE(page->micLoadingView());
        UITestDriver::touchUp(*press);
        idle();
        EXPECT_FALSE(page->micAnimateView());
        settle();
        EXPECT_FALSE(toastShown()) << "the stop is the user's own, no failure to tell";
        EXPECT_FALSE(page->micAnimateView());
        camsim->control(kCamera, Value::dict({ { "releaseAnswers", -7 } }));
        settle();
    }
    {
        SCOPED_TRACE("the press taken away");
        auto press = UITestDriver::touchDown(*point);
        ASSERT_TRUE(press);
        ASSERT_TRUE(until([&] { return page->presenter()->isTalking() && page->micAnimateView(); }));
        page->micBtn()->sendActionsForControlEvents(UIControlEventTouchCancel);
        idle();
        EXPECT_FALSE(page->micAnimateView());
        ASSERT_TRUE(talkOff());
        UITestDriver::touchUp(*press);
    }
    {
        SCOPED_TRACE("a new press while talking");
        auto press = UITestDriver::touchDown(*point);
        ASSERT_TRUE(press);
        ASSERT_TRUE(until([&] { return page->presenter()->isTalking() && page->micAnimateView(); }));
        std::size_t starts = talksOn();
        page->micLongPressActionStart();
        EXPECT_FALSE(page->presenter()->isTalking()) << "the press stops the talk, it starts none";
        ASSERT_TRUE(talkOff());
        EXPECT_EQ(talksOn(), starts);
        UITestDriver::touchUp(*press);
        idle();
        EXPECT_FALSE(page->micAnimateView());
    }
    EXPECT_FALSE(toastShown());
}

// A one-way talk whose camera goes silent: the link's end stops the talk,
// and the release after it gives no tool back to a camera not connected.
TEST_F(FisheyeTalkWorldTest, AfterATalkOnALostLinkTheToolsStayOff)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return page->micBtn()->isEnabled() && page->statusView()->isHidden(); }));
    auto point = UITestDriver::tapPointOfView(*page->micBtn());
    ASSERT_TRUE(point);
    auto press = UITestDriver::touchDown(*point);
    ASSERT_TRUE(press);
    ASSERT_TRUE(until([&] { return page->presenter()->isTalking() && page->micAnimateView(); }));
    camsim->control(kCamera, Value::dict({ { "disconnect", true } }));
    // A silent camera sends no picture: the screen is judged without
    // waiting out settle()'s bound for two more of them.
    auto settleSilent = [&] {
        testsupport::settleScreen();
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    };
    ASSERT_TRUE(until([&] {
        settleSilent();
        return page->presenter()->connectState() != JVCameraConnectStateConnected;
    }, 30)) << "the camera's silence ends its link";
    EXPECT_FALSE(page->presenter()->isTalking());
    EXPECT_FALSE(page->micAnimateView());
    UITestDriver::touchUp(*press);
    settleSilent();
    for (const auto& b : { page->recordBtn(), page->definitionBtn(), page->soundBtn(), page->snapBtn(), page->fullScreenBtn() })
        EXPECT_FALSE(b->isEnabled()) << b->accessibilityIdentifier();
    camsim->control(kCamera, Value::dict({ { "reconnect", true } }));
}
