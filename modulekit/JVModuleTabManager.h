#pragma once
// JVModuleTabManager: the app's main tab bar as data. It collects the items
// each tab module declares (in the module list's tab order), picks the start
// tab, and finds and badges a module's tab.
//
//   auto tabs = JVModule::tabService();
//   tabs->reloadTabItemAttributesIfNil();
//   tabs->setBadgeForModule_badge("JVMessageModuleImpl", "3");
//   std::size_t index = tabs->indexOfModule("JVMeModuleImpl", std::nullopt);
//
// The start tab is the tab style service's choice, else the configuration's
// "tabSelect"; within a module, its item marked defaultSelected. A tab
// module that declares no items itself contributes its mix partner's.
// Items without an accessibility identifier get "jv_tab_<module
// position>[_<item position>]".
//
// The tab bar controller and its views come with the navigation kit; until
// one exists, badges change only the items.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modulekit/JVModuleTabBarBlueprint.h"
#include "modulekit/JVTabItemAttribute.h"
#include "platform/foundation/NSObject.h"

class JVModuleTabBarStyleProtocol;

class JVModuleTabManager : public NSObject, public JVModuleTabBarBlueprint {
    JV_CLASS(JVModuleTabManager, NSObject)
public:
    void reloadTabItemAttributesIfNil() override;
    void clearTabs() override;
    std::size_t indexOfModule(const std::string& moduleClass, const std::optional<std::string>& tag) const override;
    std::shared_ptr<UIViewController> viewControllerOfModule(const std::string& moduleClass) const override;
    void setBadgeForIndex(std::size_t index, const std::optional<std::string>& badge) override;
    void setBadgeForModule_badge(const std::string& moduleClass, const std::optional<std::string>& badge) override;
    void setBadgeForModule_tag_badge(const std::string& moduleClass, const std::optional<std::string>& tag,
        const std::optional<std::string>& badge) override;

    std::optional<Items> tabItemAttributes() const override { return m_tabItemAttributes; }
    void setTabItemAttributes(std::optional<Items> items) override { m_tabItemAttributes = std::move(items); }
    std::string defaultSelectModule() const override { return m_defaultSelectModule; }
    void setDefaultSelectModule(std::string moduleClass) override { m_defaultSelectModule = std::move(moduleClass); }
    std::shared_ptr<UIColor> titleColorForNormal() const override { return m_titleColorForNormal; }
    void setTitleColorForNormal(std::shared_ptr<UIColor> color) override { m_titleColorForNormal = std::move(color); }
    std::shared_ptr<UIColor> titleColorForSelect() const override { return m_titleColorForSelect; }
    void setTitleColorForSelect(std::shared_ptr<UIColor> color) override { m_titleColorForSelect = std::move(color); }

    std::optional<Items> jv_tabItemAttributes() const override { return m_tabItemAttributes; }
    std::size_t jv_defaultTabIndex() const override;

    void loadTabItemAttributes();
    Items loadItemAttributeForImplClass(const std::string& moduleClass);
    // The one instance of the mix partner of `moduleClass`, or nullptr.
    std::shared_ptr<NSObject> mixImplForClass(const std::string& moduleClass);

private:
    std::shared_ptr<JVModuleTabBarStyleProtocol> tabStyleImpl();

    std::optional<Items> m_tabItemAttributes;
    std::string m_defaultSelectModule;
    std::shared_ptr<UIColor> m_titleColorForNormal;
    std::shared_ptr<UIColor> m_titleColorForSelect;
    std::shared_ptr<JVModuleTabBarStyleProtocol> m_tabStyleImpl;
};
