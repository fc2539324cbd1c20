/*
 * Checks how the home tab's header, tab strip and top bar are put together from whatever views the
 * current skin binds. A test binds a small view class to a component name, builds the container
 * around a data provider, and then looks at which view was made, its size and the calls it
 * received. Skin bindings and component registrations are shared by the process, so the tests that
 * change bindings hold a `ScopedSkinBindings` while they do so. Views that implement few or none
 * of the optional operations show that the containers drop what a skin does not answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/home/JVHomeIndexDataProvider.h"
#include "features/home/header/JVHIHeaderView.h"
#include "features/home/header/JVHITabHoverView.h"
#include "features/home/header/JVHITopBarView.h"
#include "features/home/model/JVHITabHoverDataProvider.h"
#include "features/home/model/JVHomeListProtocols.h"
#include "features/home/skin/JVSHDefaultTabHoverView.h"
#include "features/home/skin/JVSHScrollFitting.h"
#include "features/home/skin/JVSHTabHoverOperations.h"
#include "features/home/skin/JVSmartHouseDefaultUISkinImpl.h"
#include "platform/foundation/Dispatch.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "features/home/skeleton/JVTSBaseCombineView.h"
#include "features/home/skeleton/JVTSProtocolTable.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "platform/foundation/NSObject.h"
#include "tests/features/home/ScopedSkinBindings.h"

namespace {

// A skin's network-tips view: height 0 unless the tip shows.
class JVHomeTestTipsView : public UIView, public JVTSIViewComponent {
    JV_CLASS(JVHomeTestTipsView, UIView)
public:
    // Keeps the pointer itself, so a test can check that the view was handed the provider's own
    // entity and not a copy.
    void refreshWithData(const JVTSViewDataPtr& data) override { shown = data; }
    JVTSViewDataPtr shown;
};
JV_REGISTER_CLASS(JVHomeTestTipsView);

// Walks from an unbound skin to a visible tip. The configuration lists only components that have a
// bound class, and a listed component gets a view only once its size is not empty.
TEST(JVHomeHeaderConfigTest, OnlyComponentsTheSkinProvidesAreConfigured)
{
    JVHomeHeaderConfig::declareProtocols();
    ScopedSkinBindings skin;
    skin.clear();
    EXPECT_EQ(JVHomeHeaderConfig::getViewConfig()->getConfigItemCount(), 0u) << "nothing bound yet";

    // Three registrations are needed: the protocol table records that the class implements the
    // component, the binding picks it for that component, and the component entry supplies how to
    // make the view and how to size it from its data.
    JVTSProtocolTable::shared().registerClass("JVHomeTestTipsView", { kJVSHHeader1stIViewComponent });
    JVTSBindViewImplClsToIViewComponent("JVHomeTestTipsView", kJVSHHeader1stIViewComponent);
    JVTSComponentClasses::registerComponent("JVHomeTestTipsView",
        { [] { return std::make_shared<JVHomeTestTipsView>(); }, [](const JVTSViewDataPtr& data, CGSize prefer) {
             // The cast gives null for data of another kind, and the tips entity may be unset, so
             // both are checked before the flag is read. Either way the height is 0.
             auto header = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data);
             bool show = header && header->networkTips && header->networkTips->isShowError;
             return CGSize { prefer.width, show ? 36.0 : 0.0 };
         } });
    // Asked for again after the binding, because the configuration fetched above was built while
    // nothing was bound.
    auto config = JVHomeHeaderConfig::getViewConfig();
    ASSERT_EQ(config->getConfigItemCount(), 1u);
    EXPECT_EQ(config->getConfigItemAtIndex(0)->viewIndentify, kJVSHHeader1stIViewComponent);
    EXPECT_EQ(config->getConfigItemAtIndex(0)->dataProtocol, kJVSHCommonHeaderIViewData);

    auto provider = std::make_shared<JVHomeIndexDataProvider>();
    auto header = JVTSBaseCombineView::create(provider, config, {}, {}, 375);
    EXPECT_EQ(header->getExpectSize().height, 0) << "no tip: an empty header";
    EXPECT_FALSE(header->getViewByViewIndentify(kJVSHHeader1stIViewComponent));

    // The second argument is `isShowError`, which raises the height from 0 to 36. The header sees
    // the change only through `reloadData`, which then makes the view that was absent before.
    provider->headerEntity->networkTips = std::make_shared<JVHIHeaderNetworkTipsEntity>("offline", true);
    header->reloadData();
    auto tips = std::dynamic_pointer_cast<JVHomeTestTipsView>(header->getViewByViewIndentify(kJVSHHeader1stIViewComponent));
    ASSERT_TRUE(tips);
    // Compares pointers: the view receives the whole common header entity, not just the network
    // tips inside it.
    EXPECT_EQ(tips->shown, provider->headerEntity);
    EXPECT_EQ(header->frame().size.height, 36);
}

// The data protocol alone selects the answer, and the second argument plays no part here. The
// common header protocol gives the whole entity, the narrower ones give its parts, and an
// unsupported protocol gives null.
TEST(JVHomeHeaderConfigTest, ProviderAnswersByDataProtocol)
{
    auto provider = std::make_shared<JVHomeIndexDataProvider>();
    // A reference into the provider, so the parts assigned below are what `getViewData` later
    // returns.
    auto& entity = *provider->headerEntity;
    entity.networkTips = std::make_shared<JVHIHeaderNetworkTipsEntity>();
    entity.weather = std::make_shared<JVHIHeaderWeatherEntity>();
    entity.scenes = std::make_shared<JVHIHeaderScenesListEntity>();
    struct { const char* protocol; JVTSViewDataPtr expected; } cases[] = {
        { kJVSHCommonHeaderIViewData, provider->headerEntity },
        { kJVSHNetworkTipsIViewData, entity.networkTips },
        { kJVSHWeatherIViewData, entity.weather },
        { kJVSHScenesIViewData, entity.scenes },
        { "JVSHTabRoomsIViewData", nullptr },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(provider->getViewData(c.protocol, "any"), c.expected) << c.protocol;
        if (c.expected) {
            // The returned object must also be declared as adopting the protocol it was asked for
            // by.
            EXPECT_TRUE(JVTSComponentClasses::dataAdopts(c.expected, c.protocol)) << c.protocol;
        }
    }
}

// A brand skin's tab strip that answers only two of the strip's operations.
class JVHomeTestPartialTabs : public UIView, public JVTSIViewComponent, public JVSHTabHoverOperations {
    // Overrides two operations and leaves the others to the base class's defaults. It has no
    // `JVSHScrollFitting` base, so a scroll share cannot reach it either.
    JV_CLASS(JVHomeTestPartialTabs, UIView)
public:
    void refreshWithData(const JVTSViewDataPtr&) override { }
    // Both overrides write to one list, so a test can check the order of the calls as well as
    // their arguments.
    void updateCurrentTabIndex(std::size_t index) override { calls.push_back("index " + std::to_string(index)); }
    void setTopLineHidden(bool hidden) override { calls.push_back(hidden ? "line hidden" : "line shown"); }
    std::vector<std::string> calls;
};
JV_REGISTER_CLASS(JVHomeTestPartialTabs);

// One that answers none, nor the scroll share.
class JVHomeTestPlainTabs : public UIView, public JVTSIViewComponent {
    JV_CLASS(JVHomeTestPlainTabs, UIView)
public:
    void refreshWithData(const JVTSViewDataPtr&) override { }
};
JV_REGISTER_CLASS(JVHomeTestPlainTabs);

// A top bar that follows the scroll share.
class JVHomeTestFittingBar : public UIView, public JVTSIViewComponent, public JVSHScrollFitting {
    // Stores each share unchanged, which lets a test tell one forwarded call from several.
    JV_CLASS(JVHomeTestFittingBar, UIView)
public:
    void refreshWithData(const JVTSViewDataPtr&) override { }
    void fitWithOffsetPercent(double percent) override { shares.push_back(percent); }
    std::vector<double> shares;
};
JV_REGISTER_CLASS(JVHomeTestFittingBar);

// Declares the protocols first, then makes the same three registrations as a real skin view needs.
// The sizer returns the fixed `size` whenever there is data and an empty size when there is none,
// ignoring the preferred width. Binding a second class to the same component replaces the first,
// which the tab strip test relies on.
void bindTestComponent(const char* viewClass, const char* component, CGSize size, std::function<std::shared_ptr<UIView>()> make)
{
    JVHomeListProtocols::declare();
    JVHomeHeaderConfig::declareProtocols();
    JVTSProtocolTable::shared().registerClass(viewClass, { component });
    JVTSBindViewImplClsToIViewComponent(viewClass, component);
    JVTSComponentClasses::registerComponent(viewClass,
        { std::move(make), [size](const JVTSViewDataPtr& data, CGSize) { return data ? size : CGSize {}; } });
}

// The provider serves as its own view data for the room tabs, so a strip built on it gets a
// non-null value and therefore the size given to `bindTestComponent`.
std::shared_ptr<JVHITabHoverDataProvider> rooms()
{
    auto provider = std::make_shared<JVHITabHoverDataProvider>();
    provider->roomList = { "All", "Living room", "Kitchen" };
    return provider;
}

// Only the room tabs protocol gets an answer, and that answer is the provider itself. The view
// identifier does not widen it: passing the strip's own identifier with another protocol still
// gives null.
TEST(JVHomeHeaderViewsTest, TheTabProviderAnswersOnlyForTheRoomTabs)
{
    auto provider = rooms();
    EXPECT_EQ(provider->getViewData(kJVSHTabRoomsIViewData, "anything"), provider);
    for (const char* other : { kJVSHCommonHeaderIViewData, kJVSHNetworkTipsIViewData, "", "JVSHTopBarIViewComponent" })
        EXPECT_FALSE(provider->getViewData(other, JVHITabHoverView::kIdentifier)) << other;
    EXPECT_TRUE(provider->getGroupViewData(kJVSHTabRoomsIViewData, JVHITabHoverView::kIdentifier).empty());
}

// Goes through three skins in turn: no view, a view with some operations, and a view with none. In
// each the strip takes the same kind of calls without failing, and only an operation the view
// implements has an effect.
TEST(JVHomeHeaderViewsTest, TheTabStripHandsOnOnlyWhatTheSkinsViewAnswers)
{
    ScopedSkinBindings skin;
    skin.clear();
    auto none = JVHITabHoverView::create(rooms(), {}, 375);
    EXPECT_FALSE(none->tabView()) << "no strip bound: the strip has no view";
    // With no view behind the strip these calls have nowhere to go and must simply return.
    none->updateCurrentTabIndex(1);
    none->contentViewBeginRefreshing();
    none->fitWithOffsetPercent(0.5);
    EXPECT_FALSE(none->tabDidChangeCallback());

    bindTestComponent("JVHomeTestPartialTabs", kJVSHTabHoverIViewComponent, { 375, 52 },
        [] { return std::make_shared<JVHomeTestPartialTabs>(); });
    auto strip = JVHITabHoverView::create(rooms(), {}, 375);
    auto partial = std::dynamic_pointer_cast<JVHomeTestPartialTabs>(strip->tabView());
    ASSERT_TRUE(partial);
    // The strip takes its height from the bound view's sizer, here 52.
    EXPECT_EQ(strip->frame().size.height, 52);
    // Of the seven calls that follow, only the tab index and the top line are overridden by the
    // view, so the recorded list ends with exactly two entries, in call order.
    strip->updateCurrentTabIndex(2);
    strip->contentViewBeginRefreshing();
    strip->setTopLineHidden(true);
    strip->contentViewEndRefreshing();
    strip->fitWithOffsetPercent(1);
    strip->setContentScrollView(nullptr);
    strip->setTabDidChangeCallback([](std::size_t) { });
    EXPECT_FALSE(strip->tabDidChangeCallback()) << "a strip that keeps no callback hands none back";
    EXPECT_EQ(partial->calls, (std::vector<std::string> { "index 2", "line hidden" }));

    // Rebinds the component, so the next strip is built with the plain view. The strip made
    // earlier is left as it was.
    bindTestComponent("JVHomeTestPlainTabs", kJVSHTabHoverIViewComponent, { 375, 40 },
        [] { return std::make_shared<JVHomeTestPlainTabs>(); });
    auto plain = JVHITabHoverView::create(rooms(), {}, 375);
    ASSERT_TRUE(std::dynamic_pointer_cast<JVHomeTestPlainTabs>(plain->tabView()));
    plain->updateCurrentTabIndex(1);
    plain->setTopLineHidden(false);
    plain->fitWithOffsetPercent(0.3);
    plain->contentViewBeginRefreshing();
    EXPECT_EQ(plain->frame().size.height, 40) << "everything dropped, the strip still shows";
}

// The counterpart to the partial strips: the default skin's view implements the operations, so
// each call is checked through the view's own state.
TEST(JVHomeHeaderViewsTest, TheDefaultStripTakesEveryOperation)
{
    // Bound before the scope is taken: the default skin binds once a
    // process, so the scope must put it back, not take it away.
    JVSmartHouseDefaultUISkinImpl::bindDefaultSkin();
    ScopedSkinBindings skin;
    auto strip = JVHITabHoverView::create(rooms(), {}, 375);
    auto tabs = std::dynamic_pointer_cast<JVSHDefaultTabHoverView>(strip->tabView());
    ASSERT_TRUE(tabs);
    std::vector<std::size_t> chosen;
    // The callback is stored by the view and read back through the strip. Calling it with 2 shows
    // that the same function came back, not just a non-empty one.
    strip->setTabDidChangeCallback([&](std::size_t index) { chosen.push_back(index); });
    ASSERT_TRUE(strip->tabDidChangeCallback());
    strip->tabDidChangeCallback()(2);
    EXPECT_EQ(chosen, (std::vector<std::size_t> { 2 }));

    // Refreshing freezes the strip and the end of refreshing releases it, so the two calls have to
    // come in pairs.
    strip->contentViewBeginRefreshing();
    EXPECT_TRUE(tabs->isFrozen());
    strip->contentViewEndRefreshing();
    EXPECT_FALSE(tabs->isFrozen());
    strip->setTopLineHidden(false);
    EXPECT_FALSE(tabs->topLine()->isHidden());
    strip->setTopLineHidden(true);
    EXPECT_TRUE(tabs->topLine()->isHidden());
    strip->updateCurrentTabIndex(1);
    EXPECT_EQ(tabs->segmentControl()->selectedIndex(), 1);
}

// The owner learns of a new size through a callback that runs on the next turn of the run loop,
// not during layout. An owner that resizes its own views in the callback therefore does not
// re-enter the layout in progress.
TEST(JVHomeHeaderViewsTest, TheHeaderTellsItsSizeOneTurnAfterEachLayout)
{
    JVHomeHeaderConfig::declareProtocols();
    ScopedSkinBindings skin;
    skin.clear();
    bindTestComponent("JVHomeTestTipsView", kJVSHHeader1stIViewComponent, { 375, 36 },
        [] { return std::make_shared<JVHomeTestTipsView>(); });
    // Replaces the fixed sizer that `bindTestComponent` has just registered for this class. With
    // the fixed one the tip would stay 36 high whenever there is data, and the change to 0 below
    // could not happen.
    JVTSComponentClasses::registerComponent("JVHomeTestTipsView",
        { [] { return std::make_shared<JVHomeTestTipsView>(); }, [](const JVTSViewDataPtr& data, CGSize prefer) {
             auto header = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data);
             bool show = header && header->networkTips && header->networkTips->isShowError;
             return CGSize { prefer.width, show ? 36.0 : 0.0 };
         } });
    auto provider = std::make_shared<JVHomeIndexDataProvider>();
    auto header = JVHIHeaderView::create(provider, JVHomeHeaderConfig::getViewConfig(), {}, {}, 375);
    std::vector<CGFloat> heights;
    header->setViewSizeUpate([&](CGSize size) { heights.push_back(size.height); });
    // Lets reports left from creating the header run, then forgets them, so the heights checked
    // below come from the reloads alone.
    NSRunLoop::runUntilIdle();
    heights.clear();

    provider->headerEntity->networkTips = std::make_shared<JVHIHeaderNetworkTipsEntity>("offline", true);
    header->reloadData();
    header->layoutIfNeeded();
    // The list must still be empty here, before the loop runs. The height 36 may appear only after
    // the next line.
    EXPECT_TRUE(heights.empty()) << "not from inside the layout";
    NSRunLoop::runUntilIdle();
    ASSERT_FALSE(heights.empty());
    EXPECT_EQ(heights.back(), 36);

    // Clearing the flag on the entity already in use takes the height from 36 back to 0, and that
    // empty size is reported like any other.
    provider->headerEntity->networkTips->isShowError = false;
    header->reloadData();
    header->layoutIfNeeded();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(heights.back(), 0) << "every part hidden: an empty header, and the owner is told";

    // The callback can be removed at any time, and a layout after that must get through its turn
    // of the loop with nobody to tell.
    header->setViewSizeUpate(nullptr);
    header->setNeedsLayout();
    header->layoutIfNeeded();
    NSRunLoop::runUntilIdle();
    // A weak pointer, so the test does not itself hold the header. The layout comes before the
    // reset on purpose: the last strong reference goes before the loop gets its next turn.
    std::weak_ptr<JVHIHeaderView> gone = header;
    header->setNeedsLayout();
    header->layoutIfNeeded();
    header.reset();
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(gone.expired()) << "a pending report keeps no header alive";
}

// Unlike the header and the tab strip, the top bar does not follow its view's size. The sizer asks
// for a height of 300, yet the frame keeps the screen's width and the navigation bar's height,
// both at creation and after a reload.
TEST(JVHomeHeaderViewsTest, TheTopBarKeepsTheNavigationBarsFrameAndHandsOnTheShare)
{
    ScopedSkinBindings skin;
    skin.clear();
    // Made outside the factory, which returns this same instance, so the test can compare it with
    // `barView` and read the shares it recorded.
    auto bar = std::make_shared<JVHomeTestFittingBar>();
    bindTestComponent("JVHomeTestFittingBar", kJVSHTopBarIViewComponent, { 375, 300 }, [bar] { return bar; });
    auto provider = std::make_shared<JVHomeIndexDataProvider>();
    auto top = JVHITopBarView::create(provider, {});
    EXPECT_EQ(top->barView(), bar);
    EXPECT_EQ(top->frame(), CGRectMake(0, 0, JV_ScreenWidth(), JV_NaviBarHeight()));
    top->reloadData();
    EXPECT_EQ(top->frame().size.height, JV_NaviBarHeight()) << "a reload does not resize the bar to its data";
    top->fitWithOffsetPercent(0.25);
    EXPECT_EQ(bar->shares, (std::vector<double> { 0.25 }));

    // Drops the fitting bar so that the next top bar gets a view without `JVSHScrollFitting`. The
    // share is then ignored and the view stays in place.
    skin.clear();
    bindTestComponent("JVHomeTestPlainTabs", kJVSHTopBarIViewComponent, { 375, 64 },
        [] { return std::make_shared<JVHomeTestPlainTabs>(); });
    auto plain = JVHITopBarView::create(provider, {});
    plain->fitWithOffsetPercent(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<JVHomeTestPlainTabs>(plain->barView()));
}

} // namespace
