#include <gtest/gtest.h>

#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleTabBarStyleProtocol.h"
#include "modulekit/JVModuleTabManager.h"
#include "modulekit/JVModuleTabRegisterProtocol.h"
#include "modulekit/tabbar/JVTabBarController.h"
#include "modulekit/tabbar/JVTabBarCustomButton.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarItem.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/modulekit/tabbar/TabTestSupport.h"

namespace {

using Items = JVModuleTabBarBlueprint::Items;
using Log = std::vector<std::string>;

Log& hookLog()
{
    static Log log;
    return log;
}

std::shared_ptr<JVTabItemAttribute> item(const std::string& title, std::shared_ptr<UIViewController> controller,
    bool defaultSelected = false)
{
    auto attribute = std::make_shared<JVTabItemAttribute>();
    attribute->setItemTitle(title);
    attribute->setViewController(std::move(controller));
    attribute->setDefaultSelected(defaultSelected);
    return attribute;
}

std::shared_ptr<UIViewController> screen(const std::string& title)
{
    auto controller = std::make_shared<UIViewController>();
    controller->setTitle(title);
    return controller;
}

// The home tab: a navigation stack; it wants to hear of everything.
class MKBarHome : public NSObject, public JVModuleTabRegisterProtocol {
    JV_CLASS(MKBarHome, NSObject)
public:
    std::optional<Items> registModuleTabItems() override
    {
        navigation = UINavigationController::initWithRootViewController(screen("home"));
        return Items { item("home", navigation) };
    }
    void tabBarWillAdd_withItemAttribute(const Controller&, const Item& i) override { hookLog().push_back("home willAdd " + i->itemTitle()); }
    void tabBarDidSelect_withItemAttribute(const Controller&, const Item& i) override { hookLog().push_back("home didSelect " + i->itemTitle()); }
    std::shared_ptr<UINavigationController> navigation;
};
JV_REGISTER_CLASS(MKBarHome);

// Two tabs; the first may not be opened, badges only while allowed.
class MKBarScenes : public NSObject, public JVModuleTabRegisterProtocol {
    JV_CLASS(MKBarScenes, NSObject)
public:
    std::optional<Items> registModuleTabItems() override
    {
        auto locked = item("locked", screen("locked"), true);
        locked->setTag("locked");
        auto scenes = item("scenes", screen("scenes"));
        scenes->setTag("scenes");
        scenes->setCustomButton(std::make_shared<JVTabBarCustomButton>(CGRect::make(0, 0, 40, 40)));
        return Items { locked, scenes };
    }
    std::optional<bool> tabBarCanSelect_withItemAttribute(const Controller&, const Item& i) override
    {
        return i->tag() != "locked";
    }
    std::optional<bool> tabBarShouldShow_withItemAttribute(const Controller&, const Item& i) override
    {
        hookLog().push_back("scenes shouldShow " + i->itemTitle());
        return i->tag() != "locked";
    }
    std::optional<bool> tabBarShouldSetBadge_withItemAttribute(const std::optional<std::string>& badge, const Item&) override
    {
        return badge != "blocked";
    }
};
JV_REGISTER_CLASS(MKBarScenes);

// Has no hooks at all.
class MKBarMe : public NSObject, public JVModuleTabRegisterProtocol {
    JV_CLASS(MKBarMe, NSObject)
public:
    std::optional<Items> registModuleTabItems() override { return Items { item("me", screen("me")) }; }
};
JV_REGISTER_CLASS(MKBarMe);

// The style service: keeps the home module from hearing of its selection,
// and overrides the scenes module on badges it calls "styled".
class MKBarStyle : public NSObject, public JVModuleTabBarStyleProtocol {
    JV_CLASS(MKBarStyle, NSObject)
public:
    std::optional<bool> tabBarDidSelect_withItemAttribute(const Controller&, const Item& i) override
    {
        hookLog().push_back("style didSelect " + i->itemTitle());
        return false;
    }
    std::optional<bool> tabBarShouldSetBadge_withItemAttribute_nativeResult(const std::optional<std::string>& badge, const Item&,
        bool native) override
    {
        return badge == "styled" ? std::optional<bool>(false) : std::optional<bool>(native);
    }
    bool respondsToTabBarItemTitleAttributes() const override { return true; }
    std::optional<NSTextAttributes> tabBarItemTitleAttributesForState_withNativeResult(unsigned state,
        const std::optional<NSTextAttributes>& native) override
    {
        if (state != UIControlStateSelected)
            return native;
        NSTextAttributes attributes = native.value_or(NSTextAttributes {});
        attributes.foregroundColor = UIColor::orangeColor();
        return attributes;
    }
};
JV_REGISTER_CLASS(MKBarStyle);

class MKCustomTabBarController : public JVTabBarController {
    JV_CLASS(MKCustomTabBarController, JVTabBarController)
};
JV_REGISTER_CLASS(MKCustomTabBarController);

constexpr const char* kModules = R"({
  "modules": ["MKBarHome", "MKBarScenes", "MKBarMe"],
  "tabs": ["MKBarHome", "MKBarScenes", "MKBarMe"],
  "tabSelect": "MKBarScenes"
})";

class JVModuleTabManagerControllerTest : public tabtest::TabFrameworkTest {
protected:
    void SetUp() override
    {
        TabFrameworkTest::SetUp();
        hookLog().clear();
    }
    // The application module's way of showing the bar.
    std::shared_ptr<UITabBarController> showTabs()
    {
        auto tabs = JVModule::tabService();
        tabs->reloadTabs();
        auto controller = tabs->tabBarController();
        m_window->setRootViewController(controller);
        m_window->layoutIfNeeded();
        return controller;
    }
    std::shared_ptr<UITabBarItem> barItem(std::size_t index)
    {
        return JVModule::tabService()->tabBarController()->viewControllers()[index]->tabBarItem();
    }
};

TEST_F(JVModuleTabManagerControllerTest, ControllerIsCreatedOnceAndServedByTheManager)
{
    makeBundle(kModules);
    auto tabs = JVModule::tabService();
    EXPECT_EQ(tabs->tabBar(), nullptr) << "asking for the bar creates nothing";
    auto controller = tabs->tabBarController();
    ASSERT_TRUE(controller);
    EXPECT_STREQ(controller->className(), "JVTabBarController");
    EXPECT_EQ(tabs->tabBarController(), controller);
    EXPECT_EQ(tabs->tabBar(), controller->tabBar());
    auto* protocol = dynamic_cast<JVTabBarControllerProtocol*>(controller.get());
    EXPECT_EQ(std::dynamic_pointer_cast<JVModuleTabManager>(std::dynamic_pointer_cast<NSObject>(protocol->jv_dataSource())),
        std::dynamic_pointer_cast<JVModuleTabManager>(tabs));
}

TEST_F(JVModuleTabManagerControllerTest, ConfiguredControllerClass)
{
    struct Case {
        const char* tabBar;
        const char* created;
    };
    const Case cases[] = {
        { "MKCustomTabBarController", "MKCustomTabBarController" },
        { "MKBarMe", "JVTabBarController" }, // not a tab bar controller
        { "MKNoSuchClass", "JVTabBarController" },
    };
    for (const auto& c : cases) {
        JVModuleManager::resetFramework();
        std::string config = std::string(R"({"modules": ["MKBarMe"], "tabs": ["MKBarMe"], "tabBar": ")") + c.tabBar + "\"}";
        makeBundle(config.c_str());
        auto controller = JVModule::tabService()->tabBarController();
        ASSERT_TRUE(controller) << c.tabBar;
        EXPECT_STREQ(controller->className(), c.created) << c.tabBar;
    }
}

TEST_F(JVModuleTabManagerControllerTest, StartTabSkipsWhatTheModuleWillNotOpen)
{
    makeBundle(kModules);
    auto controller = showTabs();
    ASSERT_EQ(controller->viewControllers().size(), 4u);
    // "locked" is the default-selected item of the start module, but its
    // module refuses it: the first tab that may be selected starts.
    EXPECT_EQ(JVModule::tabService()->jv_defaultTabIndex(), 1u);
    EXPECT_EQ(controller->selectedIndex(), 0u);
    EXPECT_EQ(hookLog(), (Log { "home willAdd home" }));
}

TEST_F(JVModuleTabManagerControllerTest, TapsGoToTheModuleAndTheStyleService)
{
    makeBundle(kModules);
    JVModule::registService("MKBarStyle", JVModuleTabBarStyleProtocol::kProtocolName);
    auto controller = showTabs();
    auto tabs = JVModule::tabService();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jv_tab_1"));
    EXPECT_EQ(controller->selectedIndex(), 0u) << "the scenes module refuses its locked tab";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jv_tab_2"));
    EXPECT_EQ(controller->selectedIndex(), 3u);
    hookLog().push_back("-");
    // A tab nobody has an opinion on reads its badge when opened.
    tabs->setBadgeForModule_badge("MKBarHome", "5");
    EXPECT_EQ(barItem(0)->badgeValue(), "5");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jv_tab_0"));
    EXPECT_EQ(controller->selectedIndex(), 0u);
    EXPECT_EQ(barItem(0)->badgeValue(), std::nullopt);
    EXPECT_EQ(hookLog(), (Log { "home willAdd home", "scenes shouldShow locked", "style didSelect me", "-", "style didSelect home" }))
        << "the style service kept the modules from hearing of the selection";
}

TEST_F(JVModuleTabManagerControllerTest, BadgesReachTheBarAndCleaningKeepsTheItems)
{
    makeBundle(kModules);
    JVModule::registService("MKBarStyle", JVModuleTabBarStyleProtocol::kProtocolName);
    auto tabs = JVModule::tabService();
    tabs->reloadTabItemAttributesIfNil();
    tabs->setBadgeForIndex(3, "early");
    EXPECT_EQ((*tabs->tabItemAttributes())[3]->badgeValue(), "early") << "before the controller only the item";

    showTabs();
    tabs->setBadgeForModule_badge("MKBarMe", "2");
    tabs->setBadgeForModule_tag_badge("MKBarScenes", "scenes", "new");
    tabs->setBadgeForModule_tag_badge("MKBarScenes", "scenes", "blocked");
    tabs->setBadgeForModule_badge("MKBarMe", "styled");
    auto items = *tabs->tabItemAttributes();
    EXPECT_EQ(barItem(3)->badgeValue(), "2");
    EXPECT_EQ(items[3]->badgeValue(), "styled") << "the item keeps the value given, the bar only what was allowed";
    EXPECT_EQ(barItem(2)->badgeValue(), "new");
    EXPECT_EQ(items[2]->badgeValue(), "blocked");

    tabs->cleanAllBadge();
    EXPECT_EQ(barItem(3)->badgeValue(), std::nullopt);
    EXPECT_EQ(barItem(2)->badgeValue(), std::nullopt);
    EXPECT_EQ(items[3]->badgeValue(), "styled");
    EXPECT_EQ(items[2]->badgeValue(), "blocked");
}

TEST_F(JVModuleTabManagerControllerTest, ShowingATabUnwindsTheShownOne)
{
    makeBundle(kModules);
    auto controller = showTabs();
    auto tabs = JVModule::tabService();
    auto home = JVModule::moduleImplOfClass<MKBarHome>();
    home->navigation->pushViewController(screen("detail"), false);
    ASSERT_EQ(home->navigation->viewControllers().size(), 2u);

    tabs->showTabWithModule("MKBarNotOnBar");
    tabs->showTabWithIndex(kJVTabIndexNotFound);
    tabs->showTabWithIndex(4);
    EXPECT_EQ(controller->selectedIndex(), 0u);
    EXPECT_EQ(home->navigation->viewControllers().size(), 2u) << "nothing happens for a tab that is not there";

    tabs->showTabWithModule("MKBarMe");
    EXPECT_EQ(controller->selectedIndex(), 3u);
    EXPECT_EQ(home->navigation->viewControllers().size(), 1u);

    // Something presented over the shown tab is dismissed instead.
    auto me = controller->selectedViewController();
    me->presentViewController(screen("sheet"), false);
    ASSERT_TRUE(controller->presentedViewController());
    tabs->showTabWithModule_tag("MKBarScenes", "scenes");
    EXPECT_EQ(controller->presentedViewController(), nullptr);
    EXPECT_EQ(controller->selectedIndex(), 2u);
}

TEST_F(JVModuleTabManagerControllerTest, ReloadingSelectsTheModuleAndReachesTheButtons)
{
    makeBundle(kModules);
    auto controller = showTabs();
    auto tabs = JVModule::tabService();
    auto before = controller->viewControllers()[3];
    tabs->reloadTabsWithSelectModule("MKBarMe");
    EXPECT_NE(controller->viewControllers()[3], before) << "the modules handed over fresh screens";
    EXPECT_EQ(controller->selectedIndex(), 3u);
    tabs->reloadTabsWithSelectModule_tag("MKBarScenes", "scenes");
    EXPECT_EQ(controller->selectedIndex(), 2u);
    tabs->reloadTabsWithSelectIndex(1);
    EXPECT_EQ(controller->selectedIndex(), 1u) << "the index is not checked against the modules' wishes";

    EXPECT_EQ(tabs->systemTabButtonForModule("MKBarMe"), controller->tabBar()->systemButtons()[3]);
    EXPECT_EQ(tabs->systemTabButtonForModule_tag("MKBarScenes", "scenes"), controller->tabBar()->systemButtons()[2]);
    EXPECT_EQ(tabs->systemTabButtonForModule("MKBarNotOnBar"), nullptr);
    auto custom = tabs->customTabButtonForModule_tag("MKBarScenes", "scenes");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom, (*tabs->tabItemAttributes())[2]->customButton());
    EXPECT_EQ(tabs->customTabButtonForModule("MKBarMe"), nullptr);
    EXPECT_EQ(tabs->customTabButtonForIndex(kJVTabIndexNotFound), nullptr);

    tabs->clearTabs();
    EXPECT_FALSE(tabs->tabItemAttributes());
    EXPECT_EQ(controller->viewControllers().size(), 1u) << "the bar shows its placeholder";
}

TEST_F(JVModuleTabManagerControllerTest, TitleColours)
{
    makeBundle(kModules);
    auto tabs = JVModule::tabService();
    auto manager = std::dynamic_pointer_cast<JVModuleTabManager>(tabs);
    EXPECT_FALSE(manager->jv_tabItemTitleTextAttributesForState(UIControlStateNormal));
    tabs->setTitleColorForNormal(UIColor::grayColor());
    tabs->setTitleColorForSelect(UIColor::redColor());
    EXPECT_TRUE(UIColorEqual(manager->jv_tabItemTitleTextAttributesForState(UIControlStateNormal)->foregroundColor,
        UIColor::grayColor()));
    EXPECT_TRUE(UIColorEqual(manager->jv_tabItemTitleTextAttributesForState(UIControlStateSelected)->foregroundColor,
        UIColor::redColor()));
    EXPECT_FALSE(manager->jv_tabItemTitleTextAttributesForState(UIControlStateHighlighted));

    JVModule::registService("MKBarStyle", JVModuleTabBarStyleProtocol::kProtocolName);
    EXPECT_TRUE(UIColorEqual(manager->jv_tabItemTitleTextAttributesForState(UIControlStateSelected)->foregroundColor,
        UIColor::orangeColor()))
        << "the style service has the last word";
    showTabs();
    EXPECT_TRUE(UIColorEqual(barItem(0)->titleTextAttributesForState(UIControlStateNormal)->foregroundColor,
        UIColor::grayColor()));
}

} // namespace
