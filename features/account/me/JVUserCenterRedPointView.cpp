/*
 * Draws the tab's dot and switches it by the words "show" and "hidden".
 */
#include "features/account/me/JVUserCenterRedPointView.h"

#include "platform/uikit/graphics/UIColor.h"

JVUserCenterRedPointView::JVUserCenterRedPointView(const CGRect& frame)
    : UIView(frame)
{
    setClipsToBounds(true);
    // Half of the default 8-point side, which makes the square a circle.
    layer()->setCornerRadius(4);
    setBackgroundColor(UIColor::colorWithHex(0xFE3824));
    setHidden(true);
    // What a journey checks after the message centre is left.
    setAccessibilityIdentifier("tab_me_dot");
}

void JVUserCenterRedPointView::jv_setBadgeValue(const std::optional<std::string>& badge,
    const std::shared_ptr<JVTabItemAttribute>&)
{
    // An empty optional equals neither word, so the dot stays unchanged.
    if (badge == "show")
        setHidden(false);
    else if (badge == "hidden")
        setHidden(true);
}
