#pragma once
// A view a tab item brings to show its badge in place of the system one.
// The tab bar controller hands it each new badge when it answers.

#include <memory>
#include <optional>
#include <string>

class JVTabItemAttribute;

class JVTabBarCustomBadgeProtocol {
public:
    virtual ~JVTabBarCustomBadgeProtocol() = default;
    virtual bool respondsToSetBadgeValue() const { return false; }
    // nullopt: no badge.
    virtual void jv_setBadgeValue(const std::optional<std::string>& badge, const std::shared_ptr<JVTabItemAttribute>& item)
    {
        (void)badge, (void)item;
    }
};
