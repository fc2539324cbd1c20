#pragma once
// JVNavigationBarItem: one button of a screen's navigation bar, as a plain
// value: its title, image, colours and background in the normal, select
// and disable looks, its geometry on the bar, its tap target and action,
// an optional decoration over it (a red dot, say) and its accessibility
// values. It owns no view: the bar makes one and notes it weakly in
// barItemView().
//
//   auto save = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
//       make.normalTitle("Save").normalTintColor(JV_HexColor(0x2374CC)).rightEdge(12);
//   });
//   save->setTargetAction(self, &SettingsViewController::save);
//   setJv_topBarRightItem(*self, save);
//
// Edges, content insets and the hit extension may be left unset
// (std::nullopt); unset values are filled from the bar position's
// appearance when the bar shows the item (_mergeWithAppearance).
//
// Items handed out by a top screen's bar getters point to the same item
// but keep a JVNavigationBarItemProxy alive: a change made through any
// setter while such a proxy lives refreshes that bar position once the
// last holder lets go (see JVNavigationBarItemProxy).
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/controllers/UIBarItem.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/geometry/UIEdgeInsets.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/text/NSParagraphStyle.h"
#include "platform/uikit/view/UIView.h"

class JVNavigationBarItem;
class JVNavigationBarItemAppearance;
class JVNavigationBarItemMaker;
class JVNavigationBarItemProxy;
class UIBarButtonItem;

using JVNavigationBarItemPtr = std::shared_ptr<JVNavigationBarItem>;
// The tap action: runs with the (live) target and the tapped item.
using JVNavigationBarItemAction = std::function<void(NSObject& target, JVNavigationBarItem& item)>;

class JVNavigationBarItem : public NSObject {
    JV_CLASS(JVNavigationBarItem, NSObject)
public:
    JVNavigationBarItem() = default;
    ~JVNavigationBarItem() override;

    // Factories.
    // An item titled `title` (no title for nullopt).
    static JVNavigationBarItemPtr itemWithTitle(std::optional<std::string> title);
    static JVNavigationBarItemPtr itemWithImage(UIImagePtr image);
    // Null for a null view.
    static JVNavigationBarItemPtr itemWithCustomView(std::shared_ptr<UIView> view);
    // Null for a null item. The item keeps the system item alive so its
    // action can still run.
    static JVNavigationBarItemPtr itemWithUIBarButtonItem(const std::shared_ptr<UIBarButtonItem>& barButtonItem);
    // Runs `make` once on a new builder; null for an empty function.
    static JVNavigationBarItemPtr itemWithMaker(const std::function<void(JVNavigationBarItemMaker&)>& make);
    // The one eraser item: declared at a position it leaves that position
    // empty, suppressing the default (back button, title) too.
    static JVNavigationBarItemPtr eraserItem();
    // A new default back item: template chevron image, "Back" label.
    static JVNavigationBarItemPtr backItem();
    // A new default cancel item: the app's "cancel" text as title and label, left edge 16.
    static JVNavigationBarItemPtr cancelItem();
    // A new centre title item that takes no touches.
    static JVNavigationBarItemPtr centerItem(std::optional<std::string> title);

    // Kit-internal state; changing it never asks for a bar refresh.
    bool isEraserItem() const { return m_isEraserItem; }
    void setIsEraserItem(bool v) { m_isEraserItem = v; }
    std::shared_ptr<UIView> barItemView() const { return m_barItemView.lock(); }
    void setBarItemView(const std::shared_ptr<UIView>& view) { m_barItemView = view; }
    std::shared_ptr<UIView> currentNaviBarItemView() const { return barItemView(); }
    std::shared_ptr<JVNavigationBarItemProxy> proxy() const { return m_proxy.lock(); }
    void setProxy(const std::shared_ptr<JVNavigationBarItemProxy>& proxy) { m_proxy = proxy; }

    std::shared_ptr<UIView> customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<UIView> v) { assign(m_customView, std::move(v)); }
    // A UIControlState: 0 normal, 1 highlighted, 2 disabled, 4 selected.
    unsigned status() const { return m_status; }
    void setStatus(unsigned v) { assign(m_status, v); }
    UIFontPtr titleFont() const { return m_titleFont; }
    void setTitleFont(UIFontPtr v) { assign(m_titleFont, std::move(v)); }

    // A look's title is drawn with its attributes when they are set.
    const std::optional<std::string>& normalTitle() const { return m_normalTitle; }
    void setNormalTitle(std::optional<std::string> v) { assign(m_normalTitle, std::move(v)); }
    const std::optional<NSTextAttributes>& normalTitleAttribute() const { return m_normalTitleAttribute; }
    void setNormalTitleAttribute(std::optional<NSTextAttributes> v) { assign(m_normalTitleAttribute, std::move(v)); }
    const std::optional<std::string>& selectTitle() const { return m_selectTitle; }
    void setSelectTitle(std::optional<std::string> v) { assign(m_selectTitle, std::move(v)); }
    const std::optional<NSTextAttributes>& selectTitleAttribute() const { return m_selectTitleAttribute; }
    void setSelectTitleAttribute(std::optional<NSTextAttributes> v) { assign(m_selectTitleAttribute, std::move(v)); }
    const std::optional<std::string>& disableTitle() const { return m_disableTitle; }
    void setDisableTitle(std::optional<std::string> v) { assign(m_disableTitle, std::move(v)); }
    const std::optional<NSTextAttributes>& disableTitleAttribute() const { return m_disableTitleAttribute; }
    void setDisableTitleAttribute(std::optional<NSTextAttributes> v) { assign(m_disableTitleAttribute, std::move(v)); }

    UIImagePtr normalImage() const { return m_normalImage; }
    void setNormalImage(UIImagePtr v) { assign(m_normalImage, std::move(v)); }
    UIImagePtr selectImage() const { return m_selectImage; }
    void setSelectImage(UIImagePtr v) { assign(m_selectImage, std::move(v)); }
    UIImagePtr disableImage() const { return m_disableImage; }
    void setDisableImage(UIImagePtr v) { assign(m_disableImage, std::move(v)); }
    UIImageRenderingMode renderingMode() const { return m_renderingMode; }
    void setRenderingMode(UIImageRenderingMode v) { assign(m_renderingMode, v); }

    // Used when the look has no background image.
    UIColorPtr normalBackgroundColor() const { return m_normalBackgroundColor; }
    void setNormalBackgroundColor(UIColorPtr v) { assign(m_normalBackgroundColor, std::move(v)); }
    UIColorPtr selectBackgroundColor() const { return m_selectBackgroundColor; }
    void setSelectBackgroundColor(UIColorPtr v) { assign(m_selectBackgroundColor, std::move(v)); }
    UIColorPtr disableBackgroundColor() const { return m_disableBackgroundColor; }
    void setDisableBackgroundColor(UIColorPtr v) { assign(m_disableBackgroundColor, std::move(v)); }
    UIImagePtr normalBackgroundImage() const { return m_normalBackgroundImage; }
    void setNormalBackgroundImage(UIImagePtr v) { assign(m_normalBackgroundImage, std::move(v)); }
    UIImagePtr selectBackgroundImage() const { return m_selectBackgroundImage; }
    void setSelectBackgroundImage(UIImagePtr v) { assign(m_selectBackgroundImage, std::move(v)); }
    UIImagePtr disableBackgroundImage() const { return m_disableBackgroundImage; }
    void setDisableBackgroundImage(UIImagePtr v) { assign(m_disableBackgroundImage, std::move(v)); }

    UIColorPtr normalTintColor() const { return m_normalTintColor; }
    void setNormalTintColor(UIColorPtr v) { assign(m_normalTintColor, std::move(v)); }
    // The select tint set, else the normal tint at alpha 0.6, else null.
    UIColorPtr selectTintColor() const;
    void setSelectTintColor(UIColorPtr v) { assign(m_selectTintColor, std::move(v)); }
    UIColorPtr disableTintColor() const { return m_disableTintColor; }
    void setDisableTintColor(UIColorPtr v) { assign(m_disableTintColor, std::move(v)); }

    // The button is hidden at 0 or below.
    CGFloat alpha() const { return m_alpha; }
    void setAlpha(CGFloat v) { assign(m_alpha, v); }
    // 0 or the largest double in a dimension fits that dimension to content.
    CGSize size() const { return m_size; }
    void setSize(CGSize v) { assign(m_size, v); }
    NSLineBreakMode titleBreakMode() const { return m_titleBreakMode; }
    void setTitleBreakMode(NSLineBreakMode v) { assign(m_titleBreakMode, v); }
    UIViewContentMode imageContentMode() const { return m_imageContentMode; }
    void setImageContentMode(UIViewContentMode v) { assign(m_imageContentMode, v); }
    bool clipToBounds() const { return m_clipToBounds; }
    void setClipToBounds(bool v) { assign(m_clipToBounds, v); }
    UIEdgeInsets titleInsets() const { return m_titleInsets; }
    void setTitleInsets(UIEdgeInsets v) { assign(m_titleInsets, v); }
    UIEdgeInsets imageInsets() const { return m_imageInsets; }
    void setImageInsets(UIEdgeInsets v) { assign(m_imageInsets, v); }
    // Unset counts as zero.
    const std::optional<UIEdgeInsets>& contentInsets() const { return m_contentInsets; }
    void setContentInsets(std::optional<UIEdgeInsets> v) { assign(m_contentInsets, v); }
    // Space before and after the item on the bar; unset takes the position's default.
    const std::optional<CGFloat>& leftEdge() const { return m_leftEdge; }
    void setLeftEdge(std::optional<CGFloat> v) { assign(m_leftEdge, v); }
    const std::optional<CGFloat>& rightEdge() const { return m_rightEdge; }
    void setRightEdge(std::optional<CGFloat> v) { assign(m_rightEdge, v); }
    UIOffset offset() const { return m_offset; }
    void setOffset(UIOffset v) { assign(m_offset, v); }
    bool userInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool v) { assign(m_userInteractionEnabled, v); }
    // How far touches reach beyond the button; unset takes the position's default.
    const std::optional<UIEdgeInsets>& hitExtend() const { return m_hitExtend; }
    void setHitExtend(std::optional<UIEdgeInsets> v) { assign(m_hitExtend, v); }

    // Tap target (held weakly) and action.
    std::shared_ptr<NSObject> target() const { return m_target.lock(); }
    void setTarget(const std::shared_ptr<NSObject>& v) { assign(m_target, std::weak_ptr<NSObject>(v)); }
    const JVNavigationBarItemAction& action() const { return m_action; }
    void setAction(JVNavigationBarItemAction v) { assign(m_action, std::move(v)); }
    template<class T> void setTargetAction(const std::shared_ptr<T>& target, void (T::*method)(JVNavigationBarItem&))
    {
        setTarget(target);
        setAction([method](NSObject& t, JVNavigationBarItem& item) { (static_cast<T&>(t).*method)(item); });
    }
    // True when the target is alive and an action is set.
    bool respondsToAction() const { return m_action && !m_target.expired(); }
    // Runs the action on the target; false when there is none to run.
    bool performAction();

    std::shared_ptr<UIView> decorateView() const { return m_decorateView; }
    void setDecorateView(std::shared_ptr<UIView> v) { assign(m_decorateView, std::move(v)); }
    // The decoration's centre as fractions of the button's width and height.
    CGPoint decorateLocation() const { return m_decorateLocation; }
    void setDecorateLocation(CGPoint v) { assign(m_decorateLocation, v); }
    long tag() const { return m_tag; }
    void setTag(long v) { assign(m_tag, v); }

    // Accessibility, handed to the view the bar makes.
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string v) { assign(m_accessibilityIdentifier, std::move(v)); }
    const std::string& accessibilityLabel() const { return m_accessibilityLabel; }
    void setAccessibilityLabel(std::string v) { assign(m_accessibilityLabel, std::move(v)); }
    const std::string& accessibilityHint() const { return m_accessibilityHint; }
    void setAccessibilityHint(std::string v) { assign(m_accessibilityHint, std::move(v)); }
    const std::string& accessibilityValue() const { return m_accessibilityValue; }
    void setAccessibilityValue(std::string v) { assign(m_accessibilityValue, std::move(v)); }
    std::uint64_t accessibilityTraits() const { return m_accessibilityTraits; }
    void setAccessibilityTraits(std::uint64_t v) { assign(m_accessibilityTraits, v); }
    bool isAccessibilityElement() const { return m_isAccessibilityElement; }
    void setIsAccessibilityElement(bool v) { assign(m_isAccessibilityElement, v); }

    // A new item with every attribute; views and target are shared, bar
    // view and proxy are not copied, the select tint is copied as set.
    JVNavigationBarItemPtr copy() const;
    void copyToItem(JVNavigationBarItem& item) const;
    // Identity: true only for this very item (a handed-out pointer of it too).
    bool isEqual(const JVNavigationBarItem* other) const { return other == this; }
    bool isEqual(const JVNavigationBarItemPtr& other) const { return other.get() == this; }

    // Fills what is unset from the position's appearance; returns this item.
    JVNavigationBarItem& _mergeWithAppearance(const JVNavigationBarItemAppearance& appearance);

    std::string description() const override;

private:
    template<class F, class V> void assign(F& field, V&& value)
    {
        field = std::forward<V>(value);
        markProxyForRefresh();
    }
    void markProxyForRefresh();

    bool m_isEraserItem { false };
    std::weak_ptr<UIView> m_barItemView;
    std::weak_ptr<JVNavigationBarItemProxy> m_proxy;
    std::shared_ptr<UIView> m_customView;
    unsigned m_status { UIControlStateNormal };
    UIFontPtr m_titleFont;
    std::optional<std::string> m_normalTitle;
    std::optional<NSTextAttributes> m_normalTitleAttribute;
    std::optional<std::string> m_selectTitle;
    std::optional<NSTextAttributes> m_selectTitleAttribute;
    std::optional<std::string> m_disableTitle;
    std::optional<NSTextAttributes> m_disableTitleAttribute;
    UIImagePtr m_normalImage;
    UIImagePtr m_selectImage;
    UIImagePtr m_disableImage;
    UIImageRenderingMode m_renderingMode { UIImageRenderingMode::Automatic };
    UIColorPtr m_normalBackgroundColor;
    UIColorPtr m_selectBackgroundColor;
    UIColorPtr m_disableBackgroundColor;
    UIImagePtr m_normalBackgroundImage;
    UIImagePtr m_selectBackgroundImage;
    UIImagePtr m_disableBackgroundImage;
    UIColorPtr m_normalTintColor;
    UIColorPtr m_selectTintColor;
    UIColorPtr m_disableTintColor;
    CGFloat m_alpha { 1 };
    CGSize m_size;
    NSLineBreakMode m_titleBreakMode { NSLineBreakMode::ByTruncatingTail };
    UIViewContentMode m_imageContentMode { UIViewContentMode::ScaleToFill };
    bool m_clipToBounds { false };
    UIEdgeInsets m_titleInsets;
    UIEdgeInsets m_imageInsets;
    std::optional<UIEdgeInsets> m_contentInsets;
    std::optional<CGFloat> m_leftEdge;
    std::optional<CGFloat> m_rightEdge;
    UIOffset m_offset;
    bool m_userInteractionEnabled { true };
    std::optional<UIEdgeInsets> m_hitExtend;
    std::weak_ptr<NSObject> m_target;
    JVNavigationBarItemAction m_action;
    std::shared_ptr<UIView> m_decorateView;
    CGPoint m_decorateLocation { 1, 0 };
    long m_tag { 0 };
    std::string m_accessibilityIdentifier;
    std::string m_accessibilityLabel;
    std::string m_accessibilityHint;
    std::string m_accessibilityValue;
    std::uint64_t m_accessibilityTraits { 0 };
    bool m_isAccessibilityElement { true };
};
