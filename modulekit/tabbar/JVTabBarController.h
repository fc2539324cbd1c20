#pragma once
// JVTabBarController: the app's main tab bar controller. It builds its tabs
// from its data source the first time its view is about to show (and again
// on reloadData), and asks its delegate before a tab is added, chosen at
// start, selected or badged.
//
//   auto tabs = std::make_shared<JVTabBarController>();
//   tabs->setJv_dataSource(manager);
//   tabs->setJv_delegate(manager);
//   window->setRootViewController(tabs);     // builds the tabs
//   manager->setBadgeForIndex(2, "3");       // through the tab's bar item
//
// Each tab's view controller is the item's own, or a plain one when the
// item has none. An item with a custom button gets no system images and
// no badge; the button is drawn over the tab's system button. A badge
// (also the one an item brings, set just after the build) is first asked
// about, then goes to the item's custom badge view when that answers
// jv_setBadgeValue, else to the bar, and the item's badgeValue follows it.
// A source that gives no list builds nothing and leaves the tabs as they
// are; an empty list gives one plain tab.
//
// The controller is its own UITabBarControllerDelegate (that is where a
// tap is asked about) and stays so: another delegate, or none, is ignored.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "modulekit/JVTabItemAttribute.h"
#include "modulekit/tabbar/JVTabBarControllerDataSource.h"
#include "modulekit/tabbar/JVTabBarControllerDelegate.h"
#include "modulekit/tabbar/JVTabBarControllerProtocol.h"
#include "platform/uikit/controllers/UITabBarController.h"

class JVTabBar;
class JVTabBarItem;

class JVTabBarController : public UITabBarController,
                           public JVTabBarControllerProtocol,
                           public UITabBarControllerDelegate {
    JV_CLASS(JVTabBarController, UITabBarController)
public:
    using Items = JVTabBarControllerDataSource::Items;

    JVTabBarController();

    // JVTabBarControllerProtocol.
    std::shared_ptr<JVTabBarControllerDelegate> jv_delegate() const override { return m_jvDelegate.lock(); }
    void setJv_delegate(std::weak_ptr<JVTabBarControllerDelegate> delegate) override { m_jvDelegate = std::move(delegate); }
    std::shared_ptr<JVTabBarControllerDataSource> jv_dataSource() const override { return m_dataSource.lock(); }
    void setJv_dataSource(std::weak_ptr<JVTabBarControllerDataSource> dataSource) override { m_dataSource = std::move(dataSource); }
    void reloadData() override;
    std::shared_ptr<UIView> systemTabButtonAtIndex(std::size_t index) const override;
    std::shared_ptr<JVTabBarCustomButton> customTabButtonAtIndex(std::size_t index) const override;
    void setTabSeparatorImage(UIImagePtr image) override;
    void setTabBackgroundColor(UIColorPtr color) override;
    void setTabBackgroundImage(UIImagePtr image) override;

    // 83 on screens at least 812 points high, else 49; 0 or less leaves the
    // platform's height.
    double tabBarHeight() const { return m_tabBarHeight; }
    void setTabBarHeight(double height) { m_tabBarHeight = height; }

    // Used for items whose own offset and insets are zero.
    JVTabItemAttribute::Offset itemTitleOffset() const { return m_itemTitleOffset; }
    void setItemTitleOffset(JVTabItemAttribute::Offset offset) { m_itemTitleOffset = offset; }
    UIEdgeInsets itemImageInsets() const { return m_itemImageInsets; }
    void setItemImageInsets(UIEdgeInsets insets) { m_itemImageInsets = insets; }

    // The items the tabs were last built from, in tab order.
    const Items& itemAttributes() const { return m_items; }
    std::shared_ptr<JVTabBar> jvTabBar() const { return m_bar; }

    // Only this controller itself is taken.
    void setDelegate(std::weak_ptr<UITabBarControllerDelegate> delegate) override;

    // UIViewController.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // A screen presented over the tabs answers while it shows (not an
    // alert, not on its way out); otherwise the selected tab.
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;

    // UITabBarControllerDelegate: a tapped tab.
    std::optional<bool> tabBarController_shouldSelectViewController(UITabBarController& controller,
        const std::shared_ptr<UIViewController>& child) override;
    void tabBarController_didSelectViewController(UITabBarController& controller,
        const std::shared_ptr<UIViewController>& child) override;

private:
    std::shared_ptr<UIViewController> orientationScreen() const;
    void buildTabs();
    std::shared_ptr<JVTabItemAttribute> itemOfChild(const UIViewController* child) const;
    std::shared_ptr<JVTabItemAttribute> itemOfBarItem(const UITabBarItem& barItem) const;
    bool canBeSelected(std::size_t index);
    void routeBadge(JVTabBarItem& barItem, const std::optional<std::string>& badge);

    std::shared_ptr<JVTabBar> m_bar;
    // Actions this controller added to the custom buttons, removed on rebuild.
    std::vector<std::pair<std::weak_ptr<JVTabBarCustomButton>, std::uint64_t>> m_buttonActions;
    std::weak_ptr<JVTabBarControllerDelegate> m_jvDelegate;
    std::weak_ptr<JVTabBarControllerDataSource> m_dataSource;
    Items m_items;
    JVTabItemAttribute::Offset m_itemTitleOffset;
    UIEdgeInsets m_itemImageInsets;
    bool m_built { false };
    double m_tabBarHeight { 0 };
};
