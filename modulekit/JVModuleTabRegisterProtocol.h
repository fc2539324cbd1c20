#pragma once
// A module that shows one or more tabs. Every load asks again, so the module
// hands over fresh items (and fresh view controllers) each time. The hooks
// hear of the module's own tabs only; a question left unanswered (nullopt)
// keeps the tab service's answer.

#include <memory>
#include <optional>
#include <string>
#include <vector>

class JVTabItemAttribute;
class UIViewController;

class JVModuleTabRegisterProtocol {
public:
    static constexpr const char* kProtocolName = "JVModuleTabRegisterProtocol";
    using Controller = std::shared_ptr<UIViewController>;
    using Item = std::shared_ptr<JVTabItemAttribute>;

    virtual ~JVModuleTabRegisterProtocol() = default;
    virtual std::optional<std::vector<std::shared_ptr<JVTabItemAttribute>>> registModuleTabItems()
    {
        return std::nullopt;
    }

    virtual void tabBarWillAdd_withItemAttribute(const Controller& controller, const Item& item) { (void)controller, (void)item; }
    virtual std::optional<bool> tabBarCanSelect_withItemAttribute(const Controller& controller, const Item& item)
    {
        (void)controller, (void)item;
        return std::nullopt;
    }
    virtual std::optional<bool> tabBarShouldShow_withItemAttribute(const Controller& controller, const Item& item)
    {
        (void)controller, (void)item;
        return std::nullopt;
    }
    virtual void tabBarDidSelect_withItemAttribute(const Controller& controller, const Item& item) { (void)controller, (void)item; }
    virtual void tabBarDidUnselect_withItemAttribute(const Controller& controller, const Item& item) { (void)controller, (void)item; }
    virtual std::optional<bool> tabBarShouldSetBadge_withItemAttribute(const std::optional<std::string>& badge, const Item& item)
    {
        (void)badge, (void)item;
        return std::nullopt;
    }
};
