/*
 * These tests pin down how a screen's navigation-bar settings are stored, read back and resolved
 * into the values in force. The jv_topBar and jv_naviBar accessors work on one screen, while the
 * jv_naviPresent functions look at the asking screen, then at the screens beneath it, and last at
 * an appearance object. A top-bar declaration counts for its own screen, and a navi-bar
 * declaration also reaches the screens above it. The cases share one fixture, where stack(n)
 * leaves nav holding n screens, with index 0 as the root, so it runs before nav is used.
 */
#include <gtest/gtest.h>

#include "modulekit/navigation/JVNavigationBarAppearance.h"
#include "modulekit/navigation/JVNavigationBarItemProxy.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationItem.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CALayer.h"
#include "tests/modulekit/navigation/NavigationTestSupport.h"
#include "tests/support/AppResources.h"
#include "tests/support/ScopedLanguage.h"

namespace {

using Screens = std::vector<std::shared_ptr<UIViewController>>;
using BarSettingsTest = navtest::Fixture;
using BarResolutionTest = navtest::Fixture;

// Compares by value, so two separately built colours match. A null on either side gives false,
// even when both are null, so a missing colour fails the expectation instead of being
// dereferenced.
bool sameNaviColor(const UIColorPtr& a, const UIColorPtr& b) { return a && b && a->isEqual(*b); }

// The name given to JV_CLASS starts with UI, as the platform's own classes do. RenderingSwitch
// uses this screen to show that the rendering switch goes by that name and not by where the class
// is defined.
class PlatformLookingScreen : public UIViewController {
    JV_CLASS(UIJVLookalikeScreen, UIViewController)
};

// Runs one set of expectations twice, on the top-bar getters at level 0 and the navi-bar getters
// at level 1. The trace names the level in a failure, since both passes report the same line.
TEST_F(BarSettingsTest, AFreshScreenReadsTheTableDefaults)
{
    auto s = screen();
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level == 0 ? "top bar" : "navi bar");
        bool top = level == 0;
        EXPECT_TRUE(top ? jv_topBarEnableBackItem(*s) : jv_naviBarEnableBackItem(*s));
        EXPECT_FALSE(top ? jv_topBarHidden(*s) : jv_naviBarHidden(*s));
        EXPECT_EQ(top ? jv_topBarAlpha(*s) : jv_naviBarAlpha(*s), 1);
        EXPECT_TRUE(top ? jv_topBarUseAlphaInsteadHidden(*s) : jv_naviBarUseAlphaInsteadHidden(*s));
        EXPECT_EQ(top ? jv_topBarBlurAlpha(*s) : jv_naviBarBlurAlpha(*s), 0);
        EXPECT_EQ(top ? jv_topBarBackgroundAlpha(*s) : jv_naviBarBackgroundAlpha(*s), 1);
        EXPECT_EQ(top ? jv_topBarSeparatorAlpha(*s) : jv_naviBarSeparatorAlpha(*s), 1);
        EXPECT_TRUE((top ? jv_topBarTransform(*s) : jv_naviBarTransform(*s)).isIdentity());
        EXPECT_EQ(top ? jv_topBarBackgroundColor(*s) : jv_naviBarBackgroundColor(*s), nullptr);
        EXPECT_EQ(top ? jv_topBarBackgroundImage(*s) : jv_naviBarBackgroundImage(*s), nullptr);
        EXPECT_EQ(top ? jv_topBarBackgroundLayer(*s) : jv_naviBarBackgroundLayer(*s), nullptr);
        EXPECT_EQ(top ? jv_topBarSeparatorColor(*s) : jv_naviBarSeparatorColor(*s), nullptr);
        EXPECT_EQ(top ? jv_topBarPopGestureType(*s) : jv_naviBarPopGestureType(*s), 1u);
        // This true is the plain getter's answer for an undeclared setting. Resolution does not
        // use it: the undeclared hit-through row further down expects false from the appearance.
        EXPECT_TRUE(top ? jv_topBarHitThrough(*s) : jv_naviBarHitThrough(*s));
        EXPECT_TRUE((top ? jv_topBarLeftItems(*s) : jv_naviBarLeftItems(*s)).empty());
        EXPECT_TRUE((top ? jv_topBarCenterItems(*s) : jv_naviBarCenterItems(*s)).empty());
        EXPECT_TRUE((top ? jv_topBarRightItems(*s) : jv_naviBarRightItems(*s)).empty());
    }
    // The back item is where the two levels differ, so it stays out of the loop: the navi-bar
    // getter has nothing to give, while the top-bar getter supplies a default.
    EXPECT_EQ(jv_naviBarBackItem(*s), nullptr);
    ASSERT_NE(jv_topBarBackItem(*s), nullptr) << "a default back item";
}

// Checks what a setter changes on the way in: rounding to single precision, clamping on one level
// but not on the other, and null as a way to clear a colour.
TEST_F(BarSettingsTest, ValuesReadBackAsStored)
{
    auto s = screen();
    setJv_topBarAlpha(*s, 0.3);
    // 0.3 has no exact binary form, and 0.3f widened to double is about 0.3000000119, so comparing
    // with plain 0.3 would fail. Values such as 0.5 and 0.25 are exact in both types and can be
    // compared directly.
    EXPECT_EQ(jv_topBarAlpha(*s), double(0.3f)) << "kept in single precision";
    // The top-bar setter limits the value to 0 through 1: 1.5 is stored as 1, and -1 below is
    // stored as 0.
    setJv_topBarBackgroundAlpha(*s, 1.5);
    EXPECT_EQ(jv_topBarBackgroundAlpha(*s), 1);
    setJv_topBarBackgroundAlpha(*s, -1);
    EXPECT_EQ(jv_topBarBackgroundAlpha(*s), 0);
    setJv_naviBarBackgroundAlpha(*s, 1.5);
    EXPECT_EQ(jv_naviBarBackgroundAlpha(*s), 1.5) << "the navi-bar setter does not clamp";

    // Written through one spelling and read through the other, then the other way round, so two
    // separate stores could not pass.
    setJv_topBarSeperatorAlpha(*s, 0.5);
    EXPECT_EQ(jv_topBarSeparatorAlpha(*s), 0.5);
    setJv_topBarSeparatorAlpha(*s, 0.25);
    EXPECT_EQ(jv_topBarSeperatorAlpha(*s), 0.25) << "both spellings are one setting";

    auto t = CGAffineTransform::makeTranslation(0, -20);
    setJv_naviBarTransform(*s, t);
    EXPECT_EQ(jv_naviBarTransform(*s), t);
    setJv_topBarPopGestureType(*s, 2);
    EXPECT_EQ(jv_topBarPopGestureType(*s), 2u);
    setJv_topBarBackgroundColor(*s, UIColor::redColor());
    EXPECT_EQ(jv_topBarBackgroundColor(*s), UIColor::redColor());
    setJv_topBarBackgroundColor(*s, nullptr);
    EXPECT_EQ(jv_topBarBackgroundColor(*s), nullptr);
}

// The hidden setter compares the new value with what the getter reads now, and stores nothing when
// they match. An undeclared screen reads false, so setting false leaves it undeclared and the
// root's hidden bar still applies to it.
TEST_F(BarSettingsTest, HiddenSetToWhatItReadsDeclaresNothing)
{
    auto screens = stack(2);
    setJv_naviBarHidden(*screens[0], true);
    setJv_topBarHidden(*screens[1], false);
    EXPECT_TRUE(jv_naviPresentHidden(*screens[1])) << "still inheriting the screen below";
    // Setting true differs from the false read so far and makes a declaration. The false that
    // follows differs from that true, so it is stored and now beats the root's inherited true.
    setJv_topBarHidden(*screens[1], true);
    setJv_topBarHidden(*screens[1], false);
    EXPECT_FALSE(jv_naviPresentHidden(*screens[1])) << "a declared value changes";
}

TEST_F(BarSettingsTest, ItemSettersIgnoreWrongInput)
{
    auto s = screen();
    auto a = JVNavigationBarItem::itemWithTitle("A");
    auto b = JVNavigationBarItem::itemWithTitle("B");
    setJv_topBarRightItems(*s, { a, b });
    EXPECT_EQ(jv_topBarRightItems(*s), (JVNavigationBarItems { a, b })) << "outside a stack: the plain items";
    // One null rejects the whole list; the valid entry is not taken on its own. The earlier list
    // of two therefore stays, and its first entry is what the single-item getter returns.
    setJv_topBarRightItems(*s, { a, nullptr });
    EXPECT_EQ(jv_topBarRightItems(*s), (JVNavigationBarItems { a, b })) << "a list with a null stays out";
    EXPECT_EQ(jv_topBarRightItem(*s), a);
    setJv_topBarRightItems(*s, {});
    EXPECT_TRUE(jv_topBarRightItems(*s).empty()) << "an empty list removes the declaration";

    setJv_topBarLeftItem(*s, a);
    EXPECT_EQ(jv_topBarLeftItems(*s), (JVNavigationBarItems { a }));
    setJv_topBarLeftItem(*s, nullptr);
    EXPECT_TRUE(jv_topBarLeftItems(*s).empty()) << "a null single item removes the list";

    setJv_topBarBackItem(*s, b);
    // Null is ignored here, unlike for the left item above, where it removes the list.
    setJv_topBarBackItem(*s, nullptr);
    EXPECT_EQ(jv_topBarBackItem(*s), b) << "a back item can be replaced, not removed";
    setJv_naviBarBackItem(*s, nullptr);
    EXPECT_EQ(jv_naviBarBackItem(*s), nullptr);
    // As null cannot take a back item away, an eraser item is stored in its place. It reads back
    // as an ordinary declared item that reports itself as an eraser.
    setJv_topBarBackItem(*s, JVNavigationBarItem::eraserItem());
    EXPECT_TRUE(jv_topBarBackItem(*s)->isEraserItem());
}

TEST_F(BarSettingsTest, DefaultBackItemDependsOnHowTheScreenShows)
{
    // The default items' words come from the app's tables, whatever
    // bundle an earlier test left the texts on.
    testsupport::ScopedAppTexts texts;
    // The expectations compare English words, so the language is fixed for the length of the test.
    testsupport::ScopedLanguage english("en-US");
    // A pushed screen: the back item.
    auto screens = stack(2);
    auto pushedBack = jv_topBarBackItem(*screens[1]);
    EXPECT_EQ(pushedBack->accessibilityLabel(), "Back");
    // Changing the returned item and reading it again shows that both reads give the same object.
    // A default built afresh on each read would lose the tint.
    pushedBack->setNormalTintColor(UIColor::redColor());
    EXPECT_EQ(jv_topBarBackItem(*screens[1])->normalTintColor(), UIColor::redColor()) << "the default is kept";

    // The root of a presented stack: the cancel item.
    auto presentedRoot = screen();
    auto presented = UINavigationController::initWithRootViewController(presentedRoot);
    // The presentation comes before the back item is read, because the choice between Back and
    // Cancel depends on how the screen shows, and the chosen default is then kept.
    screens[1]->presentViewController(presented, false);
    ASSERT_NE(presentedRoot->presentingViewController(), nullptr);
    EXPECT_EQ(jv_topBarBackItem(*presentedRoot)->normalTitle(), "Cancel");
    EXPECT_EQ(jv_topBarBackItem(*screens[0])->accessibilityLabel(), "Back") << "a root that is not presented";
    presented->dismissViewControllerAnimated(false);
}

// Walks through what decides whether the kit draws a screen's bar. An explicit off on the screen
// wins, then a declaration turns it on, and without either the class and the Info.plist key
// decide.
TEST_F(BarSettingsTest, RenderingSwitch)
{
    useInfoPlist("");
    auto plain = screen();
    EXPECT_FALSE(jv_enableJVNaviRender(*plain)) << "no Info.plist key: off";
    // The same screen is asked again after the property list changes and gives a new answer, so
    // the key is looked up anew and not remembered on the screen.
    useInfoPlist("<key>JV_EnableJVNaviRender</key><true/>");
    EXPECT_TRUE(jv_enableJVNaviRender(*plain));

    auto platformLike = std::make_shared<PlatformLookingScreen>();
    EXPECT_FALSE(jv_enableJVNaviRender(*platformLike)) << "a platform class-name prefix";
    // The key is still on at this point, so the false comes from this being a navigation
    // controller.
    auto nav = std::make_shared<UINavigationController>();
    EXPECT_FALSE(jv_enableJVNaviRender(*nav));
    setJv_topBarAlpha(*platformLike, 0.5);
    EXPECT_TRUE(jv_enableJVNaviRender(*platformLike)) << "declaring anything opts in";

    auto off = screen();
    // The explicit off is stored before the declaration on the next line, which would otherwise
    // opt the screen in as it did for platformLike.
    setJv_enableJVNaviRender(*off, false);
    setJv_topBarHidden(*off, true);
    EXPECT_FALSE(jv_enableJVNaviRender(*off)) << "a screen that turned the kit off keeps it off";

    // The key is taken away again so that the default back item is the one thing left that can
    // turn rendering on.
    useInfoPlist("");
    auto defaults = screen();
    EXPECT_FALSE(jv_enableJVNaviRender(*defaults));
    UIViewControllerJVNavigationBar::_jv_topBarDefaultBackItem(*defaults);
    EXPECT_TRUE(jv_enableJVNaviRender(*defaults)) << "making the default back item opts in too";
}

TEST_F(BarSettingsTest, EveryTitleChangeGoesThroughTheKit)
{
    auto screens = stack(1);
    auto& s = *screens[0];
    s.setTitle("Rooms");
    EXPECT_EQ(s.title(), "Rooms");
    EXPECT_EQ(s.navigationItem()->title(), "Rooms") << "the platform's own step still runs";
    EXPECT_EQ(jv_naviPresentCenterItem(s)->normalTitle(), "Rooms");

    int platformSteps = 0;
    // Stands in for the platform's own title step and counts its runs. The qualified call runs the
    // base class's setTitle directly, without virtual dispatch.
    auto countingStep = [&](std::string title) {
        ++platformSteps;
        s.UIViewController::setTitle(std::move(title));
    };
    // The title is already "Rooms", so the kit returns before it calls the step it was given. With
    // "Devices" below, the step runs once and the centre item follows.
    jv_navi_swiz_setTitle(s, "Rooms", countingStep);
    EXPECT_EQ(platformSteps, 0) << "the same title again changes nothing";
    jv_navi_swiz_setTitle(s, "Devices", countingStep);
    EXPECT_EQ(platformSteps, 1);
    EXPECT_EQ(jv_naviPresentCenterItem(s)->normalTitle(), "Devices");
}

// Goes through the ways out in turn: pop when the stack holds more than one screen, dismiss when
// the screen or its stack is presented, and otherwise nothing. The parts build on each other,
// since the first pop leaves nav with its root alone, and the later counts of 1 rely on that.
TEST_F(BarSettingsTest, DefaultBackActionPopsOrDismisses)
{
    auto screens = stack(2);
    jv_naviBackItemAction(*screens[1], nullptr);
    // Moves the test clock on by a second so that the transition can finish before the stack is
    // examined.
    clock->advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "more than one screen: pop";

    auto root = screen();
    auto presented = UINavigationController::initWithRootViewController(root);
    screens[0]->presentViewController(presented, false);
    jv_naviBackItemAction(*root, nullptr);
    clock->advance(1);
    EXPECT_EQ(screens[0]->presentedViewController(), nullptr) << "a presented stack of one: dismissed";

    // This screen is presented directly, with no navigation controller around it, so there is no
    // stack to pop from.
    auto sheet = screen();
    screens[0]->presentViewController(sheet, false);
    jv_naviBackItemAction(*sheet, nullptr);
    clock->advance(1);
    EXPECT_EQ(screens[0]->presentedViewController(), nullptr) << "a presented screen: dismissed";

    jv_naviBackItemAction(*screens[0], nullptr);
    clock->advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "nothing to leave: nothing happens";

    // A screen that implements the back hook is asked first. It records the tap and stays on top,
    // although the stack holds two screens and could be popped.
    auto asking = std::make_shared<navtest::ActionScreen>();
    nav->pushViewController(asking, false);
    jv_naviBackItemAction(*asking, nullptr);
    clock->advance(1);
    EXPECT_EQ(asking->backTaps, 1);
    EXPECT_EQ(nav->topViewController(), asking) << "the screen's own reaction decides";
    // With this flag set the hook no longer keeps the screen, so the default reaction pops it and
    // the count goes from 2 back to 1.
    asking->leaves = true;
    jv_naviBackItemAction(*asking, nullptr);
    clock->advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "its default leaves";
}

// Checks that an action reaches a screen if it answers that hook, and is dropped quietly if it
// does not.
TEST_F(BarSettingsTest, ScreensAnswerOnlyTheHooksTheyImplement)
{
    auto plain = screen();
    auto answering = std::make_shared<navtest::ActionScreen>();
    auto item = JVNavigationBarItem::itemWithTitle("T");
    EXPECT_EQ(jv_naviScreenProtocol(*plain), nullptr);
    EXPECT_FALSE(jv_respondsToNaviCenterItemAction(*plain));
    // The result is optional: empty means that the screen gave no answer, which callers can tell
    // apart from an answered false.
    EXPECT_FALSE(jv_naviPopGestureShouldBegin(*plain).has_value()) << "not answered";
    // Nothing is expected of this call except that it returns, as the plain screen has no hook to
    // receive the item.
    jv_naviCenterItemAction(*plain, item);

    EXPECT_TRUE(jv_respondsToNaviCenterItemAction(*answering));
    EXPECT_FALSE(jv_respondsToNaviLeftItemAction(*answering));
    EXPECT_FALSE(jv_respondsToNaviRightItemAction(*answering));
    jv_naviCenterItemAction(*answering, item);
    // This screen does not answer left taps. The centre count staying at 1 shows that the left
    // action is not delivered to the centre hook instead.
    jv_naviLeftItemAction(*answering, item);
    EXPECT_EQ(answering->centerTaps, 1);
    answering->answersCenter = false;
    jv_naviCenterItemAction(*answering, item);
    EXPECT_EQ(answering->centerTaps, 1) << "a hook it does not answer is not sent";
    // Comparing an optional with false holds when it contains false and fails when it is empty, so
    // this also proves that the hook was answered.
    EXPECT_EQ(jv_naviPopGestureShouldBegin(*answering), false);
}

// Resolution along a stack: each row declares on a stack of `count`
// screens and reads the resolved values of screen `asking`.
struct Row {
    const char* name;
    std::size_t count;
    // Runs once the stack exists. It gets the navigation controller too, because one row declares
    // on the controller and not on a screen.
    std::function<void(Screens&, UINavigationController&)> declare;
    // Index into the stack counted from the root, so it must be less than count.
    std::size_t asking;
    bool hidden;
    double alpha;
    // Expected colour as a 0xRRGGBB number, turned into a UIColor when compared.
    std::uint32_t background;
    bool hitThrough;
};

// The four resolved values are checked for every row, not just the one a row changes. A row
// therefore repeats the shared appearance's answers, which are false, 1, white and false, for
// whatever it leaves undeclared.
TEST_F(BarResolutionTest, ValuesFallThroughTheStackToTheAppearance)
{
    const std::uint32_t white = 0xFFFFFF, red = 0xFF0000, blue = 0x0000FF, black = 0x000000;
    const std::vector<Row> rows {
        { "nothing declared: the shared appearance", 2, [](Screens&, UINavigationController&) {}, 1, false, 1, white, false },
        { "navi-bar hidden on the root reaches the screen above", 2,
            [](Screens& s, UINavigationController&) { setJv_naviBarHidden(*s[0], true); }, 1, true, 1, white, false },
        { "top-bar hidden on the root stays there (above)", 2,
            [](Screens& s, UINavigationController&) { setJv_topBarHidden(*s[0], true); }, 1, false, 1, white, false },
        { "top-bar hidden on the root stays there (root)", 2,
            [](Screens& s, UINavigationController&) { setJv_topBarHidden(*s[0], true); }, 0, true, 1, white, false },
        { "own top-bar colour beats an inherited navi-bar one", 3,
            [&](Screens& s, UINavigationController&) {
                // Three rows make this same pair of declarations and ask from different places:
                // screen 1 gets red, the root gets blue, and screen 2 gets blue.
                setJv_naviBarBackgroundColor(*s[0], UIColor::colorWithHex(blue));
                setJv_topBarBackgroundColor(*s[1], UIColor::colorWithHex(red));
            },
            1, false, 1, red, false },
        { "the root keeps its navi-bar colour", 3,
            [&](Screens& s, UINavigationController&) {
                setJv_naviBarBackgroundColor(*s[0], UIColor::colorWithHex(blue));
                setJv_topBarBackgroundColor(*s[1], UIColor::colorWithHex(red));
            },
            0, false, 1, blue, false },
        { "a screen above a top-bar declaration inherits from further down", 3,
            [&](Screens& s, UINavigationController&) {
                // Screen 2 declares nothing, so the search goes down. Screen 1 has a top-bar
                // colour, which is passed over, and the root's navi-bar blue is found next.
                setJv_naviBarBackgroundColor(*s[0], UIColor::colorWithHex(blue));
                setJv_topBarBackgroundColor(*s[1], UIColor::colorWithHex(red));
            },
            2, false, 1, blue, false },
        { "navi-bar beats top-bar on the same screen", 1,
            [](Screens& s, UINavigationController&) {
                // Both are set on one screen and the navi-bar's 0.5 is expected, so the top-bar's
                // 0.2 is not reached.
                setJv_naviBarAlpha(*s[0], 0.5);
                setJv_topBarAlpha(*s[0], 0.2);
            },
            0, false, 0.5, white, false },
        { "the nearest navi-bar declaration wins", 3,
            [](Screens& s, UINavigationController&) {
                // Asked from screen 2, the search meets screen 1 before the root, so 0.75 is found
                // and 0.25 is not looked at.
                setJv_naviBarAlpha(*s[0], 0.25);
                setJv_naviBarAlpha(*s[1], 0.75);
            },
            2, false, 0.75, white, false },
        { "undeclared hit-through resolves to the appearance, not the getter's true", 1,
            [](Screens&, UINavigationController&) {}, 0, false, 1, white, false },
        { "hit-through declared", 2, [](Screens& s, UINavigationController&) { setJv_naviBarHitThrough(*s[0], true); }, 1,
            false, 1, white, true },
        { "the navigation controller's own appearance at the bottom", 2,
            [&](Screens&, UINavigationController& nav) {
                // A separate appearance object is attached to this controller, so the shared one
                // keeps its values for the other rows. It answers after the screens, which declare
                // nothing here.
                auto own = std::make_shared<JVNavigationBarAppearance>();
                own->setNaviBarBackgroundColor(UIColor::colorWithHex(black));
                own->setNaviBarHidden(true);
                own->setNaviBarAlpha(0.5);
                setJv_naviApperance(nav, own);
            },
            1, true, 0.5, black, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh stack for each row keeps declarations from carrying over. It must be built
        // before declare runs, which works on these screens and on nav.
        auto screens = stack(row.count);
        row.declare(screens, *nav);
        auto& asking = *screens[row.asking];
        EXPECT_EQ(jv_naviPresentHidden(asking), row.hidden);
        EXPECT_EQ(jv_naviPresentAlpha(asking), row.alpha);
        EXPECT_TRUE(sameNaviColor(jv_naviPresentBackgroundColor(asking), UIColor::colorWithHex(row.background)));
        EXPECT_EQ(jv_naviPresentHitThrough(asking), row.hitThrough);
    }
}

// Declares on the root and reads from the screen above, one pair for each setting. The three
// alphas differ from one another and from the defaults of 0 and 1, so a resolver that reads a
// neighbouring setting would be caught.
TEST_F(BarResolutionTest, EverySettingResolvesThroughItsOwnDeclaration)
{
    auto screens = stack(2);
    auto& root = *screens[0];
    auto& top = *screens[1];
    auto image = UIImage::imageWithColor(UIColor::redColor());
    setJv_naviBarUseAlphaInsteadHidden(root, false);
    setJv_naviBarBlurAlpha(root, 0.5);
    setJv_naviBarBackgroundAlpha(root, 0.25);
    setJv_naviBarSeparatorAlpha(root, 0.75);
    setJv_naviBarTransform(root, CGAffineTransform::makeTranslation(0, -10));
    setJv_naviBarBackgroundImage(root, image);
    setJv_naviBarSeparatorColor(root, UIColor::redColor());
    setJv_naviBarPopGestureType(root, 0);
    // A pushed screen resolves this to true when nothing is declared, as BackItemRules shows, so
    // the false read below must come from the root.
    setJv_naviBarEnableBackItem(root, false);
    EXPECT_FALSE(jv_naviPresentUseAlphaInsteadHidden(top));
    EXPECT_EQ(jv_naviPresentBlurAlpha(top), 0.5);
    EXPECT_EQ(jv_naviPresentBackgroundAlpha(top), 0.25);
    EXPECT_EQ(jv_naviPresentSeparatorAlpha(top), 0.75);
    EXPECT_EQ(jv_naviPresentTransform(top), CGAffineTransform::makeTranslation(0, -10));
    EXPECT_EQ(jv_naviPresentBackgroundImage(top), image);
    EXPECT_EQ(jv_naviPresentSeparatorColor(top), UIColor::redColor());
    EXPECT_EQ(jv_naviPresentPopGestureType(top), 0u);
    EXPECT_FALSE(jv_naviPresentEnableBackItem(top));
}

// Outside a stack the bar resolvers give fixed defaults and disregard what the screen itself
// declares. The title "Alone" is there so that the empty centre list means something.
TEST_F(BarResolutionTest, DetachedScreensResolveTheDetachedDefaults)
{
    auto lone = screen("Alone");
    setJv_topBarHitThrough(*lone, true);
    setJv_naviBarBackgroundColor(*lone, UIColor::redColor());
    EXPECT_FALSE(jv_naviPresentHitThrough(*lone)) << "declarations apply only inside a stack";
    EXPECT_TRUE(sameNaviColor(jv_naviPresentBackgroundColor(*lone), UIColor::whiteColor()));
    EXPECT_TRUE(sameNaviColor(jv_naviPresentSeparatorColor(*lone), UIColor::lightGrayColor()->colorWithAlphaComponent(0.4)));
    EXPECT_FALSE(jv_naviPresentHidden(*lone));
    EXPECT_EQ(jv_naviPresentAlpha(*lone), 1);
    EXPECT_TRUE(jv_naviPresentUseAlphaInsteadHidden(*lone));
    EXPECT_EQ(jv_naviPresentPopGestureType(*lone), 1u);
    // The plain getters would give true here and a default item on the next line. Without a stack,
    // the resolved answers are off and null.
    EXPECT_FALSE(jv_naviPresentEnableBackItem(*lone));
    EXPECT_EQ(jv_naviPresentBackItem(*lone), nullptr);
    EXPECT_TRUE(jv_naviPresentCenterItems(*lone).empty()) << "no title item outside a stack";

    // Adding the screen as a child gives it a navigationController(), yet the controller has no
    // stack of its own. A non-null controller is thus not enough for declarations to apply.
    auto empty = std::make_shared<UINavigationController>();
    empty->addChildViewController(lone);
    EXPECT_EQ(lone->navigationController(), empty);
    EXPECT_FALSE(jv_naviPresentHitThrough(*lone)) << "an empty stack counts as none";
    EXPECT_EQ(jv_naviPresentLeftItem(*lone), nullptr);
}

// First covers the automatic back item in four arrangements, then the order in which declared
// items win. Being enabled and having an item are separate answers: the root of a plain stack
// still resolves a "Back" item while enabled is false.
TEST_F(BarResolutionTest, BackItemRules)
{
    testsupport::ScopedAppTexts texts;
    testsupport::ScopedLanguage english("en-US");
    struct Case {
        const char* name;
        bool presented;
        std::size_t count;
        bool enabled;
        const char* label;
    };
    const std::vector<Case> cases {
        { "root of a stack of one", false, 1, false, "Back" },
        { "pushed screen", false, 2, true, "Back" },
        { "root of a presented stack of one", true, 1, true, "Cancel" },
        { "pushed in a presented stack", true, 2, true, "Back" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screens screens;
        for (std::size_t i = 0; i < c.count; ++i)
            screens.push_back(screen());
        auto stackNav = std::make_shared<UINavigationController>();
        stackNav->setViewControllers(screens, false);
        auto presenter = screen();
        if (c.presented) {
            // The presenter goes into the window before it presents, so that the stack is shown
            // from a screen that is itself on display.
            window->setRootViewController(presenter);
            presenter->presentViewController(stackNav, false);
        } else {
            window->setRootViewController(stackNav);
        }
        auto& top = *screens.back();
        EXPECT_EQ(jv_naviPresentEnableBackItem(top), c.enabled);
        auto back = jv_naviPresentBackItem(top);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->accessibilityLabel(), c.label);
        // Compares pointers from two resolutions, so an item rebuilt each time would fail even
        // with the same label.
        EXPECT_EQ(back, jv_naviPresentBackItem(top)) << "the top screen's own default, kept";
        EXPECT_FALSE(JVNavigationBarItemProxy::isProxy(back)) << "resolved items come back plain";
        if (c.presented)
            presenter->dismissViewControllerAnimated(false);
    }

    auto screens = stack(2);
    auto mine = JVNavigationBarItem::itemWithTitle("Close");
    // The pushed screen has declared nothing, so the root's item is used ahead of the automatic
    // "Back". The steps below add stronger declarations: first the screen's own top-bar item, then
    // its own navi-bar item.
    setJv_naviBarBackItem(*screens[0], mine);
    EXPECT_EQ(jv_naviPresentBackItem(*screens[1]), mine) << "a navi-bar back item reaches the screens above";
    setJv_topBarBackItem(*screens[1], JVNavigationBarItem::eraserItem());
    EXPECT_TRUE(jv_naviPresentBackItem(*screens[1])->isEraserItem()) << "the screen's own declaration beats an inherited one";
    auto close = JVNavigationBarItem::itemWithTitle("Close");
    setJv_naviBarBackItem(*screens[1], close);
    EXPECT_EQ(jv_naviPresentBackItem(*screens[1]), close) << "on one screen, navi-bar beats top-bar";
}

// A title yields a centre item for its own screen without one being declared. The search order is
// the screen's own title and then a navi-bar item from below, while titles of lower screens are
// passed over.
TEST_F(BarResolutionTest, TitleItemsBelongToTheirOwnScreen)
{
    auto screens = stack(3);
    auto& titled = *screens[1];
    auto& above = *screens[2];
    titled.UIViewController::setTitle("Living room");
    auto items = jv_naviPresentCenterItems(titled);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front()->normalTitle(), "Living room");
    EXPECT_FALSE(items.front()->userInteractionEnabled()) << "a plain screen takes no centre taps";
    EXPECT_TRUE(jv_naviPresentCenterItems(above).empty()) << "no title inherited from below";

    auto shared = JVNavigationBarItem::itemWithTitle("Home");
    // Declared on the root, this item reaches the untitled screen 2 past the titled screen 1,
    // which goes on showing its own title.
    setJv_naviBarCenterItem(*screens[0], shared);
    EXPECT_EQ(jv_naviPresentCenterItem(above), shared) << "a navi-bar centre item is inherited";
    EXPECT_EQ(jv_naviPresentCenterItem(titled)->normalTitle(), "Living room") << "the screen's own title comes first";

    auto tappable = std::make_shared<navtest::ActionScreen>();
    tappable->UIViewController::setTitle("Scenes");
    nav->pushViewController(tappable, false);
    EXPECT_TRUE(jv_naviPresentCenterItem(*tappable)->userInteractionEnabled()) << "the screen answers centre taps";
    // The same screen and title now resolve to an item that takes no touches, so the flag follows
    // the screen's current answer and not the one given when the title was set.
    tappable->answersCenter = false;
    EXPECT_FALSE(jv_naviPresentCenterItem(*tappable)->userInteractionEnabled());
}

// A list is taken whole from the first declaration found and not merged. Screen 1 gets its own { b
// }, while screen 2 passes over that top-bar list and gets { a, b } from the root.
TEST_F(BarResolutionTest, ItemListsResolveLikeValues)
{
    auto screens = stack(3);
    auto a = JVNavigationBarItem::itemWithTitle("A");
    auto b = JVNavigationBarItem::itemWithTitle("B");
    setJv_naviBarRightItems(*screens[0], { a, b });
    setJv_topBarLeftItem(*screens[0], a);
    setJv_topBarRightItem(*screens[1], b);
    EXPECT_EQ(jv_naviPresentRightItems(*screens[2]), (JVNavigationBarItems { a, b }));
    EXPECT_EQ(jv_naviPresentRightItems(*screens[1]), (JVNavigationBarItems { b }));
    EXPECT_EQ(jv_naviPresentRightItem(*screens[0]), a);
    EXPECT_EQ(jv_naviPresentLeftItem(*screens[0]), a);
    EXPECT_TRUE(jv_naviPresentLeftItems(*screens[1]).empty()) << "top-bar left items stay on their screen";
}

// The child belongs to the top screen but is not itself in the stack. It resolves as though it
// stood above the top screen: its own declarations first, then navi-bar ones from there.
TEST_F(BarResolutionTest, ChildScreensResolveFromTheTopOfTheStack)
{
    auto screens = stack(2);
    auto child = screen();
    screens[1]->addChildViewController(child);
    setJv_topBarAlpha(*screens[1], 0.5);
    setJv_naviBarSeparatorAlpha(*screens[1], 0.25);
    // Declared on the navi-bar level like the separator alpha, yet the child reads 0, so blur is
    // an exception to inheritance for such screens.
    setJv_naviBarBlurAlpha(*screens[1], 0.75);
    EXPECT_EQ(jv_naviPresentAlpha(*child), 1) << "the top screen's top-bar value is its own";
    EXPECT_EQ(jv_naviPresentSeparatorAlpha(*child), 0.25);
    EXPECT_EQ(jv_naviPresentBlurAlpha(*child), 0) << "a screen outside the stack shows no blur";
    // The child's own top-bar value does count, in contrast to a screen with no stack around it.
    setJv_topBarAlpha(*child, 0.125);
    EXPECT_EQ(jv_naviPresentAlpha(*child), 0.125);
}

// A Core Animation layer sits in one superlayer at a time, so adding a shared instance to a second
// bar would take it out of the first. Inherited layers are therefore copied, while a screen's own
// top-bar layer comes back as the same object.
TEST_F(BarResolutionTest, InheritedLayersAreCopiedEachTime)
{
    auto screens = stack(2);
    auto gradient = std::make_shared<CAGradientLayer>();
    gradient->setColors({ UIColor::redColor(), UIColor::blueColor() });
    gradient->setBounds(CGRect::make(0, 0, 10, 64));
    setJv_naviBarBackgroundLayer(*screens[0], gradient);
    auto first = jv_naviPresentBackgroundLayer(*screens[1]);
    auto second = jv_naviPresentBackgroundLayer(*screens[1]);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, gradient);
    EXPECT_NE(first, second) << "a new copy on every resolution";
    // The cast fails if the copy were a plain CALayer, which would drop the gradient's colours.
    // Colours and bounds are then checked on the copy.
    auto copy = std::dynamic_pointer_cast<CAGradientLayer>(first);
    ASSERT_NE(copy, nullptr) << "the copy keeps the layer's kind";
    EXPECT_EQ(copy->colors().size(), 2u);
    EXPECT_EQ(copy->bounds(), gradient->bounds());

    auto own = CALayer::layer();
    setJv_topBarBackgroundLayer(*screens[1], own);
    EXPECT_EQ(jv_naviPresentBackgroundLayer(*screens[1]), own) << "a top-bar layer is returned as it is";
}

} // namespace
