#pragma once
// UIViewController: manages one screen's view and its life cycle, in the
// platform's order:
//
//   loadView → viewDidLoad                       (first use of view())
//   viewWillAppear → [layout] → viewDidAppear    (shown: root, push, present, tab)
//   viewWillDisappear → viewDidDisappear         (hidden)
//   viewWillLayoutSubviews → viewDidLayoutSubviews (each layout pass of its view)
//
// Controllers nest (child controllers, forwarded appearance), present
// others modally (styles, transition styles, custom animators through a
// transitioning delegate, completions), and answer the status bar and
// orientation questions. Containers (navigation, tab bar, page view)
// derive from it.
//
//   auto screen = std::make_shared<SettingsViewController>();
//   navigationController->pushViewController(screen, true);
//   screen->presentViewController(alert, true, [] { ... });
//
// Controllers are owned by std::shared_ptr (windows, parents and
// presenters hold them); their views link back weakly. During an animated
// transition, transitionCoordinator() lets a screen animate along and
// hear when it ends. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/controllers/UIViewControllerTransitioning.h"
#include "platform/uikit/view/UIResponder.h"

class UINavigationController;
class UINavigationItem;
class UITabBarController;
class UITabBarItem;
class UITransitionContext;
class UIView;
class UIWindow;

enum class UIStatusBarStyle { Default = 0, LightContent = 1, DarkContent = 3 };
enum class UIStatusBarAnimation { None = 0, Fade = 1, Slide = 2 };

class UIViewController;

// Process-wide steps a kit adds to every view controller (the platform has
// no method exchange): a step around each title change, and the status bar
// answers of controllers that do not give their own. Installed once with
// UIViewController::setHooks; without hooks the platform defaults hold.
class UIViewControllerHooks {
public:
    virtual ~UIViewControllerHooks() = default;
    using TitleSetter = std::function<void(std::string)>;
    virtual void setTitle(UIViewController& controller, std::string title, const TitleSetter& platformSetTitle)
    {
        (void)controller;
        platformSetTitle(std::move(title));
    }
    virtual UIStatusBarStyle preferredStatusBarStyle(const UIViewController&) { return UIStatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden(const UIViewController&) { return false; }
    virtual UIStatusBarAnimation preferredStatusBarUpdateAnimation(const UIViewController&) { return UIStatusBarAnimation::Fade; }
};

enum class UIInterfaceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };
enum UIInterfaceOrientationMask : unsigned {
    UIInterfaceOrientationMaskPortrait = 1 << 1,
    UIInterfaceOrientationMaskPortraitUpsideDown = 1 << 2,
    UIInterfaceOrientationMaskLandscapeRight = 1 << 3,
    UIInterfaceOrientationMaskLandscapeLeft = 1 << 4,
    UIInterfaceOrientationMaskLandscape = (1 << 3) | (1 << 4),
    UIInterfaceOrientationMaskAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4),
    UIInterfaceOrientationMaskAllButUpsideDown = (1 << 1) | (1 << 3) | (1 << 4),
};

enum UIRectEdge : unsigned {
    UIRectEdgeNone = 0,
    UIRectEdgeTop = 1,
    UIRectEdgeLeft = 2,
    UIRectEdgeBottom = 4,
    UIRectEdgeRight = 8,
    UIRectEdgeAll = 15,
};

enum class UIViewControllerAppearance { Disappeared, Appearing, Appeared, Disappearing };

class UIViewController : public UIResponder {
    JV_CLASS(UIViewController, UIResponder)
public:
    UIViewController();
    ~UIViewController() override;

    // The view, loaded (loadView, viewDidLoad) on first use.
    std::shared_ptr<UIView> view();
    void setView(std::shared_ptr<UIView> view);
    bool isViewLoaded() const { return m_view != nullptr; }
    std::shared_ptr<UIView> viewIfLoaded() const { return m_view; }
    void loadViewIfNeeded() { view(); }

    // Life cycle, for subclasses; call the superclass first.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}
    // The window's interface turns to `size` (the screen's new size); the
    // coordinator takes what moves with the turn and what follows it.
    // Passed on to the child controllers and the one this presents: call
    // the superclass when overriding.
    virtual void viewWillTransitionToSize(CGSize size, const std::shared_ptr<UIViewControllerTransitionCoordinator>& coordinator);
    UIViewControllerAppearance appearanceState() const { return m_appearance; }

    // Sets the navigation item's title too (and the tab bar item's).
    const std::string& title() const { return m_title; }
    virtual void setTitle(std::string title);
    std::shared_ptr<UINavigationItem> navigationItem();
    std::shared_ptr<UITabBarItem> tabBarItem();
    virtual void setTabBarItem(std::shared_ptr<UITabBarItem> item);
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool v) { m_hidesBottomBar = v; }

    // Containment.
    std::shared_ptr<UIViewController> parentViewController() const { return m_parent.lock(); }
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return m_children; }
    // Sends the child willMoveToParentViewController(this); the caller
    // adds its view and then calls child->didMoveToParentViewController(this).
    void addChildViewController(const std::shared_ptr<UIViewController>& child);
    // The caller first calls willMoveToParentViewController(nullptr); this
    // sends didMoveToParentViewController(nullptr).
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(UIViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(UIViewController* parent) { (void)parent; }
    bool isMovingToParentViewController() const { return m_movingToParent; }
    bool isMovingFromParentViewController() const { return m_movingFromParent; }
    // The nearest navigation or tab bar controller above.
    std::shared_ptr<UINavigationController> navigationController() const;
    std::shared_ptr<UITabBarController> tabBarController() const;

    // Modal presentation. The presenter is the outermost controller of this
    // one's window tree; one presented controller at a time.
    virtual void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
        std::function<void()> completion = nullptr);
    // Dismisses what this controller presents, or this controller when it
    // was presented and presents nothing.
    virtual void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
    std::shared_ptr<UIViewController> presentedViewController() const;
    std::shared_ptr<UIViewController> presentingViewController() const;
    bool isBeingPresented() const { return m_beingPresented; }
    bool isBeingDismissed() const { return m_beingDismissed; }
    virtual UIModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(UIModalPresentationStyle style) { m_presentationStyle = style; }
    UIModalTransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    void setModalTransitionStyle(UIModalTransitionStyle style) { m_transitionStyle = style; }
    std::shared_ptr<UIViewControllerTransitioningDelegate> transitioningDelegate() const { return m_transitioningDelegate.lock(); }
    void setTransitioningDelegate(std::weak_ptr<UIViewControllerTransitioningDelegate> d) { m_transitioningDelegate = std::move(d); }
    bool modalPresentationCapturesStatusBarAppearance() const { return m_capturesStatusBar; }
    void setModalPresentationCapturesStatusBarAppearance(bool v) { m_capturesStatusBar = v; }
    bool isModalInPresentation() const { return m_modalInPresentation; }
    void setModalInPresentation(bool v) { m_modalInPresentation = v; }
    // Push when inside a navigation controller, else present.
    virtual void showViewController(const std::shared_ptr<UIViewController>& controller);

    // Appearance calls, for containers that move views themselves.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

    // Status bar.
    // Default, not hidden and fade, unless installed hooks answer.
    virtual UIStatusBarStyle preferredStatusBarStyle() const;
    virtual bool prefersStatusBarHidden() const;
    virtual UIStatusBarAnimation preferredStatusBarUpdateAnimation() const;
    virtual std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const { return nullptr; }
    virtual std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const { return nullptr; }
    // Asks the application to read the status bar answers again.
    void setNeedsStatusBarAppearanceUpdate();
    // The controller whose answers rule the status bar, from a window's root.
    static std::shared_ptr<UIViewController> statusBarController(const std::shared_ptr<UIViewController>& root, bool forStyle);

    // Whether the system may hide its home indicator while this page
    // shows; containers answer for the page they show.
    virtual bool prefersHomeIndicatorAutoHidden() const { return false; }

    // Orientation.
    virtual bool shouldAutorotate() const { return true; }
    virtual unsigned supportedInterfaceOrientations() const { return UIInterfaceOrientationMaskAllButUpsideDown; }
    virtual UIInterfaceOrientation preferredInterfaceOrientationForPresentation() const { return UIInterfaceOrientation::Portrait; }

    // Layout.
    UIEdgeInsets additionalSafeAreaInsets() const { return m_additionalSafeArea; }
    void setAdditionalSafeAreaInsets(UIEdgeInsets insets);
    unsigned edgesForExtendedLayout() const { return m_extendedEdges; }
    void setEdgesForExtendedLayout(unsigned edges) { m_extendedEdges = edges; }
    bool extendedLayoutIncludesOpaqueBars() const { return m_includesOpaqueBars; }
    void setExtendedLayoutIncludesOpaqueBars(bool v) { m_includesOpaqueBars = v; }
    bool automaticallyAdjustsScrollViewInsets() const { return m_adjustsScrollInsets; }
    void setAutomaticallyAdjustsScrollViewInsets(bool v) { m_adjustsScrollInsets = v; }
    CGSize preferredContentSize() const { return m_preferredContentSize; }
    void setPreferredContentSize(CGSize size) { m_preferredContentSize = size; }

    // The running animated transition this controller (or a container
    // above it) takes part in; null when none.
    std::shared_ptr<UIViewControllerTransitionCoordinator> transitionCoordinator() const;

    // UIResponder.
    UIResponder* nextResponder() const override;
    void managedViewWillLayoutSubviews() override;
    void managedViewDidLayoutSubviews() override;
    UIEdgeInsets managedViewAdditionalSafeAreaInsets() const override;

    // Installs controllers as window roots (done once by the library).
    static void installWindowRootSupport();
    static void setHooks(std::shared_ptr<UIViewControllerHooks> hooks);
    static std::shared_ptr<UIViewControllerHooks> hooks();

protected:
    // Containers place their children's views here, after the view's own
    // layoutSubviews and before viewDidLayoutSubviews.
    virtual void layoutChildContent() {}
    // The bars a container shows over a child controller's view.
    static void setContainerSafeAreaInsets(UIViewController* controller, UIEdgeInsets insets);
    // Marks a controller as part of a transition (coordinator answers).
    static void setTransition(UIViewController* controller, const std::shared_ptr<UITransitionContext>& context);
    static void setMovingFlags(UIViewController* controller, bool toParent, bool fromParent);
    UIWindow* presentationWindow();

private:
    friend class UIApplication;
    UIViewController* outermost();
    const UIViewController* outermost() const;
    void finishDismissal(const std::vector<std::shared_ptr<UIViewController>>& chain);

    std::shared_ptr<UIView> m_view;
    std::string m_title;
    std::shared_ptr<UINavigationItem> m_navigationItem;
    std::shared_ptr<UITabBarItem> m_tabBarItem;
    std::weak_ptr<UIViewController> m_parent;
    std::vector<std::shared_ptr<UIViewController>> m_children;
    std::shared_ptr<UIViewController> m_presented;
    std::weak_ptr<UIViewController> m_presenting;
    std::weak_ptr<UIViewControllerTransitioningDelegate> m_transitioningDelegate;
    std::weak_ptr<UITransitionContext> m_transition;
    UIEdgeInsets m_additionalSafeArea;
    UIEdgeInsets m_containerSafeArea;
    CGSize m_preferredContentSize;
    UIViewControllerAppearance m_appearance { UIViewControllerAppearance::Disappeared };
    UIModalPresentationStyle m_presentationStyle { UIModalPresentationStyle::Automatic };
    UIModalTransitionStyle m_transitionStyle { UIModalTransitionStyle::CoverVertical };
    unsigned m_extendedEdges { UIRectEdgeAll };
    bool m_appearanceAnimated { false };
    bool m_hidesBottomBar { false };
    bool m_movingToParent { false };
    bool m_movingFromParent { false };
    bool m_beingPresented { false };
    bool m_beingDismissed { false };
    bool m_capturesStatusBar { false };
    bool m_modalInPresentation { false };
    bool m_includesOpaqueBars { false };
    bool m_adjustsScrollInsets { true };
    bool m_loadingView { false };
};
