#pragma once
// JVModuleTabManager: the app's main tab bar. It collects the items each
// tab module declares (in the module list's tab order), picks the start
// tab, creates the tab bar controller and serves it as data source and
// delegate, passing the bar's questions on to the tab's module and the tab
// style service.
//
//   auto tabs = JVModule::tabService();
//   tabs->reloadTabs();
//   window->setRootViewController(tabs->tabBarController());
//   tabs->setBadgeForModule_badge("JVMessageModuleImpl", "3");
//   tabs->showTabWithModule("JVMeModuleImpl");
//
// The start tab is the tab style service's choice, else the configuration's
// "tabSelect"; within a module, its item marked defaultSelected. A tab
// module that declares no items itself contributes its mix partner's.
// Items without an accessibility identifier get "jv_tab_<module
// position>[_<item position>]". The controller is the class named under
// "tabBar" in config_modules.json, else JVTabBarController.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modulekit/JVModuleTabBarBlueprint.h"
#include "modulekit/JVTabItemAttribute.h"
#include "modulekit/tabbar/JVTabBarControllerDataSource.h"
#include "modulekit/tabbar/JVTabBarControllerDelegate.h"
#include "platform/foundation/NSObject.h"

class JVModuleTabBarStyleProtocol;
class JVModuleTabRegisterProtocol;
class JVTabBarControllerProtocol;

class JVModuleTabManager : public NSObject,
                           public JVModuleTabBarBlueprint,
                           public JVTabBarControllerDataSource,
                           public JVTabBarControllerDelegate {
    JV_CLASS(JVModuleTabManager, NSObject)
public:
    using Items = JVModuleTabBarBlueprint::Items;

    // May raise JVModuleException "JVModuleConfig_Error" when no controller
    // class exists and the Info.plist asks for exceptions.
    std::shared_ptr<UITabBarController> tabBarController() override;
    std::shared_ptr<UITabBar> tabBar() const override;

    void reloadTabItemAttributesIfNil() override;
    void clearTabs() override;
    void reloadTabs() override;
    void reloadTabsWithSelectModule(const std::string& moduleClass) override;
    void reloadTabsWithSelectModule_tag(const std::string& moduleClass, const std::optional<std::string>& tag) override;
    void reloadTabsWithSelectIndex(std::size_t index) override;
    std::size_t indexOfModule(const std::string& moduleClass, const std::optional<std::string>& tag) const override;
    std::shared_ptr<UIViewController> viewControllerOfModule(const std::string& moduleClass) const override;
    void showTabWithIndex(std::size_t index) override;
    void showTabWithModule(const std::string& moduleClass) override;
    void showTabWithModule_tag(const std::string& moduleClass, const std::optional<std::string>& tag) override;
    void setBadgeForIndex(std::size_t index, const std::optional<std::string>& badge) override;
    void setBadgeForModule_badge(const std::string& moduleClass, const std::optional<std::string>& badge) override;
    void setBadgeForModule_tag_badge(const std::string& moduleClass, const std::optional<std::string>& tag,
        const std::optional<std::string>& badge) override;
    void cleanAllBadge() override;

    void setTabSeparatorImage(UIImagePtr image) override;
    void setTabBackgroundColor(UIColorPtr color) override;
    void setTabBackgroundImage(UIImagePtr image) override;
    std::shared_ptr<UIView> systemTabButtonForIndex(std::size_t index) override;
    std::shared_ptr<JVTabBarCustomButton> customTabButtonForIndex(std::size_t index) override;
    std::shared_ptr<UIView> systemTabButtonForModule(const std::string& moduleClass) override;
    std::shared_ptr<UIView> systemTabButtonForModule_tag(const std::string& moduleClass,
        const std::optional<std::string>& tag) override;
    std::shared_ptr<JVTabBarCustomButton> customTabButtonForModule(const std::string& moduleClass) override;
    std::shared_ptr<JVTabBarCustomButton> customTabButtonForModule_tag(const std::string& moduleClass,
        const std::optional<std::string>& tag) override;

    std::optional<Items> tabItemAttributes() const override { return m_tabItemAttributes; }
    void setTabItemAttributes(std::optional<Items> items) override { m_tabItemAttributes = std::move(items); }
    std::string defaultSelectModule() const override { return m_defaultSelectModule; }
    void setDefaultSelectModule(std::string moduleClass) override { m_defaultSelectModule = std::move(moduleClass); }
    UIColorPtr titleColorForNormal() const override { return m_titleColorForNormal; }
    void setTitleColorForNormal(UIColorPtr color) override { m_titleColorForNormal = std::move(color); }
    UIColorPtr titleColorForSelect() const override { return m_titleColorForSelect; }
    void setTitleColorForSelect(UIColorPtr color) override { m_titleColorForSelect = std::move(color); }

    // JVTabBarControllerDataSource.
    // Always an answer: holding no items (after clearTabs) gives an empty
    // list, so the bar drops the tabs for its placeholder.
    std::optional<Items> jv_tabItemAttributes() const override { return m_tabItemAttributes.value_or(Items {}); }
    std::size_t jv_defaultTabIndex() const override;
    std::optional<NSTextAttributes> jv_tabItemTitleTextAttributesForState(unsigned state) override;

    // JVTabBarControllerDelegate: the relays to the tab's module and the
    // style service.
    void jv_tabBar_willAdd_withItemAttribute(UITabBarController& tabBar, const Controller& controller, const Item& item) override;
    std::optional<bool> jv_tabBar_childControllerCanBeSelected_withItemAttribute(UITabBarController& tabBar,
        const Controller& controller, const Item& item) override;
    std::optional<bool> jv_tabBar_shouldShow_withItemAttribute(UITabBarController& tabBar, const Controller& controller,
        const Item& item) override;
    void jv_tabBar_didSelect_withItemAttribute(UITabBarController& tabBar, const Controller& controller, const Item& item) override;
    void jv_tabBar_didUnselect_withItemAttribute(UITabBarController& tabBar, const Controller& controller, const Item& item) override;
    std::optional<bool> jv_tabBar_shouldSetBadge_withViewController_itemAttribute(UITabBarController& tabBar,
        const std::optional<std::string>& badge, const Controller& controller, const Item& item) override;

    void loadTabItemAttributes();
    Items loadItemAttributeForImplClass(const std::string& moduleClass);
    // The one instance of the mix partner of `moduleClass`, or nullptr.
    std::shared_ptr<NSObject> mixImplForClass(const std::string& moduleClass);

private:
    std::shared_ptr<JVModuleTabBarStyleProtocol> tabStyleImpl();
    JVTabBarControllerProtocol* controllerProtocol() const;
    // The tab's module, as a tab module; null when it is none.
    std::shared_ptr<JVModuleTabRegisterProtocol> moduleOfItem(const Item& item) const;

    std::optional<Items> m_tabItemAttributes;
    std::string m_defaultSelectModule;
    UIColorPtr m_titleColorForNormal;
    UIColorPtr m_titleColorForSelect;
    std::shared_ptr<JVModuleTabBarStyleProtocol> m_tabStyleImpl;
    std::shared_ptr<UITabBarController> m_tabBarController;
};
