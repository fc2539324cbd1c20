/*
 * Turns a list of tab items into a row of buttons and keeps each button in step with its item.
 * setItems() rebuilds the buttons and watches the items; a change in an item, the selection or a
 * tint leads to refreshButtons(), which recolours the whole row. A tap goes from the button to
 * buttonTapped(), where the selection handler may take it over before the bar selects the item and
 * tells its delegate. These steps request layout, and layoutSubviews() does it.
 */
#include "platform/uikit/controllers/UITabBar.h"

#include <algorithm>

#include "platform/uikit/controllers/UITabBarItem.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(UITabBarButton);
JV_REGISTER_CLASS(UITabBar);

// Buttons.

UITabBarButton::UITabBarButton(std::shared_ptr<UITabBarItem> item) : m_item(item)
{
    m_imageView = std::make_shared<UIImageView>();
    m_imageView->setContentMode(UIViewContentMode::Center);
    // None of the three subviews takes touches, so a tap on the image, title or badge lands on the
    // button itself.
    m_imageView->setUserInteractionEnabled(false);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_titleLabel->setUserInteractionEnabled(false);
    m_badge = std::make_shared<UILabel>();
    m_badge->setTextAlignment(NSTextAlignment::Center);
    m_badge->setFont(UIFont::systemFontOfSize(12));
    m_badge->setTextColor(UIColor::whiteColor());
    m_badge->setClipsToBounds(true);
    m_badge->setUserInteractionEnabled(false);
    m_badge->setHidden(true);
    addSubview(m_imageView);
    addSubview(m_titleLabel);
    addSubview(m_badge);
    if (item)
        setAccessibilityIdentifier(item->accessibilityIdentifier());
}

// Copies the item's present look into the subviews. If the item is gone, the button stays as it
// was last drawn.
void UITabBarButton::refresh(UIColorPtr selectedTint, UIColorPtr unselectedTint)
{
    auto item = m_item.lock();
    if (!item)
        return;
    bool selected = isSelected();
    unsigned state = selected ? UIControlStateSelected : UIControlStateNormal;
    // Text attributes come from the item for this state, then from the shared defaults for it, and
    // a selected title last tries the shared normal ones. A font or colour still unset falls back
    // to the 10-point system font and the tints.
    auto attributes = item->titleTextAttributesForState(state);
    if (!attributes)
        attributes = UITabBarItem::defaultTitleTextAttributes(state);
    if (!attributes && selected)
        attributes = UITabBarItem::defaultTitleTextAttributes(UIControlStateNormal);
    NSTextAttributes a = attributes.value_or(NSTextAttributes {});
    m_titleLabel->setFont(a.font ? a.font : UIFont::systemFontOfSize(10));
    m_titleLabel->setTextColor(a.foregroundColor ? a.foregroundColor : selected ? selectedTint : unselectedTint);
    m_titleLabel->setText(item->title().value_or(""));
    m_imageView->setImage(selected && item->selectedImage() ? item->selectedImage() : item->image());
    m_imageView->setTintColor(selected ? selectedTint : unselectedTint);
    if (item->badgeValue()) {
        m_badge->setHidden(false);
        m_badge->setText(*item->badgeValue());
        m_badge->setBackgroundColor(item->badgeColor() ? item->badgeColor() : UIColor::colorWithHex(0xFF3B30));
    } else {
        m_badge->setHidden(true);
    }
    setAccessibilityIdentifier(item->accessibilityIdentifier());
    setEnabled(item->isEnabled());
    setNeedsLayout();
}

void UITabBarButton::layoutSubviews()
{
    auto item = m_item.lock();
    CGRect b = bounds();
    UIEdgeInsets insets = item ? item->imageInsets() : UIEdgeInsets {};
    UIOffset offset = item ? item->titlePositionAdjustment() : UIOffset {};
    double imageSide = 28;
    // In a button 80 wide, x is (80 - 28) / 2 = 26, so without insets the image spans 26 to 54
    // across and 4 to 32 down, just above the title at 34.
    CGRect imageFrame = CGRect::make((b.width() - imageSide) / 2, 4, imageSide, imageSide).inset(insets);
    m_imageView->setFrame(imageFrame);
    m_titleLabel->setFrame(CGRect::make(offset.horizontal, 34 + offset.vertical, b.width(), 13));
    if (!m_badge->isHidden()) {
        const std::string& text = m_badge->text();
        // An empty badge text gives a 10-point dot. Otherwise the badge is 18 high and at least as
        // wide, so short text sits in a circle: text 6 wide gives max(18, 16) = 18, text 20 wide
        // gives a pill of 30.
        double h = text.empty() ? 10 : 18;
        double w = text.empty() ? 10 : std::max(h, m_badge->sizeThatFits({ 100, h }).width + 10);
        m_badge->setFrame(CGRect::make(imageFrame.maxX() - h / 2, imageFrame.minY() - 2, w, h));
        m_badge->layer()->setCornerRadius(h / 2);
    }
}

std::string UITabBarButton::visibleText() const
{
    auto item = m_item.lock();
    return item ? item->title().value_or("") : std::string {};
}

// The bar.

UITabBar::UITabBar() : UITabBar(CGRect::make(0, 0, UIScreen::mainScreen()->bounds().width(), kHeight)) {}

UITabBar::UITabBar(const CGRect& frame) : UIView(frame) { setUp(); }

void UITabBar::setUp()
{
    m_background = std::make_shared<UIImageView>();
    m_background->setUserInteractionEnabled(false);
    m_shadow = std::make_shared<UIImageView>();
    m_shadow->setUserInteractionEnabled(false);
    addSubview(m_background);
    addSubview(m_shadow);
    if (auto tint = appearance().tintColor)
        setTintColor(tint);
    if (auto barTint = appearance().barTintColor)
        setBarTintColor(barTint);
    refreshBackground();
}

UITabBar::Appearance& UITabBar::appearance()
{
    // Allocated once and never destroyed, so the reference stays valid even while the program's
    // statics are torn down.
    static Appearance& defaults = *new Appearance();
    return defaults;
}

void UITabBar::setItems(std::vector<std::shared_ptr<UITabBarItem>> items, bool)
{
    std::erase(items, nullptr);
    // The old observers go before the new ones are set; the other way round, an item in both lists
    // would lose its observer.
    for (auto& item : m_items)
        item->setChangeObserver(nullptr);
    m_items = std::move(items);
    // The bar owns the items and each item its observer, so a strong capture here would form a
    // cycle.
    for (auto& item : m_items)
        item->setChangeObserver([weak = weakFromThis<UITabBar>()] {
            if (auto self = weak.lock())
                self->refreshButtons();
        });
    if (auto selected = m_selected.lock(); selected && std::find(m_items.begin(), m_items.end(), selected) == m_items.end())
        m_selected.reset();
    rebuildButtons();
}

void UITabBar::setSelectedItem(const std::shared_ptr<UITabBarItem>& item)
{
    // Null clears the selection; an item the bar doesn't hold changes nothing.
    if (item && std::find(m_items.begin(), m_items.end(), item) == m_items.end())
        return;
    m_selected = item;
    refreshButtons();
}

std::shared_ptr<UITabBarButton> UITabBar::buttonForItem(const UITabBarItem* item) const
{
    for (auto& b : m_buttons)
        if (b->item().get() == item)
            return b;
    return nullptr;
}

void UITabBar::buttonTapped(const std::shared_ptr<UITabBarItem>& item)
{
    if (!item || !item->isEnabled())
        return;
    // The handler or delegate may drop the last outside reference to the bar, which is still used
    // after the handler returns.
    auto keep = sharedFromThis<UITabBar>();
    if (m_selectionHandler && m_selectionHandler(item))
        return;
    setSelectedItem(item);
    if (auto d = delegate())
        d->tabBar_didSelectItem(*this, *item);
}

void UITabBar::rebuildButtons()
{
    for (auto& b : m_buttons)
        b->removeFromSuperview();
    m_buttons.clear();
    for (auto& item : m_items) {
        auto button = std::make_shared<UITabBarButton>(item);
        // The button belongs to the bar, so its action holds the bar and item weakly and does
        // nothing once either is gone.
        button->addTarget([weak = weakFromThis<UITabBar>(), weakItem = std::weak_ptr<UITabBarItem>(item)](UIControl&) {
            auto self = weak.lock();
            auto i = weakItem.lock();
            if (self && i)
                self->buttonTapped(i);
        }, UIControlEventTouchUpInside);
        addSubview(button);
        m_buttons.push_back(button);
    }
    refreshButtons();
}

void UITabBar::refreshButtons()
{
    auto selected = m_selected.lock();
    UIColorPtr unselected = m_unselectedTint ? m_unselectedTint : UIColor::colorWithWhite(0.57);
    for (auto& b : m_buttons) {
        b->setSelected(b->item() == selected);
        b->refresh(tintColor(), unselected);
    }
    setNeedsLayout();
}

void UITabBar::tintColorDidChange()
{
    UIView::tintColorDidChange();
    refreshButtons();
}

void UITabBar::setBarTintColor(UIColorPtr color)
{
    m_barTintColor = std::move(color);
    refreshBackground();
}

void UITabBar::setBackgroundImage(UIImagePtr image)
{
    m_backgroundImage = std::move(image);
    refreshBackground();
}

void UITabBar::setShadowImage(UIImagePtr image)
{
    m_shadowImage = std::move(image);
    refreshBackground();
}

void UITabBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    refreshBackground();
}

void UITabBar::setUnselectedItemTintColor(UIColorPtr color)
{
    m_unselectedTint = std::move(color);
    refreshButtons();
}

void UITabBar::refreshBackground()
{
    UIColorPtr color = m_barTintColor ? m_barTintColor : UIColor::colorWithWhite(0.97);
    // Only the default colour is thinned; a bar tint is used with the alpha it came with.
    if (m_translucent && !m_barTintColor)
        color = color->colorWithAlphaComponent(0.94);
    m_background->setImage(m_backgroundImage);
    m_background->setBackgroundColor(m_backgroundImage ? UIColor::clearColor() : color);
    if (m_shadowImage) {
        m_shadow->setImage(m_shadowImage);
        m_shadow->setBackgroundColor(UIColor::clearColor());
        m_shadow->setHidden(m_shadowImage->size().width <= 0 || m_shadowImage->size().height <= 0);
    } else {
        m_shadow->setImage(nullptr);
        m_shadow->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
        m_shadow->setHidden(false);
    }
    setNeedsLayout();
}

void UITabBar::layoutSubviews()
{
    CGRect b = bounds();
    m_background->setFrame(b);
    // Without an image the line is one device pixel, a third of a point at scale 3, and it sits
    // above the bar's top edge.
    double line = m_shadowImage ? m_shadowImage->size().height : 1.0 / UIScreen::mainScreen()->scale();
    m_shadow->setFrame(CGRect::make(0, -line, b.width(), line));
    if (m_buttons.empty())
        return;
    // Five buttons in a bar 375 wide get 75 each, the third starting at 150. They keep the
    // 49-point height, so the space a taller bar has below them stays free.
    double w = b.width() / double(m_buttons.size());
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFrame(CGRect::make(w * double(i), 0, w, kHeight));
}

// A bottom safe area of 34 gives 49 + 34 = 83; off a window it is just 49.
CGSize UITabBar::sizeThatFits(CGSize size) const
{
    double bottom = window() ? window()->safeAreaInsets().bottom : 0;
    return { size.width, kHeight + bottom };
}
