/*
 * Builds navigation bar items from titles, images, views, system bar items or a maker callback,
 * and copies, merges and triggers them. An item starts with only the values its source gave;
 * _mergeWithAppearance later fills the gaps from an appearance, so an item's own settings win. The
 * action runs against a weakly held target, so something else must keep that target alive. An item
 * also holds its proxy weakly and flags it for refresh when it is overwritten by a copy.
 */
#include "modulekit/navigation/JVNavigationBarItem.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemAppearance.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/JVNavigationBarItemProxy.h"
#include "platform/uikit/controllers/UIBarButtonItem.h"

JV_REGISTER_CLASS(JVNavigationBarItem);

namespace {

// The converted system item lives as long as the item, so its action
// (the item's weak target) can still run.
const char kBarButtonItemKey = 0;

} // namespace

JVNavigationBarItem::~JVNavigationBarItem() = default;

// A missing title is accepted and gives an item without one, unlike the view and bar item
// factories, which return null for null input.
JVNavigationBarItemPtr JVNavigationBarItem::itemWithTitle(std::optional<std::string> title)
{
    auto item = std::make_shared<JVNavigationBarItem>();
    item->m_normalTitle = std::move(title);
    return item;
}

JVNavigationBarItemPtr JVNavigationBarItem::itemWithImage(UIImagePtr image)
{
    auto item = std::make_shared<JVNavigationBarItem>();
    item->m_normalImage = std::move(image);
    return item;
}

JVNavigationBarItemPtr JVNavigationBarItem::itemWithCustomView(std::shared_ptr<UIView> view)
{
    if (!view)
        return nullptr;
    auto item = std::make_shared<JVNavigationBarItem>();
    item->m_customView = std::move(view);
    return item;
}

JVNavigationBarItemPtr JVNavigationBarItem::itemWithUIBarButtonItem(const std::shared_ptr<UIBarButtonItem>& bar)
{
    if (!bar)
        return nullptr;
    auto item = std::make_shared<JVNavigationBarItem>();
    // A custom view takes the place of everything else: title, image, action, enabled state and
    // tag are not read from the bar item, only its accessibility identifier further down.
    if (auto view = bar->customView()) {
        item->m_customView = std::move(view);
    } else {
        item->m_normalTitle = bar->title();
        item->m_normalImage = bar->image();
        item->m_imageInsets = bar->imageInsets();
        if (bar->action()) {
            // The item's target is weak, so without this attachment the bar item could be gone
            // before the first tap, and performAction would return false.
            item->setAttached(&kBarButtonItemKey, bar);
            item->m_target = bar;
            // The cast holds because the target set just above is this same bar item. The lambda
            // captures nothing and reaches it through the argument.
            item->m_action = [](NSObject& target, JVNavigationBarItem&) { static_cast<UIBarButtonItem&>(target).performAction(); };
        }
        item->m_status = bar->isEnabled() ? UIControlStateNormal : UIControlStateDisabled;
        item->m_normalTintColor = bar->tintColor();
        auto normal = bar->titleTextAttributesForState(UIControlStateNormal);
        item->m_normalTitleAttribute = normal;
        // A state without attributes of its own answers the normal ones
        // here, so "no selected attributes" shows as the normal ones.
        auto selected = bar->titleTextAttributesForState(UIControlStateSelected);
        // Falls back to the highlighted attributes when the selected ones add nothing. With normal
        // N, selected N and highlighted H the item gets H; with a distinct selected S it keeps S;
        // if highlighted is also N, selected stays as it was.
        if (!selected || selected == normal) {
            auto highlighted = bar->titleTextAttributesForState(UIControlStateHighlighted);
            if (highlighted && highlighted != normal)
                selected = highlighted;
        }
        item->m_selectTitleAttribute = selected;
        auto disabled = bar->titleTextAttributesForState(UIControlStateDisabled);
        item->m_disableTitleAttribute = disabled;
        item->m_tag = bar->tag();
    }
    item->m_accessibilityIdentifier = bar->accessibilityIdentifier();
    return item;
}

JVNavigationBarItemPtr JVNavigationBarItem::itemWithMaker(const std::function<void(JVNavigationBarItemMaker&)>& make)
{
    // An empty std::function would throw when called, so it is turned into a null item here.
    if (!make)
        return nullptr;
    JVNavigationBarItemMaker maker;
    make(maker);
    return maker.item();
}

JVNavigationBarItemPtr JVNavigationBarItem::eraserItem()
{
    // One eraser serves all callers and is never destroyed, so it must not be modified. Copies
    // carry the flag as well, so an eraser is recognised by m_isEraserItem and not by comparing
    // pointers.
    static const auto& eraser = *new auto([] {
        auto item = std::make_shared<JVNavigationBarItem>();
        item->m_isEraserItem = true;
        return item;
    }());
    return eraser;
}

JVNavigationBarItemPtr JVNavigationBarItem::backItem()
{
    // The app's own "Back" text, as for the cancel item: this system has no
    // platform UI string bundle to take the word from.
    auto image = UIImage::imageNamed("JVNavigationRes.bundle/jv_navi_back");
    const std::string label = jv_localized("Back");
    // The maker callback runs before itemWithMaker returns, so capturing locals by reference is
    // sound. If the image is not found, the item is still made, with a null image and its label.
    return itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.renderingMode(UIImageRenderingMode::AlwaysTemplate)
            .normalImage(image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr)
            .accessibilityLabel(label);
    });
}

JVNavigationBarItemPtr JVNavigationBarItem::cancelItem()
{
    // The app's own "cancel" text: this system has no platform UI string
    // bundle to take the word from.
    const std::string title = jv_localized("cancel");
    return itemWithMaker([&](JVNavigationBarItemMaker& make) {
        // The title doubles as the accessibility label. The explicit left edge is meant to stand
        // in place of the appearance's default.
        make.normalTitle(title).accessibilityLabel(title).leftEdge(16);
    });
}

JVNavigationBarItemPtr JVNavigationBarItem::centerItem(std::optional<std::string> title)
{
    return itemWithMaker([&](JVNavigationBarItemMaker& make) {
        // The title can be moved out of the capture because itemWithMaker calls the callback just
        // once. Interaction is off, as a centre title has no action.
        make.normalTitle(std::move(title)).userInteractionEnabled(false);
    });
}

UIColorPtr JVNavigationBarItem::selectTintColor() const
{
    // An explicit colour wins; otherwise the normal tint at alpha 0.6 is used. The derived colour
    // is made on each call and not stored, so it follows a later change of the normal tint. Null
    // means that neither colour is set.
    if (m_selectTintColor)
        return m_selectTintColor;
    if (m_normalTintColor)
        return m_normalTintColor->colorWithAlphaComponent(0.6);
    return nullptr;
}

bool JVNavigationBarItem::performAction()
{
    // The locked pointer keeps the target alive until the action returns, even if the action drops
    // the last other reference to it. The result is false when the target is gone or no action was
    // set.
    auto target = m_target.lock();
    if (!target || !m_action)
        return false;
    // The action may replace itself; run a copy.
    auto action = m_action;
    action(*target, *this);
    return true;
}

JVNavigationBarItemPtr JVNavigationBarItem::copy() const
{
    // The copy is shallow: images, colours and the custom view are shared with the original. It
    // starts without a proxy, since copyToItem leaves m_proxy out.
    auto item = std::make_shared<JVNavigationBarItem>();
    copyToItem(*item);
    return item;
}

void JVNavigationBarItem::copyToItem(JVNavigationBarItem& item) const
{
    // Copying onto itself would change nothing and would only ask for a needless refresh.
    if (&item == this)
        return;
    // The fields are listed by hand, so a new field has to be added here or copies will silently
    // lack it.
    item.m_isEraserItem = m_isEraserItem;
    item.m_customView = m_customView;
    item.m_status = m_status;
    item.m_titleFont = m_titleFont;
    item.m_normalTitle = m_normalTitle;
    item.m_normalTitleAttribute = m_normalTitleAttribute;
    item.m_selectTitle = m_selectTitle;
    item.m_selectTitleAttribute = m_selectTitleAttribute;
    item.m_disableTitle = m_disableTitle;
    item.m_disableTitleAttribute = m_disableTitleAttribute;
    item.m_normalImage = m_normalImage;
    item.m_selectImage = m_selectImage;
    item.m_disableImage = m_disableImage;
    item.m_renderingMode = m_renderingMode;
    item.m_normalBackgroundColor = m_normalBackgroundColor;
    item.m_selectBackgroundColor = m_selectBackgroundColor;
    item.m_disableBackgroundColor = m_disableBackgroundColor;
    item.m_normalBackgroundImage = m_normalBackgroundImage;
    item.m_selectBackgroundImage = m_selectBackgroundImage;
    item.m_disableBackgroundImage = m_disableBackgroundImage;
    item.m_normalTintColor = m_normalTintColor;
    item.m_selectTintColor = m_selectTintColor;
    item.m_disableTintColor = m_disableTintColor;
    item.m_alpha = m_alpha;
    item.m_size = m_size;
    item.m_titleBreakMode = m_titleBreakMode;
    item.m_imageContentMode = m_imageContentMode;
    item.m_clipToBounds = m_clipToBounds;
    item.m_titleInsets = m_titleInsets;
    item.m_imageInsets = m_imageInsets;
    item.m_contentInsets = m_contentInsets;
    item.m_leftEdge = m_leftEdge;
    item.m_rightEdge = m_rightEdge;
    item.m_offset = m_offset;
    item.m_userInteractionEnabled = m_userInteractionEnabled;
    item.m_hitExtend = m_hitExtend;
    // The target is copied as a weak reference, so a copy does not extend the target's life
    // either.
    item.m_target = m_target;
    item.m_action = m_action;
    item.m_decorateView = m_decorateView;
    item.m_decorateLocation = m_decorateLocation;
    item.m_tag = m_tag;
    item.m_accessibilityIdentifier = m_accessibilityIdentifier;
    item.m_accessibilityLabel = m_accessibilityLabel;
    item.m_accessibilityHint = m_accessibilityHint;
    item.m_accessibilityValue = m_accessibilityValue;
    item.m_accessibilityTraits = m_accessibilityTraits;
    item.m_isAccessibilityElement = m_isAccessibilityElement;
    // A converted system item is its own action target. The copy needs its own strong reference,
    // or its action would stop working once the original item is gone.
    if (auto bar = attached<std::shared_ptr<UIBarButtonItem>>(&kBarButtonItemKey))
        item.setAttached(&kBarButtonItemKey, *bar);
    // Comes last, so that the destination's proxy is flagged when all values are in place.
    item.markProxyForRefresh();
}

// Fills only what is unset and changes this item in place, so the filled values count as its own
// in a later merge with another appearance. To keep the original open to other appearances, merge
// into a copy.
JVNavigationBarItem& JVNavigationBarItem::_mergeWithAppearance(const JVNavigationBarItemAppearance& appearance)
{
    if (!m_normalTitleAttribute)
        m_normalTitleAttribute = appearance.normalTitleAttribute();
    if (!m_selectTitleAttribute)
        m_selectTitleAttribute = appearance.selectTitleAttribute();
    if (!m_disableTitleAttribute)
        m_disableTitleAttribute = appearance.disableTitleAttribute();
    if (!m_titleFont)
        m_titleFont = appearance.titleFont();
    // Has to come before the select tint check below. Once a normal tint is filled in here,
    // selectTintColor() is no longer null, so the appearance's select tint is used only if neither
    // the item nor the appearance has a normal tint.
    if (!m_normalTintColor)
        m_normalTintColor = appearance.normalTintColor();
    // Read through the getter: a normal tint already implies a select tint.
    if (!selectTintColor())
        m_selectTintColor = appearance.selectTintColor();
    if (!m_disableTintColor)
        m_disableTintColor = appearance.disableTintColor();
    if (!m_leftEdge)
        m_leftEdge = appearance.leftEdge();
    if (!m_rightEdge)
        m_rightEdge = appearance.rightEdge();
    if (!m_hitExtend)
        m_hitExtend = appearance.hitExtend();
    return *this;
}

std::string JVNavigationBarItem::description() const
{
    // The eraser flag is tested first, since such an item would otherwise read like an ordinary
    // empty one. For other items a missing title prints as "(none)", while an empty title prints
    // as nothing.
    if (m_isEraserItem)
        return "<JVNavigationBarItem eraser>";
    return std::string("<JVNavigationBarItem title=") + m_normalTitle.value_or("(none)") + " image=" + (m_normalImage ? "yes" : "no")
        + " customView=" + (m_customView ? "yes" : "no") + ">";
}

void JVNavigationBarItem::markProxyForRefresh()
{
    // Without a live proxy there is nothing to refresh, and the call does nothing. Otherwise it
    // only sets a flag on the proxy.
    if (auto proxy = m_proxy.lock())
        proxy->setNeedRefresh(true);
}
