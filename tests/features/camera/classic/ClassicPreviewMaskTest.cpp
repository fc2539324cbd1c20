// The controls over the classic panel's video: the sound, talk and
// definition handshakes, the signal label's texts, pinch steps, a swipe
// and its stop, the toolbar's order, what setAllButtonEnable leaves
// working, the full-screen look and the tap that slides the controls.

#include <gtest/gtest.h>

#include "features/camera/classic/JVCameraPreviewMaskView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// Two pictures with the same pixels (lookups by name make new objects).
bool samePicture(const UIImagePtr& a, const UIImagePtr& b)
{
    // A missing picture matches nothing, not even another missing one. Comparing the sizes first
    // keeps the pixel loop inside both pictures.
    if (!a || !b || a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight())
        return false;
    for (int y = 0; y < a->pixelHeight(); ++y)
        for (int x = 0; x < a->pixelWidth(); ++x)
            if (a->pixelAt(x, y) != b->pixelAt(x, y))
                return false;
    return true;
}

// Plays the mask's owner: it gives one prepared answer to the mute, mic and HD questions and notes
// what reached it.
struct Owner : JVCameraPreviewMaskViewDelegate {
    // Three cases matter here: true means the owner started something, false means it refused, and
    // nullopt means it gave no answer. The value stays until a test sets another.
    std::optional<bool> answer;
    std::vector<std::string> calls;
    // Kept apart from `calls`, so pinches leave the recorded order of taps and swipes untouched.
    std::vector<double> pinches;
    std::optional<bool> maskViewShouldStartMuteLoading(JVCameraPreviewMaskView&) override { return ask("mute"); }
    std::optional<bool> maskViewShouldStartMicLoading(JVCameraPreviewMaskView&) override { return ask("mic"); }
    std::optional<bool> maskViewShouldStartHDLoading(JVCameraPreviewMaskView&) override { return ask("hd"); }
    void maskView_swipeStart(JVCameraPreviewMaskView&, unsigned d) override { calls.push_back("swipe " + std::to_string(d)); }
    void maskViewSwipeStop(JVCameraPreviewMaskView&) override { calls.push_back("stop"); }
    void maskView_pinchWithScale(JVCameraPreviewMaskView&, double s) override { pinches.push_back(s); }
    void maskViewDidTap(JVCameraPreviewMaskView&) override { calls.push_back("tap"); }
    std::optional<bool> ask(const char* what)
    {
        // Noted before answering, so a refused or unanswered request still counts as having
        // reached the owner.
        calls.push_back(what);
        return answer;
    }
};

struct ClassicPreviewMask : alert_test::AlertTest {
    void SetUp() override
    {
        // The base goes first because `window`, used below, comes from it.
        AlertTest::SetUp();
        mask = std::make_shared<JVCameraPreviewMaskView>(CGRect { 0, 0, 375, 211 });
        mask->setDelegate(owner);
        window->addSubview(mask);
        // Lays the mask out at once, so tests can read frames measured against its 375 by 211
        // size.
        window->layoutIfNeeded();
    }
    void TearDown() override
    {
        mask->removeFromSuperview();
        mask.reset();
        AlertTest::TearDown();
    }
    // Built with the fixture, before SetUp hands it to the mask, and held here for the whole test.
    // Each test gets a new fixture, so its records start empty.
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<JVCameraPreviewMaskView> mask;
};

TEST_F(ClassicPreviewMask, ToolbarHandshakesKeepTheSpinnerOnlyWhenTheOwnerStartedSomething)
{
    struct Case {
        const char* name;
        std::optional<bool> answer;
        bool spinning;
    };
    const Case cases[] = { { "started", true, true }, { "refused", false, false }, { "unanswered", std::nullopt, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner->answer = c.answer;
        // Setting the three states again ends the spinners left by the "started" round; otherwise
        // the next round's taps would be swallowed. It also fixes the looks to return to: muted is
        // state 1, mic off and SD are state 2.
        mask->setMuted(true);
        mask->setMicOn(false);
        mask->setHD(false);
        mask->muteAction();
        mask->micAction();
        mask->hdAction();
        // The number is the button's state before the tap. A started request moves it to 0, the
        // spinner's state; for the other two answers it must still be 1 or 2.
        for (const auto& [button, before] : { std::pair { mask->muteButton(), 1u }, { mask->micButton(), 2u }, { mask->hdButton(), 2u } }) {
            EXPECT_EQ(button->loadingState(), c.spinning ? 0u : before);
            EXPECT_EQ(button->isSpinning(), c.spinning);
        }
    }
    // A tap while the spinner shows never reaches the owner.
    owner->answer = true;
    mask->setMuted(false);
    // Drops the nine questions noted by the loop above, three for each of its three rounds, so
    // that one entry below means one tap got through.
    owner->calls.clear();
    mask->muteAction();
    mask->muteAction();
    EXPECT_EQ(owner->calls, (std::vector<std::string> { "mute" }));
    // The owner's new state ends the spinner.
    mask->setMuted(true);
    EXPECT_EQ(mask->muteButton()->loadingState(), 1u);
    EXPECT_FALSE(mask->muteButton()->isSpinning());
}

TEST_F(ClassicPreviewMask, DefinitionShowsItsTitleAndOnlyTheSpinnerWhileItWaits)
{
    mask->setHD(true);
    window->layoutIfNeeded();
    // The same label object is followed through the whole test. Its superview tells whether the
    // title is on the button, which its text alone would not.
    auto title = mask->hdButton()->titleLabel();
    EXPECT_EQ(title->text(), "HD");
    EXPECT_EQ(title->superview().get(), mask->hdButton().get());
    owner->answer = false;
    mask->hdAction();
    EXPECT_EQ(title->text(), "HD") << "a refused switch keeps the old title";
    owner->answer = true;
    mask->hdAction();
    EXPECT_EQ(title->superview(), nullptr) << "state 0 has no title: the spinner alone";
    // The new definition ends the wait: it puts the label back on the button with the other title.
    mask->setHD(false);
    EXPECT_EQ(title->text(), "SD");
    EXPECT_EQ(title->superview().get(), mask->hdButton().get());
}

TEST_F(ClassicPreviewMask, SignalTextsInDecibelsOrPercentAndNoneAtTheTop)
{
    struct Case {
        std::int64_t value;
        std::optional<std::string> text;
    };
    // The values sit on the borders: 0 still reads as decibels, 1 is the first percentage, 98 the
    // last, and from 99 there is no text.
    const Case cases[] = { { -55, "-55dBm" }, { 0, "0dBm" }, { 1, "1%" }, { 57, "57%" }, { 98, "98%" }, { 99, std::nullopt },
        { 100, std::nullopt } };
    for (const auto& c : cases)
        EXPECT_EQ(JVCameraPreviewMaskView::signalString(c.value), c.text) << c.value;

    // Showing has to be on before the value arrives, since it is setSignal that writes the label.
    mask->setShowSignal(true);
    mask->setSignal(-55);
    std::string shown = jv_localized("ipc_panel_netstatus_signal") + " : -55dBm";
    EXPECT_EQ(mask->infoLabel()->text(), shown);
    CGRect info = mask->infoLabel()->frame();
    // The label's right edge lies 8 points inside the mask's 375, at 367, however wide the text
    // is.
    EXPECT_DOUBLE_EQ(info.origin.x + info.size.width, 375 - 8);
    mask->setSignal(100);
    EXPECT_EQ(mask->infoLabel()->text(), shown) << "99 and up leave the label as it was";
    mask->setShowSignal(false);
    mask->setSignal(57);
    // The value is kept even while the signal is hidden; only the label stays behind, still
    // reading -55dBm.
    EXPECT_EQ(mask->signal(), 57);
    mask->setShowSignal(true);
    EXPECT_EQ(mask->infoLabel()->text(), shown) << "showing again does not refresh by itself";
}

TEST_F(ClassicPreviewMask, PinchesReportTheirStepAndASwipeItsStopOnce)
{
    using State = UIGestureRecognizerState;
    // The scales passed in count from the start of the pinch, while the owner gets 1 plus the
    // change since the last report: 1.2 then 1.5 gives 1 + 0.3 = 1.3, not the ratio 1.25. The 1.1
    // at Began does not move the starting point, so the first report is 1.2.
    mask->pinchAction(State::Began, 1.1);
    mask->pinchAction(State::Changed, 1.2);
    mask->pinchAction(State::Changed, 1.5);
    mask->pinchAction(State::Ended, 1.5);
    // No Began comes before this change, so it is the Ended above that resets the step. Measured
    // from 1.5 the report would have been 0.3.
    mask->pinchAction(State::Changed, 0.8);
    mask->pinchAction(State::Cancelled, 0.8);
    ASSERT_EQ(owner->pinches.size(), 3u) << "only changes report";
    EXPECT_DOUBLE_EQ(owner->pinches[0], 1.2);
    EXPECT_DOUBLE_EQ(owner->pinches[1], 1.3);
    EXPECT_DOUBLE_EQ(owner->pinches[2], 0.8) << "a new pinch starts from 1";

    mask->pressAction(State::Ended);
    EXPECT_TRUE(owner->calls.empty()) << "a touch without a swipe sends nothing";
    for (State end : { State::Ended, State::Cancelled, State::Failed }) {
        owner->calls.clear();
        mask->swipeAction(2);
        mask->pressAction(State::Changed);
        EXPECT_EQ(owner->calls, (std::vector<std::string> { "swipe 2" })) << "the finger is still down";
        mask->pressAction(end);
        // The second end finds no swipe under way and adds nothing. The next round's swipe makes a
        // stop possible again.
        mask->pressAction(end);
        EXPECT_EQ(owner->calls, (std::vector<std::string> { "swipe 2", "stop" }));
    }
}

TEST_F(ClassicPreviewMask, ToolbarOrderEnablingAndTheFullScreenLook)
{
    // The round trip is what sets the order: showing the talk button puts it at the end of the
    // toolbar instead of its former place.
    mask->hideMicButton(true);
    mask->hideMicButton(false);
    auto items = mask->toolBar()->subviews();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].get(), mask->hdButton().get());
    EXPECT_EQ(items[2].get(), mask->micButton().get()) << "shown again, talk goes after HD";

    mask->setAllButtonEnable(false);
    EXPECT_FALSE(mask->muteButton()->isEnabled());
    EXPECT_FALSE(mask->fullScreenButton()->isEnabled());
    // Back and play are outside what the switch turns off, so the user can still leave the page.
    EXPECT_TRUE(mask->backButton()->isEnabled());
    EXPECT_TRUE(mask->playButton()->isEnabled());

    mask->setMuted(false);
    mask->setFullScreen(true);
    EXPECT_TRUE(samePicture(mask->muteButton()->imageView()->image(), jv_ipc_panel_imageNamed("jv_camera_landscape_soundOn")));
    // Shows that the two sound pictures really differ; if they were alike, the check above would
    // pass with the wrong one.
    EXPECT_FALSE(samePicture(mask->muteButton()->imageView()->image(), jv_ipc_panel_imageNamed("jv_camera_soundOn_icon")));
    EXPECT_TRUE(mask->fullScreenButton()->isHidden());
    EXPECT_FALSE(mask->backButton()->isHidden());
    mask->setFullScreen(false);
    // The portrait picture returns without another setMuted: changing the full-screen state is
    // enough to choose it.
    EXPECT_TRUE(samePicture(mask->muteButton()->imageView()->image(), jv_ipc_panel_imageNamed("jv_camera_soundOn_icon")));
}

TEST_F(ClassicPreviewMask, FullScreenTapsSlideTheControlsAwayAndBack)
{
    mask->tapAction();
    EXPECT_EQ(mask->backButton()->frame().origin.y, 0) << "outside full screen a tap only reaches the owner";
    mask->setFullScreen(true);
    // Puts the controls at their full-screen places before the tap, so the slide starts from
    // there.
    window->layoutIfNeeded();
    mask->tapAction();
    settle();
    EXPECT_LT(mask->backButton()->frame().origin.y, 0);
    // The toolbar's top now lies on the mask's bottom edge, 211, so all of it is below the
    // picture. Back, its bottom edge is at 211 again.
    EXPECT_DOUBLE_EQ(mask->toolBar()->frame().origin.y, 211);
    mask->tapAction();
    settle();
    EXPECT_DOUBLE_EQ(mask->backButton()->frame().origin.y, 0);
    EXPECT_DOUBLE_EQ(mask->toolBar()->frame().origin.y + mask->toolBar()->frame().size.height, 211);
    // One tap outside full screen and two inside: the owner hears of a tap whether or not the
    // controls move.
    EXPECT_EQ(std::count(owner->calls.begin(), owner->calls.end(), "tap"), 3);
}

} // namespace

// The toolbar's button: one look per state, the spinner for state 0 in
// the style it was given, and empty registrations ignored.
TEST_F(ClassicPreviewMask, ALoadingButtonShowsEachStatesLookAndItsSpinnerInItsStyle)
{
    auto button = std::make_shared<JVLoadingButton>();
    window->addSubview(button);
    // True only for a direct child of the button, which is how the checks below tell a shown part
    // from one taken off.
    auto contains = [&](const std::shared_ptr<UIView>& v) { return v && v->superview().get() == button.get(); };
    auto on = jv_ipc_panel_imageNamed("jv_camera_soundOn_icon");
    auto off = jv_ipc_panel_imageNamed("jv_camera_soundOff_icon");
    button->setImage_forLoadingState(on, 1);
    button->setImage_forLoadingState(off, 2);
    // Empty values are tried both ways: the nil image and nil colour follow real ones for state 1
    // and must not replace them, while the empty title for state 2 must not create an entry.
    button->setImage_forLoadingState(nullptr, 1);
    button->setTitle_forLoadingState("Sound", 1);
    button->setTitle_forLoadingState("", 2);
    auto red = UIColor::redColor();
    button->setTitleColor_forLoadingState(red, 1);
    button->setTitleColor_forLoadingState(nullptr, 1);
    // What was registered, by state: the empty ones left out.
    EXPECT_EQ(button->images().size(), 2u);
    EXPECT_EQ(button->titles(), (std::map<unsigned, std::string> { { 1, "Sound" } }));
    ASSERT_EQ(button->titleColors().size(), 1u);
    EXPECT_EQ(button->titleColors().at(1), red);
    EXPECT_EQ(button->loadingStyle(), UIActivityIndicatorViewStyle::White) << "white until told";
    button->setLoadingStyle(UIActivityIndicatorViewStyle::Gray);
    EXPECT_EQ(button->loadingStyle(), UIActivityIndicatorViewStyle::Gray);
    EXPECT_EQ(button->loadingView()->style(), UIActivityIndicatorViewStyle::Gray) << "the spinner takes the style";

    struct Case {
        unsigned state;
        UIImagePtr image;
        const char* title;
    };
    // State 1 comes round again after the spinner, to show that the picture and title return once
    // state 0 has taken them off. State 2 has a picture but no title.
    for (const auto& c : { Case { 1, on, "Sound" }, Case { 2, off, nullptr }, Case { 0, nullptr, nullptr }, Case { 1, on, "Sound" } }) {
        SCOPED_TRACE(c.state);
        button->setLoadingState(c.state);
        EXPECT_EQ(button->isSpinning(), c.state == 0);
        EXPECT_EQ(contains(button->loadingView()), c.state == 0);
        EXPECT_EQ(contains(button->imageView()), bool(c.image));
        if (c.image) {
            EXPECT_TRUE(samePicture(button->imageView()->image(), c.image)) << "a nil image did not replace the first";
        }
        EXPECT_EQ(contains(button->titleLabel()), bool(c.title));
        if (c.title) {
            EXPECT_EQ(button->titleLabel()->text(), c.title);
            EXPECT_EQ(button->titleLabel()->textColor(), red) << "a nil colour did not replace the first";
        }
    }
    // This button was added by the test itself, and TearDown takes only the mask off the window.
    button->removeFromSuperview();
}
