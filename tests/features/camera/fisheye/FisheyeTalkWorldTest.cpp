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
