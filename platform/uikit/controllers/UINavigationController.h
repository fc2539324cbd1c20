#pragma once
// UINavigationController: a stack of screens with a navigation bar. Push
// slides the new screen in from the right, pop slides it back out; the
// back button and a swipe from the left edge pop (the swipe follows the
// finger and can be let go halfway to cancel). The delegate hears of each
// screen shown and may hand out its own push/pop animators.
//
//   auto nav = UINavigationController::initWithRootViewController(home);
//   window->setRootViewController(nav);
//   nav->pushViewController(detail, true);
//
// The stack changes at once; the views follow along the animation (on the
// platform clock). An operation asked for while a transition runs waits
// for it to end. Appearance calls go out in the platform's order:
// from-will-disappear, to-will-appear, then the delegate's will-show;
// at the end from-did-disappear, to-did-appear, then did-show.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/controllers/UINavigationBar.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"

class UINavigationController;
class UIScreenEdgePanGestureRecognizer;

enum class UINavigationControllerOperation { None = 0, Push = 1, Pop = 2 };

class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;
    virtual void navigationController_willShowViewController_animated(UINavigationController& nav,
        const std::shared_ptr<UIViewController>& controller, bool animated)
    {
        (void)nav, (void)controller, (void)animated;
    }
    virtual void navigationController_didShowViewController_animated(UINavigationController& nav,
        const std::shared_ptr<UIViewController>& controller, bool animated)
    {
        (void)nav, (void)controller, (void)animated;
    }
    // Null: not answered (the standard slide runs).
    virtual std::shared_ptr<UIViewControllerAnimatedTransitioning>
    navigationController_animationControllerForOperation_fromViewController_toViewController(UINavigationController& nav,
        UINavigationControllerOperation operation, const std::shared_ptr<UIViewController>& from,
        const std::shared_ptr<UIViewController>& to)
    {
        (void)nav, (void)operation, (void)from, (void)to;
        return nullptr;
    }
    virtual std::optional<unsigned> navigationControllerSupportedInterfaceOrientations(UINavigationController& nav)
    {
        (void)nav;
        return std::nullopt;
    }
};

// Process-wide hooks around every navigation controller's stack changes,
// delegate and presentation style, for a kit that must act on all of them
// (where the platform would exchange methods). Each hook gets the
// platform's own step and decides when to run it. Installed once, on the
// main thread; without hooks the platform behaves as before.
class UINavigationControllerHooks {
public:
    virtual ~UINavigationControllerHooks() = default;
    virtual void push(UINavigationController& nav, const std::shared_ptr<UIViewController>& controller, bool animated,
        const std::function<void()>& platformPush)
    {
        (void)nav, (void)controller, (void)animated;
        platformPush();
    }
    // Every pop (one screen, to a screen, to the root, the back swipe);
    // `to` is the screen that will be on top.
    virtual void pop(UINavigationController& nav, const std::shared_ptr<UIViewController>& to, bool animated,
        const std::function<void()>& platformPop)
    {
        (void)nav, (void)to, (void)animated;
        platformPop();
    }
    using DelegateSetter = std::function<void(std::weak_ptr<UINavigationControllerDelegate>)>;
    virtual void setDelegate(UINavigationController& nav, const std::shared_ptr<UINavigationControllerDelegate>& delegate,
        const DelegateSetter& platformSetDelegate)
    {
        (void)nav;
        platformSetDelegate(delegate);
    }
    // What delegate() answers, given what the platform holds.
    virtual std::shared_ptr<UINavigationControllerDelegate> delegate(UINavigationController& nav,
        const std::shared_ptr<UINavigationControllerDelegate>& platformDelegate)
    {
        (void)nav;
        return platformDelegate;
    }
    // Nullopt: the controller's own style.
    virtual std::optional<UIModalPresentationStyle> modalPresentationStyle(const UINavigationController& nav)
    {
        (void)nav;
        return std::nullopt;
    }
};

class UINavigationController : public UIViewController,
                               public UINavigationBarDelegate,
                               public UIGestureRecognizerDelegate {
    JV_CLASS(UINavigationController, UIViewController)
public:
    UINavigationController();
    // With a bar of the caller's class.
    explicit UINavigationController(std::shared_ptr<UINavigationBar> bar);
    ~UINavigationController() override;

    template<class T = UINavigationController>
    static std::shared_ptr<T> initWithRootViewController(const std::shared_ptr<UIViewController>& root)
    {
        auto nav = std::make_shared<T>();
        if (root)
            nav->pushViewController(root, false);
        return nav;
    }

    std::vector<std::shared_ptr<UIViewController>> viewControllers() const { return m_stack; }
    virtual void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated = false);
    std::shared_ptr<UIViewController> topViewController() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    // The top controller, or what it (or this) presents.
    std::shared_ptr<UIViewController> visibleViewController() const;

    virtual void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    virtual std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    virtual std::vector<std::shared_ptr<UIViewController>> popToViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    virtual std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);

    std::shared_ptr<UINavigationBar> navigationBar() const { return m_bar; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    virtual void setNavigationBarHidden(bool hidden, bool animated = false);
    bool isToolbarHidden() const { return m_toolbarHidden; }
    void setToolbarHidden(bool hidden, bool animated = false) { (void)animated, m_toolbarHidden = hidden; }

    virtual std::shared_ptr<UINavigationControllerDelegate> delegate() const;
    virtual void setDelegate(std::weak_ptr<UINavigationControllerDelegate> delegate);
    // What the platform itself holds, past any hook.
    std::shared_ptr<UINavigationControllerDelegate> platformDelegate() const { return m_delegate.lock(); }

    // Installs the process-wide hooks (null removes them).
    static void setHooks(std::shared_ptr<UINavigationControllerHooks> hooks);
    static std::shared_ptr<UINavigationControllerHooks> hooks();

    // The back swipe from the left edge.
    std::shared_ptr<UIGestureRecognizer> interactivePopGestureRecognizer();
    // True while a push or pop is on its way.
    bool isTransitioning() const;
    // Moves asked for during a move, to run once it ends.
    std::size_t waitingMoveCount() const { return m_pending.size(); }
    // The back swipe's action: any pan given this as its action drives the
    // same interactive pop (a pan from anywhere on the screen, say).
    void handleNavigationTransition(UIGestureRecognizer& pan);

    // UIViewController.
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const override { return topViewController(); }
    std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const override { return topViewController(); }
    bool prefersHomeIndicatorAutoHidden() const override;
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;
    UIModalPresentationStyle modalPresentationStyle() const override;

    // UINavigationBarDelegate: the back button pops the top screen.
    std::optional<bool> navigationBar_shouldPopItem(UINavigationBar& bar, UINavigationItem& item) override;
    // UIGestureRecognizerDelegate: the back swipe needs something to pop to.
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

protected:
    void layoutChildContent() override;
    // Where the top screen's view goes, in this controller's view.
    CGRect contentFrame(const UIViewController* controller) const;

private:
    using Stack = std::vector<std::shared_ptr<UIViewController>>;
    void transition(UINavigationControllerOperation op, const std::shared_ptr<UIViewController>& from,
        const std::shared_ptr<UIViewController>& to, bool animated, bool interactive, Stack before, Stack added, Stack removed);
    void popInternal(bool animated, bool interactive);
    void platformPush(const std::shared_ptr<UIViewController>& controller, bool animated);
    std::shared_ptr<UIViewController> platformPop(bool animated);
    std::vector<std::shared_ptr<UIViewController>> platformPopTo(const std::shared_ptr<UIViewController>& controller, bool animated);
    void syncBar();
    void installTopView();
    void afterTransition();
    void runPending();
    std::shared_ptr<UIViewController> find(const UIViewController* c) const;

    std::shared_ptr<UINavigationBar> m_bar;
    std::shared_ptr<UIView> m_container;
    Stack m_stack;
    std::weak_ptr<UINavigationControllerDelegate> m_delegate;
    std::shared_ptr<UIScreenEdgePanGestureRecognizer> m_edgePan;
    std::shared_ptr<class UITransitionContext> m_transition;
    std::vector<std::function<void()>> m_pending;
    bool m_barHidden { false };
    bool m_toolbarHidden { true };
};
