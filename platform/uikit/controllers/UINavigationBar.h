#pragma once
// UINavigationBar: the bar at the top of a navigation controller. It shows
// the top navigation item: the back button (titled from the item below),
// left items, the title (or title view) centred, right items; over a
// background (colour, image, translucency) with a hairline shadow at its
// bottom edge. The background reaches up under the status bar.
//
// Subclasses may put their own views into backgroundView()'s superview
// (the bar) below the item views. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/view/UIView.h"

class UIBarButtonItem;
class UIButton;
class UIImageView;
class UILabel;
class UINavigationBar;
class UINavigationItem;

enum class UIBarStyle { Default = 0, Black = 1 };
enum class UIBarMetrics { Default = 0, Compact = 1 };

class UINavigationBarDelegate {
public:
    virtual ~UINavigationBarDelegate() = default;
    // The back button asks; nullopt means not answered (the bar pops).
    virtual std::optional<bool> navigationBar_shouldPopItem(UINavigationBar& bar, UINavigationItem& item)
    {
        (void)bar, (void)item;
        return std::nullopt;
    }
};

class UINavigationBar : public UIView {
    JV_CLASS(UINavigationBar, UIView)
public:
    static constexpr double kHeight = 44;

    UINavigationBar();
    explicit UINavigationBar(const CGRect& frame);

    // Items, bottom to top.
    const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return m_items; }
    void setItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool animated = false);
    void pushNavigationItem(const std::shared_ptr<UINavigationItem>& item, bool animated = false);
    std::shared_ptr<UINavigationItem> popNavigationItemAnimated(bool animated = false);
    std::shared_ptr<UINavigationItem> topItem() const { return m_items.empty() ? nullptr : m_items.back(); }
    std::shared_ptr<UINavigationItem> backItem() const { return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2]; }

    std::shared_ptr<UINavigationBarDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UINavigationBarDelegate> d) { m_delegate = std::move(d); }

    // What every bar made from now on starts with (the platform's
    // appearance proxy; main thread).
    struct Appearance {
        std::optional<NSTextAttributes> titleTextAttributes;
    };
    static Appearance& appearance();

    // Appearance.
    UIBarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(UIBarStyle style);
    virtual UIColorPtr barTintColor() const { return m_barTintColor; }
    virtual void setBarTintColor(UIColorPtr color);
    bool isTranslucent() const { return m_translucent; }
    virtual void setTranslucent(bool translucent);
    virtual UIImagePtr backgroundImageForBarMetrics(UIBarMetrics metrics) const;
    virtual void setBackgroundImage(UIImagePtr image, UIBarMetrics metrics);
    // Null: the standard hairline; an empty image: no line.
    UIImagePtr shadowImage() const { return m_shadowImage; }
    virtual void setShadowImage(UIImagePtr image);
    const std::optional<NSTextAttributes>& titleTextAttributes() const { return m_titleAttributes; }
    void setTitleTextAttributes(std::optional<NSTextAttributes> attributes);

    // The view that paints the background (colour or image).
    std::shared_ptr<UIView> backgroundView() const;
    std::shared_ptr<UIView> shadowView() const;
    // The views of the top item, as shown now.
    std::shared_ptr<UIView> titleViewShown() const { return m_titleShown; }
    std::shared_ptr<UIButton> backButton() const { return m_backButton; }
    const std::vector<std::shared_ptr<UIView>>& leftItemViews() const { return m_leftViews; }
    const std::vector<std::shared_ptr<UIView>>& rightItemViews() const { return m_rightViews; }

    // The back button's action: asks the delegate, or pops the item.
    void backButtonTapped();

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;
    void tintColorDidChange() override;

private:
    void setUp();
    void observeItems();
    void rebuildItemViews();
    void refreshBackground();
    std::shared_ptr<UIView> viewForItem(const std::shared_ptr<UIBarButtonItem>& item);

    std::vector<std::shared_ptr<UINavigationItem>> m_items;
    std::weak_ptr<UINavigationBarDelegate> m_delegate;
    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<UIImageView> m_shadow;
    std::shared_ptr<UIView> m_titleShown;
    std::shared_ptr<UIButton> m_backButton;
    std::vector<std::shared_ptr<UIView>> m_leftViews;
    std::vector<std::shared_ptr<UIView>> m_rightViews;
    UIColorPtr m_barTintColor;
    UIImagePtr m_backgroundImage;
    UIImagePtr m_shadowImage;
    std::optional<NSTextAttributes> m_titleAttributes;
    UIBarStyle m_barStyle { UIBarStyle::Default };
    bool m_translucent { true };
    bool m_rebuilding { false };
};
