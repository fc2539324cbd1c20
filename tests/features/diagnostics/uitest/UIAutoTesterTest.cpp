// UI-test identifiers in a window: nothing without
// "ui_auto_test"; with it, labels, image views, buttons, table cells and
// navigation bars get their formats, hand-set identifiers stay, a cell's
// follows its reuse, images are named by the file they came from; the
// long press shows an identifier on release only; "disable_animation"
// turns view animations off.

#include <gtest/gtest.h>

#include "features/diagnostics/uitest/JVUIAutoTester.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UINavigationItem.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// Data source of three sections with 1, 1 and 6 rows. Only the last is longer than one row, so a
// path such as row 5 of section 2 has two different numbers, and a swap of section and row in an
// identifier would show.
class Rows : public UITableViewDataSource {
public:
    long tableView_numberOfRowsInSection(UITableView&, long section) override { return section == 2 ? 6 : 1; }
    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override
    {
        // Dequeuing needs a class registered under "row" first, so a test registers it before the
        // table loads. The text puts the section before the row: row 5 of section 2 reads "Row
        // 2.5".
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("row", ip);
        cell->textLabel()->setText("Row " + std::to_string(ip.section()) + "." + std::to_string(ip.row()));
        return cell;
    }
};

} // namespace

// SetUp leaves the tester off; a test turns it on by calling launch() with its own arguments. The
// hooks, the animation switch, the defaults and the process arguments outlive a single test, so
// TearDown puts them back one by one.
class UIAutoTester : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProcessInfo::processInfo()->setDataRoot(folder.path().string());
        UIScreen::mainScreen()->reset();
        // Pictures are looked up by name below this folder. The tests need real ones, because the
        // expected identifiers come from the names the images were loaded by.
        UIImage::setResourcePaths({ testsupport::sourceDir() / "app/bundle" });
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The hooks are static state shared by the whole test program. Left in place they would
        // break the test that expects viewsHooked() and imagesHooked() to be false, whatever order
        // the tests run in.
        JVUIAutoTest::unhook();
        // The "disable_animation" test switches animations off for all views, so they are turned
        // on again here for the tests that follow.
        UIView::setAnimationsEnabled(true);
        auto defaults = NSUserDefaults::standardUserDefaults();
        defaults->removeObjectForKey(kAutoTestUITurnOnKey);
        defaults->removeObjectForKey(kAutoTestUILongPressKey);
        // Removing a stored default uncovers the registered one beneath it. That is set to false
        // as well, so the next test does not start with the tester switched on.
        NSUserDefaults::registerDefaults(Value::dict({ { kAutoTestUITurnOnKey, false } }));
        window.reset();
        UIImage::setResourcePaths({});
        // The window is gone by now, and work still queued on the run loop is run here, while the
        // data root and the arguments of this test are still in force.
        NSRunLoop::runUntilIdle();
        ProcessInfo::processInfo()->setArguments(std::vector<std::string> {});
        ProcessInfo::processInfo()->setDataRoot({});
    }

    // Starts the tester as an app launch would. The arguments go in before start(), which is given
    // none itself and takes its switches from the process. A test that wants the long press stores
    // that default before calling this.
    void launch(std::vector<std::string> arguments)
    {
        ProcessInfo::processInfo()->setArguments(std::move(arguments));
        JVUIAutoTesterTask().start();
    }

    testsupport::TempDir folder;
    std::shared_ptr<UIWindow> window;
};

TEST_F(UIAutoTester, WithoutTheLaunchArgumentNothingIsHooked)
{
    // The first argument is the program's own name, as in argv, so this launch carries no switch.
    launch({ "kalvorsmart" });
    EXPECT_FALSE(JVUIAutoTest::viewsHooked());
    EXPECT_FALSE(JVUIAutoTest::imagesHooked());
    auto label = std::make_shared<UILabel>();
    label->setText("Living room");
    window->addSubview(label);
    EXPECT_EQ(label->accessibilityIdentifier(), "") << "identifiers behave as the platform's";
    auto image = UIImage::imageNamed("JVNavigationRes.bundle/jv_navi_back");
    // The picture has to be found, or the empty identifier checked next would prove nothing.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->accessibilityIdentifier(), "");
}

TEST_F(UIAutoTester, ViewsGetTheirFormatsAndHandSetIdentifiersStay)
{
    // The hooks go in before the views and images below are made, so that both the setters and the
    // later reads pass through them.
    launch({ "kalvorsmart", "ui_auto_test" });
    ASSERT_TRUE(JVUIAutoTest::viewsHooked());
    ASSERT_TRUE(JVUIAutoTest::imagesHooked());

    auto label = std::make_shared<UILabel>();
    label->setText("Living room");
    auto empty = std::make_shared<UILabel>();
    auto byHand = std::make_shared<UILabel>();
    byHand->setText("Kitchen");
    byHand->setAccessibilityIdentifier("home_title");
    // The image is asked for with its bundle folder, but the identifier keeps only the last part:
    // "JVNavigationRes.bundle/jv_navi_back" ends as "jv_navi_back".
    auto picture = std::make_shared<UIImageView>(UIImage::imageNamed("JVNavigationRes.bundle/jv_navi_back"));
    // Without an image the view's tag takes the place of the picture's name, so tag 7 gives
    // "image7".
    auto untagged = std::make_shared<UIImageView>();
    untagged->setTag(7);
    auto fromFile = std::make_shared<UIImageView>(
        UIImage::imageWithContentsOfFile(testsupport::sourceDir() / "app/bundle/jv_message_checked@2x.png"));
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle("Save", UIControlStateNormal);
    button->setImage(UIImage::imageNamed("jv_message_unchecked"), UIControlStateNormal);
    // The two pictures of a button go to different places: the foreground one joins the title in
    // the identifier, the background one is reported through accessibilityValue. Different images
    // are used so that a mix-up shows.
    button->setBackgroundImage(UIImage::imageNamed("jv_message_checked"), UIControlStateNormal);
    auto bare = UIButton::buttonWithType(UIButtonType::Custom);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { label, empty, byHand, picture, untagged, fromFile, button, bare })
        window->addSubview(v);

    // This first read settles the label's identifier. The text is changed further down and the
    // same value is expected again, so the order of these steps matters.
    EXPECT_EQ(label->accessibilityIdentifier(), "JVUIAutoTest_Label_Living room");
    EXPECT_EQ(empty->accessibilityIdentifier(), "") << "no text, no identifier";
    EXPECT_EQ(byHand->accessibilityIdentifier(), "home_title");
    EXPECT_EQ(picture->accessibilityIdentifier(), "JVUIAutoTest_ImageView_jv_navi_back") << "a bare name is its own identifier";
    EXPECT_EQ(untagged->accessibilityIdentifier(), "JVUIAutoTest_ImageView_image7");
    EXPECT_EQ(fromFile->accessibilityIdentifier(), "JVUIAutoTest_ImageView_jv_message_checked@2x.png")
        << "a path: its file name with extension";
    EXPECT_EQ(button->accessibilityIdentifier(), "JVUIAutoTest_Button_Save_jv_message_unchecked");
    EXPECT_EQ(button->accessibilityValue(), "JVUIAutoTest_Button_jv_message_checked");
    EXPECT_EQ(bare->accessibilityIdentifier(), "") << "neither title nor image";
    EXPECT_EQ(bare->accessibilityValue(), "") << "yet its value is set";
    // Reading fixes the identifier: a new text leaves it.
    label->setText("Bedroom");
    EXPECT_EQ(label->accessibilityIdentifier(), "JVUIAutoTest_Label_Living room");
    // A test driver finds views by them.
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityIdentifier("JVUIAutoTest_Button_Save_jv_message_unchecked"), button);

    // A navigation bar: the title of its top item.
    auto page = std::make_shared<UIViewController>();
    // The bar takes its identifier from this title as it stands, without the "JVUIAutoTest_"
    // prefix the other views get. The title is set before the controller is shown and laid out.
    page->navigationItem()->setTitle("Settings");
    auto nav = UINavigationController::initWithRootViewController<UINavigationController>(page);
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    EXPECT_EQ(nav->navigationBar()->accessibilityIdentifier(), "Settings");
}

TEST_F(UIAutoTester, ATableCellIsNamedByItsReuseIdentifierSectionAndRowAndFollowsItsReuse)
{
    launch({ "kalvorsmart", "ui_auto_test" });
    auto rows = std::make_shared<Rows>();
    // A table has cells only for the rows on screen and gives null for the others. At 2000 points
    // high it has room for all eight rows, so row 5 of the last section can be fetched without
    // scrolling.
    auto table = std::make_shared<UITableView>(CGRect { 0, 0, 375, 2000 }, UITableViewStyle::Plain);
    table->registerClass<UITableViewCell>("row");
    table->setDataSource(rows);
    window->addSubview(table);
    table->reloadData();
    window->layoutIfNeeded();
    // The index path takes the row first and the section second, while the identifier puts the
    // section first: (5, 2) becomes "row_2_5".
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(5, 2));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->accessibilityIdentifier(), "JVUIAutoTest_TableCell_row_2_5");
    // The label inside the cell is named after its text, not the cell.
    EXPECT_EQ(cell->textLabel()->accessibilityIdentifier(), "JVUIAutoTest_Label_Row 2.5");
    // After a reuse at another row the cell's identifier follows.
    auto first = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->accessibilityIdentifier(), "JVUIAutoTest_TableCell_row_0_0");
    auto outside = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "loose");
    EXPECT_EQ(outside->accessibilityIdentifier(), "JVUIAutoTest_TableCell_loose_0_0") << "no table: 0 and 0";
}

// Two sources of names compete here: names an owner gave its parts, and the formats made from text
// or image. An owner's name wins, whether the owner is the superview or the screen further up, and
// a part without one falls back to its format.
TEST_F(UIAutoTester, APartItsOwnerNamedIsKnownByThatNameFirst)
{
    launch({ "kalvorsmart", "ui_auto_test" });
    auto page = std::make_shared<UIViewController>();
    window->setRootViewController(page);
    auto card = std::make_shared<UIView>();
    page->view()->addSubview(card);
    auto title = std::make_shared<UILabel>();
    title->setText("Living room");
    auto power = UIButton::buttonWithType(UIButtonType::Custom);
    power->setTitle("On", UIControlStateNormal);
    auto icon = std::make_shared<UIImageView>();
    auto loose = std::make_shared<UILabel>();
    loose->setText("Kitchen");
    // The variable's name is part of the test: JV_INSTANCE_NAME takes it over as the part's name,
    // so "m_statusLabel" gives "statusLabel". Renaming the variable changes the expected
    // identifier.
    auto m_statusLabel = std::make_shared<UILabel>();
    m_statusLabel->setText("On");
    // Stays null on purpose: a screen may list a member it has not created yet, and setAll has to
    // pass over it and still name the others.
    std::shared_ptr<UILabel> m_notMadeYet;
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { title, power, icon, loose, m_statusLabel })
        card->addSubview(v);
    // As screens name their members: after the member, without its "m_".
    UIInstanceNames::setAll(*page, { JV_INSTANCE_NAME(m_statusLabel), JV_INSTANCE_NAME(m_notMadeYet) });
    UIInstanceNames::set(*card, title, "titleLabel");       // the superview's own part
    UIInstanceNames::set(*page, power, "_powerButton");     // the screen's, one leading "_" dropped
    UIInstanceNames::set(*page, icon, "__iconView");        // only one "_" goes
    UIInstanceNames::set(*page, icon, "_deviceIcon");       // a later name replaces the first

    struct Case {
        std::shared_ptr<UIView> view;
        const char* identifier;
    };
    // Titles and texts are set on most of these parts too, so a wrong order of precedence would
    // show: power would read "JVUIAutoTest_Button_On" and title "JVUIAutoTest_Label_Living room".
    // Only loose, which has no owner's name, ends with its text.
    const Case cases[] = {
        { title, "JVUIAutoTest_Property_titleLabel" },
        { power, "JVUIAutoTest_Property_powerButton" },
        { icon, "JVUIAutoTest_Property_deviceIcon" },
        { loose, "JVUIAutoTest_Label_Kitchen" },
        { m_statusLabel, "JVUIAutoTest_Property_statusLabel" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.view->accessibilityIdentifier(), c.identifier);
    // nameWithInstance asks just the owner it is given. findNameWithInstance starts at that owner
    // and goes on upwards, from the card through the page's view to the page, where "powerButton"
    // was set.
    EXPECT_EQ(UIInstanceNames::nameWithInstance(*card, *power), std::nullopt) << "the screen named it, not the card";
    EXPECT_EQ(UIInstanceNames::findNameWithInstance(*card, *power), std::optional<std::string>("powerButton"));

    // Names go with their owner.
    auto other = std::make_shared<UILabel>();
    {
        // The owner dies at the end of this block while the label it named lives on. The view made
        // afterwards may get the very address that was freed, so a name remembered by address
        // alone could turn up under the new owner.
        auto gone = std::make_shared<UIView>();
        UIInstanceNames::set(*gone, other, "oldOwnersLabel");
        EXPECT_EQ(UIInstanceNames::nameWithInstance(*gone, *other), std::optional<std::string>("oldOwnersLabel"));
    }
    auto next = std::make_shared<UIView>();
    EXPECT_EQ(UIInstanceNames::nameWithInstance(*next, *other), std::nullopt);
}

namespace {

// A card listing its members, one of them made only when it is needed.
class ListedCard : public UIView {
    JV_CLASS(ListedCard, UIView)
public:
    // Declares the hook for the list of members; JV_INSTANCE_VARIABLES below the class fills it. A
    // class needs both halves, and the list belongs to the class named there, not to its
    // subclasses.
    JV_INSTANCE_VARIABLES_DECLARE;
    ListedCard()
    {
        m_title->setText("Bedroom");
        // m_title is already made here, because member initialisers run before the constructor's
        // body.
        addSubview(m_title);
    }
    // m_power is null until this is called. The test calls it after the card is in the window, to
    // show that a listed member is looked at when the identifier is read, not when the card was
    // built or added.
    void makePower()
    {
        m_power = UIButton::buttonWithType(UIButtonType::Custom);
        m_power->setTitle("On", UIControlStateNormal);
        addSubview(m_power);
    }
    std::shared_ptr<UILabel> m_title { std::make_shared<UILabel>() };
    std::shared_ptr<UIButton> m_power;
};
JV_REGISTER_CLASS(ListedCard);
JV_INSTANCE_VARIABLES(ListedCard, m_title, m_power)

// Inherits the card's members but lists none of its own.
class PlainerCard : public ListedCard {
    JV_CLASS(PlainerCard, ListedCard)
};
JV_REGISTER_CLASS(PlainerCard);

class ListedPage : public UIViewController {
    JV_CLASS(ListedPage, UIViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    // Runs when the page's view is first asked for, so the banner is a subview before the test
    // adds its cards. Its superview is the page's plain view, which lists nothing, so its name has
    // to come from the page.
    void viewDidLoad() override
    {
        UIViewController::viewDidLoad();
        m_banner->setText("Welcome home");
        view()->addSubview(m_banner);
    }
    std::shared_ptr<UILabel> m_banner { std::make_shared<UILabel>() };
};
JV_REGISTER_CLASS(ListedPage);
JV_INSTANCE_VARIABLES(ListedPage, m_banner)

} // namespace

// Members a class lists are named when the identifier is read: a part made
// after the owner is on screen too, the screen's parts through the
// responder chain, and nothing for a subclass, whose inherited members are
// not its own.
TEST_F(UIAutoTester, TheMembersAClassListsAreNamedWhenReadAndOnlyForThatClass)
{
    launch({ "kalvorsmart", "ui_auto_test" });
    auto page = std::make_shared<ListedPage>();
    window->setRootViewController(page);
    auto card = std::make_shared<ListedCard>();
    auto plainer = std::make_shared<PlainerCard>();
    page->view()->addSubview(card);
    page->view()->addSubview(plainer);
    card->makePower();
    plainer->makePower();
    // The last two rows are the counterpart of the first two: same members, same texts, but the
    // owner is a PlainerCard. With no list for that class, "title" and "power" give way to the
    // formats from "Bedroom" and "On".
    struct Case {
        const char* name;
        std::shared_ptr<UIView> view;
        const char* identifier;
    } cases[] = {
        { "the card's title", card->m_title, "JVUIAutoTest_Property_title" },
        { "made later", card->m_power, "JVUIAutoTest_Property_power" },
        { "the screen's, up the chain", page->m_banner, "JVUIAutoTest_Property_banner" },
        { "a subclass's inherited title", plainer->m_title, "JVUIAutoTest_Label_Bedroom" },
        { "a subclass's inherited button", plainer->m_power, "JVUIAutoTest_Button_On" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.view->accessibilityIdentifier(), c.identifier) << c.name;
    EXPECT_EQ(UIInstanceNames::nameWithInstance(*page, *card->m_title), std::nullopt) << "the card's, not the page's";
}

// Asks the gesture delegate directly, without a launch or a touch. The tester's press waits if the
// other recogniser sits on its own view or inside it, or if the other is not a long press. Only a
// long press elsewhere fails both conditions.
TEST_F(UIAutoTester, TheLongPressWaitsForGesturesInsideItsViewAndAllButOtherLongPresses)
{
    auto outer = std::make_shared<UIView>();
    auto inner = std::make_shared<UIView>();
    auto beside = std::make_shared<UIView>();
    window->addSubview(outer);
    outer->addSubview(inner);
    window->addSubview(beside);
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    outer->addGestureRecognizer(press);
    struct Case {
        const char* what;
        std::shared_ptr<UIView> on;
        std::shared_ptr<UIGestureRecognizer> other;
        bool waits;
    };
    const Case cases[] = {
        { "a tap inside", inner, std::make_shared<UITapGestureRecognizer>(), true },
        { "a long press inside", inner, std::make_shared<UILongPressGestureRecognizer>(), true },
        { "a tap on the same view", outer, std::make_shared<UITapGestureRecognizer>(), true },
        { "a pan elsewhere", beside, std::make_shared<UIPanGestureRecognizer>(), true },
        { "a long press elsewhere", beside, std::make_shared<UILongPressGestureRecognizer>(), false },
    };
    for (const auto& c : cases) {
        // The other recogniser is attached before the question is put, since the answer depends on
        // the view it belongs to.
        c.on->addGestureRecognizer(c.other);
        // The expected value is an optional that holds a bool, so a delegate that gives no answer
        // at all fails the last case too: an empty optional is not equal to one holding false.
        EXPECT_EQ(JVUIAutoTest::sharedInstance()->gestureRecognizer_shouldRequireFailureOfGestureRecognizer(*press, *c.other),
            std::optional<bool>(c.waits)) << c.what;
    }
}

TEST_F(UIAutoTester, ATapOnAViewWithTheTestersPressStillGoesToTheApp)
{
    auto clock = ManualClock::install();
    // Stored before launch(), so that the tester finds the long press switched on when it starts.
    NSUserDefaults::standardUserDefaults()->setBool(true, kAutoTestUILongPressKey);
    launch({ "kalvorsmart", "ui_auto_test" });
    auto page = std::make_shared<UIViewController>();
    window->setRootViewController(page);
    window->layoutIfNeeded();
    auto label = std::make_shared<UILabel>();
    label->setText("Living room");
    label->setFrame({ 40, 200, 120, 44 });
    // A label takes no touches by default, and without this the tap would never reach it.
    label->setUserInteractionEnabled(true);
    page->view()->addSubview(label);
    ASSERT_EQ(label->gestureRecognizers().size(), 1u) << "the tester's press";
    int taps = 0;
    auto tap = std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer&) { ++taps; });
    label->addGestureRecognizer(tap);
    // The point is the middle of the label, which spans 40 to 160 across and 200 to 244 down. The
    // touch is short, so the tester's press must fail and let the app's tap through.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 222 }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(page->presentedViewController(), nullptr);
    window->setRootViewController(nullptr);
    // With the page off the window, the manual clock is moved on while it is still installed, so
    // that timed work left by the touch ends inside this test.
    ASSERT_TRUE(UITestDriver::advanceClock(1));
    NSRunLoop::runUntilIdle();
}

TEST_F(UIAutoTester, ALongPressShowsTheIdentifierOnReleaseAndOKPutsTheBorderBack)
{
    auto clock = ManualClock::install();
    NSUserDefaults::standardUserDefaults()->setBool(true, kAutoTestUILongPressKey);
    launch({ "kalvorsmart", "ui_auto_test" });
    auto page = std::make_shared<UIViewController>();
    window->setRootViewController(page);
    window->layoutIfNeeded();
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle("Save", UIControlStateNormal);
    button->setFrame({ 40, 200, 120, 44 });
    page->view()->addSubview(button);
    auto plain = std::make_shared<UIView>();
    page->view()->addSubview(plain);
    EXPECT_TRUE(plain->gestureRecognizers().empty()) << "only accessible views";
    ASSERT_EQ(button->gestureRecognizers().size(), 1u);
    // Adding the same button again passes through the hook a second time, and that must not give
    // it a second recogniser.
    page->view()->addSubview(button);
    EXPECT_EQ(button->gestureRecognizers().size(), 1u) << "one recogniser, however often added";

    auto touch = UITestDriver::touchDown({ 100, 222 });
    ASSERT_TRUE(touch);
    // Longer than the half second a long press usually needs, so the press is recognised while the
    // finger is still down. The alert must wait for the touch to end.
    ASSERT_TRUE(UITestDriver::advanceClock(0.6));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(page->presentedViewController(), nullptr) << "not when first recognised";
    UITestDriver::touchUp(*touch);
    NSRunLoop::runUntilIdle();
    auto alert = std::dynamic_pointer_cast<UIAlertController>(page->presentedViewController());
    ASSERT_NE(alert, nullptr);
    window->layoutIfNeeded();
    EXPECT_NE(UITestDriver::findViewWithText("UIAutotest Label"), nullptr);
    EXPECT_EQ(alert->message(), std::optional<std::string>("JVUIAutoTest_Button_Save"));
    // The pressed view is marked with a border 3 wide for as long as the alert is up; the OK
    // action below takes it back to 0.
    EXPECT_EQ(button->layer()->borderWidth(), 3);
    ASSERT_EQ(alert->actions().size(), 1u);
    // Runs the action's handler directly, without a tap on the alert. That puts the border back
    // but does not close the alert, so the page dismisses it by hand afterwards.
    alert->actions()[0]->handler()(*alert->actions()[0]);
    EXPECT_EQ(button->layer()->borderWidth(), 0);
    page->dismissViewControllerAnimated(false);
    window->setRootViewController(nullptr);
    // The alert's own animations end on the test's clock.
    ASSERT_TRUE(UITestDriver::advanceClock(2));
    NSRunLoop::runUntilIdle();
}

TEST_F(UIAutoTester, DisableAnimationMakesEveryChangeAtOnce)
{
    // The result tells whether the switch was found. Without it the call returns false and leaves
    // animations on, which is checked first because the second call changes that state.
    EXPECT_FALSE(jv_uiAutoTestBeforeMain({ "kalvorsmart" }));
    EXPECT_TRUE(UIView::areAnimationsEnabled());
    EXPECT_TRUE(jv_uiAutoTestBeforeMain({ "kalvorsmart", "disable_animation" }));
    EXPECT_FALSE(UIView::areAnimationsEnabled());
    auto view = std::make_shared<UIView>(CGRect { 0, 0, 10, 10 });
    window->addSubview(view);
    bool completed = false;
    UIView::animateWithDuration_animations_completion(5, [&] { view->setAlpha(0.25); }, [&](bool) { completed = true; });
    // Read before the run loop turns: the new alpha is there as soon as the call returns. The
    // completion is checked only after the loop has run, as it may arrive later than the change
    // itself.
    EXPECT_EQ(view->alpha(), 0.25);
    EXPECT_TRUE(view->layer()->animationKeys().empty()) << "shown at once, no frames between";
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(completed) << "without waiting the five seconds";
}
