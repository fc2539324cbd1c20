#pragma once
// The tab service's protocol (see JVModuleTabManager): the tab items the tab
// modules declare, the start tab, and badges.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class JVTabItemAttribute;
class UIColor;
class UIViewController;

class JVModuleTabBarBlueprint {
public:
    static constexpr const char* kProtocolName = "JVModuleTabBarBlueprint";
    using Items = std::vector<std::shared_ptr<JVTabItemAttribute>>;

    virtual ~JVModuleTabBarBlueprint() = default;

    virtual void reloadTabItemAttributesIfNil() = 0;
    virtual void clearTabs() = 0;
    virtual std::size_t indexOfModule(const std::string& moduleClass, const std::optional<std::string>& tag) const = 0;
    virtual std::shared_ptr<UIViewController> viewControllerOfModule(const std::string& moduleClass) const = 0;
    virtual void setBadgeForIndex(std::size_t index, const std::optional<std::string>& badge) = 0;
    virtual void setBadgeForModule_badge(const std::string& moduleClass, const std::optional<std::string>& badge) = 0;
    virtual void setBadgeForModule_tag_badge(const std::string& moduleClass, const std::optional<std::string>& tag,
        const std::optional<std::string>& badge) = 0;

    // nullopt before loading, after clearTabs() and when no module declared an item.
    virtual std::optional<Items> tabItemAttributes() const = 0;
    virtual void setTabItemAttributes(std::optional<Items> items) = 0;
    virtual std::string defaultSelectModule() const = 0;
    virtual void setDefaultSelectModule(std::string moduleClass) = 0;
    virtual std::shared_ptr<UIColor> titleColorForNormal() const = 0;
    virtual void setTitleColorForNormal(std::shared_ptr<UIColor> color) = 0;
    virtual std::shared_ptr<UIColor> titleColorForSelect() const = 0;
    virtual void setTitleColorForSelect(std::shared_ptr<UIColor> color) = 0;

    // What the tab bar controller reads.
    virtual std::optional<Items> jv_tabItemAttributes() const = 0;
    virtual std::size_t jv_defaultTabIndex() const = 0;
};
