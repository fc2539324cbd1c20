// The photo browser and its pages: where it starts, its badge, paging that
// loads a page once and resets the one left, fitting and zooming a picture
// (the screen's scale sets the maximum), double taps, which addresses a
// page loads ("<address>@<key>" only from a clean https address with a
// well-formed key), and a single tap closing the browser.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "uikit/photobrowser/JVPhotoBrowser.h"
#include "platform/uikit/controls/UIVisualEffectView.h"

namespace {

UIImagePtr picture(double w, double h, std::uint32_t rgb)
{
    auto context = CGContext::bitmap(CGSize { w, h }, 1, true);
    context->setFillColor(UIColor::colorWithHex(rgb));
    context->fillRect(CGRect { 0, 0, w, h });
    context->setFillColor(UIColor::whiteColor());
    context->fillRect(CGRect { w / 4, h / 4, w / 2, h / 2 });
    return CGContext::imageByFinishing(std::move(context));
}

class PhotoBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(2);
        resources.emplace();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        settle();
    }
    void TearDown() override
    {
        if (root->presentedViewController())
            root->dismissViewControllerAnimated(false);
        settle();
        window.reset();
        root.reset();
        resources.reset();
        UIScreen::mainScreen()->reset();
    }
    void settle(double seconds = 0.6)
    {
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
        if (window)
            window->layoutIfNeeded();
    }
    std::shared_ptr<JVPhotoBrowser> present(std::vector<std::string> urls, long index)
    {
        auto browser = JVPhotoBrowser::initWithstrURLs(urls, index);
        if (browser) {
            root->presentViewController(browser, false);
            settle();
        }
        return browser;
    }
    // A swipe that comes to rest on `page`.
    void swipeTo(JVPhotoBrowser& browser, long page)
    {
        browser.pageScrollView()->setContentOffset(CGPoint { 375.0 * double(page), 0 });
        browser.scrollViewDidEndDecelerating(*browser.pageScrollView());
        settle();
    }

    std::shared_ptr<ManualClock> clock;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
};

} // namespace

TEST_F(PhotoBrowserTest, StartsAtAValidIndexAndNoListGivesNoBrowser)
{
    EXPECT_FALSE(JVPhotoBrowser::initWithstrURLs({}, 0));
    EXPECT_FALSE(JVPhotoBrowser::initWithURLs({}, 0));
    const std::pair<long, long> starts[] = { { 1, 1 }, { 2, 2 }, { 3, 0 }, { 9, 0 }, { -1, 0 } };
    for (auto [given, start] : starts) {
        auto browser = JVPhotoBrowser::initWithstrURLs({ "a", "b", "c" }, given);
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->displayPhotoIndex(), start) << given;
        EXPECT_EQ(browser->lastPhotoIndex(), -1);
        EXPECT_EQ(browser->modalTransitionStyle(), UIModalTransitionStyle::CrossDissolve);
    }
}

TEST_F(PhotoBrowserTest, PagingLoadsEachPageOnceResetsTheOneLeftAndMovesTheBadge)
{
    // A server that never answers: each page stays loading until the test finishes it.
    testsupport::SilentPort server;
    ASSERT_GT(server.port(), 0);
    auto browser = present({ server.url("/1.png"), server.url("/2.png"), server.url("/3.png") }, 1);
    ASSERT_TRUE(browser);
    auto& pages = browser->photoArray();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(browser->pageScrollView()->contentSize().width, 375 * 3);
    EXPECT_FALSE(pages[0]->isLoading());
    EXPECT_TRUE(pages[1]->isLoading());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/uikit/photobrowser/reference", "photo_loading"));
    EXPECT_EQ(browser->idxIndicator()->label()->text(), "2/3");
    EXPECT_TRUE(browser->idxIndicator()->isHidden());
    browser->setShowIndexIndicator(true);
    EXPECT_FALSE(browser->idxIndicator()->isHidden());
    EXPECT_EQ(browser->idxIndicator()->frame().maxX(), 375 - 20);
    EXPECT_EQ(browser->idxIndicator()->frame().maxY(), 667 - 20);

    pages[1]->loadDidFinish(picture(600, 300, 0x3366CC));
    pages[1]->setZoomScale(pages[1]->maxScale());
    swipeTo(*browser, 2);
    EXPECT_EQ(browser->displayPhotoIndex(), 2);
    EXPECT_EQ(browser->lastPhotoIndex(), 1);
    EXPECT_EQ(browser->idxIndicator()->label()->text(), "3/3");
    EXPECT_TRUE(pages[2]->isLoading());
    EXPECT_DOUBLE_EQ(pages[1]->zoomScale(), pages[1]->minScale());

    // Back and again: a page loads once; a swipe back to the same page changes nothing.
    swipeTo(*browser, 1);
    EXPECT_FALSE(pages[1]->isLoading());
    EXPECT_TRUE(pages[1]->imageDownloaded());
    swipeTo(*browser, 1);
    EXPECT_EQ(browser->lastPhotoIndex(), 2);
}

TEST_F(PhotoBrowserTest, APictureFitsItsPageAndZoomsToTheScreensLimit)
{
    auto browser = present({ "https://p.test/wide.png" }, 0);
    ASSERT_TRUE(browser);
    auto page = browser->photoArray()[0];
    page->loadDidFinish(picture(750, 250, 0xCC3333));
    // A wide picture on a tall page fits its width and sits in the middle.
    EXPECT_DOUBLE_EQ(page->minScale(), 375.0 / 750.0);
    EXPECT_DOUBLE_EQ(page->maxScale(), 2.0);
    EXPECT_DOUBLE_EQ(page->imageView()->frame().origin.y, (667 - 125) / 2.0);
    browser->setShowIndexIndicator(true);
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/uikit/photobrowser/reference", "photo_fit"));

    page->doubleTappedAt(CGPoint { 600, 50 });
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2.0);
    // The tapped point comes to the middle as far as the picture goes.
    EXPECT_DOUBLE_EQ(page->zoomScrollView()->contentOffset().x, 600 * 2 - 375 / 2.0);
    page->setZoomScale(99);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2.0);
    page->doubleTappedAt(CGPoint { 10, 10 });
    EXPECT_DOUBLE_EQ(page->zoomScale(), page->minScale());

    UIScreen::mainScreen()->setScale(3);
    EXPECT_DOUBLE_EQ(JVPhoto::maximumScale(), 4.0 / 3.0);
    // A tiny picture fits at more than the maximum: it zooms no further.
    auto tiny = std::make_shared<JVPhoto>(CGRect { 0, 0, 375, 667 });
    tiny->setup();
    tiny->loadDidFinish(picture(10, 10, 0x00AA00));
    EXPECT_DOUBLE_EQ(tiny->minScale(), 37.5);
    EXPECT_DOUBLE_EQ(tiny->maxScale(), 37.5);
    // Loaded once, with or without a picture: no load again.
    tiny->setStrUrl("https://p.test/again.png");
    tiny->loadPhotoToShow();
    EXPECT_FALSE(tiny->isLoading());
}

TEST_F(PhotoBrowserTest, OnlyCleanAddressesLoadAndSealedPicturesNeedAGoodKey)
{
    using Source = JVPhoto::Source;
    const std::pair<const char*, Source> cases[] = {
        { "https://p.test/a.jpg", Source::Plain },
        { "http://p.test/a.jpg", Source::Plain },
        { "file:///etc/passwd", Source::None },
        { "javascript:alert(1)", Source::None },
        { "https://p.test/a.jpg@0123456789abcdef", Source::Sealed },
        { "https://p.test/a.jpg@0123456789ABCDEF0123456789abcdef", Source::Sealed },
        { "http://p.test/a.jpg@0123456789abcdef", Source::None },
        { "https://user@p.test/a.jpg@0123456789abcdef", Source::None },
        { "https://p.test/a.jpg@short", Source::None },
        { "https://p.test/a.jpg@0123456789abcdef-", Source::None },
        { "https://p.test/a b.jpg@0123456789abcdef", Source::None },
        { "https://user:pw@p.test/a.jpg", Source::None },
        // Two separators are neither form, not a plain address with '@' in its path.
        { "http://p.test/e.jpg@012345678@012345", Source::None },
        { "", Source::None },
    };
    for (const auto& [text, source] : cases)
        EXPECT_EQ(JVPhoto::sourceOfText(text), source) << text;
    JVPhoto::Sealed sealed;
    ASSERT_EQ(JVPhoto::sourceOfText("https://p.test/e.jpg@0123456789abcdef", &sealed), Source::Sealed);
    EXPECT_EQ(sealed.address, "https://p.test/e.jpg");
    EXPECT_EQ(sealed.key, "0123456789abcdef");

    // What does not load ends its load at once, empty.
    auto browser = present({ "file:///etc/passwd" }, 0);
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->photoArray()[0]->imageDownloaded());
    EXPECT_FALSE(browser->photoArray()[0]->imageView()->image());
}

// Over its presenter the browser still hides the status bar, stays upright
// and frosts its page badge.
TEST_F(PhotoBrowserTest, TheBrowserTakesTheStatusBarAndStaysUpright)
{
    auto browser = present({ "https://p.test/1.png", "https://p.test/2.png" }, 0);
    ASSERT_TRUE(browser);
    EXPECT_EQ(UIViewController::statusBarController(root, false), browser) << "the browser decides the status bar";
    EXPECT_TRUE(browser->prefersStatusBarHidden());
    EXPECT_FALSE(browser->shouldAutorotate());
    EXPECT_EQ(browser->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    browser->setShowIndexIndicator(true);
    auto badge = browser->idxIndicator();
    ASSERT_TRUE(badge);
    EXPECT_TRUE(std::dynamic_pointer_cast<UIVisualEffectView>(badge->blurView())) << "a frosted badge";
}

TEST_F(PhotoBrowserTest, ASingleTapClosesTheBrowser)
{
    auto browser = present({ "https://p.test/1.png" }, 0);
    ASSERT_TRUE(browser);
    EXPECT_EQ(root->presentedViewController(), browser);
    browser->photoArray()[0]->singleTapped();
    settle();
    EXPECT_FALSE(root->presentedViewController());
}
