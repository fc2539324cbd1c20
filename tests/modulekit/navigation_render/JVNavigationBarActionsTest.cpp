/*
 * Drives navigation bar items through simulated taps and checks who receives each tap: the item's
 * own target, the screen on top, or the content behind the bar. Each fixture test starts from a
 * root screen in a JVNavigationController, pushes a detail screen, sets items on it through the
 * setJv_ functions, then taps by text, identifier or point. Two records tell the outcomes apart:
 * the target's list of titles and the log shared with the screens. Both must be empty before a tap
 * for the comparison after it to mean anything. Later tests check touch areas, default
 * identifiers, outer spacing and accessibility values on the built item views.
 */
#include <gtest/gtest.h>

#include "modulekit/navigation/render/JVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/navigation/JVNavigationBarAppearance.h"
#include "modulekit/navigation/render/UINavigationControllerJVNaviItems.h"
#include <cfloat>
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "tests/modulekit/navigation_render/NavigationRenderTestSupport.h"

using namespace navrender_test;

namespace {

// Stands in for an item's own action target. It keeps the normal title of each tapped item in tap
// order, with an empty string for an item that has no title.
class Target : public NSObject {
public:
    void tapped(JVNavigationBarItem& item) { taps.push_back(item.normalTitle().value_or("")); }
    std::vector<std::string> taps;
};

// Puts a navigation controller with one white-barred root screen into the test window. The same
// log goes to the root and to the screens pushed later, so the name before the dot in an entry
// such as "P.back" tells which screen answered.
struct ActionsTest : WindowFixture {
    void SetUp() override
    {
        WindowFixture::SetUp();
        root = std::make_shared<Screen>("R", log);
        setJv_topBarBackgroundColor(*root, UIColor::whiteColor());
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
    }
    // Pushes without animation, lets the bar settle and then clears the shared log, so a test sees
    // just what happens after the push. Anything a test wants to keep from the log must be read
    // before the next call.
    std::shared_ptr<Screen> push(const std::string& name)
    {
        auto s = std::make_shared<Screen>(name, log);
        setJv_topBarBackgroundColor(*s, UIColor::whiteColor());
        nav->pushViewController(s, false);
        settle();
        log->clear();
        return s;
    }
    // Builds a titled item that reports to the shared target. Items made with plain titled() have
    // no target, which is how the tests separate the two routes.
    JVNavigationBarItemPtr withAction(const std::string& title)
    {
        auto item = titled(title);
        item->setTargetAction(target, &Target::tapped);
        return item;
    }
    std::shared_ptr<Screen> root;
    std::shared_ptr<JVNavigationController> nav;
    std::shared_ptr<Target> target { std::make_shared<Target>() };
};

} // namespace

TEST_F(ActionsTest, RightTapsGoToTheItemOrTheScreenByWhoseItemItIs)
{
    // An inherited item is set on the root as a navigation-wide right item and shows on the detail
    // screen; otherwise the item is set on the detail screen itself. An empty expected string
    // means that side must receive nothing.
    struct Case {
        bool inherited;
        bool hasAction;
        bool screenAnswers;
        std::string expectTarget;
        std::string expectScreen;
    };
    // The screen's own item prefers its own action and falls back to the screen. For an inherited
    // item the order is reversed: with an action and an answering screen, row three expects
    // "P.screenRight Edit" and no target tap, while row four falls back to the item's action
    // because the screen does not answer. In the last row nobody answers and the tap has no
    // effect.
    const Case cases[] = {
        { false, true, true, "Edit", "" },
        { false, false, true, "", "P.screenRight Edit" },
        { true, true, true, "", "P.screenRight Edit" },
        { true, true, false, "Edit", "" },
        { false, false, false, "", "" },
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        // The target lives for the whole test, so its list has to be emptied for each case.
        target->taps.clear();
        auto item = c.hasAction ? withAction("Edit") : titled("Edit");
        // The root outlives each case, so its navigation-wide item is replaced or cleared every
        // time. Otherwise the inherited item of one case would still be set in the next.
        if (c.inherited)
            setJv_naviBarRightItem(*root, item);
        else
            setJv_naviBarRightItem(*root, nullptr);
        auto detail = push("P");
        // Set after the push and before the tap, since the answer matters at the moment of the
        // tap.
        detail->answersRight = c.screenAnswers;
        if (!c.inherited)
            setJv_topBarRightItem(*detail, item);
        log->clear();
        ASSERT_TRUE(UITestDriver::tapViewWithText("Edit")) << "case " << k;
        EXPECT_EQ(target->taps, c.expectTarget.empty() ? std::vector<std::string> {} : std::vector<std::string> { c.expectTarget })
            << "case " << k;
        EXPECT_EQ(*log, c.expectScreen.empty() ? Log {} : Log { c.expectScreen }) << "case " << k;
        // Returns to the root so the next case pushes onto the same one-screen stack and only one
        // "Edit" is in play.
        nav->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(ActionsTest, LeftAndCentreTapsFollowTheSameRules)
{
    auto detail = push("P");
    detail->answersLeft = true;
    detail->answersCenter = true;
    setJv_topBarLeftItem(*detail, titled("Menu"));
    auto center = titled("Title");
    setJv_topBarCenterItem(*detail, center);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Menu"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Title"));
    // Neither item has an action of its own, so both taps land on the screen, each through the
    // callback for its side.
    EXPECT_EQ(*log, (Log { "P.screenLeft Menu", "P.screenCenter Title" }));

    log->clear();
    // The screen still answers left taps here, so the empty log shows that the item's own action
    // replaces the screen's callback and does not run in addition to it.
    setJv_topBarLeftItem(*detail, withAction("Own"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Own"));
    EXPECT_EQ(target->taps, (std::vector<std::string> { "Own" }));
    EXPECT_TRUE(log->empty());
}

TEST_F(ActionsTest, ControlsInACentreCustomViewTakeTheirTaps)
{
    // A segmented-style switcher: a plain holder with two buttons side by side.
    auto holder = std::make_shared<UIView>(CGRect::make(0, 0, 160, 32));
    std::vector<std::string> taps;
    double x = 0;
    for (const char* title : { "Day", "Week" }) {
        auto button = std::make_shared<UIButton>(CGRect::make(x, 0, 80, 32));
        button->setTitle(title, UIControlStateNormal);
        // The list is captured by reference and the title by value. The title pointer changes on
        // each pass of the loop, but the literal it points to lives on, so each button keeps its
        // own name.
        button->addTarget([&taps, title](UIControl&) { taps.push_back(title); }, UIControlEventTouchUpInside);
        holder->addSubview(button);
        x += 80;
    }
    auto detail = push("P");
    // The screen is ready to answer centre taps, so a tap that leaked from a button to the centre
    // item would show up in the log.
    detail->answersCenter = true;
    setJv_topBarLeftItem(*detail, titled("Menu"));
    setJv_topBarRightItem(*detail, withAction("Edit"));
    setJv_topBarCenterItem(*detail, JVNavigationBarItem::itemWithCustomView(holder));
    settle();
    ASSERT_TRUE(holder->window()) << "the centre view is on the bar";

    ASSERT_TRUE(UITestDriver::tapViewWithText("Week"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Day"));
    EXPECT_EQ(taps, (std::vector<std::string> { "Week", "Day" }));
    EXPECT_TRUE(log->empty()) << "a control's own tap is no centre-item action";

    // The same controls gathered the way the bar gathers its side items.
    taps.clear();
    // Both buttons are created at x = 0 and would overlap as they stand. The container moves them
    // side by side, which is what lets the two later taps reach different buttons.
    JVUIBarButtonItems gathered;
    for (const char* title : { "Month", "Year" }) {
        auto button = std::make_shared<UIButton>(CGRect::make(0, 0, 70, 32));
        button->setTitle(title, UIControlStateNormal);
        button->addTarget([&taps, title](UIControl&) { taps.push_back(title); }, UIControlEventTouchUpInside);
        gathered.push_back(std::make_shared<JVUIBarButtonItem>(button));
    }
    auto group = JVNavigationBarItemContainer::containerWithItems(gathered, JVNavigationBarItemContainer::kAlignmentLeft);
    setJv_topBarCenterItem(*detail, JVNavigationBarItem::itemWithCustomView(group));
    settle();
    ASSERT_TRUE(group->window());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Year"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Month"));
    EXPECT_EQ(taps, (std::vector<std::string> { "Year", "Month" }));

    // A control decorating a centre title: the title's button takes no
    // touches of its own, the control on it does.
    taps.clear();
    auto titleItem = JVNavigationBarItem::centerItem("Schedule");
    auto more = std::make_shared<UIButton>(CGRect::make(0, 0, 30, 30));
    more->setTitle("More", UIControlStateNormal);
    more->addTarget([&taps](UIControl&) { taps.push_back("More"); }, UIControlEventTouchUpInside);
    titleItem->setDecorateView(more);
    // The location is a fraction of the title button's size. With x at 1 and y at 0.5 the
    // decoration is centred on the middle of the right edge, so 15 of its 30 points hang outside
    // the title button and must still be tappable.
    titleItem->setDecorateLocation({ 1, 0.5 });
    setJv_topBarCenterItem(*detail, titleItem);
    settle();
    ASSERT_TRUE(more->window());
    ASSERT_TRUE(UITestDriver::tapViewWithText("More"));
    EXPECT_EQ(taps, (std::vector<std::string> { "More" }));
    (void)UITestDriver::tapViewWithText("Schedule");
    // The result of the tap on the title is discarded on purpose, since only its effects matter:
    // no screen entry here and no second "More" below.
    EXPECT_TRUE(log->empty()) << "the title itself still takes no touch";
    EXPECT_EQ(taps, (std::vector<std::string> { "More" }));

    // The side items still take theirs.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Edit"));
    EXPECT_EQ(target->taps, (std::vector<std::string> { "Edit" }));
}

TEST_F(ActionsTest, TheBackItemLeavesUnlessItHasItsOwnActionOrTheScreenSaysNo)
{
    auto detail = push("P");
    ASSERT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("jv_back"));

    // With the veto on, the tap still asks the screen, which leaves "P.back" in the log, but the
    // screen stays on top.
    detail->vetoBack = true;
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jv_back"));
    settle();
    EXPECT_EQ(nav->topViewController(), detail);
    EXPECT_EQ(*log, (Log { "P.back" }));

    detail->vetoBack = false;
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jv_back"));
    settle();
    EXPECT_EQ(nav->topViewController(), root);

    // A fresh screen that does not veto, so leaving would be allowed. That it stays, with an empty
    // log, shows the item's action runs before the screen is even asked.
    auto other = push("Q");
    auto ownBack = withAction("Close");
    setJv_topBarBackItem(*other, ownBack);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Close"));
    settle();
    EXPECT_EQ(nav->topViewController(), other) << "the item's own action instead of leaving";
    EXPECT_EQ(target->taps, (std::vector<std::string> { "Close" }));
    EXPECT_TRUE(log->empty());
}

TEST_F(ActionsTest, EmptyBarAreaLetsTouchesThroughUnlessHitThroughIsOff)
{
    // Pushed by hand instead of through push(), so that the item, the hit-through flag and the
    // content button are in place before the screen appears. The bar colour that push() sets is
    // left out here.
    auto detail = std::make_shared<Screen>("P", log);
    setJv_topBarRightItem(*detail, withAction("Edit"));
    setJv_topBarHitThrough(*detail, true);
    auto content = std::make_shared<UIButton>(CGRect::make(0, 0, 375, 200));
    int contentTaps = 0;
    content->addTarget([&](UIControl&) { ++contentTaps; }, UIControlEventTouchUpInside);
    detail->view()->addSubview(content);
    nav->pushViewController(detail, false);
    settle();
    auto bar = nav->jvNavigationBar();
    ASSERT_TRUE(bar->naviHitThrough());

    // The empty middle of the bar: the content behind it takes the tap.
    CGPoint middle { 120, bar->frame().midY() };
    EXPECT_EQ(window->hitTest(middle, nullptr), content);
    ASSERT_TRUE(UITestDriver::tapAtPoint(middle));
    EXPECT_EQ(contentTaps, 1);

    // The change reaches the bar at once, with no settle() in between. The bar then swallows the
    // tap, so the content's count stays at 1.
    setJv_topBarHitThrough(*detail, false);
    EXPECT_FALSE(bar->naviHitThrough());
    EXPECT_EQ(window->hitTest(middle, nullptr), bar);
    ASSERT_TRUE(UITestDriver::tapAtPoint(middle));
    EXPECT_EQ(contentTaps, 1);

    // Just outside the right button, inside its extended area: the button.
    auto edit = std::dynamic_pointer_cast<JVNavigationBarCustomButton>(UITestDriver::findViewWithText("Edit"));
    ASSERT_TRUE(edit);
    setJv_hitExtend(*edit, { 10, 10, 10, 10 });
    // Converting to a null view gives window coordinates, which is what the hit test and the tap
    // below work in.
    CGRect f = edit->convertRect_toView(edit->bounds(), nullptr);
    // Five points left of the visible edge lies within the 10-point extension. Hit-through is off
    // by now, so without the extension the bar itself would be hit, as in the middle.
    CGPoint outside { f.minX() - 5, f.midY() };
    EXPECT_EQ(window->hitTest(outside, nullptr), edit);
    ASSERT_TRUE(UITestDriver::tapAtPoint(outside));
    EXPECT_EQ(target->taps, (std::vector<std::string> { "Edit" }));
}

TEST_F(ActionsTest, ItemViewsGetDefaultIdentifiersAndFingerSizedTouchAreas)
{
    auto detail = push("P");
    auto icon = JVNavigationBarItem::itemWithImage(UIImage::imageWithColor(UIColor::blackColor(), { 24, 24 }));
    // An explicit extension of zero on all sides is widened to 10 per side, as the check below
    // shows. This differs from an unset one, which is covered further down.
    icon->setHitExtend(UIEdgeInsets {});
    setJv_topBarRightItem(*detail, icon);
    auto view = icon->barItemView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->accessibilityIdentifier(), "jv_right");
    EXPECT_EQ(jv_hitExtend(*view), (UIEdgeInsets { 10, 10, 10, 10 }));

    auto unset = JVNavigationBarItem::itemWithImage(UIImage::imageWithColor(UIColor::blackColor(), { 24, 24 }));
    auto appearance = std::make_shared<JVNavigationBarAppearance>();
    auto rightDefaults = appearance->naviBarRightItem();
    // DBL_MIN marks an inset as unset. With no extension from the item or from these defaults, the
    // view ends with zero insets rather than 10.
    rightDefaults->setHitExtend({ DBL_MIN, DBL_MIN, DBL_MIN, DBL_MIN });
    setJv_naviApperance(*nav, appearance);
    setJv_topBarRightItems(*detail, { unset, titled("Two") });
    EXPECT_EQ(jv_hitExtend(*unset->barItemView()), UIEdgeInsets {}) << "an unset extension gives none";
    EXPECT_EQ(unset->barItemView()->accessibilityIdentifier(), "") << "two right items keep no default identifier";
    EXPECT_EQ(rightTitles(*detail), (std::vector<std::string> { "<image>", "Two" }));

    // The outermost right item takes the appearance's outer edge when it set none.
    auto built = detail->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(built.size(), 2u);
    auto space = std::dynamic_pointer_cast<JVUIBarButtonItem>(built[0]);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->width(), appearance->rightEdgeForLastRightItem());
    auto group = std::dynamic_pointer_cast<JVNavigationBarItemContainer>(built[1]->customView());
    ASSERT_TRUE(group);
    double m = jv_naviSystemMarginCorrection();
    // The insets are equal and opposite, so they cancel in the width and only shift the group
    // sideways. With a margin of 8 they are { 0, -8, 0, 8 }.
    EXPECT_EQ(group->jv_layoutAlignmentInsets(), (UIEdgeInsets { 0, -m, 0, m }));
    EXPECT_TRUE(jv_isNaviItemFromJVNavi(*built[1]));
}

TEST(NavigationSystemMargin, IsEightOnNarrowScreensAndTwelveOnWideOnes)
{
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 414, 896));
    EXPECT_EQ(jv_naviSystemMarginCorrection(), 12);
    // A width of 896 gives 8 although the narrower 414 gave 12, so the current width alone does
    // not decide. The rotated screen still counts as narrow because of its 375 side.
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 896, 375));
    EXPECT_EQ(jv_naviSystemMarginCorrection(), 8);
    // The main screen is shared by the whole process, so its bounds are put back before other
    // tests run.
    UIScreen::mainScreen()->reset();
    EXPECT_EQ(jv_naviSystemMarginCorrection(), 8);
}

TEST_F(ActionsTest, ItemViewsTakeTheItemsAccessibilityWhereTheyHaveNoneOrTheItemHasSome)
{
    auto detail = push("P");
    auto described = titled("Save");
    described->setAccessibilityLabel("save");
    described->setAccessibilityValue("3 changes");
    described->setAccessibilityHint("stores the form");

    // This view brings its own label, value and hint, while its item sets just a hint and traits.
    // That covers both directions: kept where the item is silent, replaced where it speaks.
    auto own = std::make_shared<UIView>(CGRect::make(0, 0, 30, 30));
    own->setAccessibilityLabel("own label");
    own->setAccessibilityValue("own value");
    jv_setAccessibilityHint(*own, "own hint");
    auto custom = JVNavigationBarItem::itemWithCustomView(own);
    custom->setAccessibilityHint("item hint");
    custom->setAccessibilityTraits(JVAccessibilityTraitButton);

    setJv_topBarRightItems(*detail, { described, custom });
    auto button = described->barItemView();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibilityLabel(), "save");
    EXPECT_EQ(button->accessibilityValue(), "3 changes");
    EXPECT_EQ(jv_accessibilityHint(*button), "stores the form");

    // A custom view is used directly as the item's view, not wrapped in a button, so the checks
    // below read the same object the test filled in.
    ASSERT_EQ(custom->barItemView(), own);
    EXPECT_EQ(own->accessibilityLabel(), "own label") << "an item without a label leaves the view's";
    EXPECT_EQ(own->accessibilityValue(), "own value");
    EXPECT_EQ(jv_accessibilityHint(*own), "item hint");
    EXPECT_EQ(jv_accessibilityTraits(*own), JVAccessibilityTraitButton) << "a plain custom view takes the item's traits";
}
