#pragma once
// The tab style service: a module that may pick the start tab and adjust a
// tab module's items before they are shown. Every method is optional.

#include <memory>
#include <optional>
#include <string>
#include <vector>

class JVTabItemAttribute;

class JVModuleTabBarStyleProtocol {
public:
    static constexpr const char* kProtocolName = "JVModuleTabBarStyleProtocol";
    virtual ~JVModuleTabBarStyleProtocol() = default;

    // The module class whose tab starts selected.
    virtual std::optional<std::string> tabBarModuleForDefaultSelected() { return std::nullopt; }

    virtual bool respondsToTabBarWillLoadModule() const { return false; }
    // May change `items` in place.
    virtual void tabBarWillLoadModule_withAttributes(const std::string& /*moduleClass*/,
        std::vector<std::shared_ptr<JVTabItemAttribute>>& /*items*/)
    {
    }
};
