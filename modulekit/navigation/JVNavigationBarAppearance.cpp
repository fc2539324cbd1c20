/*
 * Supplies the default look of navigation bars and decides which appearance a navigation
 * controller uses. An own appearance is attached to the controller under a private key; lookups
 * try that first and fall back to the one shared object. The four item appearances are built on
 * first read and then kept.
 */
#include "modulekit/navigation/JVNavigationBarAppearance.h"

#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVNavigationBarAppearance);

namespace {

JVNavigationBarItemAppearancePtr makeItemAppearance(CGFloat left, CGFloat right)
{
    auto a = std::make_shared<JVNavigationBarItemAppearance>();
    a->setLeftEdge(left);
    a->setRightEdge(right);
    return a;
}

// Only the address of this constant serves as the key; its value is not read.
const char kOwnAppearanceKey = 0;

} // namespace

JVNavigationBarAppearance::JVNavigationBarAppearance()
    : m_backgroundColor(UIColor::whiteColor())
    , m_separatorColor(UIColor::lightGrayColor()->colorWithAlphaComponent(0.4))
{
}

std::shared_ptr<JVNavigationBarAppearance> JVNavigationBarAppearance::shareAppearance()
{
    // Allocated with new and never deleted, so the shared appearance stays usable while other
    // static objects are destroyed at exit.
    static const auto& shared = *new auto(std::make_shared<JVNavigationBarAppearance>());
    return shared;
}

JVNavigationBarItemAppearancePtr JVNavigationBarAppearance::naviBarBackItem() const
{
    // The default is stored before it is returned, so a caller that changes the result changes
    // what later reads see.
    if (!m_backItem)
        m_backItem = makeItemAppearance(12, 4);
    return m_backItem;
}

JVNavigationBarItemAppearancePtr JVNavigationBarAppearance::naviBarLeftItem() const
{
    if (!m_leftItem)
        m_leftItem = makeItemAppearance(8, 0);
    return m_leftItem;
}

JVNavigationBarItemAppearancePtr JVNavigationBarAppearance::naviBarCenterItem() const
{
    if (!m_centerItem) {
        m_centerItem = makeItemAppearance(4, 4);
        m_centerItem->setTitleFont(UIFont::boldSystemFontOfSize(17));
        auto tint = JV_HexColor(0x22242C);
        m_centerItem->setNormalTintColor(tint);
        // The disabled title uses the same colour as the normal one, at alpha 0.2.
        m_centerItem->setDisableTintColor(tint->colorWithAlphaComponent(0.2));
    }
    return m_centerItem;
}

JVNavigationBarItemAppearancePtr JVNavigationBarAppearance::naviBarRightItem() const
{
    if (!m_rightItem)
        m_rightItem = makeItemAppearance(0, 8);
    return m_rightItem;
}

JVNavigationBarAppearancePtr jv_naviOwnApperance(const UINavigationController& navigationController)
{
    auto own = navigationController.attached<JVNavigationBarAppearancePtr>(&kOwnAppearanceKey);
    return own ? *own : nullptr;
}

std::shared_ptr<const JVNavigationBarAppearance> jv_naviApperance(const UINavigationController& navigationController)
{
    // Returns the attached object itself, not a copy, so later changes to an own appearance are
    // seen on the next lookup.
    if (auto own = jv_naviOwnApperance(navigationController))
        return own;
    return JVNavigationBarAppearance::shareAppearance();
}

void setJv_naviApperance(UINavigationController& navigationController, JVNavigationBarAppearancePtr appearance)
{
    // Storing the shared object as an own one would make jv_naviOwnApperance return it writable,
    // so it is treated like null and the attachment is removed.
    if (!appearance || appearance == JVNavigationBarAppearance::shareAppearance())
        navigationController.removeAttached(&kOwnAppearanceKey);
    else
        navigationController.setAttached(&kOwnAppearanceKey, std::move(appearance));
}
