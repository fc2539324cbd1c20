#pragma once
// JVModuleTabbarStyleImpl: the module that brands the main tab bar from the
// bundle file config_tab_style.json. Named under "tabStyle" in
// config_modules.json, it loads before the other modules and serves as the
// tab style service, so the tab service applies its title colours and the
// per-module titles and icons whenever it builds the tabs.
//
//   {
//     "titleColorNormal": "#999999", "titleColorSelect": "#FF5A28",
//     "separatorColor": "#1A000000", "backgroundColor": "#FFFFFF",
//     "backgroundImage": "tab_background",
//     "customTabs": { "JVSmartHouse": { "itemTitle": "Home", "normalImage": "tab_home",
//                                      "selectImage": "tab_home_on", "enableSelectTint": false } }
//   }
//
// Every key is optional. A customTabs key names a tab module: "JVSmartHouse",
// "JVMallModule", "JVSmartSceneModule" and "JVUserCenterModule" stand for
// "house", "mall", "scene" and "userCenter"; any other key is its own
// keyword; the first tab module whose lower-cased class name contains the
// lower-cased keyword is the one. The file is read once, when the module
// is made; the separator, background colour and background image go to the
// tab service then (which creates the tab bar controller), and the selected
// title colour becomes the bar's tint, which colours the selected icons
// drawn as templates.
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/JVModuleTabBarStyleProtocol.h"
#include "modulekit/tabbar/JVTabItemStyleConfig.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

class JVModuleTabbarStyleImpl : public NSObject,
                                public JVModuleServiceRegisterProtocol,
                                public JVModuleTabBarStyleProtocol {
    JV_CLASS(JVModuleTabbarStyleImpl, NSObject)
public:
    static constexpr const char* kConfigResourceName = "config_tab_style";

    // Reads the file and styles the tab service's bar.
    JVModuleTabbarStyleImpl();

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;

    bool respondsToTabBarWillLoadModule() const override { return true; }
    void tabBarWillLoadModule_withAttributes(const std::string& moduleClass,
        std::vector<std::shared_ptr<JVTabItemAttribute>>& items) override;
    bool respondsToTabBarItemTitleAttributes() const override { return true; }
    std::optional<NSTextAttributes> tabBarItemTitleAttributesForState_withNativeResult(unsigned state,
        const std::optional<NSTextAttributes>& native) override;

    // The tab module class a customTabs key names; empty for none.
    static std::string moduleTabClassOfKey(const Value& key);
    void loadConfig();

    UIColorPtr titleNormalColor() const { return m_titleNormalColor; }
    UIColorPtr titleSelectColor() const { return m_titleSelectColor; }
    UIColorPtr tabSeparatorColor() const { return m_tabSeparatorColor; }
    UIColorPtr tabBackgroundColor() const { return m_tabBackgroundColor; }
    UIImagePtr tabBackgroundImage() const { return m_tabBackgroundImage; }
    // Tab module class name to its entry.
    const std::map<std::string, std::shared_ptr<JVTabItemStyleConfig>>& configDic() const { return m_configDic; }

private:
    UIColorPtr m_titleNormalColor;
    UIColorPtr m_titleSelectColor;
    UIColorPtr m_tabSeparatorColor;
    UIColorPtr m_tabBackgroundColor;
    UIImagePtr m_tabBackgroundImage;
    std::map<std::string, std::shared_ptr<JVTabItemStyleConfig>> m_configDic;
};
