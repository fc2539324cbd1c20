/*
 * Stores one tab item's values; each setter here puts the new value in place first and then
 * reports it through the inherited changed(). Default title attributes live apart from the items,
 * in one process-wide map keyed by state, and changing them notifies no item.
 */
#include "platform/uikit/controllers/UITabBarItem.h"

#include <map>

JV_REGISTER_CLASS(UITabBarItem);

namespace {

std::map<unsigned, NSTextAttributes>& defaults()
{
    static std::map<unsigned, NSTextAttributes> d;
    return d;
}

} // namespace

UITabBarItem::UITabBarItem(std::optional<std::string> title, UIImagePtr image, UIImagePtr selectedImage)
    : m_selectedImage(std::move(selectedImage))
{
    UIBarItem::setTitle(std::move(title));
    UIBarItem::setImage(std::move(image));
}

void UITabBarItem::setSelectedImage(UIImagePtr image)
{
    m_selectedImage = std::move(image);
    changed();
}

void UITabBarItem::setBadgeValue(std::optional<std::string> value)
{
    m_badgeValue = std::move(value);
    changed();
}

void UITabBarItem::setBadgeColor(UIColorPtr color)
{
    m_badgeColor = std::move(color);
    changed();
}

void UITabBarItem::setTitlePositionAdjustment(UIOffset offset)
{
    m_titleOffset = offset;
    changed();
}

void UITabBarItem::setDefaultTitleTextAttributes(std::optional<NSTextAttributes> attributes, unsigned state)
{
    // Nullopt removes the entry, so a later lookup for that state answers nullopt rather than
    // empty attributes.
    if (attributes)
        defaults()[state] = *attributes;
    else
        defaults().erase(state);
}

std::optional<NSTextAttributes> UITabBarItem::defaultTitleTextAttributes(unsigned state)
{
    if (auto it = defaults().find(state); it != defaults().end())
        return it->second;
    return std::nullopt;
}
