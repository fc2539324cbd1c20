/*
 * Tests the progress HUD: the size and layout of its box, the light and simple forms, how HUDs are
 * found and hidden, and how long they live. Each test shows HUDs in a plain host view inside the
 * key window, then lays them out or moves the test clock, since frames are set by layout and fades
 * and hides run on the clock. A HUD that hides itself holds its block until its time comes, even
 * when it is hidden earlier. The last tests read pixels from snapshots to check what is drawn.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/UIKitCoreFixture.h"
#include "uikit/core/JVProgressHUD.h"

using namespace uikit_core_test;

namespace {

struct HUDTest : UIKitCoreTest {
    void SetUp() override
    {
        UIKitCoreTest::SetUp();
        window = keyWindow();
        host = std::make_shared<UIView>(CGRectMake(0, 0, 375, 600));
        window->addSubview(host);
    }
    void TearDown() override
    {
        // The longest delay tested here is 2 seconds, so 5 covers the hide and its fade. It has to
        // happen before the base fixture, which owns the clock, is torn down.
        clock->advance(5); // lets every scheduled hide run
        window->setRootViewController(nullptr);
        UIKitCoreTest::TearDown();
    }
    // The box has no final frame until layout has run, so this forces the layout before it reads
    // the size.
    static CGSize boxSize(JVProgressHUD& hud)
    {
        hud.layoutIfNeeded();
        return hud.blackView()->frame().size;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> host;
};

// A window whose class is not UIWindow itself, used to test which windows count as the key window.
class FancyWindow : public UIWindow {
    JV_CLASS(FancyWindow, UIWindow)
};

const char* kShort = "Saved";
const char* kLong = "A message long enough to wrap over several lines inside the box of the HUD";

} // namespace

// Without a message the box is 100 wide. With one it is the text width plus 50, at least 100, and
// 2 more. The short text stays under the minimum and gives 102; the long one is measured at 150 at
// most, so no box is wider than 202.
TEST_F(HUDTest, TheBoxWidthFollowsTheMessage)
{
    double shortWidth = JVProgressHUD::textWidthWithText(kShort);
    ASSERT_GT(shortWidth, 0);
    // The 102 in the table is valid just while the short text plus 50 stays under 100, so a font
    // change that breaks this stops the test here.
    ASSERT_LT(shortWidth + 50, 100) << "the short message fits the smallest box";
    double longWidth = JVProgressHUD::textWidthWithText(kLong);
    EXPECT_LE(longWidth, 150) << "measured within 150 points";
    EXPECT_EQ(JVProgressHUD::textWidthWithText(""), 0);

    struct Case {
        const char* message;
        double width;
    } cases[] = {
        { "", 100 }, { kShort, 102 }, { kLong, longWidth + 52 }, { "loading", 100 },
    };
    for (auto type : { JVProgressHUDTypeLoadingProgress, JVProgressHUDTypeLoadingSuccess, JVProgressHUDTypeWarning,
             JVProgressHUDTypeLoadingTips }) {
        for (const auto& c : cases) {
            auto hud = JVProgressHUD::initWithType(type, host);
            hud->setUserMessage(c.message);
            hud->showInView(host);
            CGSize box = boxSize(*hud);
            EXPECT_DOUBLE_EQ(box.width, c.width) << "type " << type << " message '" << c.message << "'";
            EXPECT_LE(box.width, 202);
            // An exact comparison works because 100 comes straight from the table and marks the
            // cases without a message; the narrowest box with a message is 102.
            if (c.width == 100) {
                EXPECT_DOUBLE_EQ(box.height, 100) << "type " << type << ": no message gives the square box";
            }
            EXPECT_NEAR(hud->blackView()->center().x, hud->center().x, 1e-4) << "centred";
            EXPECT_NEAR(hud->blackView()->center().y, hud->center().y, 1e-4);
            // Takes the HUD away at once, without a fade, so that the host is empty for the next
            // case.
            hud->removeFromSuperview();
        }
    }
    EXPECT_EQ(jv_localized("loading"), "loading") << "without string tables the key is its own text";
}

TEST_F(HUDTest, TheMarkAndMessageStackInsideTheBox)
{
    auto hud = JVProgressHUD::showSuccessMessage(kLong, host, nullptr);
    hud->layoutIfNeeded();
    CGRect box = hud->blackView()->frame();
    CGRect mark = hud->successAnimationView()->frame();
    CGRect label = hud->subLabel()->frame();
    EXPECT_EQ(hud->frame(), host->bounds()) << "the HUD covers the view";
    EXPECT_EQ(mark.size, (CGSize { 40, 40 }));
    // The column runs downwards: the mark from 30 to 70, a gap of 10, the label from 80, then 18
    // points below the label's end.
    EXPECT_DOUBLE_EQ(mark.origin.y, 30);
    EXPECT_DOUBLE_EQ(label.origin.y, mark.maxY() + 10);
    EXPECT_DOUBLE_EQ(box.size.height, label.maxY() + 18) << "the box's height follows its content";
    EXPECT_GT(label.size.height, 20) << "a long message wraps";
    EXPECT_EQ(hud->subLabel()->text(), kLong);

    auto spinner = JVProgressHUD::showDefaultLoadingMessage("", host);
    spinner->layoutIfNeeded();
    // Without text the 40-point spinner has 30 points on each side, which fills the 100-point box.
    EXPECT_EQ(spinner->loadingView()->frame(), CGRectMake(30, 30, 40, 40));
    EXPECT_TRUE(spinner->loadingView()->isAnimating());
    EXPECT_EQ(spinner->blackView()->frame().size, (CGSize { 100, 100 }));
}

TEST_F(HUDTest, TheProgressFigureIsClampedAndRounded)
{
    auto hud = JVProgressHUD::showProgressHUDToView(host);
    EXPECT_EQ(hud->processLabel()->text(), "0%");
    struct Case {
        double percent;
        const char* text;
    } cases[] = { { -5, "0%" }, { 42.6, "43%" }, { 150, "100%" }, { 99.4, "99%" } };
    for (const auto& c : cases) {
        hud->setProcess(c.percent);
        EXPECT_EQ(hud->processLabel()->text(), c.text) << c.percent;
    }
    hud->setProcessString(Value(7));
    EXPECT_EQ(hud->processLabel()->text(), "99%") << "not a string: ignored";
    // A string is shown as it is, with no limit, rounding or percent sign added.
    hud->setProcessString("3/10");
    EXPECT_EQ(hud->processLabel()->text(), "3/10");
}

TEST_F(HUDTest, TheLightLayoutCentresSpinnerAndTextAsOneGroup)
{
    auto empty = JVProgressHUD::showLightLoadingMessage("", host);
    empty->layoutIfNeeded();
    EXPECT_EQ(empty->smallerLoadingView()->frame().size, (CGSize { 12, 12 }));
    // The same rule as with text, at a text width of 0: (0 + 20 - 12) / 2 = 4 points left of the
    // centre.
    EXPECT_NEAR(empty->smallerLoadingView()->center().x, empty->center().x - 4, 1e-4);
    EXPECT_EQ(empty->blackView()->superview(), nullptr) << "no box";

    auto hud = JVProgressHUD::showLightLoadingMessage(kShort, host);
    hud->layoutIfNeeded();
    double width = JVProgressHUD::textWidthWithText(kShort);
    CGRect spinner = hud->smallerLoadingView()->frame();
    // The group is a 12-point spinner, a gap of 8 and the text, so width + 20 in total. Its left
    // edge is half of that left of the centre, and the spinner's middle is 6 points further in.
    EXPECT_NEAR(spinner.midX(), hud->center().x - (width + 20 - 12) / 2, 1e-4);
    EXPECT_NEAR(hud->rightLabel()->frame().minX(), spinner.maxX() + 8, 1e-4);
    EXPECT_NEAR(hud->rightLabel()->frame().midY(), hud->center().y, 1e-4);
    EXPECT_EQ(hud->rightLabel()->text(), kShort);
}

TEST_F(HUDTest, TheSimpleMessagePillGrowsWithItsTextUpToItsLimit)
{
    auto empty = JVProgressHUD::showSimpleMessage("", host);
    empty->layoutIfNeeded();
    EXPECT_EQ(empty->simpleMessageLabel()->frame().size, (CGSize { 112, 40 }));

    auto small = JVProgressHUD::showSimpleMessage("Hi", host);
    small->layoutIfNeeded();
    CGSize pillSize = small->simpleMessageLabel()->frame().size;
    EXPECT_NEAR(pillSize.width, 114, 1e-4) << "the minimum width + 2";
    EXPECT_GT(pillSize.height, 42) << "a line of 14-point text and 16 points above and below";
    EXPECT_LT(pillSize.height, 60);

    // Six copies of the long message are enough to reach the width limit, 60% of the 375-point
    // host plus 2, which is 227. Beyond that the pill grows in height.
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += kLong;
    auto big = JVProgressHUD::showSimpleMessage(text, host);
    big->layoutIfNeeded();
    CGSize pill = big->simpleMessageLabel()->frame().size;
    EXPECT_LE(pill.width, 0.6 * 375 + 2);
    EXPECT_GT(pill.width, 200);
    EXPECT_GT(pill.height, 100) << "wraps";
    EXPECT_NEAR(big->simpleMessageLabel()->center().x, big->center().x, 1e-4);
    EXPECT_NEAR(big->simpleMessageLabel()->center().y, big->center().y, 1e-4);
}

TEST_F(HUDTest, HUDsAreFoundTopmostFirstAndHiddenOneOrAll)
{
    EXPECT_FALSE(JVProgressHUD::hideHUDFor(host));
    EXPECT_FALSE(JVProgressHUD::hideAllHUDFor(host));
    EXPECT_EQ(JVProgressHUD::HUDForView(host), nullptr);

    auto first = JVProgressHUD::showHUDAddedTo(host);
    // An ordinary view between the two HUDs shows that the search skips subviews of other types.
    host->addSubview(std::make_shared<UIView>());
    auto second = JVProgressHUD::showHUDAddedTo(host);
    EXPECT_EQ(JVProgressHUD::HUDForView(host), second);
    EXPECT_EQ(JVProgressHUD::allHUDForView(host), (std::vector<std::shared_ptr<JVProgressHUD>> { second, first }));

    EXPECT_TRUE(JVProgressHUD::hideHUDFor(host));
    // Hiding answers true at once, but the HUD stays in the view until its fade ends, which is why
    // the clock moves before the next check.
    EXPECT_EQ(second->superview(), host) << "fading out";
    clock->advance(0.25);
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_EQ(first->superview(), host) << "only the later one";

    auto third = JVProgressHUD::showHUDAddedTo(host);
    EXPECT_TRUE(JVProgressHUD::hideAllHUDFor(host));
    clock->advance(0.25);
    EXPECT_TRUE(JVProgressHUD::allHUDForView(host).empty());

    // This call does not fall back to the key window when it gets no view. The HUD is made with an
    // empty frame and is attached to nothing.
    auto loose = JVProgressHUD::showHUDAddedTo(nullptr);
    EXPECT_EQ(loose->frame(), CGRect::zero());
    EXPECT_EQ(loose->superview(), nullptr);
}

TEST_F(HUDTest, ShowingFadesInAndBlocksTouchesUnderneath)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(10, 10, 80, 40));
    host->addSubview(button);
    int taps = 0;
    button->addTarget([&](UIControl&) { ++taps; }, UIControlEventTouchUpInside);

    auto hud = JVProgressHUD::showDefaultLoadingMessage("", host);
    clock->advance(0.1);
    // The presentation state holds the opacity at this moment of the animation. The wide bounds
    // allow for different easing curves; by 0.25 seconds the fade must be complete.
    double halfway = hud->layer()->presentationState().opacity;
    EXPECT_GT(halfway, 0.2);
    EXPECT_LT(halfway, 0.8);
    clock->advance(0.15);
    EXPECT_DOUBLE_EQ(hud->layer()->presentationState().opacity, 1);

    // The point is the middle of the button. The tap must be delivered, yet the button must not
    // count it.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 50, 30 }).has_value());
    EXPECT_EQ(taps, 0) << "the HUD covers the button";
    clock->advance(10);
    EXPECT_EQ(hud->superview(), host) << "a loading HUD stays until hidden";
    JVProgressHUD::hideHUDFor(host);
    clock->advance(0.25);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 50, 30 }).has_value());
    EXPECT_EQ(taps, 1);
}

TEST_F(HUDTest, SelfHidingHUDsRunTheirBlocksOnceOnTime)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<JVProgressHUD>(std::function<void()>)> show;
        double blockAt; // seconds after showing
    } cases[] = {
        { "success", [&](auto block) { return JVProgressHUD::showSuccessMessage(kShort, host, block); }, 1.7 },
        { "warning", [&](auto block) { return JVProgressHUD::showWarningMessage(kShort, host, block); }, 2.0 },
        { "tips", [&](auto block) { return JVProgressHUD::showtipsMessage(kShort, "no_such_image", host, block); }, 1.0 },
    };
    for (const auto& c : cases) {
        // The block captures this counter by reference, so it must have run before the loop body
        // ends; the clock is moved far past that time below.
        int runs = 0;
        auto hud = c.show([&] { ++runs; });
        clock->advance(c.blockAt - 0.02);
        EXPECT_EQ(runs, 0) << c.name;
        EXPECT_EQ(hud->superview(), host) << c.name;
        clock->advance(0.04);
        EXPECT_EQ(runs, 1) << c.name;
        clock->advance(0.25);
        EXPECT_EQ(hud->superview(), nullptr) << c.name << " faded out and removed";
        // The extra time would reveal a second run. The block must also have been dropped from the
        // HUD, so that it no longer holds what it captured.
        clock->advance(5);
        EXPECT_EQ(runs, 1) << c.name << " runs once";
        EXPECT_FALSE(hud->completeBlock()) << c.name;
    }

    auto simple = JVProgressHUD::showSimpleMessage(kShort, host);
    // The simple message takes no block, so its removal is the thing to watch: still there at 1.95
    // seconds, gone by 2.25.
    clock->advance(1.95);
    EXPECT_EQ(simple->superview(), host);
    clock->advance(0.3);
    EXPECT_EQ(simple->superview(), nullptr);
}

TEST_F(HUDTest, AnEarlyHideKeepsTheScheduledBlock)
{
    int runs = 0;
    // The returned pointer is a temporary, so the test itself does not keep the HUD alive and the
    // weak pointer shows who does.
    std::weak_ptr<JVProgressHUD> weak = JVProgressHUD::showWarningMessage(kShort, host, [&] { ++runs; });
    EXPECT_TRUE(JVProgressHUD::hideHUDFor(host));
    clock->advance(0.5);
    EXPECT_TRUE(JVProgressHUD::allHUDForView(host).empty());
    EXPECT_FALSE(weak.expired()) << "the scheduled hide keeps the HUD";
    EXPECT_EQ(runs, 0);
    // This brings the total to 2.1 seconds, just past the 2 seconds at which a warning runs its
    // block.
    clock->advance(1.6);
    EXPECT_EQ(runs, 1) << "still runs at its time";
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(weak.expired()) << "and lets the HUD go";
}

TEST_F(HUDTest, TheKeyWindowIsTheDefaultTarget)
{
    auto hud = JVProgressHUD::showSimpleMessage(kShort, nullptr);
    // With no view given, the HUD goes to the key window and takes its full bounds.
    EXPECT_EQ(hud->superview(), window);
    EXPECT_EQ(hud->frame(), window->bounds());
    EXPECT_EQ(JVProgressHUD::getKeyWindow(), window);

    auto fancy = std::make_shared<FancyWindow>();
    fancy->makeKeyAndVisible();
    EXPECT_EQ(JVProgressHUD::getKeyWindow(), window) << "a subclass key window does not count: the first window";
}

TEST_F(HUDTest, TheHUDDrawsADarkBoxWithItsMarkOverTheScreen)
{
    auto hud = JVProgressHUD::showWarningMessage("Check the device", nullptr, nullptr);
    // Past the end of the fade-in and well before the warning hides itself, so the colours are at
    // their final strength.
    clock->advance(0.3);
    window->layoutIfNeeded();
    auto shot = ViewRenderer::snapshot(*window, 1);
    ASSERT_NE(shot, nullptr);
    // Writes a picture to look at just when this variable names a directory; its result is ignored
    // and does not affect the test.
    if (const char* dir = std::getenv("JV_HUD_SCREENSHOT_DIR"))
        (void)ViewRenderer::writePNG(*window, std::filesystem::path(dir) / "hud-warning.png", 2);

    // The snapshot is of the whole window at one pixel per point, so the box must be converted to
    // window coordinates before pixels are read from it.
    CGRect box = hud->blackView()->convertRect_toView(hud->blackView()->bounds(), window.get());
    // Four points in from the lower left corner lies clear of the mark. Black at 80% over white
    // leaves 0.2 * 255 = 51 in each channel; the red one is compared.
    auto grey = shot->pixelAt(int(box.minX()) + 4, int(box.maxY()) - 4);
    EXPECT_NEAR(double((grey >> 16) & 0xFF), 0.2 * 255, 4) << "80% black over white";
    EXPECT_EQ(shot->pixelAt(5, 5), 0xFFFFFFFFu) << "the screen outside the box shows through";
    CGRect mark = hud->warningAnimationView()->convertRect_toView(hud->warningAnimationView()->bounds(), window.get());
    // The exclamation stroke runs down the middle of the mark, from y 13 to 22.
    auto stroke = shot->pixelAt(int(mark.midX()), int(mark.minY()) + 17);
    EXPECT_GT((stroke >> 16) & 0xFF, 0xC0u) << "a white mark";
}

TEST_F(HUDTest, AHUDWhoseScreenGoesWhileItFadesIsLetGo)
{
    // This screen is not in the window, so the pointer here is its single owner in the test and
    // resetting it destroys the view.
    auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 375, 600));
    std::weak_ptr<JVProgressHUD> weak = JVProgressHUD::showLightLoadingMessage("Loading", screen);
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(JVProgressHUD::hideHUDFor(screen));
    clock->advance(0.1);
    EXPECT_FALSE(weak.expired()) << "its screen keeps it while it fades";
    // A loading HUD has no scheduled hide to hold it, unlike the warning above. Once its screen
    // goes, a fade that is still running must not keep it alive.
    screen.reset();
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(weak.expired()) << "the fade does not keep a HUD whose screen went";
}

namespace {

struct TickWatcher : JVSuccessAnimationViewDelegate {
    int finished { 0 };
    void JVSuccessAnimationViewDidFinishAnimation() override { ++finished; }
};

} // namespace

TEST_F(HUDTest, TheSuccessMarkStrokesItsRingFromTheTopAndTellsWhenDone)
{
    auto plate = std::make_shared<UIView>(CGRectMake(0, 0, 60, 60));
    plate->setBackgroundColor(UIColor::blackColor());
    window->addSubview(plate);
    auto tick = std::make_shared<JVSuccessAnimationView>();
    tick->setFrame(CGRectMake(10, 10, 40, 40));
    plate->addSubview(tick);
    auto watcher = std::make_shared<TickWatcher>();
    tick->setDelegate(watcher);
    // In the mark's own points: the ring's start at the top, its bottom,
    // and the tick's corner.
    const CGPoint ringTop { 20, 0 }, ringBottom { 20, 40 }, tickCorner { 17, 27 };
    // Reads one point of the mark from a fresh snapshot. The mark sits at (10, 10) in the plate,
    // hence the offset, and a red value above half counts as the light stroke on the black plate.
    auto lit = [&](CGPoint p) {
        auto shot = ViewRenderer::snapshot(*plate, 1);
        return ((shot->pixelAt(int(p.x) + 10, int(p.y) + 10) >> 16) & 0xFF) > 0x80;
    };
    EXPECT_FALSE(lit(ringTop)) << "nothing before it starts";
    tick->beginAnimation();
    struct Step {
        double at;
        bool top, bottom;
        int finished;
    };
    double elapsed = 0;
    // The times count from the start of the animation, so the loop advances by the difference. At
    // 0.1 seconds the stroke has left the top but not reached the bottom, at 0.35 it has passed
    // both, and by 0.75 the delegate has been told once.
    for (auto s : { Step { 0.1, true, false, 0 }, Step { 0.35, true, true, 0 }, Step { 0.75, true, true, 1 } }) {
        clock->advance(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(lit(ringTop), s.top) << s.at;
        EXPECT_EQ(lit(ringBottom), s.bottom) << s.at;
        EXPECT_EQ(watcher->finished, s.finished) << s.at;
    }
    EXPECT_TRUE(lit(tickCorner)) << "the tick stands once the stroke is done";
}
