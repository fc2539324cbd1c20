#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/TouchEventTimes.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/app/UIApplicationMain.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/controls/UITextView.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/lists/UITableViewHeaderFooterView.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/testing/UIJourneyInput.h"
#include "platform/uikit/testing/UIJourneyPlayer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/testing/UIJourneyPeers.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"
#include "tests/support/RecordedURLOpens.h"

// The sample app of RunnerTests.cpp ("RunnerSampleAppDelegate"): a device
// list ("Devices", "Living room lamp", "Door sensor") whose rows open a
// device page ("<name> is on") in a navigation controller.

namespace {

struct JourneyTests : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        UIScreen::mainScreen()->reset();
        UIApplication::setSharedApplication(nullptr);
        ASSERT_TRUE(UITestDriver::launchApplication("RunnerSampleAppDelegate"));
    }
    void TearDown() override { UITestDriver::terminateApplication(); }

    // Plays the journey on the test's clock until it ends (at most 60 s).
    UIJourneyPlayer::Outcome play(const std::string& json, std::function<void(const std::string&)> memoryLine = {},
        std::function<void(const std::string&)> identifierLine = {})
    {
        auto parsed = Value::fromJSON(json);
        EXPECT_TRUE(parsed);
        auto player = UIJourneyPlayer::fromValue(*parsed, dir.path());
        EXPECT_TRUE(player) << (player ? "" : player.error().message());
        if (!player)
            return {};
        if (memoryLine)
            (*player)->setMemoryLine(memoryLine);
        if (identifierLine)
            (*player)->setIdentifierLine(identifierLine);
        std::optional<UIJourneyPlayer::Outcome> outcome;
        int reports = 0;
        (*player)->play([&](const UIJourneyPlayer::Outcome& o) {
            outcome = o;
            ++reports;
        });
        for (int i = 0; i < 1200 && !outcome; ++i)
            clock->advance(UIJourneyPlayer::kTick);
        EXPECT_TRUE(outcome) << "the journey never ended";
        clock->advance(1);
        EXPECT_EQ(reports, 1) << "one outcome per journey";
        return outcome.value_or(UIJourneyPlayer::Outcome {});
    }

    std::shared_ptr<ManualClock> clock;
    testsupport::TempDir dir;
};

} // namespace

TEST_F(JourneyTests, AJourneyThroughTheSampleAppHoldsStepByStep)
{
    auto outcome = play(R"({"steps": [
        {"waitFor": "Devices", "timeout": 5},
        {"tap": "Living room lamp"},
        {"waitFor": "Living room lamp is on", "timeout": 3},
        {"wait": 1},
        {"expectNot": "Door sensor"},
        {"screenshot": "lamp.png"},
        {"back": true},
        {"wait": 1},
        {"expect": "Door sensor"},
        {"expectNot": "Living room lamp is on"}
    ]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(outcome.stepsRun, 10u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "lamp.png"));
}

// A page sliding away still shows its texts for a moment; what a step waits
// for must be on the page that stays, or the step holds only while the
// slide lasts, and not on a machine slow to get to it.
TEST_F(JourneyTests, AnExpectationIsNotMetByThePageBeingLeft)
{
    struct Case {
        const char* what;
        const char* journey;
        // The steps that held before the one that must not.
        std::size_t stepsRun;
    } cases[] = {
        { "the list a pushed page covers", R"({"steps": [
            {"waitFor": "Devices", "timeout": 5},
            {"tap": "Living room lamp"},
            {"expect": "Door sensor"}
        ]})", 2 },
        { "the page a back pops", R"({"steps": [
            {"waitFor": "Devices", "timeout": 5},
            {"tap": "Living room lamp"},
            {"waitFor": "Living room lamp is on", "timeout": 3},
            {"wait": 1},
            {"back": true},
            {"waitFor": "Living room lamp is on", "timeout": 3}
        ]})", 5 },
    };
    for (const auto& c : cases) {
        auto outcome = play(c.journey);
        EXPECT_FALSE(outcome.passed) << c.what;
        EXPECT_EQ(outcome.stepsRun, c.stepsRun) << c.what;
        EXPECT_NE(outcome.failure.find("did not show"), std::string::npos) << c.what << ": " << outcome.failure;
        TearDown();
        SetUp();
    }
}

TEST_F(JourneyTests, APictureOnlyControlIsFoundByItsAccessibilityLabel)
{
    auto ready = play(R"({"steps": [{"waitFor": "Devices", "timeout": 5}]})");
    ASSERT_TRUE(ready.passed) << ready.failure;
    auto row = UITestDriver::findViewWithText("Living room lamp");
    ASSERT_TRUE(row);
    row->setAccessibilityLabel("Lamp switch");
    auto outcome = play(R"({"steps": [
        {"expect": "Lamp switch"},
        {"tap": "Lamp switch"},
        {"waitFor": "Living room lamp is on", "timeout": 3}
    ]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
}

TEST_F(JourneyTests, ARowThatIsOneElementIsTappedByItsLabelAndItsPartsAreNotFoundAlone)
{
    auto ready = play(R"({"steps": [{"waitFor": "Devices", "timeout": 5}]})");
    ASSERT_TRUE(ready.passed) << ready.failure;
    // The sample's row is a button; it gets a labelled picture of its own.
    auto row = UITestDriver::findViewWithText("Living room lamp");
    ASSERT_TRUE(row);
    auto icon = std::make_shared<UIView>(CGRect::make(0, 0, 20, 20));
    icon->setAccessibilityLabel("Lamp icon");
    row->addSubview(icon);
    row->setAccessibilityLabel("Lamp row");
    jv_setIsAccessibilityElement(*row, true);
    auto outcome = play(R"({"steps": [
        {"expectNot": "Lamp icon"},
        {"tap": "Lamp row"},
        {"waitFor": "Living room lamp is on", "timeout": 3}
    ]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
}

TEST_F(JourneyTests, EachHeldStepTellsHowLongItTookOnThePlatformClock)
{
    // The device page shows only after the tap; the waits take what they say.
    auto outcome = play(R"({"steps": [
        {"waitFor": "Devices", "timeout": 5},
        {"wait": 1.5},
        {"tap": "Living room lamp"},
        {"wait": 0.5},
        {"waitFor": "Living room lamp is on", "timeout": 3}
    ]})");
    ASSERT_TRUE(outcome.passed) << outcome.failure;
    ASSERT_EQ(outcome.stepSeconds.size(), 5u);
    const double expected[] = { 0, 1.5, 0, 0.5, 0 };
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(outcome.stepSeconds[i], expected[i], UIJourneyPlayer::kTick + 1e-9) << "step " << i + 1;
}

TEST_F(JourneyTests, AScreenshotToAWorldVariableWritesTheFileItNames)
{
    // Where a simulator looks: the world names the file, the journey only the variable.
    auto target = dir.path() / "seen" / "screen.png";
    std::filesystem::create_directories(target.parent_path());
    ::setenv("JV_JOURNEY_TEST_SCREEN", target.c_str(), 1);
    auto outcome = play(R"({"steps": [{"waitFor": "Devices", "timeout": 5}, {"screenshot": "$JV_JOURNEY_TEST_SCREEN"}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "$JV_JOURNEY_TEST_SCREEN")) << "not a file named like the variable";

    ::unsetenv("JV_JOURNEY_TEST_SCREEN");
    auto unset = play(R"({"steps": [{"screenshot": "$JV_JOURNEY_TEST_SCREEN"}]})");
    EXPECT_FALSE(unset.passed);
    EXPECT_NE(unset.failure.find("JV_JOURNEY_TEST_SCREEN names no file in this world"), std::string::npos) << unset.failure;
}

namespace {

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

} // namespace

// A picture shows the screen once it has come: a page sliding in is waited
// for, a spinner turning for good or a slow fade is not, and a page still
// on its way at the find limit is taken as it stands.
TEST_F(JourneyTests, AScreenshotWaitsUntilWhatComesInHasArrived)
{
    enum class Motion { None, SlideIn, Spin, SlowFade };
    struct Case {
        const char* name;
        Motion motion;
        double seconds;
        double takenAfter;
        bool showsTheEnd;
    };
    const Case cases[] = {
        { "nothing moves", Motion::None, 0, 0, true },
        { "a page sliding in", Motion::SlideIn, 0.6, 0.6, true },
        { "a spinner turning for good", Motion::Spin, 1, 0, false },
        { "a fade slower than a page comes in", Motion::SlowFade, 6, 0, false },
    };
    auto window = UIWindow::keyWindow();
    ASSERT_TRUE(window);
    CGRect screen = UIScreen::mainScreen()->bounds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = std::make_shared<UIView>(CGRect { 0, 0, screen.width(), screen.height() });
        card->setBackgroundColor(UIColor::redColor());
        window->addSubview(card);
        window->layoutIfNeeded();
        if (c.motion == Motion::SlideIn) {
            card->setFrame({ screen.width(), 0, screen.width(), screen.height() });
            UIView::animateWithDuration_animations_completion(c.seconds, [&] { card->setFrame(screen); }, nullptr);
        } else if (c.motion != Motion::None) {
            auto motion = CABasicAnimation::animationWithKeyPath(c.motion == Motion::Spin ? "transform.rotation.z" : "opacity");
            motion->setFromValue(c.motion == Motion::Spin ? 1.0 : 0.2);
            motion->setToValue(c.motion == Motion::Spin ? 7.28 : 1.0);
            motion->setDuration(c.seconds);
            if (c.motion == Motion::Spin)
                motion->setRepeatCount(HUGE_VALF);
            card->layer()->addAnimation(motion, "motion");
        }
        auto outcome = play(R"({"steps": [{"screenshot": "seen.png"}]})");
        EXPECT_TRUE(outcome.passed) << outcome.failure;
        ASSERT_EQ(outcome.stepSeconds.size(), 1u);
        EXPECT_NEAR(outcome.stepSeconds[0], c.takenAfter, UIJourneyPlayer::kTick + 1e-9);
        card->layer()->removeAllAnimations();
        ASSERT_TRUE(UITestDriver::saveScreenshot(dir.path() / "arrived.png"));
        EXPECT_EQ(fileBytes(dir.path() / "seen.png") == fileBytes(dir.path() / "arrived.png"), c.showsTheEnd)
            << "the picture shows the screen as it came to rest";
        card->removeFromSuperview();
    }
}

TEST_F(JourneyTests, AHoldKeepsTheFingerDownForItsSecondsThenLifts)
{
    auto outcome = play(R"({"steps": [
        {"waitFor": "Devices", "timeout": 5},
        {"hold": "Living room lamp", "seconds": 1.5},
        {"waitFor": "Living room lamp is on", "timeout": 3}
    ]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    auto missing = play(R"({"steps": [{"hold": "Garage door", "seconds": 1}]})");
    EXPECT_FALSE(missing.passed);
    EXPECT_NE(missing.failure.find("nothing on screen shows \"Garage door\""), std::string::npos) << missing.failure;
}

TEST_F(JourneyTests, ASwipeDragsTheContentUnderTheFingerAsAHandDoes)
{
    // A page a little longer than the screen whose button starts just below its edge.
    auto nav = std::dynamic_pointer_cast<UINavigationController>(UIApplication::sharedApplication()->keyWindow()->rootViewController());
    ASSERT_TRUE(nav);
    auto page = nav->topViewController()->view();
    CGRect screen = UIScreen::mainScreen()->bounds();
    auto scroll = std::make_shared<UIScrollView>(page->bounds());
    scroll->setBackgroundColor(UIColor::whiteColor());
    scroll->setContentSize({ screen.width(), screen.height() + 200 });
    scroll->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    auto below = std::make_shared<UIButton>(CGRect::make(20, screen.height() + 40, 200, 40));
    below->setTitle("Far below", UIControlStateNormal);
    int taps = 0;
    below->addTarget([&taps](UIControl&) { ++taps; }, UIControlEventTouchUpInside);
    scroll->addSubview(below);
    page->addSubview(scroll);

    auto outcome = play(R"({"steps": [{"tap": "Far below"}]})");
    EXPECT_FALSE(outcome.passed) << "below the edge no finger reaches it";
    EXPECT_EQ(taps, 0);

    outcome = play(R"({"steps": [{"swipe": "up"}, {"wait": 1}, {"tap": "Far below"}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(scroll->contentOffset().y, 200) << "the page went up to its end";

    outcome = play(R"({"steps": [{"swipe": "down"}, {"swipe": "down"}, {"swipe": "down"}, {"wait": 2}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(scroll->contentOffset().y, 0) << "back at the top";
}

TEST_F(JourneyTests, ATapAfterASwipeWaitsUntilTheContentStopsGliding)
{
    // The swipe carries the page past its end, so it springs back after the
    // finger lifts; a finger landing meanwhile would stop it mid-way.
    auto nav = std::dynamic_pointer_cast<UINavigationController>(UIApplication::sharedApplication()->keyWindow()->rootViewController());
    ASSERT_TRUE(nav);
    auto page = nav->topViewController()->view();
    CGRect screen = UIScreen::mainScreen()->bounds();
    auto scroll = std::make_shared<UIScrollView>(page->bounds());
    scroll->setContentSize({ screen.width(), screen.height() + 200 });
    scroll->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    auto below = std::make_shared<UIButton>(CGRect::make(20, screen.height() + 40, 200, 40));
    below->setTitle("Far below", UIControlStateNormal);
    std::vector<double> offsetsWhenTapped;
    below->addTarget([&](UIControl&) { offsetsWhenTapped.push_back(scroll->contentOffset().y); }, UIControlEventTouchUpInside);
    scroll->addSubview(below);
    page->addSubview(scroll);

    auto outcome = play(R"({"steps": [{"swipe": "up"}, {"tap": "Far below"}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    ASSERT_EQ(offsetsWhenTapped.size(), 1u);
    EXPECT_EQ(offsetsWhenTapped[0], 200) << "tapped where the page came to rest";
    ASSERT_EQ(outcome.stepSeconds.size(), 2u);
    EXPECT_GT(outcome.stepSeconds[1], UIJourneyPlayer::kTick) << "the finger waited for the glide to end";
    EXPECT_LT(outcome.stepSeconds[1], UIJourneyPlayer::kFindTimeout);
    scroll->removeFromSuperview();
}

TEST_F(JourneyTests, ASwipeWhoseWindowClosesUnderTheFingerEndsWithoutIt)
{
    // An alert's window in front takes the finger, and closes mid-swipe.
    CGRect screen = UIScreen::mainScreen()->bounds();
    auto alertWindow = std::make_shared<UIWindow>(screen);
    alertWindow->setWindowLevel(UIWindowLevelAlert);
    alertWindow->setBackgroundColor(UIColor::whiteColor());
    alertWindow->setHidden(false);
    std::weak_ptr<UIWindow> watched = alertWindow;
    DispatchQueue::main()->after(0.1, [&alertWindow] { alertWindow.reset(); });

    auto outcome = play(R"({"steps": [{"swipe": "up"}, {"expect": "Devices"}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_TRUE(watched.expired()) << "the window closed while the finger moved";
}

TEST_F(JourneyTests, ASwipeOrDragWaitsWhileTheWindowTakesNoTouchesForAMoment)
{
    // As after a tapped card's spring: the window takes no touches for half a second.
    auto window = UIWindow::keyWindow();
    ASSERT_TRUE(window);
    CGRect screen = UIScreen::mainScreen()->bounds();
    auto scroll = std::make_shared<UIScrollView>(screen);
    scroll->setBackgroundColor(UIColor::whiteColor());
    scroll->setContentSize({ screen.width(), screen.height() * 3 });
    scroll->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    for (auto [text, y] : { std::pair { "Lower row", screen.height() * 0.8 }, std::pair { "Upper row", screen.height() * 0.2 } }) {
        auto label = std::make_shared<UILabel>(CGRect::make(20, y, 200, 40));
        label->setText(text);
        scroll->addSubview(label);
    }
    window->addSubview(scroll);
    window->layoutIfNeeded();
    for (const char* journey : { R"({"steps": [{"drag": "Lower row", "to": "Upper row"}]})", R"({"steps": [{"swipe": "up"}]})" }) {
        SCOPED_TRACE(journey);
        scroll->setContentOffset({ 0, 0 });
        window->setUserInteractionEnabled(false);
        DispatchQueue::main()->after(0.5, [window] { window->setUserInteractionEnabled(true); });
        auto outcome = play(journey);
        EXPECT_TRUE(outcome.passed) << outcome.failure;
        EXPECT_GT(scroll->contentOffset().y, 0) << "the finger went down once the window took it";
    }
    window->setUserInteractionEnabled(false);
    auto outcome = play(R"({"steps": [{"swipe": "up"}]})");
    EXPECT_FALSE(outcome.passed) << "a window that never takes the finger fails the step";
    EXPECT_NE(outcome.failure.find("no visible window takes a touch"), std::string::npos) << outcome.failure;
    window->setUserInteractionEnabled(true);
    scroll->removeFromSuperview();
}

namespace {

// Notes whether the card holding the list was still sliding in when the pan began.
struct PanStartWatcher : UIScrollViewDelegate {
    std::shared_ptr<UIView> card;
    std::vector<bool> cardMovingAtPanStart;
    void scrollViewWillBeginDragging(UIScrollView&) override { cardMovingAtPanStart.push_back(card->layer()->hasAnimations()); }
};

} // namespace

TEST_F(JourneyTests, ASwipeWaitsUntilThePageUnderItHasComeIn)
{
    auto window = UIWindow::keyWindow();
    ASSERT_TRUE(window);
    CGRect screen = UIScreen::mainScreen()->bounds();
    auto card = std::make_shared<UIView>(CGRect { screen.width(), 0, screen.width(), screen.height() });
    auto scroll = std::make_shared<UIScrollView>(card->bounds());
    scroll->setContentSize({ screen.width(), screen.height() * 3 });
    scroll->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    auto watcher = std::make_shared<PanStartWatcher>();
    watcher->card = card;
    scroll->setDelegate(watcher);
    card->addSubview(scroll);
    window->addSubview(card);
    window->layoutIfNeeded();
    UIView::animateWithDuration_animations_completion(1.0, [&] { card->setFrame(screen); }, nullptr);

    auto outcome = play(R"({"steps": [{"swipe": "up"}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(watcher->cardMovingAtPanStart, std::vector<bool> { false }) << "one pan, once the page stood still";
    EXPECT_GT(scroll->contentOffset().y, 0) << "the swipe moved the page that came in";
    card->removeFromSuperview();
}

namespace {

// A paging scroll view over the whole page that, like a page loading its
// contents, keeps the app busy once while the finger moves: the given
// scroll (counted from the drag's first) takes `seconds` of the clock.
struct StallingPages : UIScrollViewDelegate {
    ManualClock* clock { nullptr };
    int stallAt { 0 };
    double seconds { 0 };
    int scrolls { 0 };
    void scrollViewDidScroll(UIScrollView& scroll) override
    {
        if (scroll.isDragging() && ++scrolls == stallAt)
            clock->advance(seconds);
    }
};

} // namespace

// However late the player's ticks come (the app stalled mid-swipe), the
// finger's course keeps the times a person's quick swipe has, so the pan
// sees the same release speed and the pages end where an unhurried run ends.
TEST_F(JourneyTests, ASwipeKeepsItsPlannedTimesWhenTheAppStallsUnderIt)
{
    auto nav = std::dynamic_pointer_cast<UINavigationController>(UIApplication::sharedApplication()->keyWindow()->rootViewController());
    ASSERT_TRUE(nav);
    auto page = nav->topViewController()->view();
    CGRect bounds = page->bounds();
    auto scroll = std::make_shared<UIScrollView>(bounds);
    scroll->setPagingEnabled(true);
    scroll->setContentSize({ bounds.width() * 3, bounds.height() });
    scroll->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    auto pages = std::make_shared<StallingPages>();
    pages->clock = clock.get();
    scroll->setDelegate(pages);
    std::optional<CGPoint> released;
    scroll->panGestureRecognizer()->addTarget([&released, s = scroll.get()](UIGestureRecognizer& g) {
        if (g.state() == UIGestureRecognizerState::Ended)
            released = static_cast<UIPanGestureRecognizer&>(g).velocityInView(s);
    });
    page->addSubview(scroll);

    struct Case {
        const char* name;
        int stallAt;
        double seconds;
    };
    const Case cases[] = {
        { "no stall", 0, 0 },
        { "at the first move", 1, 0.2 },
        { "midway", 3, 0.12 },
        { "on the move before the last", 5, 0.25 },
        { "past the swipe's end", 2, 1.0 },
    };
    std::optional<CGPoint> unhurried;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->setContentOffset({});
        pages->stallAt = c.stallAt;
        pages->seconds = c.seconds;
        pages->scrolls = 0;
        released.reset();
        auto outcome = play(R"({"steps": [{"swipe": "left"}, {"wait": 1}]})");
        EXPECT_TRUE(outcome.passed) << outcome.failure;
        ASSERT_TRUE(released) << "the pan ended";
        if (!unhurried) {
            unhurried = released;
            EXPECT_GT(-unhurried->x, 400) << "a quick swipe: 150 points in 0.3 s";
        }
        EXPECT_NEAR(released->x, unhurried->x, 1e-6);
        EXPECT_NEAR(released->y, unhurried->y, 1e-6);
        EXPECT_EQ(scroll->contentOffset().x, bounds.width()) << "one page on, not sprung back";
    }
    scroll->removeFromSuperview();
}

namespace {

// Three rows in editing mode whose reorder handles move them.
class ReorderRows : public NSObject, public UITableViewDataSource {
public:
    std::vector<std::string> names { "Alpha", "Beta", "Gamma" };
    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(names.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("row", ip);
        cell->textLabel()->setText(names[std::size_t(ip.row())]);
        cell->setAccessibilityIdentifier("reorder_row");
        return cell;
    }
    std::optional<bool> tableView_canMoveRowAtIndexPath(UITableView&, const NSIndexPath&) override { return true; }
    bool respondsToMoveRow() const override { return true; }
    void tableView_moveRowAtIndexPath_toIndexPath(UITableView&, const NSIndexPath& from, const NSIndexPath& to) override
    {
        auto name = names[std::size_t(from.row())];
        names.erase(names.begin() + from.row());
        names.insert(names.begin() + to.row(), name);
    }
};

} // namespace

namespace {

struct ZoomedView : UIScrollViewDelegate {
    std::shared_ptr<UIView> view;
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return view; }
};

} // namespace

TEST_F(JourneyTests, APinchSpreadsTwoFingersOnItsViewByTheScale)
{
    auto nav = std::dynamic_pointer_cast<UINavigationController>(UIApplication::sharedApplication()->keyWindow()->rootViewController());
    ASSERT_TRUE(nav);
    auto page = nav->topViewController()->view();
    auto scroll = std::make_shared<UIScrollView>(page->bounds());
    scroll->setAccessibilityIdentifier("zoomed_map");
    auto zoomed = std::make_shared<ZoomedView>();
    zoomed->view = std::make_shared<UIView>(page->bounds());
    scroll->addSubview(zoomed->view);
    scroll->setContentSize(page->bounds().size);
    scroll->setDelegate(zoomed);
    scroll->setMaximumZoomScale(4);
    page->addSubview(scroll);
    auto outcome = play(R"({"steps": [{"pinch": "zoomed_map", "scale": 3}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_NEAR(scroll->zoomScale(), 3, 0.05);
    outcome = play(R"({"steps": [{"pinch": "zoomed_map", "scale": 0.5}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_NEAR(scroll->zoomScale(), 1.5, 0.05);
    outcome = play(R"({"steps": [{"pinch": "no_such_view"}]})");
    EXPECT_FALSE(outcome.passed);
}

TEST_F(JourneyTests, ADragCarriesARowsHandleOntoAnotherRow)
{
    auto nav = std::dynamic_pointer_cast<UINavigationController>(UIApplication::sharedApplication()->keyWindow()->rootViewController());
    ASSERT_TRUE(nav);
    auto page = nav->topViewController()->view();
    auto rows = std::make_shared<ReorderRows>();
    auto table = std::make_shared<UITableView>(page->bounds());
    table->registerClass<UITableViewCell>("row");
    table->setRowHeight(56);
    table->setDataSource(rows);
    table->setEditing(true);
    page->addSubview(table);

    auto outcome = play(R"({"steps": [{"drag": "reorder_control", "in": "Gamma", "to": "Alpha"}, {"wait": 0.5}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(rows->names, (std::vector<std::string> { "Gamma", "Alpha", "Beta" }));
    outcome = play(R"({"steps": [{"drag": "reorder_control", "in": "Gamma", "to": "Beta"}, {"wait": 0.5}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(rows->names, (std::vector<std::string> { "Alpha", "Beta", "Gamma" }));

    outcome = play(R"({"steps": [{"drag": "reorder_control", "in": "Delta", "to": "Alpha"}]})");
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.failure, "step 1 (drag \"reorder_control\" in \"Delta\" to \"Alpha\"): nothing on screen shows \"reorder_control\" with \"Delta\"");
    outcome = play(R"({"steps": [{"drag": "reorder_control", "in": "Beta", "to": "Omega"}]})");
    EXPECT_FALSE(outcome.passed);
    EXPECT_NE(outcome.failure.find("nothing on screen shows \"Omega\""), std::string::npos) << outcome.failure;
    EXPECT_EQ(rows->names, (std::vector<std::string> { "Alpha", "Beta", "Gamma" })) << "a failed drag moves nothing";
    table->removeFromSuperview();
}

TEST_F(JourneyTests, AnOpenStepHandsTheLinkToTheApplicationAsFromOutside)
{
    testsupport::RecordedURLOpens opens;
    auto& opened = opens.urls;
    auto outcome = play(R"({"steps": [{"open": "https://kalvor.test/panel?devId=d1"}, {"expect": "Devices"}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(opened, std::vector<std::string> { "https://kalvor.test/panel?devId=d1" });
}

TEST_F(JourneyTests, ABackgroundStepLeavesTheAppAndComesBackAfterItsSeconds)
{
    auto app = UIApplication::sharedApplication();
    std::vector<std::string> heard;
    auto observer = std::make_shared<NSObject>();
    auto& center = NSNotificationCenter::defaultCenter();
    for (const char* name : { UIApplicationWillResignActiveNotification, UIApplicationDidEnterBackgroundNotification,
             UIApplicationWillEnterForegroundNotification, UIApplicationDidBecomeActiveNotification })
        center.addObserver(observer, name, [&heard, name, app](const NSNotification&) {
            heard.push_back(std::string(name) + " " + std::to_string(int(app->applicationState())));
        });
    double leftAt = -1, backAt = -1;
    center.addObserver(observer, UIApplicationDidEnterBackgroundNotification,
        [&](const NSNotification&) { leftAt = Clock::current().monotonicNow(); });
    center.addObserver(observer, UIApplicationDidBecomeActiveNotification,
        [&](const NSNotification&) { backAt = Clock::current().monotonicNow(); });

    auto outcome = play(R"({"steps": [{"waitFor": "Devices"}, {"background": 2}, {"expect": "Devices"}]})");
    center.removeObserver(observer.get());
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(heard, (std::vector<std::string> { "UIApplicationWillResignActiveNotification 0",
                         "UIApplicationDidEnterBackgroundNotification 2", "UIApplicationWillEnterForegroundNotification 2",
                         "UIApplicationDidBecomeActiveNotification 0" }));
    EXPECT_GE(backAt - leftAt, 2 - 1e-9) << "away for the step's seconds";
    EXPECT_EQ(app->applicationState(), UIApplicationState::Active);
}

TEST_F(JourneyTests, AMemoryStepWritesOneLineOfWhereMemoryIsUnderItsLabel)
{
    std::vector<std::string> lines;
    auto outcome = play(R"({"steps": [{"memory": "at the list"}, {"tap": "Living room lamp"},
        {"waitFor": "Living room lamp is on"}, {"memory": "on the page"}]})",
        [&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> labels;
    for (const auto& line : lines) {
        auto parsed = Value::fromJSON(line);
        ASSERT_TRUE(parsed) << line;
        labels.push_back((*parsed)["memory"].stringValue());
        EXPECT_GT((*parsed)["residentKB"].intValue(), 1000) << line;
        EXPECT_TRUE((*parsed)["mappingsKB"].isDictionary()) << line;
        EXPECT_TRUE((*parsed)["holders"]["pictures"]["kB"].isNumber()) << line;
        EXPECT_TRUE((*parsed)["programs"].isArray()) << line;
    }
    EXPECT_EQ(labels, (std::vector<std::string> { "at the list", "on the page" }));
}

// The state letter of a process: 'T' while stopped by a signal.
char processState(pid_t pid)
{
    std::string stat = testsupport::readFile("/proc/" + std::to_string(pid) + "/stat");
    auto close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

TEST_F(JourneyTests, AFreezeStopsTheNamedPeerUntilItsThawAndNothingStaysFrozenAtTheEnd)
{
    testsupport::ChildProgram peer({ "/bin/sleep", "60" });
    ASSERT_TRUE(peer.running());
    testsupport::ScopedEnv world(UIJourneyPeers::kPeersVariable, ("broker=1 cloud=" + std::to_string(peer.pid())).c_str());
    ASSERT_TRUE(UIJourneyPeers::freeze("cloud"));
    EXPECT_EQ(processState(peer.pid()), 'T');
    ASSERT_TRUE(UIJourneyPeers::thaw("cloud"));
    EXPECT_NE(processState(peer.pid()), 'T');

    // A journey that fails with its peer frozen still lets it go on.
    auto outcome = play(R"({"steps": [{"freeze": "cloud"}, {"expect": "Nothing of the kind"}]})");
    EXPECT_FALSE(outcome.passed);
    EXPECT_NE(processState(peer.pid()), 'T');

    outcome = play(R"({"steps": [{"thaw": "camsim"}]})");
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.failure, "step 1 (thaw \"camsim\"): the world names no peer \"camsim\"");
}

TEST_F(JourneyTests, ABluetoothStepFlipsTheSwitchTheProgramRegistered)
{
    std::vector<bool> flips;
    UIJourneyPlayer::setSystemSwitch("bluetooth", [&flips](bool on) { flips.push_back(on); });
    auto outcome = play(R"({"steps": [{"bluetooth": false}, {"expect": "Devices"}, {"bluetooth": true}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(flips, (std::vector<bool> { false, true }));

    UIJourneyPlayer::setSystemSwitch("bluetooth", nullptr);
    outcome = play(R"({"steps": [{"bluetooth": false}]})");
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.failure, "step 1 (bluetooth off): the phone has no \"bluetooth\" switch here");
    EXPECT_EQ(flips.size(), 2u);
}

// A page that names its back item otherwise (marked as a back control) in
// front of a covered page's "jv_back": the step taps the one in front.
TEST_F(JourneyTests, BackTapsTheFrontMostBackControlWhateverItsName)
{
    auto window = UIWindow::windows().back();
    ASSERT_TRUE(window);
    int coveredTaps = 0, frontTaps = 0;
    auto covered = UIButton::buttonWithType(UIButtonType::Custom);
    covered->setFrame(CGRectMake(0, 60, 80, 44));
    covered->setAccessibilityIdentifier("jv_back");
    covered->addTarget([&](UIControl&) { ++coveredTaps; }, UIControlEventTouchUpInside);
    auto page = std::make_shared<UIView>(window->bounds());
    page->setBackgroundColor(UIColor::whiteColor());
    auto front = UIButton::buttonWithType(UIButtonType::Custom);
    front->setFrame(CGRectMake(0, 60, 80, 44));
    front->setAccessibilityIdentifier("news_back");
    jv_setIsBackControl(*front, true);
    front->addTarget([&](UIControl&) { ++frontTaps; }, UIControlEventTouchUpInside);
    page->addSubview(front);
    window->addSubview(covered);
    window->addSubview(page);

    auto outcome = play(R"({"steps": [{"back": true}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(frontTaps, 1);
    EXPECT_EQ(coveredTaps, 0);
    page->removeFromSuperview();
    covered->removeFromSuperview();
}

TEST_F(JourneyTests, TheFirstStepThatDoesNotHoldEndsTheJourneyAndNamesItself)
{
    struct Case {
        const char* name;
        const char* json;
        std::size_t stepsRun;
        std::string failure;
    };
    const Case cases[] = {
        { "tap on nothing", R"({"steps": [{"waitFor": "Devices"}, {"tap": "Kitchen light"}, {"tap": "Door sensor"}]})", 1,
            "step 2 (tap \"Kitchen light\"): nothing on screen shows \"Kitchen light\"" },
        { "expectNot on screen", R"({"steps": [{"expectNot": "Door sensor"}]})", 0,
            "step 1 (expectNot \"Door sensor\"): \"Door sensor\" is on screen" },
        { "waitFor times out", R"({"steps": [{"waitFor": "Door sensor is on", "timeout": 1.5}]})", 0,
            "step 1 (waitFor \"Door sensor is on\"): \"Door sensor is on\" did not show within 1.5 s" },
        { "no back button at the root", R"({"steps": [{"back": true}]})", 0, "step 1 (back): no back button on screen" },
        { "typing with nothing to take it", R"({"steps": [{"type": "KV-1"}]})", 0,
            "step 1 (type \"KV-1\"): nothing is being edited (no first responder)" },
        { "a link nothing opens", R"({"steps": [{"open": "nowhere://x"}]})", 0,
            "step 1 (open \"nowhere://x\"): the app did not open \"nowhere://x\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = play(c.json);
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.stepsRun, c.stepsRun);
        EXPECT_EQ(outcome.stepSeconds.size(), c.stepsRun) << "only the steps that held are timed";
        EXPECT_EQ(outcome.failure, c.failure);
    }
    // The failed journey left the app where it stopped: nothing after the
    // failing step ran.
    EXPECT_TRUE(UITestDriver::findViewWithText("Door sensor"));
}

TEST_F(JourneyTests, ATapInATextTakesTheTargetThatSitsWithIt)
{
    // Two cards, each with its name and a switch of the same identifier, on
    // a window of their own in front of the sample app.
    auto page = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    page->setBackgroundColor(UIColor::whiteColor());
    page->makeKeyAndVisible();
    int taps[2] = { 0, 0 };
    const char* names[] = { "First card", "Second card" };
    for (int i = 0; i < 2; ++i) {
        auto card = std::make_shared<UIView>(CGRect::make(20, 200 + 120 * i, 300, 100));
        card->setBackgroundColor(UIColor::whiteColor());
        auto name = std::make_shared<UILabel>(CGRect::make(10, 10, 200, 30));
        name->setText(names[i]);
        card->addSubview(name);
        auto toggle = std::make_shared<UIButton>(CGRect::make(220, 10, 60, 40));
        toggle->setAccessibilityIdentifier("card_switch");
        toggle->addTarget([&taps, i](UIControl&) { ++taps[i]; }, UIControlEventTouchUpInside);
        card->addSubview(toggle);
        page->addSubview(card);
    }

    auto outcome = play(R"({"steps": [{"tap": "card_switch", "in": "Second card"}, {"tap": "card_switch", "in": "First card"},
        {"tap": "card_switch", "in": "Second card"}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(taps[0], 1);
    EXPECT_EQ(taps[1], 2);

    outcome = play(R"({"steps": [{"tap": "card_switch", "in": "Third card"}]})");
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.failure, "step 1 (tap \"card_switch\" in \"Third card\"): nothing on screen shows \"card_switch\" with \"Third card\"");
    page->setHidden(true);
}

TEST_F(JourneyTests, AnIconIsTappedByItsLabelAndATapByIdentifierSaysWhatToNameInstead)
{
    auto page = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    page->setBackgroundColor(UIColor::whiteColor());
    page->makeKeyAndVisible();
    std::map<std::string, int> taps;
    auto button = [&](const std::string& identifier, const std::string& title, const std::string& label, double y) {
        auto b = std::make_shared<UIButton>(CGRect::make(20, y, 200, 44));
        b->setAccessibilityIdentifier(identifier);
        if (!title.empty())
            b->setTitle(title, UIControlStateNormal);
        b->setAccessibilityLabel(label);
        b->addTarget([&taps, identifier](UIControl&) { ++taps[identifier]; }, UIControlEventTouchUpInside);
        page->addSubview(b);
    };
    button("home_add", "", "Add device", 200);
    button("wifi_next", "Confirm", "", 260);
    button("bare_icon", "", "", 320);
    button("save_first", "Save", "", 380);
    button("save_second", "Save", "", 440);
    std::vector<std::string> lines;
    auto outcome = play(R"({"steps": [{"tap": "Add device"}, {"expect": "Add device"}, {"tap": "Confirm"}, {"tap": "wifi_next"},
        {"tap": "bare_icon"}, {"hold": "bare_icon", "seconds": 0.2}, {"tap": "save_first"}, {"tap": "save_second"}]})",
        {}, [&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(taps["home_add"], 1);
    EXPECT_EQ(taps["wifi_next"], 2);
    EXPECT_EQ(taps["bare_icon"], 2);
    EXPECT_EQ(lines, (std::vector<std::string> {
                         "journey: step 4 (tap \"wifi_next\") names an identifier; the control shows \"Confirm\"",
                         "journey: step 5 (tap \"bare_icon\") names an identifier; the control shows no text and has no accessibility label",
                         "journey: step 6 (hold \"bare_icon\") names an identifier; the control shows no text and has no accessibility label",
                         "journey: step 7 (tap \"save_first\") names an identifier; the control shows \"Save\", as others on screen do",
                         "journey: step 8 (tap \"save_second\") names an identifier; the control shows \"Save\"",
                     }));
    EXPECT_EQ(taps["save_first"], 1);
    EXPECT_EQ(taps["save_second"], 1);
    page->setHidden(true);
}

TEST_F(JourneyTests, ATapTakesTheViewThatDoesSomethingOverATitleShowingTheSameText)
{
    // A page whose title repeats its row's and its card's texts, the
    // titles in front; a third text shows only on views taking no touches.
    auto page = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    page->setBackgroundColor(UIColor::whiteColor());
    page->makeKeyAndVisible();
    std::map<std::string, int> taps;
    auto row = std::make_shared<UIButton>(CGRect::make(20, 300, 280, 44));
    row->setTitle("Weather", UIControlStateNormal);
    row->setAccessibilityIdentifier("weather_row");
    row->addTarget([&taps](UIControl&) { ++taps["row"]; }, UIControlEventTouchUpInside);
    page->addSubview(row);
    auto card = std::make_shared<UIView>(CGRect::make(20, 400, 280, 80));
    card->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([&taps](UIGestureRecognizer&) { ++taps["card"]; }));
    auto cardName = std::make_shared<UILabel>(CGRect::make(10, 10, 200, 30));
    cardName->setText("All on");
    card->addSubview(cardName);
    page->addSubview(card);
    // A button under a sheet that covers it, and one in a container that
    // takes no touches, are not where a tap lands.
    auto covered = std::make_shared<UIButton>(CGRect::make(20, 580, 200, 44));
    covered->setTitle("Sun", UIControlStateNormal);
    covered->addTarget([&taps](UIControl&) { ++taps["covered"]; }, UIControlEventTouchUpInside);
    page->addSubview(covered);
    auto sheet = std::make_shared<UIView>(CGRect::make(0, 570, 375, 80));
    sheet->setBackgroundColor(UIColor::whiteColor());
    page->addSubview(sheet);
    auto shut = std::make_shared<UIView>(CGRect::make(20, 500, 280, 60));
    shut->setUserInteractionEnabled(false);
    auto shutButton = std::make_shared<UIButton>(CGRect::make(0, 0, 200, 44));
    shutButton->setTitle("Sun", UIControlStateNormal);
    shutButton->addTarget([&taps](UIControl&) { ++taps["shut"]; }, UIControlEventTouchUpInside);
    shut->addSubview(shutButton);
    page->addSubview(shut);
    double y = 80;
    for (const char* text : { "Weather", "All on", "Sun" }) {
        auto title = std::make_shared<UILabel>(CGRect::make(20, y, 280, 40));
        title->setText(text);
        page->addSubview(title);
        y += 50;
    }
    std::vector<std::string> lines;
    auto outcome = play(R"({"steps": [{"tap": "Weather"}, {"tap": "All on"}, {"tap": "weather_row"}, {"tap": "Sun"}]})", {},
        [&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(taps["row"], 2);
    EXPECT_EQ(taps["card"], 1);
    // Neither "Sun" takes a touch: the front-most, the title, is tapped.
    EXPECT_EQ(taps["shut"], 0);
    EXPECT_EQ(taps["covered"], 0);
    // The title does not make the row's text ambiguous.
    EXPECT_EQ(lines, (std::vector<std::string> { "journey: step 3 (tap \"weather_row\") names an identifier; the control shows \"Weather\"" }));
    page->setHidden(true);
}

TEST_F(JourneyTests, ARowsTextNamesTheSwitchLabelledWithItNotTheRow)
{
    // Two settings rows: one whose switch is labelled as the row reads, one
    // whose switch has no label; a section header repeats the first text.
    auto page = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    page->setBackgroundColor(UIColor::whiteColor());
    page->makeKeyAndVisible();
    auto header = std::make_shared<UILabel>(CGRect::make(20, 80, 280, 30));
    header->setText("Offline reminder");
    page->addSubview(header);
    std::map<std::string, int> flips;
    auto addRow = [&](const char* text, double y, bool labelled) {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "row");
        cell->setFrame(CGRect::make(0, y, 375, 56));
        auto name = std::make_shared<UILabel>(CGRect::make(16, 10, 200, 36));
        name->setText(text);
        cell->contentView()->addSubview(name);
        auto toggle = std::make_shared<UISwitch>(CGRect::make(300, 12, 51, 31));
        if (labelled)
            toggle->setAccessibilityLabel(text);
        toggle->addTarget([&flips, text](UIControl&) { ++flips[text]; }, UIControlEventValueChanged);
        cell->contentView()->addSubview(toggle);
        page->addSubview(cell);
        return toggle;
    };
    auto reminder = addRow("Offline reminder", 120, true);
    auto sleep = addRow("Sleep mode", 180, false);
    auto outcome = play(R"({"steps": [{"tap": "Offline reminder"}, {"tap": "Sleep mode"}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(flips["Offline reminder"], 1);
    EXPECT_TRUE(reminder->isOn());
    // Without a label the row's text is the row: its switch stays.
    EXPECT_EQ(flips["Sleep mode"], 0);
    EXPECT_FALSE(sleep->isOn());
    page->setHidden(true);
}

TEST_F(JourneyTests, ATapNamingALinkInATextLandsOnTheLink)
{
    // A message whose text ends in a link, as a message centre shows it;
    // the text view reads which character a tap landed on.
    auto page = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    page->setBackgroundColor(UIColor::whiteColor());
    page->makeKeyAndVisible();
    auto text = std::make_shared<UITextView>(CGRect::make(20, 200, 300, 120));
    text->setEditable(false);
    NSAttributedString shown("Front door bell: Someone rang the door bell, and nobody answered it in time. Details",
        { .font = UIFont::systemFontOfSize(14) });
    std::size_t length = utf16Length("Details");
    shown.addAttributes({ .link = std::string("app://message") }, { shown.length() - length, length });
    text->setAttributedText(shown);
    std::vector<std::optional<std::string>> links;
    auto weakText = std::weak_ptr<UITextView>(text);
    text->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([&links, weakText](UIGestureRecognizer& r) {
        auto view = weakText.lock();
        auto index = view ? view->characterIndexAtPoint(r.locationInView(view.get())) : std::nullopt;
        links.push_back(index ? view->attributedText().attributesAtIndex(*index).link : std::nullopt);
    }));
    page->addSubview(text);

    auto outcome = play(R"({"steps": [{"waitFor": "Details"}, {"tap": "Details"}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(links, (std::vector<std::optional<std::string>> { std::string("app://message") }));
    // A word of the text that is no link is no target of its own.
    outcome = play(R"({"steps": [{"tap": "nobody"}]})");
    EXPECT_FALSE(outcome.passed);
    page->setHidden(true);
}

TEST(JourneyFiles, ABadFileIsRefusedNamingTheStep)
{
    struct Case {
        const char* json;
        std::string error;
    };
    const Case cases[] = {
        { R"({"steps": []})", "a journey needs a non-empty \"steps\" array" },
        { R"({"steps": [{"tap": "A"}, {"scroll": "left"}]})", "step 2: no known action" },
        { R"({"steps": [{"swipe": "sideways"}]})", "step 1: \"swipe\" goes up, down, left or right" },
        { R"({"steps": [{"swipe": ""}]})", "step 1: \"swipe\" needs a text" },
        { R"({"steps": [{"tap": "A", "expect": "B"}]})", "step 1: more than one action" },
        { R"({"steps": [{"wait": "soon"}]})", "step 1: \"wait\" needs seconds" },
        { R"({"steps": [{"tap": ""}]})", "step 1: \"tap\" needs a text" },
        { R"({"steps": [{"open": 3}]})", "step 1: \"open\" needs a text" },
        { R"({"steps": [{"hold": "A"}]})", "step 1: \"hold\" needs \"seconds\"" },
        { R"({"steps": [{"hold": "A", "seconds": 0}]})", "step 1: \"hold\" needs \"seconds\"" },
        { R"({"steps": [{"hold": "", "seconds": 1}]})", "step 1: \"hold\" needs a text" },
        { R"({"steps": [{"background": 0}]})", "step 1: \"background\" needs seconds" },
        { R"({"steps": [{"background": true}]})", "step 1: \"background\" needs seconds" },
        { R"({"steps": [{"expect": "A", "in": "B"}]})", "step 1: \"in\" names a text a tap's, drag's, swipe's or waitFor's target sits with" },
        { R"({"steps": [{"tap": "A", "in": ""}]})", "step 1: \"in\" names a text a tap's, drag's, swipe's or waitFor's target sits with" },
        { R"({"steps": [{"swipe": "left", "in": ""}]})", "step 1: \"in\" names a text a tap's, drag's, swipe's or waitFor's target sits with" },
        { R"({"steps": [{"waitFor": "A", "in": ""}]})", "step 1: \"in\" names a text a tap's, drag's, swipe's or waitFor's target sits with" },
        { R"({"steps": [{"drag": "A"}]})", "step 1: \"drag\" needs \"to\", the text or identifier it ends on" },
        { R"({"steps": [{"drag": "A", "to": 3}]})", "step 1: \"drag\" needs \"to\", the text or identifier it ends on" },
        { R"({"steps": [{"drag": "", "to": "B"}]})", "step 1: \"drag\" needs a text" },
        { R"({"steps": [{"tap": "A", "to": "B"}]})", "step 1: \"to\" goes only with \"drag\"" },
        { R"({"steps": [{"bluetooth": "off"}]})", "step 1: \"bluetooth\" must be true or false" },
        { R"({"steps": [{"pinch": "A", "scale": 0}]})", "step 1: \"scale\" of a pinch lies above 0.1 and at most 10" },
        { R"({"steps": [{"pinch": "A", "scale": "big"}]})", "step 1: \"scale\" of a pinch lies above 0.1 and at most 10" },
        { R"({"steps": [{"pinch": ""}]})", "step 1: \"pinch\" needs a text" },
        { R"({"steps": [{"memory": ""}]})", "step 1: \"memory\" needs a text" },
        { R"({"steps": [{"leave": 0}]})", "step 1: \"leave\" needs seconds" },
        { R"({"steps": [{"leave": -5}]})", "step 1: \"leave\" needs seconds" },
        { R"({"steps": [{"leave": "long"}]})", "step 1: \"leave\" needs seconds" },
        { R"({"steps": [{"leave": true}]})", "step 1: \"leave\" needs seconds" },
        { R"({"steps": [{"leave": 200}, {"tap": "A"}, {"leave": 41}]})",
            "step 3: a journey's \"leave\" steps skip at most 240 s in all (the cloud's clock stays behind)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto player = UIJourneyPlayer::fromValue(*Value::fromJSON(c.json));
        ASSERT_FALSE(player);
        EXPECT_EQ(player.error().message(), c.error);
    }    // Up to the limit is fine.
    EXPECT_TRUE(UIJourneyPlayer::fromValue(*Value::fromJSON(R"({"steps": [{"leave": 200}, {"leave": 40}]})")));
}

TEST(JourneyFiles, TheCommandLineRefusesAJourneyItCannotReadWithStatus2)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "bad.json", R"({"steps": [{"fly": true}]})");
    auto path = (dir / "bad.json").string();
    UIApplication::setSharedApplication(nullptr);
    std::vector<std::string> args { "kalvorsmart", "--headless", "--drive", path };
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(UIApplicationMain(int(args.size()), argv.data(), {}, "RunnerSampleAppDelegate"), 2);
    UIApplication::setSharedApplication(nullptr);
}

// A failed step leaves the screen it failed on where the environment says,
// and a journey that passes writes none.
TEST(JourneyFiles, TheCommandLineKeepsTheScreenOfAFailedStep)
{
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        const char* steps;
        int status;
        bool picture;
    };
    const Case cases[] = {
        { "fails", R"({"steps": [{"waitFor": "Devices", "timeout": 5}, {"expectNot": "Door sensor"}]})", 3, true },
        { "passes", R"({"steps": [{"waitFor": "Devices", "timeout": 5}, {"expect": "Door sensor"}]})", 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto journey = dir / (std::string(c.name) + ".json");
        auto picture = dir / (std::string(c.name) + ".png");
        testsupport::writeFile(journey, c.steps);
        setenv("JV_JOURNEY_FAILURE_SCREEN", picture.c_str(), 1);
        UIApplication::setSharedApplication(nullptr);
        std::vector<std::string> args { "kalvorsmart", "--headless", "--drive", journey.string() };
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(UIApplicationMain(int(args.size()), argv.data(), {}, "RunnerSampleAppDelegate"), c.status);
        UIApplication::setSharedApplication(nullptr);
        unsetenv("JV_JOURNEY_FAILURE_SCREEN");
        EXPECT_EQ(std::filesystem::exists(picture), c.picture);
        if (c.picture) {
            EXPECT_EQ(testsupport::readFile(picture).substr(0, 4), "\x89PNG");
        }
    }
}

TEST_F(JourneyTests, ATapInATileTakesThatTilesControlOrNone)
{
    // Two tiles side by side; only the lamp's has a switch.
    auto window = UIWindow::keyWindow();
    ASSERT_TRUE(window);
    int lampTaps = 0;
    auto row = std::make_shared<UIView>(CGRect { 0, 300, 375, 80 });
    struct Tile {
        const char* name;
        bool hasSwitch;
    };
    const Tile tiles[] = { { "Lamp tile", true }, { "Plug tile", false } };
    for (std::size_t i = 0; i < 2; ++i) {
        auto tile = std::make_shared<UIView>(CGRect { 187.5 * double(i), 0, 187.5, 80 });
        tile->setAccessibilityIdentifier("tile");
        auto content = std::make_shared<UIView>(CGRect { 0, 0, 187.5, 80 });
        auto label = std::make_shared<UILabel>(CGRect { 8, 8, 120, 20 });
        label->setText(tiles[i].name);
        content->addSubview(label);
        tile->addSubview(content);
        if (tiles[i].hasSwitch) {
            auto button = std::make_shared<UIButton>(CGRect { 140, 30, 40, 40 });
            button->setAccessibilityIdentifier("tile_switch");
            button->addTarget([&lampTaps](UIControl&) { ++lampTaps; }, UIControlEventTouchUpInside);
            tile->addSubview(button);
        }
        row->addSubview(tile);
    }
    window->addSubview(row);
    window->layoutIfNeeded();

    auto lamp = play(R"({"steps": [{"tap": "tile_switch", "in": "Lamp tile"}]})");
    EXPECT_TRUE(lamp.passed) << lamp.failure;
    EXPECT_EQ(lampTaps, 1);
    auto plug = play(R"({"steps": [{"tap": "tile_switch", "in": "Plug tile"}]})");
    EXPECT_FALSE(plug.passed) << "the plug's tile has no switch of its own";
    EXPECT_NE(plug.failure.find("nothing on screen shows"), std::string::npos) << plug.failure;
    EXPECT_EQ(lampTaps, 1) << "the neighbour's switch was not tapped";

    // A tile whose switch comes only once its device reports is waited for by
    // that switch, however many neighbours already show theirs.
    auto early = play(R"({"steps": [{"waitFor": "tile_switch", "in": "Plug tile", "timeout": 1}]})");
    EXPECT_FALSE(early.passed) << "the lamp's switch is not the plug's";
    EXPECT_EQ(early.failure, "step 1 (waitFor \"tile_switch\" in \"Plug tile\"): \"tile_switch\" with \"Plug tile\" did not show within 1 s");
    auto plugTile = row->subviews()[1];
    DispatchQueue::main()->after(1.5, [plugTile] {
        auto button = std::make_shared<UIButton>(CGRect { 140, 30, 40, 40 });
        button->setAccessibilityIdentifier("tile_switch");
        plugTile->addSubview(button);
    });
    auto reported = play(R"({"steps": [{"waitFor": "tile_switch", "in": "Plug tile", "timeout": 5}]})");
    EXPECT_TRUE(reported.passed) << reported.failure;
    ASSERT_EQ(reported.stepSeconds.size(), 1u);
    EXPECT_NEAR(reported.stepSeconds[0], 1.5, UIJourneyPlayer::kTick + 1e-9) << "held once the plug's own switch came";
    row->removeFromSuperview();
}

namespace {

// Members in a list whose rows a swipe to the left offers to delete.
struct DeletableMembers : UITableViewDataSource, UITableViewDelegate {
    std::vector<std::string> names;
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(names.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& t, const NSIndexPath& ip) override
    {
        auto cell = t.dequeueReusableCellWithIdentifier_forIndexPath("member", ip);
        cell->textLabel()->setText(names[std::size_t(ip.row())]);
        return cell;
    }
    bool respondsToCommitEditingStyle() const override { return true; }
    void tableView_commitEditingStyle_forRowAtIndexPath(UITableView& t, UITableViewCellEditingStyle, const NSIndexPath& ip) override
    {
        names.erase(names.begin() + ip.row());
        t.deleteRowsAtIndexPaths_withRowAnimation({ ip }, UITableViewRowAnimation::None);
    }
};

} // namespace

// A swipe "in" a text crosses that text's row, not the screen's middle:
// the row's Delete comes out and no other row moves.
TEST_F(JourneyTests, ASwipeInATextCrossesTheRowShowingIt)
{
    auto window = UIWindow::keyWindow();
    ASSERT_TRUE(window);
    auto members = std::make_shared<DeletableMembers>();
    members->names = { "Owner", "Guest", "Neighbour" };
    auto table = std::make_shared<UITableView>(CGRect { 0, 80, 375, 300 }, UITableViewStyle::Plain);
    table->setBackgroundColor(UIColor::whiteColor());
    table->registerClass<UITableViewCell>("member");
    table->setDataSource(members);
    table->setDelegate(members);
    window->addSubview(table);
    window->layoutIfNeeded();

    auto outcome = play(R"({"steps": [{"swipe": "left", "in": "Guest"}, {"tap": "Delete"}, {"waitForGone": "Guest", "timeout": 2}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(members->names, (std::vector<std::string> { "Owner", "Neighbour" }));
    EXPECT_FALSE(table->swipedRow()) << "no other row was swiped open";

    auto missing = play(R"({"steps": [{"swipe": "left", "in": "Visitor"}]})");
    EXPECT_FALSE(missing.passed);
    EXPECT_NE(missing.failure.find("nothing on screen shows \"Visitor\""), std::string::npos) << missing.failure;
    EXPECT_EQ(members->names.size(), 2u);
    table->removeFromSuperview();
}

namespace {

// Groups of rows, each headed by its own Add.
struct GroupedRows : UITableViewDataSource, UITableViewDelegate {
    std::vector<std::vector<std::string>> groups;
    std::vector<long> adds;
    long numberOfSectionsInTableView(UITableView&) override { return long(groups.size()); }
    long tableView_numberOfRowsInSection(UITableView&, long section) override { return long(groups[std::size_t(section)].size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& t, const NSIndexPath& ip) override
    {
        auto cell = t.dequeueReusableCellWithIdentifier_forIndexPath("device", ip);
        cell->textLabel()->setText(groups[std::size_t(ip.section())][std::size_t(ip.row())]);
        return cell;
    }
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long) override { return 44; }
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView&, long section) override
    {
        auto header = std::make_shared<UITableViewHeaderFooterView>("group");
        auto add = std::make_shared<UIButton>(CGRect::make(280, 4, 80, 36));
        add->setTitle("Add", UIControlStateNormal);
        add->addTarget([this, section](UIControl&) { adds.push_back(section); }, UIControlEventTouchUpInside);
        header->contentView()->addSubview(add);
        return header;
    }
};

} // namespace

// A tap "in" a row of a table takes what its own section holds: the Add
// heading the row's group, not another group's.
TEST_F(JourneyTests, ATapInATableRowTakesItsOwnSectionsTarget)
{
    auto window = UIWindow::keyWindow();
    ASSERT_TRUE(window);
    auto rows = std::make_shared<GroupedRows>();
    rows->groups = { { "Desk lamp", "Hall lamp" }, { "Colour bulb" }, { "Porch light" } };
    auto table = std::make_shared<UITableView>(CGRect { 0, 80, 375, 400 }, UITableViewStyle::Grouped);
    table->setBackgroundColor(UIColor::whiteColor());
    table->registerClass<UITableViewCell>("device");
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    window->layoutIfNeeded();

    auto outcome = play(R"({"steps": [{"tap": "Add", "in": "Colour bulb"}, {"tap": "Add", "in": "Hall lamp"},
        {"tap": "Add", "in": "Porch light"}, {"tap": "Add", "in": "Desk lamp"}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(rows->adds, (std::vector<long> { 1, 0, 2, 0 }));
    table->removeFromSuperview();
}

TEST_F(JourneyTests, ATapWaitsUntilWhatHoldsItsTargetStandsStill)
{
    // A card sliding in for `slides` seconds; a card that never rests is
    // tapped once the find limit is up.
    struct Case {
        const char* name;
        double slides;
        double tappedAfter;
    };
    const Case cases[] = {
        { "still", 0, 0 },
        { "sliding in for a second", 1.0, 1.0 },
        { "moving past the find limit", 5.0, UIJourneyPlayer::kFindTimeout },
    };
    auto window = UIWindow::keyWindow();
    ASSERT_TRUE(window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int taps = 0;
        auto card = std::make_shared<UIView>(CGRect { 0, 300, 375, 80 });
        auto button = std::make_shared<UIButton>(CGRect { 20, 20, 120, 40 });
        button->setAccessibilityIdentifier("card_button");
        button->addTarget([&taps](UIControl&) { ++taps; }, UIControlEventTouchUpInside);
        card->addSubview(button);
        window->addSubview(card);
        window->layoutIfNeeded();
        if (c.slides > 0)
            UIView::animateWithDuration_animations_completion(c.slides, [&] { card->setFrame({ 0, 200, 375, 80 }); }, nullptr);
        auto outcome = play(R"({"steps": [{"tap": "card_button"}]})");
        EXPECT_TRUE(outcome.passed) << outcome.failure;
        EXPECT_EQ(taps, 1);
        ASSERT_EQ(outcome.stepSeconds.size(), 1u);
        EXPECT_NEAR(outcome.stepSeconds[0], c.tappedAfter, UIJourneyPlayer::kTick + 1e-9);
        card->removeFromSuperview();
    }
}

TEST_F(JourneyTests, TypingWaitsForTheFieldThatComesInToTakeTheKeys)
{
    // An alert's field takes the keys a moment after the alert shows.
    auto window = UIWindow::keyWindow();
    ASSERT_TRUE(window);
    auto field = std::make_shared<UITextField>(CGRect::make(20, 120, 240, 40));
    window->addSubview(field);
    window->layoutIfNeeded();
    DispatchQueue::main()->after(1.0, [field] { field->becomeFirstResponder(); });
    auto outcome = play(R"({"steps": [{"type": "Hall"}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(field->text(), "Hall");
    ASSERT_EQ(outcome.stepSeconds.size(), 1u);
    EXPECT_NEAR(outcome.stepSeconds[0], 1.0, UIJourneyPlayer::kTick + 1e-9);
    field->resignFirstResponder();
    field->removeFromSuperview();
}

TEST_F(JourneyTests, AWaitForGoneHoldsOnceTheTextLeavesTheScreenOrFailsAtItsTimeout)
{
    struct Case {
        const char* name;
        const char* json;
        bool passed;
        double seconds;
        std::string failure;
    };
    const Case cases[] = {
        { "leaves in time", R"({"steps": [{"waitForGone": "Leaving soon", "timeout": 3}]})", true, 1.5, "" },
        { "still there at the timeout", R"({"steps": [{"waitForGone": "Leaving soon", "timeout": 1}]})", false, 0,
            "step 1 (waitForGone \"Leaving soon\"): \"Leaving soon\" still shows after 1 s" },
        { "never there", R"({"steps": [{"waitForGone": "Garage door"}]})", true, 0, "" },
    };
    auto window = UIWindow::keyWindow();
    ASSERT_TRUE(window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = std::make_shared<UILabel>(CGRect { 20, 300, 200, 30 });
        label->setText("Leaving soon");
        window->addSubview(label);
        window->layoutIfNeeded();
        DispatchQueue::main()->after(1.5, [label] { label->removeFromSuperview(); });
        auto outcome = play(c.json);
        EXPECT_EQ(outcome.passed, c.passed) << outcome.failure;
        EXPECT_EQ(outcome.failure, c.failure);
        if (c.passed) {
            ASSERT_EQ(outcome.stepSeconds.size(), 1u);
            EXPECT_NEAR(outcome.stepSeconds[0], c.seconds, UIJourneyPlayer::kTick + 1e-9);
        }
        clock->advance(2);
        label->removeFromSuperview();
    }
}

TEST_F(JourneyTests, ALeaveStepMovesTheAppsClockAtOnceAndFiresWhatFellDue)
{
    struct Case {
        const char* name;
        const char* json;
        bool passed;
        std::string failure;
    };
    const Case cases[] = {
        { "left for the limit", R"({"steps": [{"waitFor": "Devices"}, {"leave": 100}, {"expect": "Pairing timed out"},
            {"expectNot": "Checked again"}]})", true, "" },
        // 2 s of the expect on top of 90 s fall short of the limit.
        { "left too briefly", R"({"steps": [{"waitFor": "Devices"}, {"leave": 90}, {"expect": "Pairing timed out"}]})",
            false, "step 3 (expect \"Pairing timed out\"): \"Pairing timed out\" did not show within 2 s" },
    };
    auto window = UIWindow::keyWindow();
    ASSERT_TRUE(window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto timedOut = std::make_shared<UILabel>(CGRect { 20, 300, 200, 30 });
        auto checked = std::make_shared<UILabel>(CGRect { 20, 340, 200, 30 });
        timedOut->setText("Pairing timed out");
        checked->setText("Checked again");
        const double start = clock->monotonicNow();
        std::vector<double> firings;
        // An app-side limit, and a later check that must not come early.
        DispatchQueue::main()->after(100, [&, timedOut] {
            firings.push_back(Clock::current().monotonicNow() - start);
            window->addSubview(timedOut);
        });
        DispatchQueue::main()->after(110, [&, checked] { window->addSubview(checked); });
        auto outcome = play(c.json);
        EXPECT_EQ(outcome.passed, c.passed) << outcome.failure;
        EXPECT_EQ(outcome.failure, c.failure);
        if (c.passed) {
            ASSERT_EQ(firings.size(), 1u) << "the limit fires once";
            EXPECT_NEAR(firings[0], 100, 1e-6) << "at its deadline";
            ASSERT_EQ(outcome.stepSeconds.size(), 4u);
            EXPECT_LT(outcome.stepSeconds[1], UIJourneyPlayer::kTick + 1e-9) << "a leave costs no time of its own";
        }
        clock->advance(20);
        timedOut->removeFromSuperview();
        checked->removeFromSuperview();
    }
}

namespace {

// Input that reaches the app late, as a window's events do: what is sent
// is queued and handed to the windows once `delay` seconds of the clock
// have passed, at the first delivered() asked after that.
class LateInput : public UIJourneyInput {
public:
    explicit LateInput(double delay, bool everDelivers = true)
        : m_delay(delay)
        , m_delivers(everDelivers)
    {
    }
    Status press(CGPoint p) override { return queue("press", [p, this] { m_touch = *UITestDriver::touchDown(p); }, p); }
    Status move(CGPoint p, double after) override
    {
        afters.push_back(after);
        return queue("move", [p, this] { UITestDriver::touchMove(m_touch, p); }, p);
    }
    Status release(double after) override
    {
        afters.push_back(after);
        return queue("release", [this] { UITestDriver::touchUp(m_touch); });
    }
    Status type(std::string_view text) override
    {
        return queue("type " + std::string(text), [t = std::string(text)] { (void)UITestDriver::typeText(t); });
    }
    bool delivered() const override
    {
        auto* self = const_cast<LateInput*>(this);
        if (!m_delivers || m_pending.empty())
            return m_pending.empty();
        if (Clock::current().monotonicNow() - m_sentAt < m_delay)
            return false;
        auto pending = std::move(self->m_pending);
        self->m_pending.clear();
        for (auto& p : pending)
            p();
        return true;
    }
    std::vector<std::string> log;
    std::vector<CGPoint> points;
    // Each move's and release's spacing, and when each input was sent.
    std::vector<double> afters;
    std::vector<double> sentAt;

private:
    Status queue(std::string what, std::function<void()> action, std::optional<CGPoint> at = std::nullopt)
    {
        log.push_back(std::move(what));
        sentAt.push_back(Clock::current().monotonicNow());
        if (at)
            points.push_back(*at);
        if (m_pending.empty())
            m_sentAt = Clock::current().monotonicNow();
        m_pending.push_back(std::move(action));
        return {};
    }
    double m_delay;
    bool m_delivers;
    double m_sentAt { 0 };
    std::vector<std::function<void()>> m_pending;
    std::shared_ptr<UITouch> m_touch;
};

} // namespace

// A journey played through input that reaches the app late (a window's
// real mouse and keys): taps go down and up at the target's centre, the
// next step waits until the app has taken them, and input the window never
// takes fails its step by name.
TEST_F(JourneyTests, RealInputIsSentAtTheTargetAndWaitedForBeforeTheNextStep)
{
    auto playWith = [&](const std::shared_ptr<LateInput>& input, const std::string& json) {
        auto player = UIJourneyPlayer::fromValue(*Value::fromJSON(json), dir.path());
        EXPECT_TRUE(player);
        (*player)->setInput(input);
        std::optional<UIJourneyPlayer::Outcome> outcome;
        (*player)->play([&](const UIJourneyPlayer::Outcome& o) { outcome = o; });
        for (int i = 0; i < 1200 && !outcome; ++i)
            clock->advance(UIJourneyPlayer::kTick);
        EXPECT_TRUE(outcome) << "the journey never ended";
        return outcome.value_or(UIJourneyPlayer::Outcome {});
    };
    auto lamp = UITestDriver::findViewWithText("Living room lamp");
    ASSERT_TRUE(lamp);
    CGPoint centre = lamp->convertPoint_toView(lamp->bounds().center(), nullptr);

    // Delivered a second late: the row opens its page only then, and the
    // step that looks for the page (no waiting of its own) still holds.
    auto late = std::make_shared<LateInput>(1.0);
    auto outcome = playWith(late, R"({"steps": [
        {"waitFor": "Devices"}, {"tap": "Living room lamp"}, {"wait": 0.5}, {"expectNot": "Door sensor"},
        {"expect": "Living room lamp is on"}, {"back": true}, {"wait": 1}, {"expect": "Door sensor"}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(late->log, (std::vector<std::string> { "press", "release", "press", "release" }));
    ASSERT_FALSE(late->points.empty());
    EXPECT_NEAR(late->points[0].x, centre.x, 0.5);
    EXPECT_NEAR(late->points[0].y, centre.y, 0.5);

    // Nothing takes text on the list: the step fails before a key is sent.
    auto typing = std::make_shared<LateInput>(0.1);
    outcome = playWith(typing, R"({"steps": [{"type": "Lamp"}]})");
    EXPECT_FALSE(outcome.passed);
    EXPECT_TRUE(typing->log.empty());

    // A window that never takes the tap.
    auto lost = std::make_shared<LateInput>(0, false);
    outcome = playWith(lost, R"({"steps": [{"tap": "Door sensor"}, {"expect": "Door sensor is on"}]})");
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.failure, "step 1 (tap \"Door sensor\"): the window did not take the input within 5 s");
}

// A late answer moves the rows just after they show (a header filling
// in): the finger waits for its row to stand still and lands on it where
// it rests, not on the row that took its first place.
TEST_F(JourneyTests, RealInputLandsWhereTheTargetRestsNotWhereItFirstShowed)
{
    // The rows are buttons; the lamp's and the door sensor's change places.
    auto rowOf = [](const char* text) {
        auto v = UITestDriver::findViewWithText(text);
        while (v && !std::dynamic_pointer_cast<UIButton>(v))
            v = v->superview();
        return v;
    };
    auto lamp = rowOf("Living room lamp");
    auto door = rowOf("Door sensor");
    ASSERT_TRUE(lamp && door);
    CGPoint doorCentre = door->convertPoint_toView(door->bounds().center(), nullptr);
    DispatchQueue::main()->after(0.2, [weakLamp = std::weak_ptr<UIView>(lamp), weakDoor = std::weak_ptr<UIView>(door)] {
        auto lamp = weakLamp.lock();
        auto door = weakDoor.lock();
        if (!lamp || !door)
            return;
        CGRect frame = lamp->frame();
        lamp->setFrame(door->frame());
        door->setFrame(frame);
    });

    auto input = std::make_shared<LateInput>(0.3);
    auto player = UIJourneyPlayer::fromValue(*Value::fromJSON(R"({"steps": [
        {"tap": "Living room lamp"}, {"expect": "Living room lamp is on"}, {"back": true}, {"wait": 1}]})"), dir.path());
    ASSERT_TRUE(player);
    (*player)->setInput(input);
    std::optional<UIJourneyPlayer::Outcome> outcome;
    (*player)->play([&](const UIJourneyPlayer::Outcome& o) { outcome = o; });
    for (int i = 0; i < 1200 && !outcome; ++i)
        clock->advance(UIJourneyPlayer::kTick);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->passed) << outcome->failure;
    ASSERT_FALSE(input->points.empty());
    EXPECT_NEAR(input->points[0].y, doorCentre.y, 0.5) << "the finger went down where the row came to rest";
}

// Through real input the app's loop cannot pace a finger (it stalls with
// the app): a swipe's and a drag's whole course goes to the input at once,
// each move spaced as planned, for the input to play at a hand's pace.
TEST_F(JourneyTests, RealInputGetsASwipesWholeCourseAtOnceWithItsPlannedSpacing)
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    auto lamp = UITestDriver::findViewWithText("Living room lamp");
    auto door = UITestDriver::findViewWithText("Door sensor");
    ASSERT_TRUE(lamp && door);
    struct Case {
        const char* json;
        CGPoint from, to;
        int moves;
    };
    const Case cases[] = {
        { R"({"steps": [{"swipe": "left"}]})", { screen.midX() + screen.width() / 5, screen.midY() },
            { screen.midX() - screen.width() / 5, screen.midY() }, 6 },
        { R"({"steps": [{"drag": "Living room lamp", "to": "Door sensor"}]})",
            lamp->convertPoint_toView(lamp->bounds().center(), nullptr), door->convertPoint_toView(door->bounds().center(), nullptr), 12 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto input = std::make_shared<LateInput>(0.1);
        auto player = UIJourneyPlayer::fromValue(*Value::fromJSON(c.json), dir.path());
        ASSERT_TRUE(player);
        (*player)->setInput(input);
        std::optional<UIJourneyPlayer::Outcome> outcome;
        (*player)->play([&](const UIJourneyPlayer::Outcome& o) { outcome = o; });
        for (int i = 0; i < 1200 && !outcome; ++i)
            clock->advance(UIJourneyPlayer::kTick);
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->passed) << outcome->failure;

        std::vector<std::string> expected { "press" };
        expected.insert(expected.end(), std::size_t(c.moves), "move");
        expected.push_back("release");
        ASSERT_EQ(input->log, expected);
        for (double t : input->sentAt)
            EXPECT_EQ(t, input->sentAt.front()) << "sent together, not one move a tick";
        ASSERT_EQ(input->afters.size(), std::size_t(c.moves) + 1);
        double seconds = c.moves * UIJourneyPlayer::kTick;
        for (int i = 0; i < c.moves; ++i)
            EXPECT_NEAR(input->afters[std::size_t(i)], seconds / c.moves, 1e-9);
        EXPECT_EQ(input->afters.back(), 0) << "lifted where the last move ends";
        ASSERT_EQ(input->points.size(), std::size_t(c.moves) + 1);
        EXPECT_NEAR(input->points.front().x, c.from.x, 0.5);
        EXPECT_NEAR(input->points.front().y, c.from.y, 0.5);
        EXPECT_NEAR(input->points[std::size_t(c.moves) / 2].x, (c.from.x + c.to.x) / 2, 0.5);
        EXPECT_NEAR(input->points[std::size_t(c.moves) / 2].y, (c.from.y + c.to.y) / 2, 0.5);
        EXPECT_NEAR(input->points.back().x, c.to.x, 0.5);
        EXPECT_NEAR(input->points.back().y, c.to.y, 0.5);
        clock->advance(1);
    }
}

// The window stamps its touches with the X server's times of their events,
// which keep a hand's spacing however late the app reads them.
TEST(TouchEventTimes, KeepTheServersSpacingFromWhereTheFingerWentDown)
{
    struct Event {
        UITouchPhase phase;
        std::optional<std::uint32_t> serverMs;
        double now;
        double stamp;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
    };
    constexpr std::uint32_t kNearWrap = UINT32_MAX - 20;
    const Case cases[] = {
        { "read late, all at once", { { UITouchPhase::Began, 1000, 50.0, 50.0 }, { UITouchPhase::Moved, 1050, 50.4, 50.05 },
                                          { UITouchPhase::Moved, 1100, 50.4, 50.1 }, { UITouchPhase::Ended, 1100, 50.4, 50.1 } } },
        { "across the server clock's wrap", { { UITouchPhase::Began, kNearWrap, 10.0, 10.0 }, { UITouchPhase::Moved, 29, 10.1, 10.05 } } },
        { "no server time: the clock's", { { UITouchPhase::Began, std::nullopt, 5.0, 5.0 }, { UITouchPhase::Moved, 1050, 5.2, 5.2 } } },
        { "an event older than the finger", { { UITouchPhase::Began, 2000, 7.0, 7.0 }, { UITouchPhase::Moved, 1990, 7.1, 7.1 } } },
        { "a new finger starts afresh", { { UITouchPhase::Began, 1000, 1.0, 1.0 }, { UITouchPhase::Ended, 1200, 1.5, 1.2 },
                                           { UITouchPhase::Began, 9000, 3.0, 3.0 }, { UITouchPhase::Moved, 9020, 3.3, 3.02 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TouchEventTimes times;
        for (const auto& e : c.events)
            EXPECT_NEAR(times.stamp(e.phase, e.serverMs, e.now), e.stamp, 1e-9);
    }
}

// A code field whose Add button turns on only once the keyboard's Done
// ends the editing: a "\n" in a typed text presses that key, played
// through the test driver and through input that reaches the app late.
TEST_F(JourneyTests, ANewLineInTypedTextPressesTheKeyboardsReturnKey)
{
    auto nav = std::dynamic_pointer_cast<UINavigationController>(UIApplication::sharedApplication()->keyWindow()->rootViewController());
    ASSERT_TRUE(nav);
    auto page = nav->topViewController()->view();
    auto field = std::make_shared<UITextField>(CGRect::make(20, 120, 240, 40));
    field->setPlaceholder("Device code");
    field->setReturnKeyType(UIReturnKeyType::Done);
    auto add = std::make_shared<UIButton>(CGRect::make(20, 180, 240, 44));
    add->setTitle("Add", UIControlStateNormal);
    add->setEnabled(false);
    std::vector<std::string> added;
    field->addTarget([](UIControl& sender) { static_cast<UITextField&>(sender).resignFirstResponder(); },
        UIControlEventEditingDidEndOnExit);
    field->addTarget([&](UIControl&) { add->setEnabled(!field->text().empty()); }, UIControlEventEditingDidEnd);
    add->addTarget([&](UIControl&) { added.push_back(field->text()); }, UIControlEventTouchUpInside);
    page->addSubview(field);
    page->addSubview(add);
    page->layoutIfNeeded();
    auto reset = [&] {
        field->setText("");
        add->setEnabled(false);
        added.clear();
    };

    // Without the key the field is still being edited and Add stays off.
    auto open = play(R"({"steps": [{"tap": "Device code"}, {"type": "KV-1"}]})");
    EXPECT_TRUE(open.passed) << open.failure;
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_FALSE(add->isEnabled());
    field->resignFirstResponder();
    reset();

    struct Case {
        const char* journey;
        const char* text;
    };
    const Case cases[] = {
        { R"({"steps": [{"tap": "Device code"}, {"type": "KV-1\n"}, {"tap": "Add"}]})", "KV-1" },
        { R"({"steps": [{"tap": "Device code"}, {"type": "KV-"}, {"type": "2\n"}, {"tap": "Add"}]})", "KV-2" },
        { R"({"steps": [{"tap": "Device code"}, {"type": "\n"}, {"tap": "Add"}]})", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journey);
        auto outcome = play(c.journey);
        EXPECT_TRUE(outcome.passed) << outcome.failure;
        EXPECT_FALSE(field->isFirstResponder()) << "Done ended the editing";
        if (c.text)
            EXPECT_EQ(added, std::vector<std::string> { c.text });
        else
            EXPECT_TRUE(added.empty()) << "an empty code leaves Add off";
        reset();
    }

    // The same key through input that reaches the app late: Add is tapped
    // only after the window has taken the return.
    auto late = std::make_shared<LateInput>(0.5);
    auto player = UIJourneyPlayer::fromValue(*Value::fromJSON(R"({"steps": [
        {"tap": "Device code"}, {"type": "KV-3\n"}, {"tap": "Add"}]})"), dir.path());
    ASSERT_TRUE(player);
    (*player)->setInput(late);
    std::optional<UIJourneyPlayer::Outcome> outcome;
    (*player)->play([&](const UIJourneyPlayer::Outcome& o) { outcome = o; });
    for (int i = 0; i < 1200 && !outcome; ++i)
        clock->advance(UIJourneyPlayer::kTick);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->passed) << outcome->failure;
    EXPECT_EQ(late->log, (std::vector<std::string> { "press", "release", "type KV-3\n", "press", "release" }));
    EXPECT_EQ(added, std::vector<std::string> { "KV-3" });
    field->removeFromSuperview();
    add->removeFromSuperview();
}

// Real input plays into the desktop window: headless there is none, and
// the journey is refused with status 2 before a step is played.
TEST(JourneyFiles, RealInputWithoutAWindowIsRefusedWithStatus2)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "tap.json", R"({"steps": [{"tap": "Living room lamp"}]})");
    auto path = (dir / "tap.json").string();
    UIApplication::setSharedApplication(nullptr);
    std::vector<std::string> args { "kalvorsmart", "--headless", "--drive", path, "--real-input" };
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(UIApplicationMain(int(args.size()), argv.data(), {}, "RunnerSampleAppDelegate"), 2);
    UIApplication::setSharedApplication(nullptr);
}
