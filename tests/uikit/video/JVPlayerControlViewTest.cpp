// The player overlay: times as "%02lu:%02lu:%02lu", event names, the
// target-action registry, what each touch sends, the display states, and
// the ten-second auto-hide of full screen on the manual clock.
#include <gtest/gtest.h>

#include "tests/support/AppResources.h"
#include "tests/uikit/video/VideoTestSupport.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/video/JVPlayerControlButton.h"
#include "uikit/video/JVPlayerControlView.h"
#include "uikit/video/JVPlayerSlider.h"

namespace {

// A target that writes down what it heard.
struct Listener {
    std::vector<std::string> heard;
    std::vector<Value> values;
    int plain { 0 };
    // The event name and its value sit one level down, inside the user info, while the sender sits
    // at the top of the parameters. The sender check runs on each delivery, so every test that
    // uses this listener also proves who sent the event.
    void onEvent(const Value& params)
    {
        heard.push_back(params[kActionParamUserInfo][kActionParamEvent].stringValue());
        values.push_back(params[kActionParamUserInfo][kActionParamValue]);
        EXPECT_TRUE(params[kActionParamSender].objectAs<JVPlayerControlView>()) << "the sender is the overlay";
    }
    // Counts deliveries of an action registered without a parameter. It leaves heard alone, so the
    // two counts can be checked apart.
    void onPlain() { ++plain; }
};

// Gives each test a fresh overlay in the base fixture's window, with one listener already
// registered for all the events.
struct Overlay : video_test::WindowTest {
    void SetUp() override
    {
        // The base comes first, because the window it sets up takes the overlay two lines below.
        WindowTest::SetUp();
        overlay = JVPlayerControlView::create(CGRect::make(0, 0, 375, 211));
        window->addSubview(overlay);
        listener = std::make_shared<Listener>();
        // 0x1ff is the nine bits from 1 to 256, one for each named event, so the order in heard is
        // the full order of what the overlay sent.
        overlay->addTarget(listener, "onEvent:", &Listener::onEvent, 0x1ff);
    }
    std::shared_ptr<JVPlayerControlView> overlay;
    // The fixture has to hold the listener for the whole test: the registry does not keep its
    // targets alive, and one that is gone hears nothing.
    std::shared_ptr<Listener> listener;
};

} // namespace

// Fractions are cut, not rounded, and a negative time reads as zero. 3725.9 is 1 hour, 2 minutes
// and 5 seconds. Two digits are a minimum width, so 360000 seconds give 100 hours in three digits.
TEST(JVPlayerControlTime, WholeSecondsWithHoursAlwaysShown)
{
    struct Case {
        double seconds;
        const char* text;
    } cases[] = { { 0, "00:00:00" }, { 9.9, "00:00:09" }, { 75, "00:01:15" }, { 3725.9, "01:02:05" }, { 360000, "100:00:00" },
        { -3, "00:00:00" } };
    for (const auto& c : cases)
        EXPECT_EQ(JVPlayerControlView::formattedTime(c.seconds), c.text) << c.seconds;
}

// The name is found by exact value: 3 is play and pause together and gets the empty text, as do 0
// and 512, the first bit past the last event.
TEST(JVPlayerControlEvents, OneBitNamesOneEvent)
{
    struct Case {
        unsigned event;
        const char* name;
    } cases[] = { { 1, "play" }, { 2, "pause" }, { 4, "seek" }, { 8, "repeat" }, { 16, "full" }, { 32, "shrink" }, { 64, "back" },
        { 128, "show" }, { 256, "hide" }, { 3, "" }, { 0, "" }, { 512, "" } };
    for (const auto& c : cases)
        EXPECT_EQ(playerControlEventString(c.event), c.name) << c.event;
}

TEST_F(Overlay, TheRegistryKeysByTheMaskGivenAndSkipsTargetsThatAreGone)
{
    // This local pointer is the only owner, so the reset further down really ends the target.
    auto both = std::make_shared<Listener>();
    overlay->addTarget(both, "onEvent:", &Listener::onEvent, JVPlayerControlEventPlay | JVPlayerControlEventPause);
    overlay->addTarget(both, "onEvent:", &Listener::onEvent, JVPlayerControlEventPlay | JVPlayerControlEventPause);
    overlay->addTarget(both, "onPlain", &Listener::onPlain, JVPlayerControlEventBack);
    EXPECT_EQ(overlay->actionsForTarget(both, 3), std::set<std::string> { "onEvent:" }) << "stored once";
    // Lookup and delivery match differently. A lookup wants the same mask that was registered, so
    // 1 does not find key 3, while a sent event reaches each key it shares a bit with.
    EXPECT_TRUE(overlay->actionsForTarget(both, 1).empty()) << "a key is the whole mask";
    EXPECT_EQ(overlay->allControlEvents(), 0x1ffu);
    // The fixture's listener and this one. A target registered under two keys counts once.
    EXPECT_EQ(overlay->allTargets().size(), 2u);

    overlay->sendActionsForControlEvents(JVPlayerControlEventPlay);
    overlay->sendActionsForControlEvents(JVPlayerControlEventPause);
    overlay->sendActionsForControlEvents(JVPlayerControlEventBack);
    // One play and one pause. Had the repeated registration been stored again, there would be
    // four.
    EXPECT_EQ(both->heard.size(), 2u);
    EXPECT_EQ(both->plain, 1) << "an action without a parameter";
    // Sent without user info: the actions get an empty one.
    EXPECT_EQ(both->heard[0], "");

    // A mask that shares no bit with a key changes nothing.
    overlay->removeTarget(both, "onEvent:", 512);
    EXPECT_EQ(overlay->actionsForTarget(both, 3), std::set<std::string> { "onEvent:" });
    // Pause is only one bit of key 3, but sharing it is enough: the action goes from the whole
    // key, so play no longer reaches this target either.
    overlay->removeTarget(both, "onEvent:", JVPlayerControlEventPause);
    EXPECT_TRUE(overlay->actionsForTarget(both, 3).empty());
    EXPECT_EQ(overlay->allControlEvents(), 0x1ffu) << "keys stay";

    both.reset();
    EXPECT_EQ(overlay->allTargets().size(), 1u);
    overlay->sendActionsForControlEvents(JVPlayerControlEventBack);
    // Play, pause and back from above plus this last back. The target that is gone neither
    // receives it nor disturbs the delivery to the one that remains.
    EXPECT_EQ(listener->heard.size(), 4u);
}

TEST_F(Overlay, TouchesSendTheirEventsWithTheirValues)
{
    overlay->setTotalTime(100);
    // A new overlay does not count as paused, so the first tap sends pause and the second play.
    overlay->startButtonTapped();
    overlay->startButtonTapped();
    overlay->backButtonTapped();
    // Each full-screen tap also shows the controls, and that event comes first: show, full, then
    // show, shrink.
    overlay->fullScreenButtonTapped();
    overlay->fullScreenButtonTapped();
    // Setting the value in code sends nothing. The seek comes from the handler called next, which
    // stands for the slider's own report.
    overlay->videoSlider()->setValue(0.25f);
    overlay->sliderValueChanged();
    // Finishing is silent too, but it changes the next start tap from pause into repeat.
    overlay->setFinished(true);
    overlay->startButtonTapped();
    EXPECT_EQ(listener->heard, (std::vector<std::string> { "pause", "play", "back", "show", "full", "show", "shrink", "seek", "repeat" }));
    EXPECT_EQ(listener->values[0], Value(false));
    EXPECT_EQ(listener->values[1], Value(true));
    EXPECT_EQ(listener->values[2], Value("")) << "back carries the empty text";
    // Index 7 is the seek, since the two show events take places of their own. It carries seconds,
    // not a share: 0.25 of 100 is 25.
    EXPECT_DOUBLE_EQ(listener->values[7].doubleValue(), 25.0);
    EXPECT_EQ(overlay->currentTimeLabel()->text(), "00:00:25");
    EXPECT_FALSE(overlay->isFinished()) << "repeat clears finished";
}

TEST_F(Overlay, DisplayStatesAndProgress)
{
    // Loading already counts as on for the start button, and the spinner takes the place of the
    // centre play button.
    overlay->startLoading();
    EXPECT_TRUE(overlay->startButton()->isOn());
    EXPECT_TRUE(overlay->playButton()->isHidden());
    EXPECT_FALSE(overlay->loadingView()->isHidden());
    EXPECT_TRUE(overlay->loadingView()->isAnimating());
    // Ending the load does not start playback: the overlay goes back to its off look, with the
    // centre play button visible.
    overlay->stopLoading();
    EXPECT_FALSE(overlay->startButton()->isOn());
    EXPECT_FALSE(overlay->playButton()->isHidden());
    EXPECT_TRUE(overlay->loadingView()->isHidden());
    overlay->startPlay();
    EXPECT_TRUE(overlay->playButton()->isHidden());
    overlay->setFinished(true);
    EXPECT_FALSE(overlay->repeatButton()->isHidden());
    EXPECT_FLOAT_EQ(overlay->videoSlider()->value(), 1.0f);

    // No total: no progress, whatever the elapsed time.
    overlay->setTotalTime(0);
    overlay->setCurrentTime(50);
    EXPECT_FLOAT_EQ(overlay->progress(), 0.0f);
    // The elapsed 50 was kept while the total was 0, so giving a total is enough to work out the
    // share again: 50 / 200 = 0.25.
    overlay->setTotalTime(200);
    EXPECT_FLOAT_EQ(overlay->progress(), 0.25f);
    // 500 / 200 would be 2.5, so the share is held at 1.
    overlay->setCurrentTime(500);
    EXPECT_FLOAT_EQ(overlay->progress(), 1.0f);
    overlay->setBufferTime(50);
    EXPECT_FLOAT_EQ(overlay->bufferProgress(), 0.25f);
    EXPECT_EQ(overlay->totalTimeLabel()->text(), "00:03:20");
}

TEST(JVPlayerControlButtonStates, EachStateShowsItsOwnPictureAndAMissingOneChangesNothing)
{
    // The two pictures differ in size as well as colour, with one value per pixel: 10 x 10 = 100
    // and 12 x 8 = 96. The size shows in the frame check below.
    auto play = UIImage::imageWithPixels(10, 10, std::vector<std::uint32_t>(100, 0xFFCC3333));
    auto pause = UIImage::imageWithPixels(12, 8, std::vector<std::uint32_t>(96, 0xFF3333CC));
    auto button = UIView::make<JVPlayerControlButton>(CGRect::make(0, 0, 40, 40));
    EXPECT_FALSE(button->isOn());
    EXPECT_FALSE(button->imageForState(UIControlStateNormal)) << "nothing given yet";
    button->setImage_forPlayerControlState(play, JVPlayerControlButton::Off);
    EXPECT_EQ(button->imageForState(UIControlStateNormal), play);
    button->setOn(true);
    EXPECT_EQ(button->controlState(), 1u);
    // The on state does not fall back to the off picture. Until it has one of its own, the button
    // shows none.
    EXPECT_FALSE(button->imageForState(UIControlStateNormal)) << "no picture for on yet";
    button->setImage_forPlayerControlState(pause, JVPlayerControlButton::On);
    EXPECT_EQ(button->imageForState(UIControlStateNormal), pause);
    button->setImage_forPlayerControlState(nullptr, JVPlayerControlButton::On);
    EXPECT_EQ(button->imageForState(UIControlStateNormal), pause) << "a missing picture is ignored";
    button->layoutIfNeeded();
    // Centred in 40 x 40: (40 - 12) / 2 = 14 and (40 - 8) / 2 = 16.
    EXPECT_EQ(button->imageView()->frame(), CGRect::make(14, 16, 12, 8)) << "its own size, centred";
    button->setOn(false);
    EXPECT_EQ(button->controlState(), 0u);
    EXPECT_EQ(button->imageForState(UIControlStateNormal), play);
}

TEST_F(Overlay, APauseShowsTheCentrePlayButtonWhichResumesAndHidingTakesTheSevenBarControls)
{
    // Loading first gives the pause something to undo: a running spinner and a start button that
    // is on.
    overlay->startLoading();
    overlay->startButtonTapped();
    EXPECT_TRUE(overlay->isPaused());
    EXPECT_FALSE(overlay->playButton()->isHidden());
    EXPECT_FALSE(overlay->startButton()->isOn()) << "the play picture";
    EXPECT_TRUE(overlay->loadingView()->isHidden()) << "a pause stops the spinner";
    EXPECT_FALSE(overlay->loadingView()->isAnimating());
    // The centre button is a second start button.
    overlay->playButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(overlay->isPaused());
    EXPECT_TRUE(overlay->playButton()->isHidden());
    EXPECT_TRUE(overlay->startButton()->isOn()) << "the pause picture";
    EXPECT_EQ(listener->heard, (std::vector<std::string> { "pause", "play" }));

    const std::vector<std::shared_ptr<UIView>> bar = { overlay->backButton(), overlay->titleLabel(), overlay->startButton(),
        overlay->currentTimeLabel(), overlay->videoSlider(), overlay->totalTimeLabel(), overlay->fullScreenButton() };
    // Hides first, then shows again. Neither pass may bring back the centre buttons, whose
    // visibility follows the play state and not the bar.
    for (bool showing : { false, true }) {
        SCOPED_TRACE(showing);
        overlay->setShowing(showing);
        EXPECT_EQ(overlay->isShowing(), showing);
        for (const auto& view : bar)
            EXPECT_EQ(view->isHidden(), !showing);
        EXPECT_TRUE(overlay->playButton()->isHidden()) << "the centre buttons are not the bar's";
        EXPECT_TRUE(overlay->repeatButton()->isHidden());
    }
    overlay->setFinished(true);
    overlay->playButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(listener->heard.back(), "repeat") << "while finished it repeats";
}

// Each icon button says what it does, in the app's words, and the two
// two-state ones say what a tap does now.
TEST_F(Overlay, EachIconButtonSaysWhatATapDoesNow)
{
    testsupport::ScopedAppResources resources;
    // The fixture's overlay was built before these resources were put in place, so a second one is
    // made while they are.
    auto rebuilt = JVPlayerControlView::create(CGRect::make(0, 0, 375, 211));
    EXPECT_EQ(rebuilt->backButton()->accessibilityLabel(), "Back");
    EXPECT_EQ(rebuilt->playButton()->accessibilityLabel(), "Play");
    EXPECT_EQ(rebuilt->repeatButton()->accessibilityLabel(), "Play again");
    EXPECT_EQ(rebuilt->startButton()->accessibilityLabel(), "Play");
    EXPECT_EQ(rebuilt->fullScreenButton()->accessibilityLabel(), "Full screen");
    rebuilt->startPlay();
    EXPECT_EQ(rebuilt->startButton()->accessibilityLabel(), "Pause");
    rebuilt->setFullScreen(true);
    EXPECT_EQ(rebuilt->fullScreenButton()->accessibilityLabel(), "Exit full screen");
    rebuilt->startButtonTapped();
    EXPECT_EQ(rebuilt->startButton()->accessibilityLabel(), "Play") << "paused: a tap plays";
}

TEST_F(Overlay, InFullScreenTheControlsHideAfterTenIdleSeconds)
{
    overlay->setFullScreen(false);
    EXPECT_EQ(listener->heard, std::vector<std::string> { "show" }) << "leaving full screen still shows";
    // Three times the full-screen delay, so a countdown running here by mistake would have shown
    // itself.
    clock->advance(30);
    EXPECT_TRUE(overlay->isShowing()) << "outside full screen they stay";

    overlay->setFullScreen(true);
    // Drops the show events so far, so the lists below begin with the first hide.
    listener->heard.clear();
    // Ten seconds exactly is still showing; the hide comes after that and no later than the
    // eleventh.
    clock->advance(10);
    EXPECT_TRUE(overlay->isShowing());
    clock->advance(1);
    EXPECT_FALSE(overlay->isShowing());
    EXPECT_TRUE(overlay->backButton()->isHidden());
    EXPECT_EQ(listener->heard, std::vector<std::string> { "hide" });

    // A tap shows them and the countdown starts again.
    overlay->overlayTapped();
    EXPECT_TRUE(overlay->isShowing());
    clock->advance(5);
    // A tap toggles: with the controls visible it hides them at once. The next tap shows them and
    // gets ten full seconds, not the five left from the earlier countdown.
    overlay->overlayTapped();
    EXPECT_FALSE(overlay->isShowing());
    overlay->overlayTapped();
    clock->advance(10);
    EXPECT_TRUE(overlay->isShowing());
    clock->advance(1);
    EXPECT_FALSE(overlay->isShowing());
    EXPECT_EQ(listener->heard, (std::vector<std::string> { "hide", "show", "hide", "show", "hide" }));
}

TEST_F(Overlay, TheBarLiesAlongTheBottomAndTheCentreButtonsInTheMiddle)
{
    // The insets depend on the screen, not on the overlay, which stays 375 x 211. They are the gap
    // under the bar, the back button's top outside full screen, and the left edge in full screen.
    struct Case {
        double screenW, screenH;
        double barInset, topInset, fullInset;
    } cases[] = { { 375, 812, 18, 44, 44 }, { 375, 667, 8, 20, 20 } };
    for (const auto& c : cases) {
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, c.screenW, c.screenH));
        // The pass before ended in full screen, so each case has to leave it first.
        overlay->setFullScreen(false);
        overlay->layoutIfNeeded();
        // 211 - 18 - 30 = 163 on the tall screen and 211 - 8 - 30 = 173 on the other.
        double barY = 211 - c.barInset - 30;
        EXPECT_EQ(overlay->startButton()->frame(), CGRect::make(20, barY, 30, 30)) << c.screenH;
        EXPECT_EQ(overlay->currentTimeLabel()->frame(), CGRect::make(50, barY, 50, 30));
        EXPECT_EQ(overlay->fullScreenButton()->frame(), CGRect::make(325, barY, 30, 30));
        EXPECT_EQ(overlay->totalTimeLabel()->frame(), CGRect::make(275, barY, 50, 30));
        // Fills the space between the two time labels with a gap of 6 on each side: from 100 + 6
        // to 275 - 6, so 163 wide. Its height of 20 is centred in the bar's 30, hence the 5.
        EXPECT_EQ(overlay->videoSlider()->frame(), CGRect::make(106, barY + 5, 275 - 100 - 12, 20));
        EXPECT_EQ(overlay->backButton()->frame(), CGRect::make(15, c.topInset, 40, 40)) << c.screenH;
        EXPECT_DOUBLE_EQ(overlay->playButton()->center().x, 375 / 2.0);
        EXPECT_DOUBLE_EQ(overlay->repeatButton()->center().y, 211 / 2.0);
        overlay->setFullScreen(true);
        overlay->layoutIfNeeded();
        // In full screen the screen's inset moves from the top to the left: the back button's top
        // is a fixed 15, and the start button lines up with the same left edge.
        EXPECT_EQ(overlay->backButton()->frame(), CGRect::make(c.fullInset, 15, 40, 40)) << c.screenH;
        EXPECT_EQ(overlay->startButton()->frame().minX(), c.fullInset);
    }
}
