// The base screens: first and later appearances, the status bar by
// initialiser, the presentation style, the loading line, the empty view
// and the list's ready table.

#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSBundle.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/base/JXBaseTableViewCell.h"
#include "uikit/base/JXBaseTableViewController.h"
#include "uikit/base/JXKitTheme.h"
#include "uikit/base/JXLoadingView.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/empty/JVEmptyView.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "uikit/refresh/JVRefreshHeader.h"

using namespace alert_test;

namespace {

// Counts which of the two appearance hooks the base calls. The title makes the empty view's text
// checkable.
struct Counting : JXBaseViewController {
    int first = 0, later = 0;
    void viewDidAppearAtFirstTime(bool) override { ++first; }
    void viewDidAppearNotAtFirstTime(bool) override { ++later; }
    std::optional<std::string> titleForEmptyView() override { return std::string("No devices yet"); }
};

// Returning nullopt, unlike not overriding, asks for an empty view with no picture.
struct NoImage : JXBaseViewController {
    std::optional<std::string> imageNameForEmptyView() override { return std::nullopt; }
};

// Sets a theme by hand, so the colours the screens pick up do not depend on the main bundle. The
// white status font is what gives plainly made screens their light status bar. The theme is shared
// by the whole process, so TearDown clears it again.
struct BaseTest : AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        auto theme = std::make_shared<JXKitTheme>();
        theme->app_bg_color = UIColor::colorWithHex(0xF5F6FA);
        theme->status_font_color = UIColor::whiteColor();
        JXKitTheme::setCurrent(theme);
    }
    void TearDown() override
    {
        JXKitTheme::setCurrent(nullptr);
        AlertTest::TearDown();
    }
};

} // namespace

TEST_F(BaseTest, FirstAppearanceOnceThenLaterOnesAndTheEnterTime)
{
    auto screen = std::make_shared<Counting>();
    auto nav = UINavigationController::initWithRootViewController(screen);
    window->setRootViewController(nav);
    settle();
    EXPECT_EQ(screen->first, 1);
    EXPECT_EQ(screen->later, 0);
    // The wall clock is cut to whole seconds, as enterTime is a whole number.
    EXPECT_EQ(screen->enterTime(), std::int64_t(Clock::current().wallNow()));
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    // Ten seconds pass while another screen is on top. A stamp kept from the first appearance
    // would then differ from the clock, so the last check can tell a rewritten one.
    clock->advance(10);
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(screen->first, 1);
    EXPECT_EQ(screen->later, 1);
    EXPECT_EQ(screen->enterTime(), std::int64_t(Clock::current().wallNow())) << "rewritten at each appearance";
}

TEST_F(BaseTest, StatusBarFollowsTheInitialiserAndThePresentationStyleItsStore)
{
    auto made = std::make_shared<JXBaseViewController>();
    EXPECT_EQ(made->preferredStatusBarStyle(), UIStatusBarStyle::LightContent) << "white status text: light content";
    // This way in does not take the theme's light style, although the same theme is set. The devId
    // is passed to show that the base drops it; a subclass that needs route parameters has to keep
    // them itself.
    auto routed = JXBaseViewController::initWithQuery(Value::dict({ { "devId", "d1" } }));
    EXPECT_EQ(routed->preferredStatusBarStyle(), UIStatusBarStyle::Default) << "initWithQuery starts at 0";
    EXPECT_TRUE(routed->query().isNil()) << "the base keeps no route parameters";
    EXPECT_EQ(made->supportedInterfaceOrientations(), UIInterfaceOrientationMaskPortrait);

    // This relies on the main bundle having no entry for the style; the test with its own bundles
    // further down covers the case where there is one.
    EXPECT_EQ(made->modalPresentationStyle(), UIModalPresentationStyle::FullScreen) << "no store, no Info.plist entry";
    made->setJXModalPresentationStyle(UIModalPresentationStyle::FullScreen);
    EXPECT_EQ(made->modalPresentationStyle(), UIModalPresentationStyle::FullScreen);
    made->setJXModalPresentationStyle(UIModalPresentationStyle::PageSheet);
    EXPECT_EQ(made->modalPresentationStyle(), UIModalPresentationStyle::PageSheet);
}

TEST_F(BaseTest, TheLoadingLineComesAndGoes)
{
    auto screen = std::make_shared<JXBaseViewController>();
    window->setRootViewController(screen);
    // Nothing has been shown yet, so hiding must neither fail nor create a loading view as a side
    // effect.
    screen->hideLoadingView();
    EXPECT_FALSE(screen->hasLoadingView()) << "hide without show does nothing";
    screen->showLoadingView();
    auto first = screen->loadingView();
    EXPECT_EQ(first->superview(), screen->view());
    EXPECT_DOUBLE_EQ(first->frame().size.width, 375);
    EXPECT_DOUBLE_EQ(first->center().y, screen->view()->center().y);
    screen->hideLoadingView();
    EXPECT_EQ(first->superview(), nullptr);
    // The local pointer keeps the first view alive, so its address cannot be used again and a
    // different pointer really means a different object.
    EXPECT_NE(screen->loadingView(), first) << "a new one after a hide";
}

TEST_F(BaseTest, EveryScreenCarriesAnEmptyViewWithItsTitleAndImage)
{
    auto screen = std::make_shared<Counting>();
    // Loading the view is enough to attach the empty view; no window or appearance is needed.
    screen->loadViewIfNeeded();
    // The accessor hands back a more general type, so the cast also checks that the attached view
    // is a JVEmptyView; any other kind would give null.
    auto empty = std::dynamic_pointer_cast<JVEmptyView>(jv_emptyView(*screen->view()));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->title(), "No devices yet");
    EXPECT_TRUE(screen->view()->backgroundColor()->isEqual(*UIColor::colorWithHex(0xF5F6FA)));

    auto bare = std::make_shared<NoImage>();
    bare->loadViewIfNeeded();
    auto bareEmpty = std::dynamic_pointer_cast<JVEmptyView>(jv_emptyView(*bare->view()));
    // Without an image name the empty view is still there, only its picture is missing.
    ASSERT_NE(bareEmpty, nullptr);
    EXPECT_EQ(bareEmpty->image(), nullptr);
}

namespace {

// A list whose two refresh features can be switched off. The flags have to be set before the first
// call of tableView(), which is when header and footer are attached. reload and loadMore only
// count, so the test itself must end a refresh.
struct Devices : JXBaseTableViewController {
    int reloads = 0, loads = 0;
    bool pull = true;
    bool infinite = true;
    bool showPullToRefresh() override { return pull; }
    bool showInfinite() override { return infinite; }
    void reload() override { ++reloads; }
    void loadMore() override { ++loads; }
    std::optional<std::string> titleForEmptyView() override { return std::string("No devices in this room"); }
};

} // namespace

TEST_F(BaseTest, TheListGetsItsHeaderAndFooterOnce)
{
    auto list = std::make_shared<Devices>();
    auto table = list->tableView();
    EXPECT_EQ(list->tableView(), table);
    EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyle::None);
    // The list has several bases, and its UITableViewDataSource part may sit at another address
    // than the object itself. The cast makes both sides point to the same part.
    EXPECT_EQ(table->dataSource().get(), static_cast<UITableViewDataSource*>(list.get()));
    ASSERT_NE(jv_refreshHeader(*table), nullptr);
    auto footer = jv_refreshFooter(*table);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->titleForState(JVRefreshState::NoMoreData), "No more data");

    // The two steps bracket the delay: at 0.29 s nothing has happened, at 0.29 + 0.02 = 0.31 s the
    // reload has run once.
    jv_refreshHeader(*table)->beginRefreshing();
    clock->advance(0.29);
    EXPECT_EQ(list->reloads, 0) << "the standard header waits 0.3 s";
    clock->advance(0.02);
    EXPECT_EQ(list->reloads, 1);
    list->stopPullToRefreshAnimation();
    EXPECT_EQ(jv_refreshHeader(*table)->state(), JVRefreshState::Idle);
    footer->beginRefreshing();
    // Unlike the header, the footer asks for more at once; the clock is not moved in between.
    EXPECT_EQ(list->loads, 1);

    auto custom = std::make_shared<Devices>();
    // Both settings come before tableView() is first called, so the refusal and the custom view
    // compete when the table is built, and the refusal wins.
    custom->pull = false;
    custom->setCustomRefreshView(std::make_shared<JVRefreshHeader>());
    EXPECT_EQ(jv_refreshHeader(*custom->tableView()), nullptr) << "no header when the screen says no, custom or not";
}

TEST_F(BaseTest, CellPartsKeepTheirPlaces)
{
    JXBaseTableViewCell cell;
    EXPECT_TRUE(cell.topLineView()->isHidden());
    EXPECT_TRUE(cell.bottomLineView()->isHidden());
    EXPECT_TRUE(cell.rightArrowImageView()->isHidden());
    auto arrow = cell.rightArrowImageView()->image();
    ASSERT_TRUE(arrow) << "the bundle's arrow picture";
    auto bundled = UIImage::imageNamed("cell_view_arrow");
    ASSERT_TRUE(bundled);
    EXPECT_EQ(arrow->size(), bundled->size());
    // Worked out once, before any resizing: the arrow's left edge is 22 points from the right end
    // of the content view, and it is centred in a row of 88. A 16-point-high picture, for example,
    // would sit at y = (88 - 16) / 2 = 36.
    const CGRect arrowAt = CGRect::make(cell.contentView()->bounds().width() - 22, (88 - arrow->size().height) / 2,
        arrow->size().width, arrow->size().height);
    // Laid out for the 88-point row at creation, and kept there whatever
    // size the cell takes later.
    for (CGRect frame : { CGRect::make(0, 0, 375, 88), CGRect::make(0, 0, 320, 60), CGRect::make(0, 0, 414, 120) }) {
        cell.setFrame(frame);
        cell.layoutIfNeeded();
        // The line starts 15 points in and runs to the end of a 375-point row, 375 - 15 = 360,
        // with its lower edge on the row's: 88 - 0.5 = 87.5. The same numbers are expected at
        // widths of 320 and 414, so nothing stretches or moves with the cell.
        EXPECT_EQ(cell.bottomLineView()->frame(), CGRect::make(15, 87.5, 360, 0.5)) << frame.width();
        EXPECT_EQ(cell.topLineView()->frame(), CGRect::make(0, 0, 375, 0.5)) << frame.width();
        EXPECT_EQ(cell.rightArrowImageView()->frame(), arrowAt) << frame.width();
    }
}

// The style a screen presents with: its own stored one, 0 included, over
// the app's Info.plist entry, and full screen without either.
TEST_F(BaseTest, AStoredPresentationStyleWinsOverTheInfoPlistEntry)
{
    // Remembers the main bundle when it is made and puts it back when the test leaves by whatever
    // path, as the main bundle is shared by all tests in the process.
    struct Bundles {
        std::shared_ptr<NSBundle> before = NSBundle::mainBundle();
        ~Bundles() { NSBundle::setMainBundle(before); }
    } restore;
    testsupport::TempDir dir;
    // Builds a minimal app folder whose Info.plist holds just the given entry. An empty entry
    // gives a valid plist without the key.
    auto bundleWith = [&](const std::string& name, const std::string& entry) {
        auto folder = dir.path() / (name + ".app");
        testsupport::writeFile(folder / "Info.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + entry + "</dict></plist>");
        return NSBundle::bundleWithPath(folder.string());
    };
    auto sheets = bundleWith("Sheets", "<key>JV_ModalPresentationStyle</key><integer>2</integer>");
    auto plain = bundleWith("Plain", "");
    struct Case {
        const char* name;
        std::shared_ptr<NSBundle> bundle;
        // An optional keeps "nothing stored" apart from a stored FullScreen, whose raw value is 0.
        // The third row depends on that: if 0 were read as unset, the entry would win and give
        // FormSheet.
        std::optional<UIModalPresentationStyle> stored;
        UIModalPresentationStyle expected;
    } cases[] = {
        { "no entry, nothing stored", plain, std::nullopt, UIModalPresentationStyle::FullScreen },
        { "the entry", sheets, std::nullopt, UIModalPresentationStyle::FormSheet },
        { "full screen stored over the entry", sheets, UIModalPresentationStyle::FullScreen, UIModalPresentationStyle::FullScreen },
        { "a page sheet stored over the entry", sheets, UIModalPresentationStyle::PageSheet, UIModalPresentationStyle::PageSheet },
    };
    for (const auto& c : cases) {
        // Switched before the screen is made and asked, so the lookup meets this case's bundle.
        NSBundle::setMainBundle(c.bundle);
        auto screen = std::make_shared<JXBaseViewController>();
        if (c.stored)
            screen->setJXModalPresentationStyle(*c.stored);
        EXPECT_EQ(screen->modalPresentationStyle(), c.expected) << c.name;
    }
}

// A screen that changes its status bar has the app's bar follow at once.
TEST_F(BaseTest, TheStatusBarFollowsTheScreensStyleAndHiding)
{
    auto screen = std::make_shared<JXBaseViewController>();
    // The screen is made the window's root because the app's bar follows the screen on show.
    window->setRootViewController(screen);
    settle();
    auto app = UIApplication::sharedApplication();
    // The fixture's white theme starts the screen with light content, so this is a real change.
    // None of the checks settles first, so the bar must be updated within the setter's own call.
    screen->setStatusBarStyle(UIStatusBarStyle::Default);
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::Default);
    screen->setStatusBarStyle(UIStatusBarStyle::LightContent);
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent);
    screen->setStatusBarHidden(true);
    EXPECT_TRUE(app->isStatusBarHidden());
    screen->setStatusBarHidden(false);
    EXPECT_FALSE(app->isStatusBarHidden());
}

TEST_F(BaseTest, EmptyViewLayoutFollowsItsParts)
{
    auto host = std::make_shared<UIView>(CGRect::make(0, 0, 375, 600));
    auto empty = std::make_shared<JVEmptyView>();
    empty->setImage(UIImage::imageWithColor(UIColor::grayColor(), { 100, 80 }));
    empty->setTitle("Nothing here");
    host->addSubview(empty);
    empty->jv_emptyViewShouldLayout();
    EXPECT_DOUBLE_EQ(empty->frame().size.width, 375);
    // The image is centred across the host, (375 - 100) / 2 = 137.5, and starts at the top of the
    // empty view. The title begins 14 points below it, at 80 + 14 = 94, and the view ends where
    // the title does.
    EXPECT_EQ(empty->imageView()->frame(), CGRect::make(137.5, 0, 100, 80));
    EXPECT_DOUBLE_EQ(empty->titleLabel()->center().x, 187.5);
    EXPECT_DOUBLE_EQ(empty->titleLabel()->frame().minY(), 94);
    EXPECT_DOUBLE_EQ(empty->frame().size.height, empty->titleLabel()->frame().maxY());
    // The view's middle lies a little above the host's: 600 * 4 / 9 is about 266.7, not 300.
    EXPECT_NEAR(empty->center().y, 600.0 * 4 / 9, 1e-9);

    // The actions differ in height on purpose, so that lining up their centres differs from lining
    // up their tops.
    auto a = std::make_shared<UIView>(CGRect::make(0, 0, 80, 36));
    auto b = std::make_shared<UIView>(CGRect::make(0, 0, 100, 40));
    empty->setActionArr(std::make_shared<std::vector<std::shared_ptr<UIView>>>(std::vector<std::shared_ptr<UIView>> { a, b }));
    empty->setActionButtonSpace(12);
    empty->setSubtitle("Add one");
    empty->setSubtitleOffset({ 10, 14 });
    empty->jv_emptyViewShouldLayout();
    EXPECT_DOUBLE_EQ(a->frame().minX(), 0);
    // The second action follows the first and the space, 80 + 12 = 92, and the container ends with
    // it, 92 + 100 = 192, with no space after the last one.
    EXPECT_DOUBLE_EQ(b->frame().minX(), 92);
    EXPECT_DOUBLE_EQ(empty->actionContainer()->frame().size.width, 192);
    EXPECT_DOUBLE_EQ(a->center().y, b->center().y);
    // A positive x offset moves the subtitle left: 187.5 - 10 = 177.5.
    EXPECT_DOUBLE_EQ(empty->subtitleLabel()->center().x, 177.5) << "the subtitle's x offset is subtracted";
    // Measured on the taller action, whose edges are the outer ones. The other is 36 high and
    // centred, so its top lies 2 points lower.
    CGRect tallest = b->convertRect_toView(b->bounds(), empty.get());
    EXPECT_DOUBLE_EQ(tallest.minY(), empty->subtitleLabel()->frame().maxY() + 14);
    // The actions lie inside the view: a tap near an action's bottom edge
    // reaches it.
    EXPECT_DOUBLE_EQ(empty->frame().size.height, tallest.maxY());
    b->setUserInteractionEnabled(true);
    // The point is 2 points above the lower edge of the 40-point action. Hit testing does not look
    // at subviews for a point outside their parent, so a view too short for its actions would lose
    // this tap.
    EXPECT_EQ(empty->hitTest(b->convertPoint_toView({ 50, 38 }, empty.get()), nullptr), b);

    empty->setTitle("");
    empty->jv_emptyViewShouldLayout();
    EXPECT_EQ(empty->titleLabel()->superview(), nullptr) << "a cleared title leaves the view";
}

TEST_F(BaseTest, TheEmptyViewsImageSizeAndLabelStyleFollowTheirRules)
{
    auto host = std::make_shared<UIView>(CGRect::make(0, 0, 375, 600));
    auto empty = std::make_shared<JVEmptyView>();
    host->addSubview(empty);
    empty->setImage(UIImage::imageWithColor(UIColor::grayColor(), { 100, 80 }));
    struct Case {
        CGSize given;
        CGSize shown;
    };
    // Only a size of zero by zero means "use the picture's own size". With one side given, as in 0
    // by 30, the size is taken literally and the image view ends up with no width.
    for (auto c : { Case { { 0, 0 }, { 100, 80 } }, Case { { 40, 40 }, { 40, 40 } }, Case { { 0, 30 }, { 0, 30 } } }) {
        empty->setImageViewSize(c.given);
        empty->jv_emptyViewShouldLayout();
        EXPECT_EQ(empty->imageView()->frame().size, c.shown) << c.given.width << "x" << c.given.height;
        EXPECT_DOUBLE_EQ(empty->imageView()->center().x, 187.5);
    }

    // The label takes its font and colour when it is made, not later.
    empty->setTitle("Nothing here");
    // The label is made in this layout pass, so the default font and colour are fixed here. The
    // later font change does not reach it, while the new text does, because the label is kept and
    // only its text is set again.
    empty->jv_emptyViewShouldLayout();
    EXPECT_DOUBLE_EQ(empty->titleLabel()->font()->pointSize(), 13);
    EXPECT_EQ(empty->titleLabel()->textColor()->argb(), 0xFFA3A3AAu);
    empty->setTitleFont(UIFont::systemFontOfSize(20));
    empty->setTitle("Still nothing");
    empty->jv_emptyViewShouldLayout();
    EXPECT_DOUBLE_EQ(empty->titleLabel()->font()->pointSize(), 13);
    EXPECT_EQ(empty->titleLabel()->text(), "Still nothing");
}

TEST_F(BaseTest, TheEmptyViewFadesInAndOutOverAThirdOfASecond)
{
    auto host = std::make_shared<UIView>(CGRect::make(0, 0, 375, 600));
    // The host goes into the window, and the fixture's clock then drives the fades.
    window->addSubview(host);
    auto empty = std::make_shared<JVEmptyView>();
    empty->setTitle("Nothing here");
    host->addSubview(empty);
    std::vector<bool> finished;
    auto record = [&](bool done) { finished.push_back(done); };

    // One stage of a single running sequence: each step starts from what the one before left, so
    // their order matters. lowest and highest bound the opacity on screen, and completions is the
    // total so far, not the step's own count.
    struct Step {
        const char* name;
        std::function<void()> act;
        double lowest, highest;
        bool hidden;
        std::size_t completions;
    };
    // The fades last longer than 0.25 s and are over by 0.25 + 0.1 = 0.35 s. The view becomes
    // hidden only when the fade out has ended, so it stays visible all the way down. The last step
    // passes no block, so the total stays at 2 while the view must still come back from hidden.
    Step steps[] = {
        { "fade in starts from clear and shown", [&] { empty->jv_emptyViewShowAnimation(record); }, 0, 0, false, 0 },
        { "still fading in", [&] { clock->advance(0.25); }, 0.01, 0.99, false, 0 },
        { "faded in", [&] { clock->advance(0.1); }, 1, 1, false, 1 },
        { "fade out starts from opaque", [&] { empty->jv_emptyViewHideAnimation(record); }, 1, 1, false, 1 },
        { "still fading out", [&] { clock->advance(0.25); }, 0.01, 0.99, false, 1 },
        { "faded out and hidden", [&] { clock->advance(0.1); }, 0, 0, true, 2 },
        { "a fade without a block still ends shown", [&] { empty->jv_emptyViewShowAnimation(nullptr); clock->advance(0.35); }, 1, 1, false, 2 },
    };
    for (auto& step : steps) {
        step.act();
        // The model alpha jumps to the target when the animation starts;
        // what a user sees is the presentation until it ends.
        const double shown = empty->layer()->presentationState().opacity;
        EXPECT_GE(shown, step.lowest - 1e-6) << step.name;
        EXPECT_LE(shown, step.highest + 1e-6) << step.name;
        EXPECT_EQ(empty->isHidden(), step.hidden) << step.name;
        EXPECT_EQ(finished.size(), step.completions) << step.name;
    }
    EXPECT_EQ(finished, (std::vector<bool> { true, true })) << "each block hears the finished flag";
}

TEST_F(BaseTest, ReferenceScreenshotOfAnEmptyList)
{
    // The app's own pictures have to be found before the list is made, or the empty view would be
    // drawn without its image and the picture would not match.
    UIImage::addResourcePath(testsupport::sourceDir() / "app" / "bundle");
    auto list = std::make_shared<Devices>();
    auto nav = UINavigationController::initWithRootViewController<JVNavigationController>(list);
    window->setRootViewController(nav);
    auto table = list->tableView();
    list->view()->addSubview(table);
    table->setFrame(list->view()->bounds());
    // The screen's empty view is attached to its own view. It is handed to the table here, since
    // showing it is asked of the table, which covers the whole screen.
    setJv_emptyView(*table, jv_emptyView(*list->view()));
    jv_showEmptyView(*table, true);
    settle();
    auto shot = ViewRenderer::snapshotScreen(1);
    EXPECT_TRUE(testsupport::matchesReference(shot, "tests/uikit/base/reference", "empty_list"));
}

// The kit's colours come from the main bundle's brand theme: a page made
// after another bundle becomes the main one, or after the brand theme is
// read again, takes the new page colour; a theme set by hand stays.
TEST(JXKitThemeTest, PagesTakeTheBrandColourOfTheBundleTheyAreMadeUnder)
{
    // This test has no fixture to clean up after it, so the guard restores both pieces of shared
    // state, the main bundle and the current theme.
    struct Bundles {
        std::shared_ptr<NSBundle> before = NSBundle::mainBundle();
        ~Bundles()
        {
            NSBundle::setMainBundle(before);
            JXKitTheme::setCurrent(nullptr);
        }
    } restore;
    testsupport::TempDir dir;
    // Writes an app folder with a brand theme that sets one colour and returns the folder, so the
    // test can make bundles from it and rewrite its plist later.
    auto brand = [&](const std::string& name, const char* colour) {
        auto folder = dir.path() / (name + ".app");
        testsupport::writeFile(folder / "Info.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
        testsupport::writeFile(folder / "customColor.plist",
            std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>app_bg_color</key><string>") + colour
                + "</string></dict></plist>");
        return folder;
    };
    // A new page is made for each reading because a page takes its colour when its view loads. A
    // page without a background gives 0, which cannot pass for an expected colour, as those all
    // have full alpha.
    auto pageColour = [] {
        auto page = std::make_shared<JXBaseViewController>();
        page->loadViewIfNeeded();
        auto colour = page->view()->backgroundColor();
        return colour ? colour->argb() : 0u;
    };
    auto blue = brand("Blue", "#E0EAF0");
    auto white = brand("White", "#FFFFFF");
    // With no theme set by hand, the pages fall back to the main bundle's brand theme.
    JXKitTheme::setCurrent(nullptr);

    NSBundle::setMainBundle(NSBundle::bundleWithPath(blue.string()));
    EXPECT_EQ(pageColour(), 0xFFE0EAF0u);
    NSBundle::setMainBundle(NSBundle::bundleWithPath(white.string()));
    EXPECT_EQ(pageColour(), 0xFFFFFFFFu) << "another main bundle, its colour";
    // The file changes under a bundle already in use. The next page still comes out white, which
    // shows the colour is not read from disk for each page, until the reset drops what was kept.
    testsupport::writeFile(white / "customColor.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>app_bg_color</key><string>#F5F6FA</string></dict></plist>");
    EXPECT_EQ(pageColour(), 0xFFFFFFFFu) << "the brand theme is read once per bundle";
    JVTheme::resetSharedTheme();
    EXPECT_EQ(pageColour(), 0xFFF5F6FAu) << "read again after a reset";

    auto byHand = std::make_shared<JXKitTheme>();
    byHand->app_bg_color = UIColor::colorWithHex(0x102030);
    JXKitTheme::setCurrent(byHand);
    // Switching to the blue bundle would have changed the page colour in the steps above. With a
    // theme set by hand it must not, so 0xE0EAF0 does not appear here.
    NSBundle::setMainBundle(NSBundle::bundleWithPath(blue.string()));
    EXPECT_EQ(pageColour(), 0xFF102030u) << "a theme set by hand stays";
}
