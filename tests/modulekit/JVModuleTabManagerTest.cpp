#include <gtest/gtest.h>

#include "modulekit/JVModule.h"
#include "modulekit/JVModuleTabBarStyleProtocol.h"
#include "modulekit/JVModuleTabManager.h"
#include "modulekit/JVModuleTabRegisterProtocol.h"
#include "tests/modulekit/ModuleTestSupport.h"

namespace {

using Strings = std::vector<std::string>;
using Items = JVModuleTabBarBlueprint::Items;

std::shared_ptr<JVTabItemAttribute> item(const char* title, bool defaultSelected = false,
    std::optional<std::string> tag = std::nullopt, std::string identifier = {})
{
    auto attribute = std::make_shared<JVTabItemAttribute>();
    attribute->setItemTitle(title);
    attribute->setDefaultSelected(defaultSelected);
    attribute->setTag(std::move(tag));
    attribute->setAccessibilityIdentifier(std::move(identifier));
    return attribute;
}

class MKTabHome : public NSObject, public JVModuleTabRegisterProtocol {
    JV_CLASS(MKTabHome, NSObject)
public:
    std::optional<Items> registModuleTabItems() override
    {
        return Items { item("home", false, "first"), item("rooms", true, "second") };
    }
};
JV_REGISTER_CLASS(MKTabHome);

class MKTabEmpty : public NSObject, public JVModuleTabRegisterProtocol {
    JV_CLASS(MKTabEmpty, NSObject)
public:
    std::optional<Items> registModuleTabItems() override { return Items {}; }
};
JV_REGISTER_CLASS(MKTabEmpty);

class MKTabMe : public NSObject, public JVModuleTabRegisterProtocol {
    JV_CLASS(MKTabMe, NSObject)
public:
    std::optional<Items> registModuleTabItems() override { return Items { item("me", false, std::nullopt, "me-tab") }; }
};
JV_REGISTER_CLASS(MKTabMe);

// Declares no tab of its own; its mix partner does.
class MKTabHost : public NSObject {
    JV_CLASS(MKTabHost, NSObject)
};
JV_REGISTER_CLASS(MKTabHost);

class MKTabPartner : public NSObject, public JVModuleTabRegisterProtocol {
    JV_CLASS(MKTabPartner, NSObject)
public:
    std::optional<Items> registModuleTabItems() override { return Items { item("scenes") }; }
};
JV_REGISTER_CLASS(MKTabPartner);

class MKTabStyle : public NSObject, public JVModuleTabBarStyleProtocol {
    JV_CLASS(MKTabStyle, NSObject)
public:
    std::optional<std::string> tabBarModuleForDefaultSelected() override { return "MKTabNotOnBar"; }
    bool respondsToTabBarWillLoadModule() const override { return true; }
    void tabBarWillLoadModule_withAttributes(const std::string& moduleClass, Items& items) override
    {
        if (moduleClass == "MKTabMe")
            items.clear();
    }
};
JV_REGISTER_CLASS(MKTabStyle);

class MKTabNotOnBar : public NSObject {
    JV_CLASS(MKTabNotOnBar, NSObject)
};
JV_REGISTER_CLASS(MKTabNotOnBar);

constexpr const char* kTabConfig = R"({
  "modules": ["MKTabHome", "MKTabEmpty", "MKTabMe", "MKTabHost", "MKTabPartner"],
  "tabs": ["MKTabHome", "MKTabEmpty", "MKTabMe", "MKTabHost"],
  "tabSelect": "MKTabMe",
  "mixMap": {"MKTabHost": "MKTabPartner"}
})";

class JVModuleTabManagerTest : public moduletest::FrameworkTest {
protected:
    std::shared_ptr<JVModuleTabBarBlueprint> tabs()
    {
        auto service = JVModule::tabService();
        service->reloadTabItemAttributesIfNil();
        return service;
    }
    static Strings titles(const std::optional<Items>& items)
    {
        Strings result;
        for (const auto& i : items.value_or(Items {}))
            result.push_back(i->itemTitle());
        return result;
    }
};

TEST_F(JVModuleTabManagerTest, ItemsComeInTabOrderWithModulesAndIdentifiers)
{
    makeBundle(kTabConfig);
    auto service = tabs();
    auto items = service->tabItemAttributes();
    ASSERT_TRUE(items);
    EXPECT_EQ(titles(items), (Strings { "home", "rooms", "me", "scenes" }));
    const Strings modules = { "MKTabHome", "MKTabHome", "MKTabMe", "MKTabPartner" };
    const Strings identifiers = { "jv_tab_0", "jv_tab_0_1", "me-tab", "jv_tab_3" };
    for (std::size_t i = 0; i < items->size(); ++i) {
        EXPECT_EQ((*items)[i]->moduleClass(), modules[i]);
        EXPECT_EQ((*items)[i]->accessibilityIdentifier(), identifiers[i]);
        EXPECT_EQ((*items)[i]->tabIndex(), kJVTabIndexNotFound);
    }
    EXPECT_EQ(service->defaultSelectModule(), "MKTabMe");
    EXPECT_EQ(service->jv_defaultTabIndex(), 2u);
}

TEST_F(JVModuleTabManagerTest, FindingAModulesTab)
{
    makeBundle(kTabConfig);
    auto service = tabs();
    struct Case {
        const char* module;
        std::optional<std::string> tag;
        std::size_t index;
    };
    const Case cases[] = {
        { "MKTabHome", std::nullopt, 1 }, // the item marked default-selected
        { "MKTabHome", "first", 0 },
        { "MKTabHome", "second", 1 },
        { "MKTabHome", "third", kJVTabIndexNotFound },
        { "MKTabMe", std::nullopt, 2 },
        { "MKTabPartner", std::nullopt, 3 },
        { "MKTabHost", std::nullopt, kJVTabIndexNotFound },
        { "MKTabEmpty", std::nullopt, kJVTabIndexNotFound },
        { "", std::nullopt, kJVTabIndexNotFound },
    };
    for (const auto& c : cases)
        EXPECT_EQ(service->indexOfModule(c.module, c.tag), c.index) << c.module << " " << c.tag.value_or("-");
}

TEST_F(JVModuleTabManagerTest, BadgesChangeTheItems)
{
    makeBundle(kTabConfig);
    auto service = tabs();
    service->setBadgeForModule_badge("MKTabMe", "3");
    service->setBadgeForModule_tag_badge("MKTabHome", "first", "new");
    service->setBadgeForModule_badge("MKTabNotOnBar", "9");
    service->setBadgeForIndex(kJVTabIndexNotFound, "9");
    service->setBadgeForIndex(99, "9");
    auto items = *service->tabItemAttributes();
    EXPECT_EQ(items[0]->badgeValue(), "new");
    EXPECT_EQ(items[1]->badgeValue(), std::nullopt);
    EXPECT_EQ(items[2]->badgeValue(), "3");
    EXPECT_EQ(items[3]->badgeValue(), std::nullopt);
    service->setBadgeForIndex(2, std::nullopt);
    EXPECT_EQ(items[2]->badgeValue(), std::nullopt);
}

TEST_F(JVModuleTabManagerTest, ClearingDropsTheItemsAndTheNextLoadAsksAgain)
{
    makeBundle(kTabConfig);
    auto service = tabs();
    auto before = *service->tabItemAttributes();
    service->reloadTabItemAttributesIfNil();
    EXPECT_EQ((*service->tabItemAttributes())[0], before[0]);
    service->clearTabs();
    EXPECT_FALSE(service->tabItemAttributes());
    EXPECT_EQ(service->indexOfModule("MKTabMe", std::nullopt), kJVTabIndexNotFound);
    service->reloadTabItemAttributesIfNil();
    EXPECT_NE((*service->tabItemAttributes())[0], before[0]);
    EXPECT_EQ(service->viewControllerOfModule("MKTabMe"), nullptr);
}

TEST_F(JVModuleTabManagerTest, StyleServicePicksTheStartTabAndAdjustsItems)
{
    makeBundle(kTabConfig);
    JVModule::registService("MKTabStyle", JVModuleTabBarStyleProtocol::kProtocolName);
    auto service = tabs();
    EXPECT_EQ(titles(service->tabItemAttributes()), (Strings { "home", "rooms", "scenes" }));
    // Its choice is not on the bar: the first item's module starts, on its
    // default-selected item.
    EXPECT_EQ(service->defaultSelectModule(), "MKTabHome");
    EXPECT_EQ(service->jv_defaultTabIndex(), 1u);
}

TEST_F(JVModuleTabManagerTest, NoTabModulesMeansNoItems)
{
    makeBundle(R"({"modules": ["MKTabEmpty"], "tabs": ["MKTabEmpty", "MKTabMissing"]})");
    auto service = tabs();
    EXPECT_FALSE(service->tabItemAttributes());
    EXPECT_EQ(service->defaultSelectModule(), "");
    EXPECT_EQ(service->jv_defaultTabIndex(), 0u);
}

} // namespace
