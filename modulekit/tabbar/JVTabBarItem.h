#pragma once
// JVTabBarItem: the bar item a JVTabBarController gives each of its tabs.
// A badge set on it (by anyone: the tab service, the tab's own screen) goes
// through the controller first, which may refuse it or hand it to the
// item's custom badge view instead of the bar.
//
// Thread-safety: main thread only.

#include <functional>

#include "platform/uikit/controllers/UITabBarItem.h"

class JVTabBarItem : public UITabBarItem {
    JV_CLASS(JVTabBarItem, UITabBarItem)
public:
    // Decides what happens to a badge set on the item; without one the
    // item shows it itself.
    using BadgeRouter = std::function<void(JVTabBarItem& item, const std::optional<std::string>& badge)>;
    void setBadgeRouter(BadgeRouter router) { m_router = std::move(router); }

    void setBadgeValue(std::optional<std::string> value) override;
    // Shows the badge on the bar, asking no one.
    void showBadgeOnBar(std::optional<std::string> value) { UITabBarItem::setBadgeValue(std::move(value)); }

private:
    BadgeRouter m_router;
};
