/*
 * Stores the values that bar items share and, after each change made here, tells the observing
 * bar, which therefore reads the new value. Setting an equal value notifies too.
 */
#include "platform/uikit/controllers/UIBarItem.h"

JV_REGISTER_CLASS(UIBarItem);

void UIBarItem::setTitle(std::optional<std::string> title)
{
    m_title = std::move(title);
    changed();
}

void UIBarItem::setImage(UIImagePtr image)
{
    m_image = std::move(image);
    changed();
}

void UIBarItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    changed();
}

void UIBarItem::setImageInsets(UIEdgeInsets insets)
{
    m_imageInsets = insets;
    changed();
}

void UIBarItem::setAccessibilityIdentifier(std::string identifier)
{
    m_accessibilityIdentifier = std::move(identifier);
    changed();
}

void UIBarItem::setTitleTextAttributes(std::optional<NSTextAttributes> attributes, unsigned state)
{
    // Passing nothing removes the state's own entry, so lookups for it fall back to the normal
    // attributes.
    if (attributes)
        m_attributes[state] = *attributes;
    else
        m_attributes.erase(state);
    changed();
}

std::optional<NSTextAttributes> UIBarItem::titleTextAttributesForState(unsigned state) const
{
    if (auto it = m_attributes.find(state); it != m_attributes.end())
        return it->second;
    // State 0 is the normal state; if it has no entry either, the caller gets nullopt and picks
    // its own defaults.
    if (auto it = m_attributes.find(0); it != m_attributes.end())
        return it->second;
    return std::nullopt;
}
