// The camera tool bars: their row arithmetic, items and their dimmed
// disabled pictures, spinners that swallow taps, the talk pulse and the
// one-way talk badge, the
// loading buttons and the panel picture lookup.

#include <functional>
#include <vector>

#include "platform/uikit/animation/CAAnimationGroup.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/animation/CAPropertyAnimation.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/camera/CameraKitFixture.h"
#include "uikit/camera/toolbar/JVCameraControlBar.h"
#include "uikit/camera/toolbar/JVCameraLoadingButton.h"
#include "uikit/camera/toolbar/JVCameraOneWayTalkAnimatingView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/camera/toolbar/JVCameraToolBar.h"

using namespace camera_kit_test;

namespace {

// Target of the button actions in these tests. The callbacks append to taps, so a test reads from
// it which actions ran and in what order.
struct Page : NSObject {
    std::vector<std::string> taps;
};

// The 20 by 20 size matters: the frames expected of the stacked buttons follow from it, such as x
// = (80 - 20) / 2 = 30 in a button 80 wide.
UIImagePtr square(UIColorPtr colour = UIColor::whiteColor()) { return UIImage::imageWithColor(std::move(colour), { 20, 20 }); }

struct ToolBarTest : CameraKitTest {
    void SetUp() override
    {
        CameraKitTest::SetUp();
        page = std::make_shared<Page>();
    }
    // Appends n items to what the bar already holds; it clears nothing. The pictures alternate,
    // snapshot at even and record at odd indexes. The callback captures i by value, so "button 1"
    // names the second item of this call, and the numbering restarts at 0 with each call.
    template<class Bar> void fill(Bar& bar, int n)
    {
        for (int i = 0; i < n; ++i)
            bar.addItemWithImage(jv_ipc_panel_imageNamed(i % 2 ? "jv_camera_tool_record" : "jv_camera_tool_snapshot"), page,
                [i](Page& p) { p.taps.push_back("button " + std::to_string(i)); });
    }
    // A shared pointer held for the length of a test, so the target of the filled items stays
    // alive while their buttons are tapped.
    std::shared_ptr<Page> page;
};

} // namespace

TEST_F(ToolBarTest, AControlBarSpreadsSquareButtonsOverEqualCells)
{
    // Four cells of 375 / 4 = 93.75 each hold a 44 point square in their middle: the first starts
    // at (93.75 - 44) / 2 = 24.875 and the next ones 93.75 further on. These are whole eighths,
    // which a double holds exactly, so the positions can be compared without a tolerance.
    auto bar = std::make_shared<JVCameraControlBar>(CGRect::make(0, 0, 375, 44));
    fill(*bar, 4);
    bar->layoutIfNeeded();
    std::vector<double> xs;
    for (auto& b : bar->itemButtons()) {
        xs.push_back(b->frame().origin.x);
        EXPECT_EQ(b->frame().size, (CGSize { 44, 44 }));
    }
    EXPECT_EQ(xs, (std::vector<double> { 24.875, 118.625, 212.375, 306.125 }));
}

TEST_F(ToolBarTest, AToolBarRaisesItsMiddleButton)
{
    struct Case {
        int n;
        long middle;
        std::vector<double> xs;
    };
    // The middle index is (n - 1) / 2, so an even count raises the button left of the centre. The
    // raised button is 86 wide and the others share the rest: with five, (375 - 86) / 4 = 72.25,
    // so the raised one starts at 144.5 and the next at 144.5 + 86 = 230.5. With two, the single
    // other button takes all the remaining 289.
    for (const auto& c : { Case { 5, 2, { 0, 72.25, 144.5, 230.5, 302.75 } }, Case { 4, 1, { 0, 96.333333, 182.333333, 278.666667 } },
             Case { 2, 0, { 0, 86 } } }) {
        auto bar = std::make_shared<JVCameraToolBar>(CGRect::make(0, 0, 375, 86));
        fill(*bar, c.n);
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->middleIndex(), c.middle) << c.n;
        auto buttons = bar->itemButtons();
        for (int i = 0; i < c.n; ++i) {
            EXPECT_NEAR(buttons[std::size_t(i)]->frame().origin.x, c.xs[std::size_t(i)], 1e-5) << c.n << " #" << i;
            // Height alone is checked here; the widths follow from the neighbouring x positions
            // and from the right edge checked after the loop.
            EXPECT_EQ(buttons[std::size_t(i)]->frame().size.height, i == c.middle ? 86 : 69);
        }
        // The talk view has to follow the raised button wherever the item count puts it, since
        // with four items that is not the middle of the bar.
        EXPECT_EQ(bar->animatingView()->center(), buttons[std::size_t(c.middle)]->center());
        EXPECT_NEAR(buttons.back()->frame().maxX(), 375, 1e-9) << "the row fills the width";
    }
}

TEST_F(ToolBarTest, ItemsAreReplacedOrAppendedByIndexAndButtonsOutliveShorterLists)
{
    auto bar = std::make_shared<JVCameraControlBar>(CGRect::make(0, 0, 375, 44));
    fill(*bar, 2);
    auto extra = JVCameraToolBarButtonItem::itemWithImage(square(), page, [](Page& p) { p.taps.push_back("extra"); });
    // An index is accepted from 0 up to the count. Below 0 nothing happens, inside the list the
    // item is replaced, and the count itself appends, so the two items become three.
    bar->setItem_atIndex(extra, -1);
    EXPECT_EQ(bar->items().size(), 2u) << "-1 does nothing";
    bar->setItem_atIndex(extra, 2);
    EXPECT_EQ(bar->items().size(), 3u) << "the count appends";
    auto replacement = JVCameraToolBarButtonItem::itemWithImage(square(), page, [](Page& p) { p.taps.push_back("replaced"); });
    bar->setItem_atIndex(replacement, 0);
    EXPECT_EQ(bar->itemButtons()[0]->item(), replacement);
    // The list shrinks from three items to one, but the three buttons stay. Only button 0 is given
    // the new item; code that walks the buttons must therefore not take their number for the
    // number of items.
    bar->setItems({ extra });
    EXPECT_EQ(bar->itemButtons().size(), 3u) << "buttons are never removed";
    EXPECT_EQ(bar->itemButtons()[0]->item(), extra);
    EXPECT_NE(bar->itemButtons()[2]->item(), nullptr) << "the last keeps its previous item";
    // Both indexes lie outside the three buttons. There is nothing to compare afterwards: the
    // calls only have to return without touching a button that does not exist.
    bar->enableButton_atIndex(false, 7);
    bar->hideButton_atIndex(true, -2);
}

TEST_F(ToolBarTest, IndexedCallsReachOnlyTheirButtonOnEitherBar)
{
    using Call = std::function<void(JVCameraBaseToolBar&, long)>;
    using Probe = std::function<bool(const JVCameraToolBarButton&)>;
    // Each row pairs an indexed call with a probe for the one state it should change, so the same
    // loop can check hiding, disabling and spinning.
    const struct {
        const char* name;
        Call call;
        Probe changed;
    } calls[] = {
        { "hide", [](auto& bar, long i) { bar.hideButton_atIndex(true, i); }, [](auto& b) { return b.isHidden(); } },
        { "disable", [](auto& bar, long i) { bar.enableButton_atIndex(false, i); }, [](auto& b) { return !b.isEnabled(); } },
        { "spin", [](auto& bar, long i) { bar.startLoadingAtIndex(i); }, [](auto& b) { return b.isLoading(); } },
    };
    auto toolBar = std::make_shared<JVCameraToolBar>(CGRect::make(0, 0, 375, 86));
    auto controlBar = std::make_shared<JVCameraControlBar>(CGRect::make(0, 0, 375, 44));
    for (const auto& call : calls) {
        for (JVCameraBaseToolBar* bar : { static_cast<JVCameraBaseToolBar*>(toolBar.get()), static_cast<JVCameraBaseToolBar*>(controlBar.get()) }) {
            // With five buttons, 0, 2 and 4 are the first, the middle and the last, while -1 and 5
            // lie just outside. For those two no button number equals the index, so the check
            // below demands that no button changed.
            for (long index : { -1L, 0L, 2L, 4L, 5L }) {
                // Emptying the items leaves the buttons from the round before in place with their
                // state, so hidden, disabled and spinning are undone by hand. Without this a
                // button changed for index 0 would still look changed when index 2 is tried.
                bar->setItems({});
                for (auto& b : bar->itemButtons()) {
                    b->setHidden(false);
                    b->setEnabled(true);
                    b->stopLoading();
                }
                // The items are empty again at this point, so these five take the indexes 0 to 4
                // and the bar does not grow from round to round.
                fill(*bar, 5);
                call.call(*bar, index);
                auto buttons = bar->itemButtons();
                // All the buttons are probed, not only the target: for index 4 the buttons 0 to 3
                // must have stayed as they were.
                for (long i = 0; i < long(buttons.size()); ++i)
                    EXPECT_EQ(call.changed(*buttons[std::size_t(i)]), i == index)
                        << call.name << " #" << index << " on a " << bar->className() << ": button " << i;
            }
        }
    }
    toolBar->hideButton_atIndex(true, 1);
    toolBar->hideButton_atIndex(false, 1);
    EXPECT_FALSE(toolBar->itemButtons()[1]->isHidden()) << "a hidden button shows again";
}

TEST_F(ToolBarTest, AButtonMadeWithAnItemShowsEachStatesPictureTitleAndColour)
{
    // The item has no action, as this test never taps. Its red picture is overwritten below for
    // the normal state together with the other three.
    auto item = std::make_shared<JVCameraToolBarButtonItem>(square(UIColor::redColor()), page, nullptr);
    const struct {
        unsigned state;
        const char* title;
        UIColorPtr colour;
    } states[] = {
        { UIControlStateNormal, "Record", UIColor::whiteColor() },
        { UIControlStateHighlighted, "Recording…", UIColor::grayColor() },
        { UIControlStateSelected, "Stop", UIColor::redColor() },
        { UIControlStateDisabled, "Unavailable", UIColor::colorWithWhite(1, 0.1) },
    };
    for (const auto& s : states) {
        item->setImage_forState(square(s.colour), s.state);
        item->setTitle_forState(s.title, s.state);
        item->setTextColor_forState(s.colour, s.state);
    }
    item->setIdentifier("jarvo_ipc_record");
    // The item is complete before the button is made from it, so the first check covers what the
    // constructor alone takes over.
    auto button = std::make_shared<JVCameraToolBarButton>(CGRect::make(0, 0, 80, 80), item);
    // Run once after construction and once after a spinner, with the same expectations, so
    // anything the spinner fails to give back shows up under the second label.
    auto check = [&](const char* when) {
        for (const auto& s : states) {
            EXPECT_EQ(button->imageForState(s.state), item->imageForState(s.state)) << when << " " << s.title;
            EXPECT_EQ(button->titleForState(s.state), s.title) << when;
            EXPECT_EQ(button->titleColorForState(s.state), s.colour) << when << " " << s.title;
        }
        EXPECT_EQ(button->accessibilityIdentifier(), "jarvo_ipc_record") << when;
    };
    check("made");
    button->startLoading();
    // Each of the four states must be without a picture, since one left behind would show beside
    // the spinner as soon as the button changed to that state.
    for (const auto& s : states)
        EXPECT_EQ(button->imageForState(s.state), nullptr) << "spinning " << s.title;
    button->stopLoading();
    check("after the spinner");
    // These last steps look at the item only; the button is not asked again after the item
    // changes.
    item->setTextColor_forState(nullptr, UIControlStateSelected);
    EXPECT_EQ(item->textColorForState(UIControlStateSelected), nullptr) << "nil removes the colour";
    item->setTitle_forState(std::nullopt, UIControlStateSelected);
    EXPECT_EQ(item->titleForState(UIControlStateSelected), std::nullopt) << "nil removes the title";
}

TEST_F(ToolBarTest, AnItemDimsItsPictureWhenDisabledAndANilPictureStoresNone)
{
    auto item = std::make_shared<JVCameraToolBarButtonItem>(square(UIColor::redColor()), page, nullptr);
    auto disabled = item->imageForState(UIControlStateDisabled);
    ASSERT_TRUE(disabled);
    // The top byte of a pixel is its alpha, and 0.1 * 255 = 25.5, so the tolerance of 1 accepts
    // either rounding, 25 or 26.
    EXPECT_NEAR(double(disabled->pixelAt(10, 10) >> 24), 25.5, 1) << "alpha 0.1 of the normal picture";
    // With no normal picture there is nothing to dim, so the disabled state must be empty too
    // instead of holding a blank picture.
    auto bare = std::make_shared<JVCameraToolBarButtonItem>(nullptr, page, nullptr);
    EXPECT_EQ(bare->imageForState(UIControlStateNormal), nullptr);
    EXPECT_EQ(bare->imageForState(UIControlStateDisabled), nullptr);
    // The order matters: the disabled picture is set by hand first and the normal one is cleared
    // after it. Changing the normal picture must not derive the disabled one anew, which would
    // wipe out the blue one.
    item->setImage_forState(square(UIColor::blueColor()), UIControlStateDisabled);
    item->setImage_forState(nullptr, UIControlStateNormal);
    EXPECT_EQ(item->imageForState(UIControlStateNormal), nullptr);
    EXPECT_EQ(item->imageForState(UIControlStateDisabled)->pixelAt(10, 10) >> 24, 0xFFu) << "an explicit disabled picture stays as set";
}

TEST_F(ToolBarTest, TapsReachTheItemExceptWhileSpinningOrWhenItsTargetIsGone)
{
    auto bar = std::make_shared<JVCameraControlBar>(CGRect::make(0, 300, 375, 44));
    fill(*bar, 3);
    window->addSubview(bar);
    // The layout gives the buttons their frames before the first tap needs a place to land.
    bar->layoutIfNeeded();
    auto button = bar->itemButtons()[1];
    ASSERT_TRUE(UITestDriver::tapView(*button));
    // Started twice and stopped once on purpose: starts are not counted, so a single stop ends the
    // spinner and brings the pictures back.
    bar->startLoadingAtIndex(1);
    bar->startLoadingAtIndex(1);
    EXPECT_TRUE(button->isLoading());
    EXPECT_EQ(button->imageForState(UIControlStateNormal), nullptr);
    // The driver reports the tap as delivered even though the button is spinning. That the action
    // did not run shows only in the list of taps read further down.
    ASSERT_TRUE(UITestDriver::tapView(*button));
    bar->stopLoadingAtIndex(1);
    EXPECT_NE(button->imageForState(UIControlStateNormal), nullptr) << "the item's pictures are back";
    EXPECT_EQ(page->taps, (std::vector<std::string> { "button 1" })) << "the tap while spinning did nothing";

    auto gone = std::make_shared<Page>();
    bar->setItem_atIndex(JVCameraToolBarButtonItem::itemWithImage(square(), gone, [](Page& p) { p.taps.push_back("gone"); }), 0);
    // This drops the reference the test holds, after the item was made with that target and before
    // the tap, so the tap finds a button whose target has ended.
    gone.reset();
    ASSERT_TRUE(UITestDriver::tapView(*bar->itemButtons()[0]));
    EXPECT_EQ(page->taps.size(), 1u);
    bar->removeFromSuperview();
}

TEST_F(ToolBarTest, DisablingTheMiddleOrAllDimsTheTalkIcons)
{
    auto bar = std::make_shared<JVCameraToolBar>(CGRect::make(0, 0, 375, 86));
    // Five items put the raised button at index 2, so disabling index 1 has to leave the talk view
    // alone and disabling index 2 has to reach it.
    fill(*bar, 5);
    auto talk = bar->animatingView();
    bar->enableButton_atIndex(false, 1);
    EXPECT_TRUE(talk->isEnabled());
    bar->enableButton_atIndex(false, 2);
    EXPECT_FALSE(talk->isEnabled());
    EXPECT_DOUBLE_EQ(talk->micImageView()->tintColor()->alpha(), 0.1);
    // Enabling all must go through the middle button to the talk view as well, or the icons would
    // stay dimmed after the button itself works again.
    bar->enableAllButton(true);
    EXPECT_TRUE(talk->isEnabled());
    bar->enableAllButton(false);
    EXPECT_DOUBLE_EQ(talk->stopImageView()->tintColor()->alpha(), 0.1);
}

TEST_F(ToolBarTest, TalkingSwapsTheIconsAndSendsARingEverySecond)
{
    auto bar = std::make_shared<JVCameraToolBar>(CGRect::make(0, 500, 375, 86));
    fill(*bar, 5);
    window->addSubview(bar);
    bar->layoutIfNeeded();
    auto talk = bar->animatingView();
    bar->startTalkAnimating();
    // Both rings are added by the one start under the same key, each to its own layer. The delay
    // of the second lies in its begin time, not in a later call.
    auto first = talk->animateLayer1()->animationForKey("scale_opacity");
    auto second = talk->animateLayer2()->animationForKey("scale_opacity");
    ASSERT_TRUE(first && second);
    // No time is advanced between the start and this line, so the difference can be held to 1e-9.
    EXPECT_NEAR(second->beginTime() - CACurrentMediaTime(), 1, 1e-9) << "the second ring a second later";
    // Each ring is one group: its grow and its fade under the one key.
    for (const auto& ring : { first, second }) {
        auto group = std::dynamic_pointer_cast<CAAnimationGroup>(ring);
        ASSERT_TRUE(group);
        std::vector<std::string> paths;
        // The group's members are compared in order, the scale first and the opacity second; a
        // member that is not a basic animation would be left out of the list.
        for (const auto& member : group->animations())
            if (auto basic = std::dynamic_pointer_cast<CABasicAnimation>(member))
                paths.push_back(basic->keyPath());
        EXPECT_EQ(paths, (std::vector<std::string> { "transform.scale", "opacity" }));
        EXPECT_DOUBLE_EQ(group->duration(), 2);
    }
    // The swap of the icons takes 0.5 s, so 0.6 s is just past its end while the second ring, due
    // at 1 s, is still waiting.
    clock->advance(0.6);
    EXPECT_EQ(talk->micImageView()->superview(), nullptr) << "after 0.5 s the microphone is gone";
    EXPECT_EQ(talk->stopImageView()->frame(), talk->imageContainer()->bounds());
    // 0.6 s into the first ring's 2 s: fading from 0.4 to 0; the second has not left yet.
    EXPECT_NEAR(talk->animateLayer1()->presentationState().opacity, 0.4 * (1 - 0.6 / 2), 1e-6);
    // Until its begin time the second ring shows its layer's own opacity, which must be 0, or a
    // still ring would be seen during the first second.
    EXPECT_EQ(talk->animateLayer2()->presentationState().opacity, 0);
    // Now 1.1 s after the start: the second ring is 0.1 s into its run, which gives 0.4 * 0.95 =
    // 0.38. The picture compared below is taken at this moment, with both rings under way at
    // different sizes.
    clock->advance(0.5);
    EXPECT_NEAR(talk->animateLayer2()->presentationState().opacity, 0.4 * (1 - 0.1 / 2), 1e-6);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*bar, 1), kReferences, "tool_bar_talking_dark"));
    bar->stopTalkAnimating();
    // Stopping is also given time to swap the icons back before the stop picture is expected to be
    // gone.
    clock->advance(0.6);
    EXPECT_FALSE(talk->animateLayer1()->hasAnimations());
    EXPECT_FALSE(talk->animateLayer2()->hasAnimations());
    EXPECT_EQ(talk->stopImageView()->superview(), nullptr);
    bar->removeFromSuperview();
}

// The badge over the video while the microphone is held shows the one-way
// microphone itself, white on its dark disc, and pulses until stopped.
TEST_F(ToolBarTest, TheOneWayBadgeShowsTheOneWayMicrophoneAndPulsesUntilStopped)
{
    auto badge = std::make_shared<JVCameraOneWayTalkAnimatingView>(CGRect::make(100, 100, 60, 60));
    window->addSubview(badge);
    badge->layoutIfNeeded();
    auto mic = badge->micImageView()->image();
    ASSERT_TRUE(mic) << "the one-way microphone is in the bundle";
    // The badge's picture is compared by its pixel width with the one looked up by name; its
    // template mode is checked separately on the next line, since it is what lets a tint colour
    // the picture.
    EXPECT_EQ(mic->pixelWidth(), jv_ipc_panel_imageNamed("jv_camera_oneWay_mic")->pixelWidth());
    EXPECT_EQ(mic->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
    EXPECT_EQ(badge->micImageView()->superview(), badge->bgView());
    auto picture = ViewRenderer::snapshot(*badge, 1);
    // At scale 1 a pixel is a point, so (30, 30) is the centre of the 60 point badge and (30, 6)
    // lies 24 points straight above it. The low byte is one colour channel: near 255 where the
    // drawing is white, small where it is dark.
    std::uint32_t centre = picture->pixelAt(30, 30), corner = picture->pixelAt(30, 6);
    EXPECT_GT(centre & 0xFF, 0xC0u) << "the microphone is drawn white over the disc's middle";
    EXPECT_LT(corner & 0xFF, 0x60u) << "the disc around it stays dark";
    badge->start();
    auto first = badge->animateLayer1()->animationForKey("scale_opacity");
    auto second = badge->animateLayer2()->animationForKey("scale_opacity");
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(second->beginTime() - CACurrentMediaTime(), 1, 1e-9) << "the second ring a second later";
    // A quarter of the ring's 2 s has passed, so the opacity is 0.4 * 0.75 = 0.3.
    clock->advance(0.5);
    EXPECT_NEAR(badge->animateLayer1()->presentationState().opacity, 0.4 * (1 - 0.5 / 2), 1e-6);
    // Taking the ring's key away takes the whole ring: its fade too.
    badge->animateLayer1()->removeAnimationForKey("scale_opacity");
    EXPECT_FALSE(badge->animateLayer1()->hasAnimations());
    // The first layer has already lost its animation here while the second still has its own.
    // Stopping must cope with both.
    badge->stop();
    EXPECT_FALSE(badge->animateLayer1()->hasAnimations());
    EXPECT_FALSE(badge->animateLayer2()->hasAnimations());
    badge->start();
    EXPECT_TRUE(badge->animateLayer1()->hasAnimations()) << "a later start pulses again";
    badge->removeFromSuperview();
}

TEST_F(ToolBarTest, TheToolBarPicturedOnItsBackground)
{
    auto holder = std::make_shared<UIView>(CGRect::make(0, 0, 375, 96));
    holder->setBackgroundColor(JV_HexColor(0xF2F3F7));
    auto bar = std::make_shared<JVCameraToolBar>(CGRect::make(0, 10, 375, 86));
    bar->setBackgroundColor(UIColor::clearColor());
    fill(*bar, 5);
    // The background is a view of its own that the caller places. It goes into the holder before
    // the bar with the same frame, so it is drawn beneath, and the bar's clear colour lets it show
    // through.
    auto background = bar->backgroundView();
    background->setFrame(CGRect::make(0, 10, 375, 86));
    holder->addSubview(background);
    holder->addSubview(bar);
    window->addSubview(holder);
    holder->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*holder, 1), kReferences, "tool_bar_light"));
    holder->removeFromSuperview();
}

TEST_F(ToolBarTest, LoadingButtonsSaveTheirPicturesOrClearAndDisable)
{
    auto playback = std::make_shared<JVCameraLoadingButton>(CGRect::make(0, 0, 44, 44));
    auto normal = square(UIColor::redColor()), selected = square(UIColor::greenColor());
    // Pictures are set for two states only, so the test can tell what is saved and restored from a
    // state that never had one.
    playback->setImage(normal, UIControlStateNormal);
    playback->setImage(selected, UIControlStateSelected);
    playback->startLoading();
    EXPECT_EQ(playback->imageForState(UIControlStateNormal), nullptr);
    EXPECT_EQ(playback->imageForState(UIControlStateSelected), nullptr);
    EXPECT_TRUE(playback->indicatorView()->isAnimating());
    playback->stopLoading();
    EXPECT_EQ(playback->imageForState(UIControlStateNormal), normal);
    EXPECT_EQ(playback->imageForState(UIControlStateSelected), selected);
    EXPECT_EQ(playback->imageForState(UIControlStateHighlighted), nullptr) << "a state that only borrowed saves nothing";
    EXPECT_FALSE(playback->indicatorView()->isAnimating());

    auto function = std::make_shared<JVCameraFuncLoadingButton>(CGRect::make(0, 0, 44, 44));
    function->setImage(normal, UIControlStateNormal);
    function->startLoading();
    EXPECT_FALSE(function->isEnabled());
    EXPECT_EQ(function->imageForState(UIControlStateNormal), nullptr);
    EXPECT_FALSE(function->indecator()->isHidden());
    // While loading, this request is not carried out at once, so code that enables a whole row of
    // tools cannot make a busy button tappable.
    function->setEnabled(true);
    EXPECT_FALSE(function->isEnabled()) << "a page enabling its tools leaves a spinning one off";
    // This ends the loading but leaves the button disabled. Hiding the indicator and restoring the
    // picture do not depend on the value passed.
    function->stopLoadingWithEnabled(false);
    EXPECT_FALSE(function->isEnabled());
    EXPECT_TRUE(function->indecator()->isHidden());
    EXPECT_EQ(function->imageForState(UIControlStateNormal), normal) << "the picture comes back with the end of loading";
    // No loading is under way any more, yet the call still enables the button: the plain stop
    // amounts to a stop with enabled set to true.
    function->stopLoading();
    EXPECT_TRUE(function->isEnabled());
    function->layoutIfNeeded();
    EXPECT_EQ(function->indecator()->frame(), function->bounds());
    // A picture the page sets while loading (a record button turned to
    // stop) is the one that stays.
    auto other = square();
    function->startLoading();
    function->setImage(other, UIControlStateNormal);
    // The start put the earlier picture aside; the stop may restore it only if the state is still
    // empty, which here it is not.
    function->stopLoading();
    EXPECT_EQ(function->imageForState(UIControlStateNormal), other);
}

TEST_F(ToolBarTest, ATopImageButtonStacksItsPictureOverItsTitle)
{
    auto button = std::make_shared<JVTopImageButton>(CGRect::make(0, 0, 80, 100));
    button->setImage(square(), UIControlStateNormal);
    button->setTitle("Snapshot", UIControlStateNormal);
    button->layoutIfNeeded();
    // The picture is centred across the width, (80 - 20) / 2 = 30, and ends at 22 + 20 = 42. The
    // title starts at 58, which leaves 16 points between them.
    EXPECT_EQ(button->imageView()->frame(), CGRect::make(30, 22, 20, 20));
    EXPECT_EQ(button->titleLabel()->frame().minY(), 58);
    EXPECT_NEAR(button->titleLabel()->frame().midX(), 40, 0.5);
    button->setTitle("A title far wider than the button", UIControlStateNormal);
    button->layoutIfNeeded();
    // A long title is held to the button's 80 points. Zero lines means no limit on their number,
    // so the text wraps instead of being cut to one line.
    EXPECT_EQ(button->titleLabel()->frame().size.width, 80);
    EXPECT_EQ(button->titleLabel()->numberOfLines(), 0);
}

TEST_F(ToolBarTest, PanelPicturesFallBackToTheMainBundleOnlyThroughTheFunction)
{
    // The first two lookups find a picture of the panel's own bundle, so both functions agree
    // there. They differ only for a name that the panel bundle lacks, as the arrow shows.
    EXPECT_NE(jv_ipc_panel_imageNamed("jv_camera_tool_mic"), nullptr);
    EXPECT_NE(UIImage_jv_ipc_panel_imageNamed("jv_camera_tool_mic"), nullptr);
    EXPECT_NE(jv_ipc_panel_imageNamed("cell_view_arrow"), nullptr) << "a main-bundle picture";
    EXPECT_EQ(UIImage_jv_ipc_panel_imageNamed("cell_view_arrow"), nullptr);
    // A name found in neither bundle gives null, so a caller has to be ready for a missing
    // picture.
    EXPECT_EQ(jv_ipc_panel_imageNamed("no_such_picture"), nullptr);
}

TEST_F(ToolBarTest, ATitledButtonStacksItsPictureOverItsTitleAtTheMiddle)
{
    auto item = JVCameraToolBarButtonItem::itemWithImage(square(), page, [](Page&) {});
    item->setTitle_forState("Record", UIControlStateNormal);
    item->setTextColor_forState(UIColor::whiteColor(), UIControlStateNormal);
    item->setIdentifier("jarvo_ipc_record");
    auto button = std::make_shared<JVCameraToolBarButton>(CGRect::make(0, 0, 80, 80), item);
    button->layoutIfNeeded();
    EXPECT_EQ(button->accessibilityIdentifier(), "jarvo_ipc_record");
    // Half of 80 is 40: the picture ends there, so it starts at 40 - 20 = 20, and the title begins
    // at the same height with no gap between them.
    EXPECT_EQ(button->imageView()->frame(), CGRect::make(30, 20, 20, 20)) << "bottom at half the height";
    EXPECT_EQ(button->titleLabel()->frame().minY(), 40) << "top at half the height";
    EXPECT_NEAR(button->titleLabel()->frame().midX(), 40, 0.5);
    EXPECT_EQ(button->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
}

// The pulse over time: each ring grows from the badge to twice its size
// and fades from 0.4 to nothing in 2 s, again and again; the second ring
// does the same a second behind, so a ring leaves every second.
TEST_F(ToolBarTest, TheOneWayBadgesRingsAlternateEverySecond)
{
    auto badge = std::make_shared<JVCameraOneWayTalkAnimatingView>(CGRect::make(100, 100, 60, 60));
    window->addSubview(badge);
    badge->layoutIfNeeded();
    badge->start();
    struct Moment {
        double at;
        // Where each ring is in its 2 s, or nothing while ring 2 waits.
        double ring1;
        std::optional<double> ring2;
    };
    // Ring 1 is at the time modulo 2, and ring 2 at the time less 1, modulo 2. At 6.75 s that is
    // 0.75 for the first and 5.75 - 4 = 1.75 for the second. The later rows prove that the rings
    // repeat after their first run.
    const Moment moments[] = {
        { 0.25, 0.25, std::nullopt },
        { 0.9, 0.9, std::nullopt },
        { 1.5, 1.5, 0.5 },
        { 2.2, 0.2, 1.2 },
        { 3.1, 1.1, 0.1 },
        { 6.75, 0.75, 1.75 },
    };
    double elapsed = 0;
    // Phase is the number of seconds into a run of 2. At 0.5 a quarter is done: the opacity is 0.4
    // * 0.75 = 0.3 and the scale 1.25.
    auto expectRing = [](const CAShapeLayer& ring, double phase) {
        auto state = ring.presentationState();
        EXPECT_NEAR(state.opacity, 0.4 * (1 - phase / 2), 1e-6);
        EXPECT_NEAR(std::get<double>(CALayer::readKeyPath(state, "transform.scale")), 1 + phase / 2, 1e-6);
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.at);
        // The table counts from the start while the clock moves by differences, so the rows must
        // be in rising order.
        clock->advance(m.at - elapsed);
        elapsed = m.at;
        expectRing(*badge->animateLayer1(), m.ring1);
        if (m.ring2) {
            expectRing(*badge->animateLayer2(), *m.ring2);
        } else {
            auto state = badge->animateLayer2()->presentationState();
            EXPECT_NEAR(std::get<double>(CALayer::readKeyPath(state, "transform.scale")), 1, 1e-9) << "ring 2 waits its second";
        }
    }
    // The rings are the oval inside the badge, under the disc.
    for (const auto& ring : { badge->animateLayer1(), badge->animateLayer2() }) {
        EXPECT_EQ(ring->bounds(), CGRect::make(0, 0, 60, 60));
        // The position is the layer's middle, so a 60 point ring at (30, 30) covers the badge
        // exactly and grows evenly to all sides.
        EXPECT_EQ(ring->position(), CGPointMake(30, 30));
        ASSERT_TRUE(ring->path());
        EXPECT_EQ(ring->path()->bounds(), CGRect::make(0, 0, 60, 60));
    }
    badge->stop();
    badge->removeFromSuperview();
}

// A pressed button is shaded by a faint black over its darkened picture;
// the raised talk button of the tool bar is not, since its talk view sits
// over it.
TEST_F(ToolBarTest, PressedButtonsShadeExceptTheRaisedOne)
{
    auto toolBar = std::make_shared<JVCameraToolBar>(CGRect::make(0, 0, 375, 86));
    auto controlBar = std::make_shared<JVCameraControlBar>(CGRect::make(0, 0, 375, 44));
    for (JVCameraBaseToolBar* bar : { static_cast<JVCameraBaseToolBar*>(toolBar.get()), static_cast<JVCameraBaseToolBar*>(controlBar.get()) }) {
        fill(*bar, 5);
        bar->layoutIfNeeded();
        // The control bar raises no button; -1 matches no index there, so all five of its buttons
        // must have the shade.
        const long raised = bar == toolBar.get() ? toolBar->middleIndex() : -1;
        auto buttons = bar->itemButtons();
        for (long i = 0; i < long(buttons.size()); ++i) {
            SCOPED_TRACE(std::string(bar->className()) + " #" + std::to_string(i));
            auto& button = *buttons[std::size_t(i)];
            auto shade = button.backgroundImageForState(UIControlStateHighlighted);
            if (i == raised) {
                EXPECT_FALSE(shade);
                // The raised button also skips the checks on pressing, which are meant for the
                // shaded ones.
                continue;
            }
            ASSERT_TRUE(shade);
            // One pixel is enough for a plain colour. Its alpha is 0.1 * 255 = 25.5 within 1, and
            // the three colour bytes must be 0, which is black.
            std::uint32_t pixel = shade->pixelAt(0, 0);
            EXPECT_NEAR(double(pixel >> 24), 0.1 * 255, 1) << "black at 10 %";
            EXPECT_EQ(pixel & 0xFFFFFFu, 0u);
            // Pressed, its picture darkens under the shade as well.
            button.setHighlighted(true);
            ASSERT_TRUE(button.currentImage());
            EXPECT_EQ(button.currentImage(), button.imageForState(UIControlStateNormal)) << "the picture stays";
            EXPECT_FALSE(button.imageView()->isHidden());
            // The darkening is done by the image view's alpha and not by another picture, so
            // letting go has to set it back to 1 or the button would stay faded.
            EXPECT_NEAR(button.imageView()->alpha(), 0.6, 1e-6);
            button.setHighlighted(false);
            EXPECT_DOUBLE_EQ(button.imageView()->alpha(), 1);
        }
    }
}

TEST_F(ToolBarTest, TheTalkViewIsARoundMicrophoneWhoseStopButtonTellsItsObserver)
{
    auto talk = std::make_shared<JVCameraTalkAnimatingView>();
    EXPECT_EQ(talk->frame().size, (CGSize { 64, 64 }));
    ASSERT_TRUE(talk->imageContainer()->image());
    EXPECT_EQ(talk->imageContainer()->image()->pixelWidth(), jv_ipc_panel_imageNamed("jv_camera_mic_bg")->pixelWidth());
    // A corner radius of 32 is half of the 64 point side, and together with the clipping it cuts
    // the square container to a circle.
    EXPECT_DOUBLE_EQ(talk->imageContainer()->layer()->cornerRadius(), 32);
    EXPECT_TRUE(talk->imageContainer()->clipsToBounds());
    EXPECT_EQ(talk->micImageView()->superview(), talk->imageContainer()) << "idle: the microphone shows";
    EXPECT_EQ(talk->stopImageView()->superview(), nullptr);
    EXPECT_EQ(talk->stopImageView()->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
    talk->setFrame(CGRect::make(100, 300, 64, 64));
    window->addSubview(talk);
    talk->layoutIfNeeded();
    talk->addStopObserver(page, [](Page& p, UIControl&) { p.taps.push_back("stop"); });
    // Talking was never started here, so the stop picture is not in the view, yet the stop button
    // takes the tap and tells its observer.
    ASSERT_TRUE(UITestDriver::tapView(*talk->stopButton()));
    EXPECT_EQ(page->taps, (std::vector<std::string> { "stop" }));
    talk->removeFromSuperview();
}
