#pragma once
// A view a tab item brings to show its badge in place of the system one.
// The tab bar controller hands it each new badge when it answers.

#include <memory>
#include <optional>
#include <string>

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/geometry/CGRect.h"

class JVTabItemAttribute;

class JVTabBarCustomBadgeProtocol {
public:
    virtual ~JVTabBarCustomBadgeProtocol() = default;
    virtual bool respondsToSetBadgeValue() const { return false; }
    // Where the badge's top-left corner sits: fractions of the system tab
    // button's width and height, then points added.
    virtual CGPoint originLocation() const { return { 0.5, 0 }; }
    virtual CGSize offset() const { return { 5, 5 }; }
    // nullopt: no badge.
    virtual void jv_setBadgeValue(const std::optional<std::string>& badge, const std::shared_ptr<JVTabItemAttribute>& item)
    {
        (void)badge, (void)item;
    }
};
