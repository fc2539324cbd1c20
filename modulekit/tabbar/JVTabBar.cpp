#include "modulekit/tabbar/JVTabBar.h"

#include <algorithm>

#include "modulekit/tabbar/JVTabBarCustomButton.h"

JV_REGISTER_CLASS(JVTabBar);

void JVTabBar::setCustomButtons(std::vector<std::shared_ptr<JVTabBarCustomButton>> buttons)
{
    for (auto& button : m_customButtons)
        if (button && button->superviewPointer() == this)
            button->removeFromSuperview();
    m_customButtons = std::move(buttons);
    for (auto& button : m_customButtons)
        if (button)
            addSubview(button);
    setNeedsLayout();
}

void JVTabBar::layoutSubviews()
{
    UITabBar::layoutSubviews();
    const auto& system = systemButtons();
    if (!m_itemLayout.empty() && m_itemLayout.size() == system.size()) {
        // Each button centred on its fraction, touching its left neighbour.
        double edge = 0;
        for (std::size_t i = 0; i < system.size(); ++i) {
            double centre = bounds().width() * std::clamp(m_itemLayout[i], 0.0, 1.0);
            CGRect frame = system[i]->frame();
            system[i]->setFrame(CGRect::make(edge, frame.origin.y, 2 * (centre - edge), frame.height()));
            edge = edge + 2 * (centre - edge);
        }
    }
    for (std::size_t i = 0; i < m_customButtons.size() && i < system.size(); ++i) {
        auto& button = m_customButtons[i];
        if (!button)
            continue;
        CGPoint center = system[i]->center();
        CGPoint offset = button->jv_centerOffset();
        button->setCenter({ center.x + offset.x, center.y + offset.y });
        bringSubviewToFront(button.get());
    }
}

std::shared_ptr<UIView> JVTabBar::hitTest(CGPoint point, const UIEvent* event)
{
    if (isHidden() || !isUserInteractionEnabled() || alpha() < 0.01)
        return nullptr;
    // Custom buttons first, even where they stand out of the bar.
    for (auto it = m_customButtons.rbegin(); it != m_customButtons.rend(); ++it)
        if (auto& button = *it; button && button->superviewPointer() == this)
            if (auto hit = button->hitTest(button->convertPoint_fromView(point, this), event))
                return hit;
    return UITabBar::hitTest(point, event);
}
