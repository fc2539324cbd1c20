/*
 * Declares a fluent interface over one shared JVNavigationBarItem, which the constructor creates
 * and item() hands back. The methods return a reference to the builder itself, so a chain works on
 * a single object and must not outlive it. The item is separate: whoever copies its pointer keeps
 * it alive after the builder is gone. Values take effect on the item as they are called, so code
 * that already holds the item sees a half-finished chain.
 */
#pragma once
// JVNavigationBarItemMaker: the chained builder behind
// JVNavigationBarItem::itemWithMaker. Each call stores one attribute on
// the item under construction and returns the builder; a later call of
// the same attribute wins.
//
//   auto item = JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker& make) {
//       make.normalImage(UIImage::imageNamed("home_add")).rightEdge(8).accessibilityLabel("Add");
//   });
//
// No builder exists for the custom view or the kit-internal attributes.
// Main thread only.

#include <memory>

#include "modulekit/navigation/JVNavigationBarItem.h"

// Names its methods after the attributes, without a "set" prefix, and offers no getters for them:
// read a value back through item().
class JVNavigationBarItemMaker : public NSObject {
    JV_CLASS(JVNavigationBarItemMaker, NSObject)
public:
    JVNavigationBarItemMaker();

    // Returns a reference to the builder's own pointer, so setItem changes what it refers to and
    // it ends with the builder. Copy the pointer to keep the item.
    const JVNavigationBarItemPtr& item() const { return m_item; }
    // Points the chain at another item without carrying over what was set on the old one. Given an
    // item that is already handed out by a bar, later calls go through its normal setters and so
    // can lead to a refresh. Null is accepted and turns later calls into no-ops.
    void setItem(JVNavigationBarItemPtr item) { m_item = std::move(item); }

    JVNavigationBarItemMaker& titleFont(UIFontPtr v);
    JVNavigationBarItemMaker& status(unsigned v);
    JVNavigationBarItemMaker& normalTitle(std::optional<std::string> v);
    JVNavigationBarItemMaker& normalTitleAttribute(std::optional<NSTextAttributes> v);
    JVNavigationBarItemMaker& selectTitle(std::optional<std::string> v);
    JVNavigationBarItemMaker& selectTitleAttribute(std::optional<NSTextAttributes> v);
    JVNavigationBarItemMaker& disableTitle(std::optional<std::string> v);
    JVNavigationBarItemMaker& disableTitleAttribute(std::optional<NSTextAttributes> v);
    JVNavigationBarItemMaker& normalImage(UIImagePtr v);
    JVNavigationBarItemMaker& selectImage(UIImagePtr v);
    JVNavigationBarItemMaker& disableImage(UIImagePtr v);
    JVNavigationBarItemMaker& renderingMode(UIImageRenderingMode v);
    JVNavigationBarItemMaker& normalBackgroundColor(UIColorPtr v);
    JVNavigationBarItemMaker& selectBackgroundColor(UIColorPtr v);
    JVNavigationBarItemMaker& disableBackgroundColor(UIColorPtr v);
    JVNavigationBarItemMaker& normalBackgroundImage(UIImagePtr v);
    JVNavigationBarItemMaker& selectBackgroundImage(UIImagePtr v);
    JVNavigationBarItemMaker& disableBackgroundImage(UIImagePtr v);
    JVNavigationBarItemMaker& normalTintColor(UIColorPtr v);
    JVNavigationBarItemMaker& selectTintColor(UIColorPtr v);
    JVNavigationBarItemMaker& disableTintColor(UIColorPtr v);
    JVNavigationBarItemMaker& alpha(CGFloat v);
    JVNavigationBarItemMaker& size(CGSize v);
    // Sets the item's titleBreakMode.
    JVNavigationBarItemMaker& labelBreakMode(NSLineBreakMode v);
    JVNavigationBarItemMaker& imageContentMode(UIViewContentMode v);
    JVNavigationBarItemMaker& clipToBounds(bool v);
    JVNavigationBarItemMaker& titleInsets(UIEdgeInsets v);
    JVNavigationBarItemMaker& imageInsets(UIEdgeInsets v);
    // These insets, the edges and hitExtend are optional on the item but plain values here, so the
    // builder can set them but cannot return them to unset. Use the item's own setters with
    // std::nullopt for that.
    JVNavigationBarItemMaker& contentInsets(UIEdgeInsets v);
    JVNavigationBarItemMaker& leftEdge(CGFloat v);
    JVNavigationBarItemMaker& rightEdge(CGFloat v);
    JVNavigationBarItemMaker& offset(UIOffset v);
    JVNavigationBarItemMaker& userInteractionEnabled(bool v);
    JVNavigationBarItemMaker& hitExtend(UIEdgeInsets v);
    JVNavigationBarItemMaker& target(const std::shared_ptr<NSObject>& v);
    // Takes a function that receives the target as an NSObject. To bind a member function without
    // a cast, use setTargetAction on the item.
    JVNavigationBarItemMaker& action(JVNavigationBarItemAction v);
    JVNavigationBarItemMaker& tag(long v);
    JVNavigationBarItemMaker& isAccessibilityElement(bool v);
    JVNavigationBarItemMaker& accessibilityIdentifier(std::string v);
    JVNavigationBarItemMaker& accessibilityTraits(std::uint64_t v);
    JVNavigationBarItemMaker& accessibilityLabel(std::string v);
    JVNavigationBarItemMaker& accessibilityHint(std::string v);
    JVNavigationBarItemMaker& accessibilityValue(std::string v);
    JVNavigationBarItemMaker& decorateView(std::shared_ptr<UIView> v);
    JVNavigationBarItemMaker& decorateLocation(CGPoint v);

private:
    // Shared, not exclusive: other holders may change the same item while the builder is in use.
    JVNavigationBarItemPtr m_item;
};
