#pragma once
// The tab style service: a module that may pick the start tab, adjust a tab
// module's items before they are shown, and have the last word on the tab
// bar's questions. Every method is optional; nullopt is "not answered".
// The "will add", "did select" and "did unselect" hooks answer whether the
// tab's module is told as well (false keeps it out).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/text/NSAttributedString.h"

class JVTabItemAttribute;
class UIViewController;

class JVModuleTabBarStyleProtocol {
public:
    static constexpr const char* kProtocolName = "JVModuleTabBarStyleProtocol";
    using Controller = std::shared_ptr<UIViewController>;
    using Item = std::shared_ptr<JVTabItemAttribute>;

    virtual ~JVModuleTabBarStyleProtocol() = default;

    // The module class whose tab starts selected.
    virtual std::optional<std::string> tabBarModuleForDefaultSelected() { return std::nullopt; }

    virtual bool respondsToTabBarWillLoadModule() const { return false; }
    // May change `items` in place.
    virtual void tabBarWillLoadModule_withAttributes(const std::string& /*moduleClass*/,
        std::vector<std::shared_ptr<JVTabItemAttribute>>& /*items*/)
    {
    }

    virtual bool respondsToTabBarItemTitleAttributes() const { return false; }
    // State 0 (normal) or 4 (selected); `native` is the tab service's answer.
    virtual std::optional<NSTextAttributes> tabBarItemTitleAttributesForState_withNativeResult(unsigned state,
        const std::optional<NSTextAttributes>& native)
    {
        (void)state;
        return native;
    }

    virtual std::optional<bool> tabBarWillAdd_withItemAttribute(const Controller& controller, const Item& item)
    {
        (void)controller, (void)item;
        return std::nullopt;
    }
    virtual std::optional<bool> tabBarCanSelect_withItemAttribute_nativeResult(const Controller& controller, const Item& item,
        bool native)
    {
        (void)controller, (void)item, (void)native;
        return std::nullopt;
    }
    virtual std::optional<bool> tabBarShouldShow_withItemAttribute_nativeResult(const Controller& controller, const Item& item,
        bool native)
    {
        (void)controller, (void)item, (void)native;
        return std::nullopt;
    }
    virtual std::optional<bool> tabBarDidSelect_withItemAttribute(const Controller& controller, const Item& item)
    {
        (void)controller, (void)item;
        return std::nullopt;
    }
    virtual std::optional<bool> tabBarDidUnselect_withItemAttribute(const Controller& controller, const Item& item)
    {
        (void)controller, (void)item;
        return std::nullopt;
    }
    virtual std::optional<bool> tabBarShouldSetBadge_withItemAttribute_nativeResult(const std::optional<std::string>& badge,
        const Item& item, bool native)
    {
        (void)badge, (void)item, (void)native;
        return std::nullopt;
    }
    // Declared for style modules that keep it; nothing sends it.
    virtual void tabBarDidLoad() {}
};
