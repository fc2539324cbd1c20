/*
 * Passes a badge to the router if set, otherwise to the bar.
 */
#include "modulekit/tabbar/JVTabBarItem.h"

JV_REGISTER_CLASS(JVTabBarItem);

void JVTabBarItem::setBadgeValue(std::optional<std::string> value)
{
    if (m_router)
        m_router(*this, value);
    else
        showBadgeOnBar(std::move(value));
}
