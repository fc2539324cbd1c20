#pragma once
// What a JVTabBarController asks and tells about its tabs. Every method is
// optional: a question left unanswered (nullopt) lets the controller go
// ahead. The tab service answers all of them for the app's bar and passes
// them on to the module that owns the tab.

#include <memory>
#include <optional>
#include <string>

class JVTabItemAttribute;
class UITabBarController;
class UIViewController;

class JVTabBarControllerDelegate {
public:
    using Controller = std::shared_ptr<UIViewController>;
    using Item = std::shared_ptr<JVTabItemAttribute>;

    virtual ~JVTabBarControllerDelegate() = default;

    // While a tab is built; `controller` is the one the tab shows: the
    // item's own, or the plain one standing in for it.
    virtual void jv_tabBar_willAdd_withItemAttribute(UITabBarController& tabBar, const Controller& controller, const Item& item)
    {
        (void)tabBar, (void)controller, (void)item;
    }
    // While the start tab is chosen.
    virtual std::optional<bool> jv_tabBar_childControllerCanBeSelected_withItemAttribute(UITabBarController& tabBar,
        const Controller& controller, const Item& item)
    {
        (void)tabBar, (void)controller, (void)item;
        return std::nullopt;
    }
    // Before a tapped tab is selected.
    virtual std::optional<bool> jv_tabBar_shouldShow_withItemAttribute(UITabBarController& tabBar, const Controller& controller,
        const Item& item)
    {
        (void)tabBar, (void)controller, (void)item;
        return std::nullopt;
    }
    virtual void jv_tabBar_didSelect_withItemAttribute(UITabBarController& tabBar, const Controller& controller, const Item& item)
    {
        (void)tabBar, (void)controller, (void)item;
    }
    // Declared for delegates that keep it; JVTabBarController never sends it.
    virtual void jv_tabBar_didUnselect_withItemAttribute(UITabBarController& tabBar, const Controller& controller, const Item& item)
    {
        (void)tabBar, (void)controller, (void)item;
    }
    // Before a badge (nullopt: none) is set on a tab.
    virtual std::optional<bool> jv_tabBar_shouldSetBadge_withViewController_itemAttribute(UITabBarController& tabBar,
        const std::optional<std::string>& badge, const Controller& controller, const Item& item)
    {
        (void)tabBar, (void)badge, (void)controller, (void)item;
        return std::nullopt;
    }
};
