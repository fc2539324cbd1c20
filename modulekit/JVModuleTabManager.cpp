#include "modulekit/JVModuleTabManager.h"

#include "modulekit/JVModuleConfig.h"
#include "modulekit/JVModuleConfigBlueprint.h"
#include "modulekit/JVModuleException.h"
#include "modulekit/JVModuleServiceManager.h"
#include "modulekit/JVModuleTabBarStyleProtocol.h"
#include "modulekit/JVModuleTabRegisterProtocol.h"
#include "modulekit/tabbar/JVTabBarController.h"
#include "modulekit/tabbar/JVTabBarControllerProtocol.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/controllers/UITabBarItem.h"

// Registered here as well so the standard controller resolves by name in any
// program that has the tab service, linked whole or not.
JV_REGISTER_CLASS(JVTabBarController);

namespace {

constexpr const char* kDefaultControllerClass = "JVTabBarController";

std::shared_ptr<JVModuleConfigBlueprint> configService()
{
    return std::dynamic_pointer_cast<JVModuleConfigBlueprint>(
        JVModuleServiceManager::oneInstance()->serviceOfProtocol(JVModuleConfigBlueprint::kProtocolName));
}

bool isAppExtension(const NSBundle& bundle)
{
    const Value& extension = bundle.infoDictionary()["NSExtension"];
    return extension.isDictionary() && !extension["NSExtensionPointIdentifier"].isNilOrNull();
}

// A tab bar controller of the class, when it is one that the service can drive.
std::shared_ptr<UITabBarController> makeController(const std::string& cls)
{
    if (cls.empty())
        return nullptr;
    auto controller = ClassRegistry::shared().createAs<UITabBarController>(cls);
    if (!controller || !dynamic_cast<JVTabBarControllerProtocol*>(controller.get()))
        return nullptr;
    return controller;
}

} // namespace

std::shared_ptr<JVModuleTabBarStyleProtocol> JVModuleTabManager::tabStyleImpl()
{
    if (!m_tabStyleImpl)
        m_tabStyleImpl = std::dynamic_pointer_cast<JVModuleTabBarStyleProtocol>(
            JVModuleServiceManager::oneInstance()->serviceOfProtocol(JVModuleTabBarStyleProtocol::kProtocolName));
    return m_tabStyleImpl;
}

void JVModuleTabManager::reloadTabItemAttributesIfNil()
{
    if (!m_tabItemAttributes)
        loadTabItemAttributes();
}

void JVModuleTabManager::clearTabs()
{
    m_tabItemAttributes.reset();
    tabBarController();
    if (auto* controller = controllerProtocol())
        controller->reloadData();
}

std::shared_ptr<UITabBarController> JVModuleTabManager::tabBarController()
{
    if (m_tabBarController)
        return m_tabBarController;
    auto config = configService();
    auto controller = makeController(config ? config->validClassOfConfigKeyPath("tabBar") : std::string());
    if (!controller)
        controller = makeController(kDefaultControllerClass);
    if (!controller) {
        auto bundle = NSBundle::mainBundle();
        if (!bundle || isAppExtension(*bundle))
            return nullptr;
        if (bundle->objectForInfoDictionaryKey(JVModuleConfig::kEnableExceptionKey).boolValue())
            throw JVModuleException(JVModuleException::kConfigError,
                "No tab controller conforming to JVTabBarControllerProtocol was found; name one under the key 'tabBar' "
                "of config_modules.json. \nif you want to disable this exception, add "
                "'JVModuleManager_Enable_Exception = NO' into your info.plist");
        return nullptr;
    }
    auto* protocol = dynamic_cast<JVTabBarControllerProtocol*>(controller.get());
    auto self = sharedFromThis<JVModuleTabManager>();
    protocol->setJv_delegate(std::static_pointer_cast<JVTabBarControllerDelegate>(self));
    protocol->setJv_dataSource(std::static_pointer_cast<JVTabBarControllerDataSource>(self));
    m_tabBarController = std::move(controller);
    return m_tabBarController;
}

std::shared_ptr<UITabBar> JVModuleTabManager::tabBar() const
{
    return m_tabBarController ? m_tabBarController->tabBar() : nullptr;
}

JVTabBarControllerProtocol* JVModuleTabManager::controllerProtocol() const
{
    return dynamic_cast<JVTabBarControllerProtocol*>(m_tabBarController.get());
}

void JVModuleTabManager::reloadTabs()
{
    reloadTabsWithSelectModule(std::string());
}

void JVModuleTabManager::reloadTabsWithSelectModule(const std::string& moduleClass)
{
    reloadTabsWithSelectModule_tag(moduleClass, std::nullopt);
}

void JVModuleTabManager::reloadTabsWithSelectModule_tag(const std::string& moduleClass, const std::optional<std::string>& tag)
{
    m_tabItemAttributes.reset();
    loadTabItemAttributes();
    auto controller = tabBarController();
    if (auto* protocol = controllerProtocol())
        protocol->reloadData();
    if (!controller || moduleClass.empty())
        return;
    if (std::size_t index = indexOfModule(moduleClass, tag); index != kJVTabIndexNotFound)
        controller->setSelectedIndex(index);
}

void JVModuleTabManager::reloadTabsWithSelectIndex(std::size_t index)
{
    m_tabItemAttributes.reset();
    loadTabItemAttributes();
    auto controller = tabBarController();
    if (auto* protocol = controllerProtocol())
        protocol->reloadData();
    if (controller)
        controller->setSelectedIndex(index);
}

void JVModuleTabManager::showTabWithIndex(std::size_t index)
{
    auto controller = tabBarController();
    if (!controller || index >= controller->childViewControllers().size())
        return;
    if (auto selected = controller->selectedViewController()) {
        if (selected->presentedViewController())
            selected->presentedViewController()->dismissViewControllerAnimated(false);
        else if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(selected))
            navigation->popToRootViewControllerAnimated(false);
    }
    controller->setSelectedIndex(index);
}

void JVModuleTabManager::showTabWithModule(const std::string& moduleClass)
{
    showTabWithModule_tag(moduleClass, std::nullopt);
}

void JVModuleTabManager::showTabWithModule_tag(const std::string& moduleClass, const std::optional<std::string>& tag)
{
    if (moduleClass.empty())
        return;
    showTabWithIndex(indexOfModule(moduleClass, tag));
}

void JVModuleTabManager::cleanAllBadge()
{
    if (!m_tabBarController)
        return;
    // The bar's badges go; the items keep theirs for the next build.
    std::vector<std::optional<std::string>> kept;
    for (const auto& item : m_tabItemAttributes.value_or(Items {}))
        kept.push_back(item ? item->badgeValue() : std::nullopt);
    for (const auto& child : m_tabBarController->viewControllers())
        child->tabBarItem()->setBadgeValue(std::nullopt);
    if (m_tabItemAttributes)
        for (std::size_t i = 0; i < kept.size() && i < m_tabItemAttributes->size(); ++i)
            if (auto& item = (*m_tabItemAttributes)[i])
                item->setBadgeValue(kept[i]);
}

void JVModuleTabManager::setTabSeparatorImage(UIImagePtr image)
{
    tabBarController();
    if (auto* protocol = controllerProtocol())
        protocol->setTabSeparatorImage(std::move(image));
}

void JVModuleTabManager::setTabBackgroundColor(UIColorPtr color)
{
    tabBarController();
    if (auto* protocol = controllerProtocol())
        protocol->setTabBackgroundColor(std::move(color));
}

void JVModuleTabManager::setTabBackgroundImage(UIImagePtr image)
{
    tabBarController();
    if (auto* protocol = controllerProtocol())
        protocol->setTabBackgroundImage(std::move(image));
}

std::shared_ptr<UIView> JVModuleTabManager::systemTabButtonForIndex(std::size_t index)
{
    auto* protocol = controllerProtocol();
    return index == kJVTabIndexNotFound || !protocol ? nullptr : protocol->systemTabButtonAtIndex(index);
}

std::shared_ptr<JVTabBarCustomButton> JVModuleTabManager::customTabButtonForIndex(std::size_t index)
{
    auto* protocol = controllerProtocol();
    return index == kJVTabIndexNotFound || !protocol ? nullptr : protocol->customTabButtonAtIndex(index);
}

std::shared_ptr<UIView> JVModuleTabManager::systemTabButtonForModule(const std::string& moduleClass)
{
    return systemTabButtonForModule_tag(moduleClass, std::nullopt);
}

std::shared_ptr<UIView> JVModuleTabManager::systemTabButtonForModule_tag(const std::string& moduleClass,
    const std::optional<std::string>& tag)
{
    return systemTabButtonForIndex(indexOfModule(moduleClass, tag));
}

std::shared_ptr<JVTabBarCustomButton> JVModuleTabManager::customTabButtonForModule(const std::string& moduleClass)
{
    return customTabButtonForModule_tag(moduleClass, std::nullopt);
}

std::shared_ptr<JVTabBarCustomButton> JVModuleTabManager::customTabButtonForModule_tag(const std::string& moduleClass,
    const std::optional<std::string>& tag)
{
    return customTabButtonForIndex(indexOfModule(moduleClass, tag));
}

std::shared_ptr<NSObject> JVModuleTabManager::mixImplForClass(const std::string& moduleClass)
{
    auto config = configService();
    if (!config)
        return nullptr;
    auto mapping = config->mixMapping();
    auto it = mapping.find(moduleClass);
    if (it == mapping.end())
        return nullptr;
    return JVModuleServiceManager::oneInstance()->implOfModuleClass(it->second);
}

JVModuleTabManager::Items JVModuleTabManager::loadItemAttributeForImplClass(const std::string& moduleClass)
{
    auto instance = JVModuleServiceManager::oneInstance()->implOfModuleClass(moduleClass);
    if (!instance)
        return {};
    auto stamped = [](std::optional<Items> items, const std::string& cls) {
        Items result;
        for (auto& item : items.value_or(Items {})) {
            if (!item)
                continue;
            item->setI_moduleImplCls(cls);
            result.push_back(std::move(item));
        }
        return result;
    };
    if (auto* module = dynamic_cast<JVModuleTabRegisterProtocol*>(instance.get()))
        if (auto items = module->registModuleTabItems())
            return stamped(std::move(items), moduleClass);
    if (auto partner = mixImplForClass(instance->className()))
        if (auto* module = dynamic_cast<JVModuleTabRegisterProtocol*>(partner.get()))
            if (auto items = module->registModuleTabItems())
                return stamped(std::move(items), partner->className());
    return {};
}

void JVModuleTabManager::loadTabItemAttributes()
{
    Items list;
    std::size_t selected = 0;
    auto config = configService();
    auto style = tabStyleImpl();

    std::string defaultModule;
    if (style)
        if (auto chosen = style->tabBarModuleForDefaultSelected(); chosen && ClassRegistry::shared().hasClass(*chosen))
            defaultModule = *chosen;
    if (defaultModule.empty() && config)
        defaultModule = config->tabSelectedModule();

    auto tabModules = config ? config->moduleOnTabBar() : std::vector<std::string> {};
    for (std::size_t m = 0; m < tabModules.size(); ++m) {
        const std::string& cls = tabModules[m];
        Items items = loadItemAttributeForImplClass(cls);
        if (style && style->respondsToTabBarWillLoadModule())
            style->tabBarWillLoadModule_withAttributes(cls, items);
        bool isDefault = !defaultModule.empty() && cls == defaultModule;
        std::optional<std::size_t> remembered;
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto& item = items[i];
            if (!item)
                continue;
            if (isDefault && item->defaultSelected() && !remembered)
                remembered = i;
            if (item->accessibilityIdentifier().empty()) {
                std::string identifier = "jv_tab_" + std::to_string(m);
                if (i != 0)
                    identifier += "_" + std::to_string(i);
                item->setAccessibilityIdentifier(identifier);
            }
        }
        if (isDefault)
            selected = list.size() + remembered.value_or(0);
        list.insert(list.end(), items.begin(), items.end());
    }

    if (list.empty()) {
        m_tabItemAttributes.reset();
        m_defaultSelectModule.clear();
        return;
    }
    if (selected >= list.size())
        selected = 0;
    m_defaultSelectModule = list[selected] ? list[selected]->moduleClass() : std::string();
    m_tabItemAttributes = std::move(list);
}

std::size_t JVModuleTabManager::indexOfModule(const std::string& moduleClass, const std::optional<std::string>& tag) const
{
    if (moduleClass.empty() || !m_tabItemAttributes)
        return kJVTabIndexNotFound;
    std::size_t found = kJVTabIndexNotFound;
    const Items& items = *m_tabItemAttributes;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (!item || item->moduleClass() != moduleClass)
            continue;
        if (tag) {
            if (item->tag() == tag)
                return i;
            continue;
        }
        if (found == kJVTabIndexNotFound || item->defaultSelected())
            found = i;
    }
    return found;
}

std::shared_ptr<UIViewController> JVModuleTabManager::viewControllerOfModule(const std::string& moduleClass) const
{
    if (!m_tabItemAttributes)
        return nullptr;
    for (const auto& item : *m_tabItemAttributes)
        if (item && item->moduleClass() == moduleClass)
            return item->viewController();
    return nullptr;
}

void JVModuleTabManager::setBadgeForIndex(std::size_t index, const std::optional<std::string>& badge)
{
    if (m_tabBarController && index < m_tabBarController->viewControllers().size())
        m_tabBarController->viewControllers()[index]->tabBarItem()->setBadgeValue(badge);
    if (m_tabItemAttributes && index < m_tabItemAttributes->size() && (*m_tabItemAttributes)[index])
        (*m_tabItemAttributes)[index]->setBadgeValue(badge);
}

void JVModuleTabManager::setBadgeForModule_badge(const std::string& moduleClass, const std::optional<std::string>& badge)
{
    setBadgeForIndex(indexOfModule(moduleClass, std::nullopt), badge);
}

void JVModuleTabManager::setBadgeForModule_tag_badge(const std::string& moduleClass, const std::optional<std::string>& tag,
    const std::optional<std::string>& badge)
{
    setBadgeForIndex(indexOfModule(moduleClass, tag), badge);
}

std::size_t JVModuleTabManager::jv_defaultTabIndex() const
{
    std::size_t index = indexOfModule(m_defaultSelectModule, std::nullopt);
    return index == kJVTabIndexNotFound ? 0 : index;
}

std::optional<NSTextAttributes> JVModuleTabManager::jv_tabItemTitleTextAttributesForState(unsigned state)
{
    NSTextAttributes attributes = UITabBarItem::defaultTitleTextAttributes(state).value_or(NSTextAttributes {});
    if (state == UIControlStateNormal && m_titleColorForNormal)
        attributes.foregroundColor = m_titleColorForNormal;
    else if (state == UIControlStateSelected && m_titleColorForSelect)
        attributes.foregroundColor = m_titleColorForSelect;
    std::optional<NSTextAttributes> result;
    if (!(attributes == NSTextAttributes {}))
        result = attributes;
    if (auto style = tabStyleImpl(); style && style->respondsToTabBarItemTitleAttributes())
        return style->tabBarItemTitleAttributesForState_withNativeResult(state, result);
    return result;
}

std::shared_ptr<JVModuleTabRegisterProtocol> JVModuleTabManager::moduleOfItem(const Item& item) const
{
    if (!item || item->moduleClass().empty())
        return nullptr;
    return std::dynamic_pointer_cast<JVModuleTabRegisterProtocol>(
        JVModuleServiceManager::oneInstance()->implOfModuleClass(item->moduleClass()));
}

void JVModuleTabManager::jv_tabBar_willAdd_withItemAttribute(UITabBarController&, const Controller& controller, const Item& item)
{
    if (!item)
        return;
    if (auto style = tabStyleImpl())
        if (auto answer = style->tabBarWillAdd_withItemAttribute(controller, item); answer && !*answer)
            return;
    if (auto module = moduleOfItem(item))
        module->tabBarWillAdd_withItemAttribute(controller, item);
}

std::optional<bool> JVModuleTabManager::jv_tabBar_childControllerCanBeSelected_withItemAttribute(UITabBarController&,
    const Controller& controller, const Item& item)
{
    if (!item)
        return false;
    bool answer = item->viewController() != nullptr;
    if (auto module = moduleOfItem(item))
        answer = module->tabBarCanSelect_withItemAttribute(controller, item).value_or(answer);
    if (auto style = tabStyleImpl())
        answer = style->tabBarCanSelect_withItemAttribute_nativeResult(item->viewController(), item, answer).value_or(answer);
    return answer;
}

std::optional<bool> JVModuleTabManager::jv_tabBar_shouldShow_withItemAttribute(UITabBarController&, const Controller& controller,
    const Item& item)
{
    if (!item)
        return false;
    bool answer = item->viewController() != nullptr;
    bool answered = false;
    if (auto module = moduleOfItem(item))
        if (auto moduleAnswer = module->tabBarShouldShow_withItemAttribute(controller, item)) {
            answer = *moduleAnswer;
            answered = true;
        }
    if (auto style = tabStyleImpl())
        if (auto styleAnswer = style->tabBarShouldShow_withItemAttribute_nativeResult(controller, item, answer)) {
            answer = *styleAnswer;
            answered = true;
        }
    // Opening a tab nobody has an opinion on reads its badge.
    if (!answered && controller)
        controller->tabBarItem()->setBadgeValue(std::nullopt);
    return answer;
}

void JVModuleTabManager::jv_tabBar_didSelect_withItemAttribute(UITabBarController&, const Controller& controller, const Item& item)
{
    if (!item)
        return;
    if (auto style = tabStyleImpl())
        if (auto answer = style->tabBarDidSelect_withItemAttribute(controller, item); answer && !*answer)
            return;
    if (auto module = moduleOfItem(item))
        module->tabBarDidSelect_withItemAttribute(controller, item);
}

void JVModuleTabManager::jv_tabBar_didUnselect_withItemAttribute(UITabBarController&, const Controller& controller, const Item& item)
{
    if (!item)
        return;
    if (auto style = tabStyleImpl())
        if (auto answer = style->tabBarDidUnselect_withItemAttribute(controller, item); answer && !*answer)
            return;
    if (auto module = moduleOfItem(item))
        module->tabBarDidUnselect_withItemAttribute(controller, item);
}

std::optional<bool> JVModuleTabManager::jv_tabBar_shouldSetBadge_withViewController_itemAttribute(UITabBarController&,
    const std::optional<std::string>& badge, const Controller&, const Item& item)
{
    bool answer = true;
    if (auto module = moduleOfItem(item))
        answer = module->tabBarShouldSetBadge_withItemAttribute(badge, item).value_or(answer);
    if (auto style = tabStyleImpl())
        answer = style->tabBarShouldSetBadge_withItemAttribute_nativeResult(badge, item, answer).value_or(answer);
    return answer;
}
