#pragma once
// UITabBarController: children shown one at a time, chosen with the tab
// bar at the bottom. A tap asks the delegate (tabBarController_should-
// SelectViewController) before switching and tells it afterwards; setting
// selectedIndex from code switches without asking. Switching sends the
// old child will/did disappear and the new one will/did appear.
//
//   auto tabs = std::make_shared<UITabBarController>();
//   tabs->setViewControllers({ homeNav, sceneNav, meNav });
//   tabs->setSelectedIndex(1);
//
// The bar hides while the selected navigation controller shows a screen
// pushed with hidesBottomBarWhenPushed. The page shown (a stack's top one)
// runs under the bar by its edgesForExtendedLayout, under an opaque bar
// only with extendedLayoutIncludesOpaqueBars; otherwise it ends at the
// bar's top. A custom bar (a subclass) is set with setTabBar() before the
// view loads. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/controllers/UITabBar.h"
#include "platform/uikit/controllers/UIViewController.h"

class UITabBarController;

class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    // nullopt: not answered (allowed).
    virtual std::optional<bool> tabBarController_shouldSelectViewController(UITabBarController& controller,
        const std::shared_ptr<UIViewController>& child)
    {
        (void)controller, (void)child;
        return std::nullopt;
    }
    virtual void tabBarController_didSelectViewController(UITabBarController& controller,
        const std::shared_ptr<UIViewController>& child)
    {
        (void)controller, (void)child;
    }
};

class UITabBarController : public UIViewController {
    JV_CLASS(UITabBarController, UIViewController)
public:
    static constexpr std::size_t NSNotFound = static_cast<std::size_t>(-1);

    UITabBarController();

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return m_controllers; }
    virtual void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated = false);
    // NSNotFound when there are no children.
    std::size_t selectedIndex() const { return m_selectedIndex; }
    virtual void setSelectedIndex(std::size_t index);
    std::shared_ptr<UIViewController> selectedViewController() const;
    virtual void setSelectedViewController(const std::shared_ptr<UIViewController>& controller);

    std::shared_ptr<UITabBar> tabBar() const { return m_tabBar; }
    // Installs a bar of another class (before the view loads, or at once).
    void setTabBar(std::shared_ptr<UITabBar> bar);

    std::shared_ptr<UITabBarControllerDelegate> delegate() const { return m_delegate.lock(); }
    virtual void setDelegate(std::weak_ptr<UITabBarControllerDelegate> d) { m_delegate = std::move(d); }

    // A tap on a tab, as the bar reports it: asks the delegate, selects,
    // tells the delegate. False when refused.
    bool selectFromTabBar(const std::shared_ptr<UITabBarItem>& item);
    // Children changed their tab bar items.
    void tabBarItemsChanged();
    // Whether the bar shows for the selected child now.
    bool isTabBarVisible() const;

    // UIViewController.
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const override { return selectedViewController(); }
    std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const override { return selectedViewController(); }
    bool prefersHomeIndicatorAutoHidden() const override;
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;

protected:
    void layoutChildContent() override;

private:
    void installSelectedView();
    void wireTabBar();
    CGRect contentFrame() const;

    std::vector<std::shared_ptr<UIViewController>> m_controllers;
    std::shared_ptr<UITabBar> m_tabBar;
    std::shared_ptr<UIView> m_container;
    std::weak_ptr<UITabBarControllerDelegate> m_delegate;
    std::size_t m_selectedIndex { NSNotFound };
};
