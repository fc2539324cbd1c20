/*
 * Covers building an item through a chained maker, and the proxy that a getter of the top screen
 * attaches to the item it hands out. Setters run on an item bound to a live proxy mark that proxy.
 * When its last holder lets go, a marked proxy runs its refresh function once on the navigation
 * controller, provided its screen is still on top. The order in which the tests drop their
 * pointers is therefore part of what they check.
 */
#include <gtest/gtest.h>

#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/JVNavigationBarItemProxy.h"
#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "tests/modulekit/navigation/NavigationTestSupport.h"

namespace {

using JVNavigationBarItemMakerTest = navtest::Fixture;
using JVNavigationBarItemProxyTest = navtest::Fixture;

// Controllers passed to recordRefresh, in call order. The list is global because a refresh
// operation is a plain function pointer and cannot carry state, so a test has to clear it before
// counting.
std::vector<UINavigationController*> g_refreshed;
void recordRefresh(UINavigationController& nav) { g_refreshed.push_back(&nav); }

TEST_F(JVNavigationBarItemMakerTest, ChainsEveryCallOntoOneItem)
{
    // Held until the last check: the item keeps its target weakly, and respondsToAction() would
    // turn false once the target is gone.
    auto target = std::make_shared<NSObject>();
    auto dot = std::make_shared<UIView>();
    auto item = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalTitle("One")
            .normalTintColor(UIColor::redColor())
            .rightEdge(8)
            .leftEdge(2)
            .labelBreakMode(NSLineBreakMode::ByClipping)
            .status(UIControlStateSelected)
            .contentInsets(UIEdgeInsetsMake(1, 1, 1, 1))
            .hitExtend(UIEdgeInsetsMake(0, 0, 0, 0))
            .target(target)
            .action([](NSObject&, JVNavigationBarItem&) {})
            .accessibilityTraits(4)
            .accessibilityValue("v")
            .isAccessibilityElement(false)
            .decorateView(dot)
            .decorateLocation(CGPoint { 0.5, 0.5 })
            .normalTitle("Two");
    });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->normalTitle(), "Two") << "the later call wins";
    EXPECT_EQ(item->normalTintColor(), UIColor::redColor());
    EXPECT_EQ(item->rightEdge(), 8.0);
    EXPECT_EQ(item->leftEdge(), 2.0);
    EXPECT_EQ(item->titleBreakMode(), NSLineBreakMode::ByClipping);
    EXPECT_EQ(item->status(), unsigned(UIControlStateSelected));
    EXPECT_EQ(item->contentInsets(), UIEdgeInsetsMake(1, 1, 1, 1));
    // hitExtend() is an optional, so this comparison passes for stored zero insets and would fail
    // for an unset value.
    EXPECT_EQ(item->hitExtend(), UIEdgeInsets {}) << "all-zero is a set value";
    EXPECT_TRUE(item->respondsToAction());
    EXPECT_EQ(item->accessibilityTraits(), 4u);
    EXPECT_EQ(item->accessibilityValue(), "v");
    EXPECT_FALSE(item->isAccessibilityElement());
    EXPECT_EQ(item->decorateView(), dot);
    EXPECT_EQ(item->decorateLocation().x, 0.5);
}

TEST_F(JVNavigationBarItemMakerTest, AnEmptyBlockGivesAFreshItem)
{
    // An empty lambda is still a callable and yields an item, whereas a null block makes
    // itemWithMaker return null.
    auto item = JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker&) {});
    ASSERT_NE(item, nullptr);
    EXPECT_DOUBLE_EQ(item->alpha(), 1);
    EXPECT_FALSE(item->leftEdge().has_value());
    EXPECT_TRUE(item->userInteractionEnabled());
    EXPECT_FALSE(item->normalTitle().has_value());
}

TEST_F(JVNavigationBarItemProxyTest, TheTopScreenHandsOutItemsBehindAProxy)
{
    auto screens = stack(2);
    auto& below = *screens[0];
    auto& top = *screens[1];
    // One item is declared on both screens, so whether a proxy comes back depends on the position
    // of the screen alone.
    auto item = JVNavigationBarItem::itemWithTitle("Edit");
    setJv_topBarRightItem(top, item);
    setJv_topBarRightItem(below, item);

    auto handed = jv_topBarRightItem(top);
    // The handed pointer addresses the very same object as `item`, but holding it also keeps the
    // proxy alive. That is why code using the item needs no knowledge of the proxy.
    ASSERT_EQ(handed.get(), item.get()) << "the same item";
    auto proxy = JVNavigationBarItemProxy::proxyOf(handed);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->proxyVC(), screens[1]);
    EXPECT_EQ(proxy->proxySEL(), &jv_refreshRightItem);
    EXPECT_EQ(proxy->proxyTarget(), item);
    EXPECT_EQ(item->proxy(), proxy);
    EXPECT_EQ(JVNavigationBarItemProxy::proxyOf(jv_topBarRightItem(top)), proxy) << "a live proxy is reused";
    EXPECT_EQ(JVNavigationBarItemProxy::plainItem(handed), item);
    EXPECT_FALSE(JVNavigationBarItemProxy::isProxy(item));
    EXPECT_TRUE(item->isEqual(handed)) << "a proxy counts as its item";

    // The item's proxy is still alive here through `handed`, yet the lower screen returns a
    // pointer that does not lead to it.
    auto plain = jv_topBarRightItem(below);
    EXPECT_FALSE(JVNavigationBarItemProxy::isProxy(plain)) << "a screen below the top gets the plain item";

    // Both pointers have to go, as each keeps the proxy alive. `plain` is still held and does not
    // count as a holder.
    proxy.reset();
    handed.reset();
    EXPECT_EQ(item->proxy(), nullptr) << "the proxy lives only while a holder does";

    auto lone = screen();
    setJv_topBarRightItem(*lone, item);
    EXPECT_FALSE(JVNavigationBarItemProxy::isProxy(jv_topBarRightItem(*lone))) << "outside a stack: plain";

    // Pairs a slot's getter with the refresh function its proxy must carry. Back and left share
    // one function, so a change to either refreshes both.
    struct Getter {
        const char* name;
        std::function<JVNavigationBarItemPtr(UIViewController&)> get;
        JVNavigationBarRefreshOperation refresh;
    };
    setJv_topBarLeftItem(top, item);
    setJv_naviBarCenterItem(top, item);
    setJv_naviBarBackItem(top, item);
    // The "left" and "right" rows read through the list getters, which shows that items inside a
    // returned list are proxied too.
    const std::vector<Getter> getters {
        { "back", [](UIViewController& c) { return jv_topBarBackItem(c); }, &jv_refreshBackAndLeftItems },
        { "navi back", [](UIViewController& c) { return jv_naviBarBackItem(c); }, &jv_refreshBackAndLeftItems },
        { "left", [](UIViewController& c) { return jv_topBarLeftItems(c).front(); }, &jv_refreshBackAndLeftItems },
        { "centre", [](UIViewController& c) { return jv_naviBarCenterItem(c); }, &jv_refreshCenterItem },
        { "right", [](UIViewController& c) { return jv_topBarRightItems(c).front(); }, &jv_refreshRightItem },
    };
    for (const auto& g : getters) {
        SCOPED_TRACE(g.name);
        // All slots hold the same item. `h` and `p` end with each pass, so the next getter starts
        // from an item without a live proxy.
        auto h = g.get(top);
        auto p = JVNavigationBarItemProxy::proxyOf(h);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->proxySEL(), g.refresh);
    }
}

TEST_F(JVNavigationBarItemProxyTest, ReleasingAChangedProxyRefreshesOnceWhileItsScreenIsOnTop)
{
    auto screens = stack(1);
    auto& top = *screens[0];
    auto item = JVNavigationBarItem::itemWithTitle("Edit");
    setJv_topBarRightItem(top, item);

    struct Case {
        // `use` works on the handed-out item, `refreshes` is the count expected after release.
        // With `popBeforeRelease` set, a new screen is pushed so that the proxy's screen is no
        // longer on top.
        const char* name;
        std::function<void(JVNavigationBarItem&)> use;
        bool popBeforeRelease;
        std::size_t refreshes;
    };
    // The second row writes the title back unchanged and still expects 1: a setter marks the proxy
    // without comparing values. The pushing row has to stay last, because after it `top` is
    // covered, its getter returns plain items, and the proxy assertion would fail for later rows.
    const std::vector<Case> cases {
        { "reading marks nothing", [](JVNavigationBarItem& i) { (void)i.normalTitle(), (void)i.alpha(); }, false, 0 },
        { "a setter marks it, even with the same value", [](JVNavigationBarItem& i) { i.setNormalTitle(i.normalTitle()); }, false, 1 },
        { "many setters, one refresh",
            [](JVNavigationBarItem& i) {
                // Three setters lead to one refresh because the mark is a flag that is acted on at
                // release, not a counter.
                i.setNormalTitle("Done");
                i.setNormalTintColor(UIColor::redColor());
                i.setAlpha(0.5);
            },
            false, 1 },
        { "the bar's own bookkeeping marks nothing", [](JVNavigationBarItem& i) { i.setBarItemView(std::make_shared<UIView>()); }, false, 0 },
        { "no longer on top: nothing", [](JVNavigationBarItem& i) { i.setNormalTitle("Late"); }, true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_refreshed.clear();
        auto handed = jv_topBarRightItem(top);
        auto proxy = JVNavigationBarItemProxy::proxyOf(handed);
        ASSERT_NE(proxy, nullptr);
        // Swaps the real refresh for the recorder before anything is changed, so the release below
        // is counted.
        proxy->setProxySEL(&recordRefresh);
        // Leaves `handed` as the sole holder. With this second pointer alive, resetting `handed`
        // would not release the proxy and the count would stay 0.
        proxy.reset();
        c.use(*handed);
        if (c.popBeforeRelease)
            nav->pushViewController(screen(), false);
        EXPECT_TRUE(g_refreshed.empty()) << "nothing before release";
        handed.reset();
        EXPECT_EQ(g_refreshed.size(), c.refreshes);
        // Guards front(), which must not be called on the empty list of the cases that expect no
        // refresh.
        if (c.refreshes) {
            EXPECT_EQ(g_refreshed.front(), nav.get());
        }
    }
}

TEST_F(JVNavigationBarItemProxyTest, StoringAHandedOutItemStoresThePlainItem)
{
    auto screens = stack(1);
    auto& top = *screens[0];
    auto item = JVNavigationBarItem::itemWithTitle("Edit");
    setJv_topBarRightItem(top, item);
    auto handed = jv_topBarRightItem(top);
    // Writes a proxied pointer into two more slots. The setters must strip the proxy, or the
    // screen's own declarations would hold it and its release would never come.
    setJv_topBarLeftItems(top, { handed });
    setJv_topBarBackItem(top, handed);
    // This is the test's last pointer to the proxy, so if the proxy survived, one of the slots
    // would be holding it.
    handed.reset();
    EXPECT_EQ(item->proxy(), nullptr) << "no declaration keeps the proxy alive";
    EXPECT_EQ(jv_naviPresentLeftItem(top), item);
}

TEST_F(JVNavigationBarItemProxyTest, ProxyWithoutScreenOrForNothingIsHarmless)
{
    EXPECT_EQ(JVNavigationBarItemProxy::proxyWithTarget(nullptr), nullptr);
    EXPECT_EQ(JVNavigationBarItemProxy::proxyOf(nullptr), nullptr);
    EXPECT_EQ(JVNavigationBarItemProxy::plainItem(nullptr), nullptr);
    g_refreshed.clear();
    {
        // A proxy made directly from a target has no screen, and the item is not linked back to
        // it, so the title change below goes unnoticed.
        auto proxy = JVNavigationBarItemProxy::proxyWithTarget(JVNavigationBarItem::itemWithTitle("X"));
        ASSERT_NE(proxy, nullptr);
        EXPECT_FALSE(proxy->needRefresh());
        proxy->setProxySEL(&recordRefresh);
        proxy->item()->setNormalTitle("Y");
        EXPECT_FALSE(proxy->needRefresh()) << "an item not bound to this proxy does not mark it";
        // Marks the proxy by hand before the scope ends. Without the mark its release would have
        // nothing to do, and the empty list below would prove nothing about the absent screen.
        proxy->setNeedRefresh(true);
    }
    EXPECT_TRUE(g_refreshed.empty()) << "a proxy without a screen refreshes nothing";
}

} // namespace
