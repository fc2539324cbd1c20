#pragma once
// JVTabBar: the bar of a JVTabBarController. It carries the tabs' custom
// buttons over the system buttons and lets them take touches beyond its
// own top edge, where raised buttons usually reach, and the tabs' custom
// badge views on their buttons. It is opaque: the tabs' pages end at its
// top edge unless they ask to run under opaque bars.
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "platform/uikit/controllers/UITabBar.h"

class JVTabBarCustomButton;
class UIImageView;

class JVTabBar : public UITabBar {
    JV_CLASS(JVTabBar, UITabBar)
public:
    JVTabBar();

    // One per tab, null where the tab has none.
    const std::vector<std::shared_ptr<JVTabBarCustomButton>>& customButtons() const { return m_customButtons; }
    void setCustomButtons(std::vector<std::shared_ptr<JVTabBarCustomButton>> buttons);
    // Each custom button is selected exactly while its tab is; also done at
    // every layout.
    void refreshCustomBtnState();
    // One per tab, null where the tab has none; placed on the tab's system
    // button by the view's originLocation() and offset().
    const std::vector<std::shared_ptr<UIView>>& customBadgeViews() const { return m_customBadgeViews; }
    void setCustomBadgeViews(std::vector<std::shared_ptr<UIView>> views);

    // For each system button, the centre as a fraction of the bar's width
    // (clamped to 0...1); used only when it has one entry per button and
    // no fraction falls behind the button before it.
    const std::vector<double>& itemLayout() const { return m_itemLayout; }
    void setItemLayout(std::vector<double> layout) { m_itemLayout = std::move(layout); setNeedsLayout(); }

    // The bar's own background: an aspect-fit image view on white, below
    // everything, made on first use.
    std::shared_ptr<UIImageView> backgroundImageView();
    UIColorPtr tabBackgroundColor() const;
    void setTabBackgroundColor(UIColorPtr color);
    UIImagePtr tabBackgroundImage() const;
    void setTabBackgroundImage(UIImagePtr image);
    // The line above the bar; the platform's own background is cleared.
    UIImagePtr tabSeparatorImage() const { return m_separatorImage; }
    void setTabSeparatorImage(UIImagePtr image);

    void setSelectedItem(const std::shared_ptr<UITabBarItem>& item) override;
    void layoutSubviews() override;
    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;

private:
    std::vector<std::shared_ptr<JVTabBarCustomButton>> m_customButtons;
    std::vector<double> m_itemLayout;
    std::vector<std::shared_ptr<UIView>> m_customBadgeViews;
    std::shared_ptr<UIImageView> m_backgroundImageView;
    UIImagePtr m_separatorImage;
};
