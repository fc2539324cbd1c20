#pragma once
// UITabBar: the row of tab buttons at the bottom of a tab bar controller.
// Each item gets a UITabBarButton (image over title, badge at the image's
// top right), all of equal width, tinted when selected. The bar sits
// above the home indicator area and its background reaches below it.
//
// The controller that owns the bar learns of taps through the selection
// handler (it may refuse them); a bar without one selects the tapped item
// and tells its delegate. Subclasses may add their own buttons over the
// system ones: systemButtons() lists those, left to right.
//
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/graphics/UIImage.h"

class UIImageView;
class UILabel;
class UITabBar;
class UITabBarItem;

class UITabBarDelegate {
public:
    virtual ~UITabBarDelegate() = default;
    virtual void tabBar_didSelectItem(UITabBar& bar, UITabBarItem& item) { (void)bar, (void)item; }
};

// One tab's button.
class UITabBarButton : public UIControl {
    JV_CLASS(UITabBarButton, UIControl)
public:
    UITabBarButton() = default;
    explicit UITabBarButton(std::shared_ptr<UITabBarItem> item);

    std::shared_ptr<UITabBarItem> item() const { return m_item.lock(); }
    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> badgeLabel() const { return m_badge; }
    // Colours the button for its state and item.
    void refresh(UIColorPtr selectedTint, UIColorPtr unselectedTint);

    void layoutSubviews() override;
    std::string visibleText() const override;

private:
    std::weak_ptr<UITabBarItem> m_item;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_badge;
};

class UITabBar : public UIView {
    JV_CLASS(UITabBar, UIView)
public:
    static constexpr double kHeight = 49;

    UITabBar();
    explicit UITabBar(const CGRect& frame);

    const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return m_items; }
    virtual void setItems(std::vector<std::shared_ptr<UITabBarItem>> items, bool animated = false);
    std::shared_ptr<UITabBarItem> selectedItem() const { return m_selected.lock(); }
    virtual void setSelectedItem(const std::shared_ptr<UITabBarItem>& item);

    std::shared_ptr<UITabBarDelegate> delegate() const { return m_delegate.lock(); }
    virtual void setDelegate(std::weak_ptr<UITabBarDelegate> d) { m_delegate = std::move(d); }
    // The owning controller's say on a tap; true when it handled it.
    using SelectionHandler = std::function<bool(const std::shared_ptr<UITabBarItem>&)>;
    void setSelectionHandler(SelectionHandler handler) { m_selectionHandler = std::move(handler); }

    // What every bar made from now on starts with (the platform's
    // appearance proxy; main thread).
    struct Appearance {
        UIColorPtr tintColor;
        UIColorPtr barTintColor;
    };
    static Appearance& appearance();

    // Appearance.
    UIColorPtr barTintColor() const { return m_barTintColor; }
    void setBarTintColor(UIColorPtr color);
    UIImagePtr backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(UIImagePtr image);
    // Null: the standard hairline; an empty image: no line.
    UIImagePtr shadowImage() const { return m_shadowImage; }
    void setShadowImage(UIImagePtr image);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    UIColorPtr unselectedItemTintColor() const { return m_unselectedTint; }
    void setUnselectedItemTintColor(UIColorPtr color);

    // The item buttons, left to right.
    const std::vector<std::shared_ptr<UITabBarButton>>& systemButtons() const { return m_buttons; }
    std::shared_ptr<UITabBarButton> buttonForItem(const UITabBarItem* item) const;
    // A tap on a button, as the button sends it.
    void buttonTapped(const std::shared_ptr<UITabBarItem>& item);

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;
    void tintColorDidChange() override;

private:
    void setUp();
    void rebuildButtons();
    void refreshButtons();
    void refreshBackground();

    std::vector<std::shared_ptr<UITabBarItem>> m_items;
    std::weak_ptr<UITabBarItem> m_selected;
    std::weak_ptr<UITabBarDelegate> m_delegate;
    SelectionHandler m_selectionHandler;
    std::vector<std::shared_ptr<UITabBarButton>> m_buttons;
    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<UIImageView> m_shadow;
    UIColorPtr m_barTintColor;
    UIImagePtr m_backgroundImage;
    UIImagePtr m_shadowImage;
    UIColorPtr m_unselectedTint;
    bool m_translucent { true };
};
