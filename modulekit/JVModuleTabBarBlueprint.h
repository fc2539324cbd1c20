/*
 * Abstract interface to the tab bar, covering its items, selection, badges and appearance. Tabs
 * are addressed either by index or by module class name, with an optional tag in the _tag
 * variants. Apart from the destructor every method is pure virtual, so an implementation has to
 * supply them all.
 */
#pragma once
// The tab service's protocol (see JVModuleTabManager): the tab items the tab
// modules declare, the start tab, the tab bar controller, badges and the
// bar's look.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

// Forward declarations are enough for the shared pointers in these signatures; code that calls
// into the objects must include their own headers.
class JVTabBarCustomButton;
class JVTabItemAttribute;
class UITabBar;
class UITabBarController;
class UIView;
class UIViewController;

class JVModuleTabBarBlueprint {
public:
    static constexpr const char* kProtocolName = "JVModuleTabBarBlueprint";
    using Items = std::vector<std::shared_ptr<JVTabItemAttribute>>;

    // Virtual so that an implementation can be destroyed through a pointer to this interface. It
    // is declared here because the interface has no base class to inherit it from.
    virtual ~JVModuleTabBarBlueprint() = default;

    // Created on the first call; null when no tab bar controller class
    // exists. The object also conforms to JVTabBarControllerProtocol.
    virtual std::shared_ptr<UITabBarController> tabBarController() = 0;
    // The controller's bar; null before the controller exists.
    virtual std::shared_ptr<UITabBar> tabBar() const = 0;

    virtual void reloadTabItemAttributesIfNil() = 0;
    virtual void clearTabs() = 0;
    virtual void reloadTabs() = 0;
    virtual void reloadTabsWithSelectModule(const std::string& moduleClass) = 0;
    // The tag is optional at the type level: nullopt means no tag was given and differs from an
    // empty string.
    virtual void reloadTabsWithSelectModule_tag(const std::string& moduleClass, const std::optional<std::string>& tag) = 0;
    virtual void reloadTabsWithSelectIndex(std::size_t index) = 0;
    // The result is unsigned and not optional, so a miss cannot be told by a negative number or an
    // empty value; check what the implementation returns before using it as an index.
    virtual std::size_t indexOfModule(const std::string& moduleClass, const std::optional<std::string>& tag) const = 0;
    virtual std::shared_ptr<UIViewController> viewControllerOfModule(const std::string& moduleClass) const = 0;
    virtual void showTabWithIndex(std::size_t index) = 0;
    virtual void showTabWithModule(const std::string& moduleClass) = 0;
    virtual void showTabWithModule_tag(const std::string& moduleClass, const std::optional<std::string>& tag) = 0;
    // The badge is text, not a number, and nullopt can be told apart from an empty string.
    virtual void setBadgeForIndex(std::size_t index, const std::optional<std::string>& badge) = 0;
    virtual void setBadgeForModule_badge(const std::string& moduleClass, const std::optional<std::string>& badge) = 0;
    virtual void setBadgeForModule_tag_badge(const std::string& moduleClass, const std::optional<std::string>& tag,
        const std::optional<std::string>& badge) = 0;
    virtual void cleanAllBadge() = 0;

    virtual void setTabSeparatorImage(UIImagePtr image) = 0;
    virtual void setTabBackgroundColor(UIColorPtr color) = 0;
    virtual void setTabBackgroundImage(UIImagePtr image) = 0;
    // System buttons come back as plain UIView, custom ones as JVTabBarCustomButton, so the two
    // families are not interchangeable without a cast.
    virtual std::shared_ptr<UIView> systemTabButtonForIndex(std::size_t index) = 0;
    virtual std::shared_ptr<JVTabBarCustomButton> customTabButtonForIndex(std::size_t index) = 0;
    virtual std::shared_ptr<UIView> systemTabButtonForModule(const std::string& moduleClass) = 0;
    virtual std::shared_ptr<UIView> systemTabButtonForModule_tag(const std::string& moduleClass,
        const std::optional<std::string>& tag) = 0;
    virtual std::shared_ptr<JVTabBarCustomButton> customTabButtonForModule(const std::string& moduleClass) = 0;
    virtual std::shared_ptr<JVTabBarCustomButton> customTabButtonForModule_tag(const std::string& moduleClass,
        const std::optional<std::string>& tag) = 0;

    // nullopt before loading, after clearTabs() and when no module declared an item.
    virtual std::optional<Items> tabItemAttributes() const = 0;
    // Accepts nullopt as well as a list, so a caller can put back the state the getter reports
    // before loading. An empty list is a different value from nullopt.
    virtual void setTabItemAttributes(std::optional<Items> items) = 0;
    virtual std::string defaultSelectModule() const = 0;
    virtual void setDefaultSelectModule(std::string moduleClass) = 0;
    virtual UIColorPtr titleColorForNormal() const = 0;
    virtual void setTitleColorForNormal(UIColorPtr color) = 0;
    virtual UIColorPtr titleColorForSelect() const = 0;
    virtual void setTitleColorForSelect(UIColorPtr color) = 0;

    // What the tab bar controller reads.
    virtual std::optional<Items> jv_tabItemAttributes() const = 0;
    // A position, whereas defaultSelectModule gives a class name.
    virtual std::size_t jv_defaultTabIndex() const = 0;
};
