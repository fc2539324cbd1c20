#include "modulekit/JVModuleTabManager.h"

#include "modulekit/JVModuleConfigBlueprint.h"
#include "modulekit/JVModuleServiceManager.h"
#include "modulekit/JVModuleTabBarStyleProtocol.h"
#include "modulekit/JVModuleTabRegisterProtocol.h"

namespace {

std::shared_ptr<JVModuleConfigBlueprint> configService()
{
    return std::dynamic_pointer_cast<JVModuleConfigBlueprint>(
        JVModuleServiceManager::oneInstance()->serviceOfProtocol(JVModuleConfigBlueprint::kProtocolName));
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
