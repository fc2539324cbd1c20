/*
 * Reports a guide's solved rectangle in its owning view's coordinates and gives it a printable
 * name.
 */
#include "platform/uikit/constraints/UILayoutGuide.h"

#include "platform/uikit/view/UIView.h"

JV_REGISTER_CLASS(UILayoutGuide);

UILayoutGuide::UILayoutGuide() { nameLayoutVariables("guide"); }

CGRect UILayoutGuide::layoutFrame() const
{
    if (!m_owner)
        return {};
    const auto& mine = layoutVariables();
    const auto& owner = m_owner->layoutVariables();
    CGRect b = m_owner->bounds();
    // Both positions are solved in one shared space, so subtracting gives the offset: guide x 30,
    // owner x 10, bounds origin 5 yields 25.
    return CGRect::make(mine.x.value() - owner.x.value() + b.origin.x, mine.y.value() - owner.y.value() + b.origin.y,
        mine.width.value(), mine.height.value());
}

std::string UILayoutGuide::layoutItemName() const
{
    std::string owner = m_owner ? m_owner->layoutItemName() : std::string("nil");
    return (m_safeArea ? "safeArea(" : "guide(") + (m_identifier.empty() ? owner : m_identifier) + ")";
}
