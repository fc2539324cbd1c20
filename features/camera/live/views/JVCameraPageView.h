#pragma once
// JVCameraPageView: the live page's tabbed container under the function
// bar: a stack of pages with a 50 pt bar of tab buttons at its bottom.
// Exactly one page shows, the chosen tab's; a tab without a page runs its
// block and leaves the page on screen. The live page blocks the tabs while
// there is no stream (setUpItemsEnable), code may still switch them.
//
//   auto pages = std::make_shared<JVCameraPageView>(frame);
//   pages->setItems({ JVCameraPageItem::itemWithImage(icon, "Pan & tilt", pad) });
//   pages->switchItemAtIndex(0);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/view/UIView.h"

class CAGradientLayer;

struct JVCameraPageItem {
    std::shared_ptr<UIView> view;
    UIImagePtr image;
    std::string title;
    std::string accessibilityIdentifier;
    std::function<void(long index)> ActionBlock;

    // The icon takes the tab's colours.
    static JVCameraPageItem itemWithImage(UIImagePtr image, std::string title, std::shared_ptr<UIView> view);
};

class JVCameraPageTabBarButton : public UIView {
    JV_CLASS(JVCameraPageTabBarButton, UIView)
public:
    explicit JVCameraPageTabBarButton(const CGRect& frame = {});
    // The tap's receiver (the page view, which holds the button).
    void addTapEventWithTarget_action(std::function<void(JVCameraPageTabBarButton&)> action) { m_action = std::move(action); }
    const std::shared_ptr<UITapGestureRecognizer>& tapGestureRecognizer() const { return m_tapGestureRecognizer; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool tapActionEnable() const { return m_tapEnabled; }
    void setTapActionEnable(bool enabled) { m_tapEnabled = enabled; }
    const std::shared_ptr<UIImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<UILabel>& textLabel() const { return m_label; }
    UIColorPtr color() const { return m_color; }
    UIColorPtr selectedColor() const { return m_selectedColor; }
    void layoutSubviews() override;

private:
    class TapGate;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_label;
    void tapAction(UIGestureRecognizer& recognizer);
    std::shared_ptr<TapGate> m_gate;
    std::shared_ptr<UITapGestureRecognizer> m_tapGestureRecognizer;
    std::function<void(JVCameraPageTabBarButton&)> m_action;
    UIColorPtr m_color;
    UIColorPtr m_selectedColor;
    bool m_selected { false };
    bool m_tapEnabled { true };
};

class JVCameraPageView : public UIView {
    JV_CLASS(JVCameraPageView, UIView)
public:
    static constexpr double kTabBarHeight = 50;

    explicit JVCameraPageView(const CGRect& frame = {});
    void setItems(std::vector<JVCameraPageItem> items);
    const std::vector<JVCameraPageItem>& items() const { return m_items; }
    // Out of range: nothing.
    void switchItemAtIndex(long index);
    void hideTabBar(bool hidden) { m_tabBar->setHidden(hidden); }
    void setUpItemsEnable(bool enabled);
    double bottomOffset() const { return m_bottomOffset; }
    void setBottomOffset(double offset);
    long lastSelectedIndex() const { return m_lastSelected; }
    const std::shared_ptr<UIView>& tabBar() const { return m_tabBar; }
    const std::shared_ptr<CAGradientLayer>& bgLayer() const { return m_bgLayer; }
    void layoutSubviews() override;

private:
    void update();
    void tabBarButtonAction(JVCameraPageTabBarButton& button);
    void hidePage_atIndex(bool hide, long index);

    std::vector<JVCameraPageItem> m_items;
    long m_lastSelected { 0 };
    double m_bottomOffset { 0 };
    std::shared_ptr<CAGradientLayer> m_bgLayer;
    std::shared_ptr<UIView> m_tabBar;
};
