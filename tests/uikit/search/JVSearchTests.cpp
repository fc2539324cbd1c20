// JVSearchBar's insets, separator and container, and JVSearchController's
// states as a table of events, its no-result text, header snapping and
// keyboard insets, the overlay's gestures and the top colour, with
// reference screenshots of the three states.
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIKeyboard.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "platform/foundation/NSBundle.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ScopedLanguage.h"
#include "tests/support/TestSupport.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "uikit/search/JVSearchBarAppearance.h"
#include "uikit/search/JVSearchController.h"
#include "uikit/search/JVSearchNoResultAppearanceController.h"

namespace {

// Ten fruits searched by substring. The data source answers from results in the searching state
// and from the whole list in the other states, so the list under the overlay stays complete while
// nothing has been typed yet.
class FruitSearch : public JVSearchController {
    JV_CLASS(FruitSearch, JVSearchController)
public:
    std::vector<std::string> all { "Apple", "Apricot", "Banana", "Cherry", "Grape", "Lemon", "Mango", "Orange", "Peach", "Pear" };
    std::vector<std::string> results;
    int statusNotices { 0 };
    int rightButtonSetUps { 0 };
    void searchControllerRightButtonInitial() override { ++rightButtonSetUps; }

    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long tableView_numberOfRowsInSection(UITableView&, long) override
    {
        // The row count and the cells must pick their list by the same test. If only one of them
        // changed, a row number from the long list could index past the end of the short one.
        return long(searchStatus() == JVSearchStatusSearching ? results.size() : all.size());
    }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& t, const NSIndexPath& ip) override
    {
        auto cell = t.dequeueReusableCellWithIdentifier("Cell");
        if (!cell)
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "Cell");
        const auto& list = searchStatus() == JVSearchStatusSearching ? results : all;
        cell->textLabel()->setText(list[std::size_t(ip.row())]);
        return cell;
    }
    // Matching respects case: "a" finds Banana, Grape, Mango, Orange, Peach and Pear, but neither
    // Apple nor Apricot. An empty text is ruled out by hand, because find("") succeeds at position
    // 0 and would put every fruit into results.
    void searchBar_textDidChange(UISearchBar& bar, const std::string& text) override
    {
        results.clear();
        for (const auto& f : all)
            if (!text.empty() && f.find(text) != std::string::npos)
                results.push_back(f);
        // The base class gets the change only after results has been refilled, so a reload it
        // starts from here reads rows that belong to the new text.
        JVSearchController::searchBar_textDidChange(bar, text);
    }
};

// Puts the fruit list at the root of a navigation controller in a visible window and starts each
// test idle, with no search running. Tests then alternate between an input and a step of the
// manual clock, and read the state after it.
struct SearchTest : ::testing::Test {
    void SetUp() override
    {
        // Installed before any view exists, so that what the window and the screen schedule while
        // they are being built already runs on the test's clock.
        clock = ManualClock::install();
        UIScreen::mainScreen()->reset();
        // The app's texts ("no_search_result").
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(
            NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()), "en");
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        screen = std::make_shared<FruitSearch>();
        nav = UINavigationController::initWithRootViewController(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // Half a second lets whatever the first appearance started finish, so a test does not
        // measure a screen still on its way in.
        clock->advance(0.5);
    }
    void TearDown() override
    {
        // Pending work runs while the window and its screen still exist; released first, they
        // would be gone when that work is carried out.
        NSRunLoop::runUntilIdle();
        window = nullptr;
    }
    // Starts a search as a user would. A failing ASSERT leaves only this helper, without the clock
    // step, and the calling test goes on; the checks that follow a call then fail as well.
    void tapBar()
    {
        ASSERT_TRUE(UITestDriver::tapView(*screen->searchBar()->jv_textField()));
        clock->advance(0.5);
    }
    // Gives null when the table's source is of another class. The callers use the result
    // unchecked, so they rely on the screen having this controller in place.
    std::shared_ptr<JVSearchNoResultAppearanceController> noResult()
    {
        return std::dynamic_pointer_cast<JVSearchNoResultAppearanceController>(screen->tableFrom());
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<FruitSearch> screen;
    std::shared_ptr<UINavigationController> nav;
};

} // namespace

JV_REGISTER_CLASS(FruitSearch);

TEST(JVSearchBarTest, InsetsSeparatorAndContainer)
{
    auto clock = ManualClock::install();
    auto bar = std::make_shared<JVSearchBar>(CGRectMake(0, 0, 375, 56));
    bar->layoutIfNeeded();
    // The field's own frame without insets, taken after a first layout, is what the four
    // differences below are measured from.
    const CGRect plain = bar->jv_textField()->frame();
    EXPECT_EQ(bar->jv_textField()->tag(), 1001);
    // The order is top, left, bottom, right. The origin moves by left and top, and the size
    // shrinks by the sums: the height by 10 + (-2) = 8, the width by 2 + 2 = 4. A negative bottom
    // thus extends the field downwards.
    bar->setJv_textFieldInsets({ 10, 2, -2, 2 });
    // layoutIfNeeded does nothing on a view without pending layout, so the bar is marked first to
    // be sure that the new insets are applied.
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    const CGRect moved = bar->jv_textField()->frame();
    EXPECT_DOUBLE_EQ(moved.origin.y, plain.origin.y + 10);
    EXPECT_DOUBLE_EQ(moved.size.height, plain.size.height - 8);
    EXPECT_DOUBLE_EQ(moved.origin.x, plain.origin.x + 2);
    EXPECT_DOUBLE_EQ(moved.size.width, plain.size.width - 4);

    // A null colour on a bar that has no separator must not create one. The first real colour
    // makes the view, and after the second the bar's current separator still has to be found once
    // among its subviews.
    bar->setJv_separatorColor(nullptr);
    EXPECT_EQ(bar->separatorImageview(), nullptr);
    bar->setJv_separatorColor(UIColor::redColor());
    bar->setJv_separatorColor(UIColor::blueColor());
    long separators = 0;
    for (const auto& v : bar->subviews())
        separators += v == bar->separatorImageview();
    EXPECT_EQ(separators, 1);

    EXPECT_FALSE(bar->isFirstResponder());
    // The field can take the keyboard only inside a window, so the bar goes into one, by way of
    // its container, before becomeFirstResponder below.
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto container = JVSearchBarContainer::initWithSearchBar(bar);
    window->addSubview(container);
    container->setFrame(CGRectMake(0, 100, 375, 44));
    // The bar is 12 points taller than its container and sticks out at the top, covering -12 to 44
    // in the container's coordinates. A touch at y = -5 is outside the container but on the bar
    // and has to count; one at -20 misses both.
    bar->setFrame(CGRectMake(0, -12, 375, 56));
    EXPECT_TRUE(container->pointInside({ 100, -5 }, nullptr));
    EXPECT_FALSE(container->pointInside({ 100, -20 }, nullptr));
    bar->jv_textField()->becomeFirstResponder();
    // The focus belongs to the inner field, yet the bar reports it as its own, so callers can ask
    // the bar without knowing its field.
    EXPECT_TRUE(bar->isFirstResponder());
    EXPECT_TRUE(bar->jv_isActive());
}

// Walks one screen through the whole cycle of idle, ready and searching. Each step starts from
// what the step before it left behind, so rows can't be reordered or removed alone: "delete it"
// needs the single letter typed just before.
TEST_F(SearchTest, StatesFollowEvents)
{
    struct Step {
        const char* event;
        std::function<void()> act;
        JVSearchStatus status;
        double overlayAlpha;
        bool navBarHidden;
    };
    // Asks the controller for its view on every call, so each step reads the present alpha and not
    // one captured at the start.
    auto overlay = [this] { return screen->searchReadyController()->view()->alpha(); };
    // The overlay is visible in the ready state only, while the navigation bar is hidden in both
    // ready and searching. Deleting the last letter leads back to ready, not to idle, because the
    // search itself is still open; a tap on the overlay or on cancel ends it.
    Step steps[] = {
        { "idle", [] {}, JVSearchStatusNone, 0, false },
        { "tap the bar", [this] { tapBar(); }, JVSearchStatusReady, 0.8, true },
        { "type a letter", [] { ASSERT_TRUE(UITestDriver::typeText("a")); }, JVSearchStatusSearching, 0, true },
        { "delete it", [] { ASSERT_TRUE(UITestDriver::deleteBackward()); }, JVSearchStatusReady, 0.8, true },
        { "tap the overlay", [this] {
             auto v = screen->searchReadyController()->view();
             ASSERT_TRUE(UITestDriver::tapView(*v));
             clock->advance(0.5);
         }, JVSearchStatusNone, 0, false },
        { "tap again and type", [this] { tapBar(); ASSERT_TRUE(UITestDriver::typeText("an")); }, JVSearchStatusSearching, 0, true },
        { "cancel", [this] {
             ASSERT_TRUE(UITestDriver::tapView(*screen->searchBar()->jv_cancelButton()));
             clock->advance(0.5);
         }, JVSearchStatusNone, 0, false },
    };
    for (auto& s : steps) {
        s.act();
        EXPECT_EQ(screen->searchStatus(), s.status) << s.event;
        EXPECT_NEAR(overlay(), s.overlayAlpha, 1e-6) << s.event;
        EXPECT_EQ(nav->isNavigationBarHidden(), s.navBarHidden) << s.event;
        // The back swipe is allowed only while no search is open. An answer without a value counts
        // as allowed, which passes when idle but fails in the other two states, where the screen
        // has to refuse explicitly.
        EXPECT_EQ(jv_naviPopGestureShouldBegin(*screen).value_or(true), s.status == JVSearchStatusNone) << s.event;
    }
    // The last step cancelled a search for "an", so an empty text and a bar sitting in its
    // container are both effects of leaving the search, not leftovers of the start.
    EXPECT_EQ(screen->searchBar()->text(), "");
    EXPECT_EQ(screen->searchBar()->superviewPointer(), screen->searchBarContainer().get());
}

// Types the text further and back again, so the empty view has to appear and also disappear within
// one search.
TEST_F(SearchTest, SearchingShowsResultsOrTheNoResultText)
{
    tapBar();
    ASSERT_TRUE(UITestDriver::typeText("an"));
    screen->tableView()->layoutIfNeeded();
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3); // Banana, Mango, Orange
    EXPECT_TRUE(noResult()->emptyView()->isHidden());
    // Typing adds to what the field holds, so the search text is now "anzz", which is also what
    // the message has to quote.
    ASSERT_TRUE(UITestDriver::typeText("zz"));
    screen->tableView()->layoutIfNeeded();
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(noResult()->emptyView()->isHidden());
    EXPECT_NE(noResult()->emptyLabel()->text().find("\"anzz\""), std::string::npos);
    // The empty view and the scroll lock go together: without results the table must not scroll,
    // and as soon as rows return it must scroll again.
    EXPECT_FALSE(screen->tableView()->isScrollEnabled());
    // Two deletions bring the text back to "an" and its three matches, without passing through an
    // empty text and so without leaving the searching state.
    ASSERT_TRUE(UITestDriver::deleteBackward());
    ASSERT_TRUE(UITestDriver::deleteBackward());
    screen->tableView()->layoutIfNeeded();
    EXPECT_TRUE(noResult()->emptyView()->isHidden());
    EXPECT_TRUE(screen->tableView()->isScrollEnabled());
}

TEST_F(SearchTest, HeaderSnapsAndFollowsPullDown)
{
    for (int i = 0; i < 4; ++i)
        screen->all.insert(screen->all.end(), screen->all.begin(), screen->all.end());
    screen->tableView()->reloadData();
    screen->tableView()->layoutIfNeeded();
    auto table = screen->tableView();
    const double h = screen->searchBarContainer()->frame().size.height;
    // The header is 12 points lower than the bar it holds, the same overhang that the container
    // test sets up by hand.
    EXPECT_DOUBLE_EQ(h, screen->searchBar()->frame().size.height - 12);
    // A slow drag of the content (finger still before lifting) ends
    // without deceleration; the pan starts after 10 points of slop.
    double released = 0;
    // Drags the list from a given offset and returns where it rests half a second after the finger
    // lifts. A negative fingerDy moves the finger up and raises the offset. Of 30 points 10 go to
    // the slop, so 0 + 20 and 40 - 20 both leave the list at 20, and only the direction tells the
    // two snapping cases apart.
    auto drag = [&](double startOffset, double fingerDy) {
        table->setContentOffset({ 0, startOffset });
        auto touch = UITestDriver::touchDown({ 200, 500 });
        for (int i = 1; i <= 4; ++i) {
            UITestDriver::touchMove(*touch, { 200, 500 + fingerDy * i / 4 });
            clock->advance(0.05);
        }
        // Time passes with the finger down, and the moves after it repeat the last position, so
        // the speed at the end is zero and the lift can't turn into a fling.
        clock->advance(0.5);
        UITestDriver::touchMove(*touch, { 200, 500 + fingerDy });
        clock->advance(0.1);
        UITestDriver::touchMove(*touch, { 200, 500 + fingerDy });
        // Read before the lift, because lifting is what sets off the snap. Comparing it with the
        // returned offset shows whether anything moved afterwards.
        released = table->contentOffset().y;
        UITestDriver::touchUp(*touch);
        clock->advance(0.5);
        return table->contentOffset().y;
    };
    // Left at 20 moving up: past a third, the header hides.
    EXPECT_DOUBLE_EQ(drag(0, -30), h);
    // Left at 20 moving down: short of two thirds, the header shows.
    EXPECT_DOUBLE_EQ(drag(40, 30), 0);
    // At the header's height or below nothing snaps.
    const double below = drag(h + 30, -30);
    // Makes sure that the drag really ended below the header, at about h + 50; otherwise the next
    // check could pass without testing that case.
    EXPECT_GT(released, h);
    EXPECT_DOUBLE_EQ(below, released);
    // Pulled down by 30 points, the bar moves 30 points up in its header.
    table->setContentOffset({ 0, -30 });
    // At rest the bar's lower edge lies on the header's, at h. An offset of -30 moves the header
    // 30 points down on the screen, so a bar 30 points higher inside it stays where the user saw
    // it.
    EXPECT_DOUBLE_EQ(screen->searchBar()->frame().maxY(), h - 30);
}

TEST_F(SearchTest, KeyboardInsetsComeAndGoExactly)
{
    auto table = screen->tableView();
    // The table may already have a bottom inset of its own, so the test compares with this value
    // and not with zero.
    const double base = table->contentInset().bottom;
    auto& center = NSNotificationCenter::defaultCenter();
    const Value info = Value::dict({ { UIKeyboardFrameEndUserInfoKey, UIKeyboardFrameValue(CGRectMake(0, 812 - 300, 375, 300)) } });
    center.post(UIKeyboardDidShowNotification, nullptr, info);
    // A second notice without a hide in between must replace the keyboard's part of the inset and
    // not add to it: base + 300, not base + 600.
    center.post(UIKeyboardDidShowNotification, nullptr, info);
    EXPECT_DOUBLE_EQ(table->contentInset().bottom, base + 300);
    EXPECT_DOUBLE_EQ(screen->keyboardInset(), 300);
    center.post(UIKeyboardWillHideNotification, nullptr, info);
    // Hiding takes away just what showing had added, so the table's own inset survives.
    EXPECT_DOUBLE_EQ(table->contentInset().bottom, base);
}

// With a separate controller for the results, text changes must leave the screen's own table
// alone. An untouched offset of 5 is the sign that it was not reloaded or moved to the top.
TEST_F(SearchTest, ResultControllerStopsReloads)
{
    screen->setSearchResultController(std::make_shared<UIViewController>());
    tapBar();
    // Set after the tap, so that only the two text changes lie between setting the offset and
    // reading it.
    screen->tableView()->setContentOffset({ 0, 5 });
    ASSERT_TRUE(UITestDriver::typeText("a"));
    ASSERT_TRUE(UITestDriver::deleteBackward());
    EXPECT_DOUBLE_EQ(screen->tableView()->contentOffset().y, 5);
}

TEST_F(SearchTest, Screenshots)
{
    const char* folder = "tests/uikit/search/reference";
    clock->advance(1);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), folder, "search_idle"));
    tapBar();
    // An edited field shows a caret, which doesn't belong in a reference picture. Giving up the
    // focus must not end the search, as the overlay is still checked below.
    screen->searchBar()->jv_textField()->resignFirstResponder();
    clock->advance(1);
    // The overlay covers the list below the bar, not the bar.
    const CGRect overlay = screen->searchReadyController()->view()->frame();
    EXPECT_DOUBLE_EQ(overlay.origin.y, screen->searchBar()->frame().maxY());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), folder, "search_ready"));
    // Set directly instead of typed, because the field no longer has the focus that typing needs.
    // No fruit contains "zz", so this leads to the empty view.
    screen->searchBar()->setText(std::string("zz"));
    clock->advance(1);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), folder, "search_no_result"));
}

// Laid out for portrait, the search screen keeps to it, and opens over the
// whole screen, not as a sheet, also inside the kit's navigation controller.
TEST_F(SearchTest, PresentedItCoversTheScreenInPortraitEvenInANavigationController)
{
    auto search = std::make_shared<FruitSearch>();
    EXPECT_TRUE(search->shouldAutorotate());
    EXPECT_EQ(search->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    // The wrapping controller has to take both answers, portrait and full screen, from the search
    // screen at its root; the system asks the outermost controller, not the one inside.
    auto wrapped = JVNavigationController::initWithRootViewController(search);
    EXPECT_EQ(wrapped->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    EXPECT_EQ(wrapped->modalPresentationStyle(), UIModalPresentationStyle::FullScreen);
    screen->presentViewController(wrapped, false, nullptr);
    clock->advance(1);
    ASSERT_EQ(screen->presentedViewController(), wrapped);
    // A null target view means window coordinates. A page sheet would leave a gap at the top, so
    // only an exact match with the window's bounds proves full screen.
    EXPECT_EQ(wrapped->view()->convertRect_toView(wrapped->view()->bounds(), nullptr), window->bounds())
        << "full screen, not a page sheet";
    // Dismissed and given time to finish, so that TearDown doesn't release the window with a
    // controller still presented.
    wrapped->dismissViewControllerAnimated(false, nullptr);
    clock->advance(1);
}

// Without a placeholder of its own, the appearance looks its text up in the current language; a
// text set on it wins over the lookup.
TEST(JVSearchBarTest, TheDefaultPlaceholderReadsInTheUsersLanguage)
{
    testsupport::ScopedAppResources resources;
    for (auto [language, text] : { std::pair { "en-US", "Search" }, std::pair { "zh-Hans-CN", "搜索" } }) {
        testsupport::ScopedLanguage shown(language);
        EXPECT_EQ(JVSearchBarAppearance::appearance()->placeholderText(), text) << language;
        // Made anew inside the loop, so each bar is created while its language is in force.
        JVSearchBar bar;
        EXPECT_EQ(bar.placeholder(), text) << language;
    }
    // A separate object, so that setting its placeholder doesn't change the shared appearance
    // other bars read.
    JVSearchBarAppearance own;
    own.placeholder = "Find a city";
    EXPECT_EQ(own.placeholderText(), "Find a city");
}

namespace {

// Declares that it handles the styling callback and counts the calls, so a test can tell styling
// once from styling at every layout.
struct CancelWatcher : JVSearchBarDelegate {
    int styled { 0 };
    bool respondsToCancelButtonInitial() const override { return true; }
    void jv_searchBarCancelButtonInitial() override { ++styled; }
};

// Puts a shared appearance value back when the test ends, so other bars keep
// the defaults.
template <typename T>
struct ScopedAppearanceValue {
    // In the initialiser list slot names the parameter, so the old value is saved before the body
    // overwrites it. The object keeps a reference, so the value's owner must outlive it.
    ScopedAppearanceValue(T& slot, T value) : slot(slot), saved(slot) { slot = std::move(value); }
    // Runs on every way out of the scope, also when a failing ASSERT returns from the test early.
    ~ScopedAppearanceValue() { slot = saved; }
    T& slot;
    T saved;
};

} // namespace

TEST(JVSearchBarTest, TheCancelButtonIsStyledOnceAndThenFollowsItsInsets)
{
    auto clock = ManualClock::install();
    auto watcher = std::make_shared<CancelWatcher>();
    auto bar = std::make_shared<JVSearchBar>(CGRectMake(0, 0, 375, 56));
    // The delegate is set before the button is shown and laid out; set later, it could miss the
    // single call.
    bar->setDelegate(watcher);
    bar->setShowsCancelButton_animated(true, false);
    bar->layoutIfNeeded();
    auto button = bar->jv_cancelButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->tag(), 1002);
    EXPECT_EQ(button->accessibilityIdentifier(), "search_cancel");
    EXPECT_EQ(button->titleColorForState(UIControlStateNormal)->argb(), 0xFF495054u);
    EXPECT_EQ(button->titleColorForState(UIControlStateDisabled)->argb(), UIColor::colorWithHex(0x495054, 0.4)->argb());
    EXPECT_EQ(watcher->styled, 1);

    const CGRect plain = button->frame();
    bar->setJv_cancelButtonInsets({ 4, 6, 4, 6 });
    // Two passes show that the insets start from the button's natural frame each time. Taken from
    // the frame already moved, the second pass would give x + 12 instead of x + 6.
    for (int pass = 0; pass < 2; ++pass) {
        bar->setNeedsLayout();
        bar->layoutIfNeeded();
        const CGRect moved = button->frame();
        EXPECT_DOUBLE_EQ(moved.origin.x, plain.origin.x + 6) << "pass " << pass;
        EXPECT_DOUBLE_EQ(moved.origin.y, plain.origin.y + 4) << "pass " << pass;
        EXPECT_DOUBLE_EQ(moved.size.width, plain.size.width - 12) << "pass " << pass;
        EXPECT_DOUBLE_EQ(moved.size.height, plain.size.height - 8) << "pass " << pass;
    }
    EXPECT_EQ(watcher->styled, 1) << "the button is styled once per button";

    // Insets set before the first layout take effect in that same layout.
    auto early = std::make_shared<JVSearchBar>(CGRectMake(0, 0, 375, 56));
    early->setShowsCancelButton_animated(true, false);
    early->setJv_cancelButtonInsets({ 4, 6, 4, 6 });
    early->layoutIfNeeded();
    // Both bars have the same size and insets, so one layout here must give the frame the first
    // bar reached after several.
    EXPECT_EQ(early->jv_cancelButton()->frame(), button->frame());
}

// A negative corner means "leave the field's own radius", so -1 keeps 9, while 0 is a real value
// that makes the corners square. Clipping is switched on in all three cases.
TEST(JVSearchBarTest, OnlyANonNegativeCornerReshapesTheFieldWhichAlwaysClips)
{
    auto clock = ManualClock::install();
    struct Case {
        double corner;
        double expected;
    };
    // The field comes with a radius of 9 before the bar styles it.
    for (auto c : { Case { -1, 9 }, Case { 0, 0 }, Case { 6, 6 } }) {
        // Declared before the bar, so it is destroyed after it and the shared value stays changed
        // for the bar's whole life.
        ScopedAppearanceValue corner(JVSearchBarAppearance::appearance()->searchFieldCorner, c.corner);
        auto bar = std::make_shared<JVSearchBar>(CGRectMake(0, 0, 375, 56));
        bar->searchField()->layer()->setCornerRadius(9);
        // Switched off beforehand, so that finding it on afterwards can only come from the bar's
        // styling.
        bar->searchField()->layer()->setMasksToBounds(false);
        bar->layoutIfNeeded();
        auto field = bar->jv_textField();
        ASSERT_EQ(field, bar->searchField());
        EXPECT_DOUBLE_EQ(field->layer()->cornerRadius(), c.expected) << c.corner;
        EXPECT_TRUE(field->layer()->masksToBounds()) << c.corner;
    }
}

TEST_F(SearchTest, TheScreensBarWearsTheSearchScreenLook)
{
    auto bar = screen->searchBar();
    auto field = bar->jv_textField();
    auto cancel = bar->jv_cancelButton();
    ASSERT_TRUE(field);
    ASSERT_TRUE(cancel);
    // A missing colour becomes 0, which none of the expected values is, so it shows up as a failed
    // row and not as a crash.
    auto argb = [](const UIColorPtr& c) { return c ? c->argb() : 0u; };
    // Radii, font sizes and colours share one table as doubles; a 32-bit colour fits into a double
    // exactly, so comparing them loses nothing.
    struct Case {
        const char* what;
        double actual, expected;
    };
    for (auto c : {
             Case { "field corner", field->layer()->cornerRadius(), 14 },
             Case { "field font", field->font()->pointSize(), 14 },
             Case { "field text colour", double(argb(field->textColor())), double(0xFF22242Cu) },
             Case { "field background", double(argb(field->backgroundColor())), double(0xFFF8F8F8u) },
             Case { "separator", double(argb(bar->jv_separatorColor())), double(0xFFDDDDDDu) },
             Case { "cancel font", cancel->titleLabel()->font()->pointSize(), 16 },
             Case { "cancel colour", double(argb(cancel->titleColorForState(UIControlStateNormal))), double(0xFF495054u) },
             Case { "disabled cancel colour", double(argb(cancel->titleColorForState(UIControlStateDisabled))),
                 double(UIColor::colorWithHex(0x495054, 0.4)->argb()) },
         }) {
        EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.what;
    }
    EXPECT_EQ(bar->accessibilityIdentifier(), "search");
    EXPECT_EQ(cancel->accessibilityIdentifier(), "search_cancel");
    EXPECT_EQ(screen->rightButtonSetUps, 1) << "the screen hears once that its cancel button is ready";
}

TEST_F(SearchTest, TheOverlayClosesOnATapOrADownwardSwipeOnly)
{
    struct Case {
        const char* gesture;
        std::function<void()> act;
        JVSearchStatus after;
    };
    // Builds a vertical swipe to run later. The inner lambda copies both heights, since the
    // parameters are gone by the time it is called. A falling y is an upward swipe.
    auto drag = [](double fromY, double toY) {
        return [fromY, toY] { ASSERT_TRUE(UITestDriver::drag({ 187, fromY }, { 187, toY }, 10, 0.15)); };
    };
    Case cases[] = {
        { "an upward swipe", drag(500, 300), JVSearchStatusReady },
        { "a sideways swipe", [] { ASSERT_TRUE(UITestDriver::drag({ 80, 400 }, { 300, 400 }, 10, 0.15)); }, JVSearchStatusReady },
        { "a downward swipe", drag(300, 500), JVSearchStatusNone },
        { "a tap", [this] { ASSERT_TRUE(UITestDriver::tapView(*screen->searchReadyController()->view())); }, JVSearchStatusNone },
    };
    for (auto& c : cases) {
        tapBar();
        ASSERT_EQ(screen->searchStatus(), JVSearchStatusReady) << c.gesture;
        c.act();
        clock->advance(0.5);
        EXPECT_EQ(screen->searchStatus(), c.after) << c.gesture;
        // Gestures that leave the overlay open are followed by a cancel, so the next case can
        // start from idle and open the search itself.
        if (screen->searchStatus() != JVSearchStatusNone) {
            ASSERT_TRUE(UITestDriver::tapView(*screen->searchBar()->jv_cancelButton()));
            clock->advance(0.5);
        }
    }
}

TEST_F(SearchTest, ATopBarColourReachesTheSearchBarAndTheFillAboveIt)
{
    screen->setJv_topBarBackgroundColor(UIColor::colorWithHex(0x1F7BFF));
    EXPECT_EQ(screen->searchBar()->backgroundColor()->argb(), 0xFF1F7BFFu);
    EXPECT_EQ(screen->statusBarFillView()->backgroundColor()->argb(), 0xFF1F7BFFu);
    // The first subview is drawn first and so lies lowest; further forward, the fill could cover
    // the content.
    EXPECT_EQ(screen->view()->subviews().front(), screen->statusBarFillView()) << "the fill lies under everything";
}

TEST_F(SearchTest, TheNavigationHairlineShowsOnceTheBarHasScrolledUnderIt)
{
    struct Step {
        double offset;
        double hairline;
    };
    EXPECT_EQ(jv_naviPresentSeparatorAlpha(*screen), 0) << "hidden while the bar sits below it";
    // An offset of 20 is not yet enough and 200 is. The last step goes back to 0, so the hairline
    // must also vanish again and not just stay on once shown.
    for (auto s : { Step { 20, 0 }, Step { 200, 1 }, Step { 0, 0 } }) {
        screen->tableView()->setContentOffset({ 0, s.offset });
        EXPECT_EQ(jv_naviPresentSeparatorAlpha(*screen), s.hairline) << "offset " << s.offset;
    }
}
