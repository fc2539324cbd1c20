/*
 * Implements the chained calls by passing each value to the matching setter of the held item and
 * returning the same builder. The item is created with the builder, so a chain can start at once
 * and changes reach the item immediately; there is no final build step. Each call writes a
 * separate attribute, so the order of different calls does not matter, while repeating one
 * replaces its earlier value. If the held item has been set to null, a call drops its value and
 * the chain still goes on.
 */
#include "modulekit/navigation/JVNavigationBarItemMaker.h"

JV_REGISTER_CLASS(JVNavigationBarItemMaker);

// Starts from an item with its own defaults, such as alpha 1, touches enabled and no edges set, so
// a chain needs to name only what differs.
JVNavigationBarItemMaker::JVNavigationBarItemMaker()
    : m_item(std::make_shared<JVNavigationBarItem>())
{
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::titleFont(UIFontPtr v)
{
    // The item can be null only after setItem was given null or a moved-from pointer; the same
    // check guards the methods below. The font is one value shared by the normal, select and
    // disable looks.
    if (m_item)
        m_item->setTitleFont(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::status(unsigned v)
{
    // Replaces the whole state value; it does not add bits to the one already there. To combine
    // states, pass them together: 2 | 4 stores 6, disabled and selected.
    if (m_item)
        m_item->setStatus(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::normalTitle(std::optional<std::string> v)
{
    // Passing std::nullopt clears a title set earlier in the chain, whereas an empty string is
    // stored as a title that is present.
    if (m_item)
        m_item->setNormalTitle(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::normalTitleAttribute(std::optional<NSTextAttributes> v)
{
    // Attributes are kept apart from the title text, so either may be set first, and changing the
    // title later keeps them.
    if (m_item)
        m_item->setNormalTitleAttribute(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::selectTitle(std::optional<std::string> v)
{
    if (m_item)
        m_item->setSelectTitle(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::selectTitleAttribute(std::optional<NSTextAttributes> v)
{
    if (m_item)
        m_item->setSelectTitleAttribute(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::disableTitle(std::optional<std::string> v)
{
    if (m_item)
        m_item->setDisableTitle(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::disableTitleAttribute(std::optional<NSTextAttributes> v)
{
    if (m_item)
        m_item->setDisableTitleAttribute(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::normalImage(UIImagePtr v)
{
    if (m_item)
        m_item->setNormalImage(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::selectImage(UIImagePtr v)
{
    if (m_item)
        m_item->setSelectImage(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::disableImage(UIImagePtr v)
{
    if (m_item)
        m_item->setDisableImage(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::renderingMode(UIImageRenderingMode v)
{
    // One mode serves the item as a whole; there is no separate mode for the select or disable
    // image.
    if (m_item)
        m_item->setRenderingMode(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::normalBackgroundColor(UIColorPtr v)
{
    // Has no visible effect while the normal look also has a background image, because the image
    // takes precedence.
    if (m_item)
        m_item->setNormalBackgroundColor(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::selectBackgroundColor(UIColorPtr v)
{
    if (m_item)
        m_item->setSelectBackgroundColor(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::disableBackgroundColor(UIColorPtr v)
{
    if (m_item)
        m_item->setDisableBackgroundColor(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::normalBackgroundImage(UIImagePtr v)
{
    if (m_item)
        m_item->setNormalBackgroundImage(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::selectBackgroundImage(UIImagePtr v)
{
    if (m_item)
        m_item->setSelectBackgroundImage(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::disableBackgroundImage(UIImagePtr v)
{
    if (m_item)
        m_item->setDisableBackgroundImage(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::normalTintColor(UIColorPtr v)
{
    if (m_item)
        m_item->setNormalTintColor(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::selectTintColor(UIColorPtr v)
{
    // Can be left out when a paler normal tint will do: with none set, the item's getter derives
    // one from the normal tint at alpha 0.6. Passing null brings that derived colour back.
    if (m_item)
        m_item->setSelectTintColor(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::disableTintColor(UIColorPtr v)
{
    if (m_item)
        m_item->setDisableTintColor(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::alpha(CGFloat v)
{
    // Not clamped here. A value of 0 or below hides the button, so it is more than a fade.
    if (m_item)
        m_item->setAlpha(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::size(CGSize v)
{
    // Each dimension is treated on its own: a width of 0 with a height of 30 fits the width to the
    // content and fixes the height at 30.
    if (m_item)
        m_item->setSize(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::labelBreakMode(NSLineBreakMode v)
{
    // The one method here whose name differs from the item's attribute.
    if (m_item)
        m_item->setTitleBreakMode(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::imageContentMode(UIViewContentMode v)
{
    if (m_item)
        m_item->setImageContentMode(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::clipToBounds(bool v)
{
    if (m_item)
        m_item->setClipToBounds(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::titleInsets(UIEdgeInsets v)
{
    if (m_item)
        m_item->setTitleInsets(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::imageInsets(UIEdgeInsets v)
{
    if (m_item)
        m_item->setImageInsets(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::contentInsets(UIEdgeInsets v)
{
    if (m_item)
        m_item->setContentInsets(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::leftEdge(CGFloat v)
{
    // Zero counts as a set value: leftEdge(0) keeps the item at 0 even where the position's
    // default is 16, while leaving the call out takes the 16.
    if (m_item)
        m_item->setLeftEdge(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::rightEdge(CGFloat v)
{
    if (m_item)
        m_item->setRightEdge(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::offset(UIOffset v)
{
    if (m_item)
        m_item->setOffset(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::userInteractionEnabled(bool v)
{
    if (m_item)
        m_item->setUserInteractionEnabled(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::hitExtend(UIEdgeInsets v)
{
    // As with the edges, passing zero insets is a choice of its own and stops the position's
    // default from being used.
    if (m_item)
        m_item->setHitExtend(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::target(const std::shared_ptr<NSObject>& v)
{
    // The item keeps only a weak reference, so the caller must keep the target alive elsewhere.
    // Once it is gone, respondsToAction() turns false.
    if (m_item)
        m_item->setTarget(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::action(JVNavigationBarItemAction v)
{
    // Needs a live target as well, even if the function ignores it. The item owns this function,
    // so one that captures the item's own shared pointer keeps the item alive in a cycle; use the
    // item passed as the argument instead.
    if (m_item)
        m_item->setAction(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::tag(long v)
{
    if (m_item)
        m_item->setTag(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::isAccessibilityElement(bool v)
{
    // Items start as accessibility elements, so this call matters mainly for passing false.
    if (m_item)
        m_item->setIsAccessibilityElement(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::accessibilityIdentifier(std::string v)
{
    if (m_item)
        m_item->setAccessibilityIdentifier(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::accessibilityTraits(std::uint64_t v)
{
    // Overwrites the whole mask, so combine several traits into one value before the call.
    if (m_item)
        m_item->setAccessibilityTraits(v);
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::accessibilityLabel(std::string v)
{
    if (m_item)
        m_item->setAccessibilityLabel(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::accessibilityHint(std::string v)
{
    if (m_item)
        m_item->setAccessibilityHint(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::accessibilityValue(std::string v)
{
    if (m_item)
        m_item->setAccessibilityValue(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::decorateView(std::shared_ptr<UIView> v)
{
    // The item shares ownership of the view, and copy() passes on the same view, not a second one.
    if (m_item)
        m_item->setDecorateView(std::move(v));
    return *this;
}

JVNavigationBarItemMaker& JVNavigationBarItemMaker::decorateLocation(CGPoint v)
{
    // Fractions of the button, not points: on a 40 by 30 button, (0.5, 1) centres the decoration
    // at (20, 30). The default (1, 0) is the top right corner.
    if (m_item)
        m_item->setDecorateLocation(v);
    return *this;
}
