/*
 * Drives a page view controller through dragged and programmed turns. A small data source hands
 * out neighbouring pages and doubles as the delegate, writing what it is told into a log. The
 * fixture shows page 0 in a key window, and the tests read the log, the current title and the
 * pages' appearance and parent states. Time is a manual clock, so a turn comes to rest when the
 * test advances it.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIPageViewController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

// Three numbered pages; asks past either end give nothing.
class Pages : public UIPageViewControllerDataSource, public UIPageViewControllerDelegate {
public:
    Pages()
    {
        for (int i = 0; i < 3; ++i) {
            auto p = std::make_shared<UIViewController>();
            p->setTitle("page " + std::to_string(i));
            pages.push_back(p);
        }
    }
    // For a controller that is not in the list the result is the list's size, because the search
    // ends at end().
    int indexOf(const std::shared_ptr<UIViewController>& p) const
    {
        return int(std::find(pages.begin(), pages.end(), p) - pages.begin());
    }
    std::shared_ptr<UIViewController> pageViewController_viewControllerBeforeViewController(UIPageViewController&,
        const std::shared_ptr<UIViewController>& p) override
    {
        int i = indexOf(p);
        // Page 0 gives index 0 and so nullptr, which is how the pager learns that there is nothing
        // to turn back to. Page 2 gives pages[1].
        return i > 0 ? pages[std::size_t(i - 1)] : nullptr;
    }
    std::shared_ptr<UIViewController> pageViewController_viewControllerAfterViewController(UIPageViewController&,
        const std::shared_ptr<UIViewController>& p) override
    {
        int i = indexOf(p);
        // The last page has index 2, and 2 + 1 < 3 fails, so nothing follows it.
        return i + 1 < int(pages.size()) ? pages[std::size_t(i + 1)] : nullptr;
    }
    void pageViewController_willTransitionToViewControllers(UIPageViewController&, const std::vector<std::shared_ptr<UIViewController>>& pending) override
    {
        // Takes the front of the list without a check, so the pager must announce at least one
        // pending page.
        log.push_back("will " + pending.front()->title());
    }
    void pageViewController_didFinishAnimating_previousViewControllers_transitionCompleted(UIPageViewController&, bool,
        const std::vector<std::shared_ptr<UIViewController>>& previous, bool completed) override
    {
        // Logs the title of the page that was showing before the turn, whether or not the turn
        // completed. A finished turn from page 0 to page 1 therefore reads "turned from page 0".
        log.push_back(std::string(completed ? "turned from " : "stayed on ") + previous.front()->title());
    }
    std::vector<std::shared_ptr<UIViewController>> pages;
    std::vector<std::string> log;
};

struct PageViewTests : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        UIApplication::setSharedApplication(nullptr);
        window = uikit_test::makeKeyWindow();
        pager = std::make_shared<UIPageViewController>(UIPageViewControllerTransitionStyle::Scroll,
            UIPageViewControllerNavigationOrientation::Horizontal);
        source = std::make_shared<Pages>();
        pager->setDataSource(source);
        pager->setDelegate(source);
        // Sets the first page without animation, so the tests start from a pager at rest.
        pager->setViewControllers({ source->pages[0] }, UIPageViewControllerNavigationDirection::Forward, false);
        window->setRootViewController(pager);
        // Lays the window out before any touch, so the drags meet views that already have frames.
        window->layoutIfNeeded();
    }
    void TearDown() override { window->setRootViewController(nullptr); }
    std::string current() const { return pager->viewControllers().front()->title(); }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIPageViewController> pager;
    std::shared_ptr<Pages> source;
};

} // namespace

TEST_F(PageViewTests, ADragPastHalfwayTurnsThePage)
{
    ASSERT_TRUE(UITestDriver::drag({ 340, 400 }, { 40, 400 }, 10, 1.0));
    clock->advance(1);
    EXPECT_EQ(current(), "page 1");
    // Compares the whole log, so a repeated, missing or reordered delegate call fails as well as a
    // wrong title.
    EXPECT_EQ(source->log, (std::vector<std::string> { "will page 1", "turned from page 0" }));
    EXPECT_EQ(source->pages[1]->appearanceState(), UIViewControllerAppearance::Appeared);
    EXPECT_EQ(source->pages[0]->appearanceState(), UIViewControllerAppearance::Disappeared);
    // A page that has been turned away must also leave the pager as a child, not just vanish from
    // the screen.
    EXPECT_EQ(source->pages[0]->parentViewController(), nullptr);
    EXPECT_EQ(source->pages[1]->view()->frame(), pager->view()->bounds());
}

TEST_F(PageViewTests, AShortSlowDragFallsBack)
{
    // Moves 80 points over a longer time, against 300 points in the test above. The delegate still
    // hears "will", since the turn starts before its outcome is known.
    ASSERT_TRUE(UITestDriver::drag({ 300, 400 }, { 220, 400 }, 10, 2.0));
    clock->advance(1);
    EXPECT_EQ(current(), "page 0");
    EXPECT_EQ(source->log, (std::vector<std::string> { "will page 1", "stayed on page 0" }));
    EXPECT_EQ(source->pages[0]->appearanceState(), UIViewControllerAppearance::Appeared);
    EXPECT_EQ(source->pages[1]->parentViewController(), nullptr);
    // The page must come back to its starting place and not stay shifted by the drag.
    EXPECT_EQ(source->pages[0]->view()->frame().minX(), 0);
}

TEST_F(PageViewTests, NothingBeforeTheFirstPageAndCodeCanTurn)
{
    // A drag to the right asks for the page before page 0. The data source answers nullptr, so not
    // even a "will" entry may appear.
    ASSERT_TRUE(UITestDriver::drag({ 40, 400 }, { 340, 400 }, 10, 1.0));
    clock->advance(1);
    EXPECT_EQ(current(), "page 0");
    EXPECT_TRUE(source->log.empty()) << "the data source has no page before";

    bool finished = false;
    // Goes from page 0 straight to page 2. The completion block writes through a reference to a
    // local, which has to be alive when the clock runs the animation out.
    pager->setViewControllers({ source->pages[2] }, UIPageViewControllerNavigationDirection::Forward, true, [&](bool f) { finished = f; });
    // Checked before the clock moves, while the turn is still under way.
    EXPECT_TRUE(pager->isTurning());
    clock->advance(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(current(), "page 2");
    EXPECT_TRUE(source->log.empty()) << "turns from code do not tell the delegate";
}
