/*
 * Surrounds a navigation controller's pushes, pops and delegate changes. A pop, or a push of a
 * screen the kit renders, switches bar refreshes off before the platform acts, and the delegate
 * proxy's will-show normally switches them on again, so push makes sure a delegate is set. The
 * deciding screen for rotation, the proxy and the app's delegate are shared through
 * JVNaviRenderState. The modal style comes from the top screen or, on an empty stack, from the
 * main bundle.
 */
#include "modulekit/navigation/render/JVNaviTransitionHooks.h"

#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNaviDelegateProxy.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/navigation/render/JVNaviRenderState.h"
#include "modulekit/navigation/render/JVNaviTransitionProtocol.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controllers/UINavigationItem.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/controllers/UITabBar.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/UIViewControllerJVHelpers.h"

namespace {

// Clears the orientation-deciding screen when the push or pop returns,
// however it returns.
struct OrientationScope {
    explicit OrientationScope(UINavigationController& nav, const std::shared_ptr<UIViewController>& decisive)
        : state(JVNaviRenderState::of(nav))
    {
        // The screen is recorded before the window turns, so rotation rules looked up during the
        // turn are already its own. Without a screen there is no turn.
        if (decisive) {
            state->orientationDecisiveVC = decisive;
            jv_rotateWindowIfNeed(*decisive);
        }
    }
    ~OrientationScope() { state->orientationDecisiveVC.reset(); }
    // A shared pointer, so the destructor can still reach the state if the push or pop released
    // the navigation controller.
    std::shared_ptr<JVNaviRenderState> state;
};

// Whether the pop asked for is the one a back swipe starts as the finger
// comes down (the edge swipe or the kit's full-screen pan).
bool isBackSwipeBeginning(UINavigationController& nav)
{
    // Just the Began state counts: a pop asked for from a button, or later in a gesture, takes the
    // ordinary path. A missing recogniser counts as not begun.
    auto began = [](const std::shared_ptr<UIGestureRecognizer>& g) { return g && g->state() == UIGestureRecognizerState::Began; };
    if (began(nav.interactivePopGestureRecognizer()))
        return true;
    auto* kit = dynamic_cast<JVNavigationController*>(&nav);
    return kit && began(kit->fullScreenPopGestureRecognizer());
}

} // namespace

std::shared_ptr<UIViewController> JVNaviTransitionHooks::jv_orientationDecisiveVC(UINavigationController& nav)
{
    return JVNaviRenderState::of(nav)->orientationDecisiveVC.lock();
}

void JVNaviTransitionHooks::push(UINavigationController& nav, const std::shared_ptr<UIViewController>& controller,
    bool animated, const std::function<void()>& platformPush)
{
    if (!controller) {
        platformPush();
        return;
    }
    // Read before the push, because afterwards the new screen is on top.
    auto top = nav.topViewController();
    if (top && top != controller)
        if (auto* screen = jv_naviTransitionProtocol(top.get()))
            screen->jv_naviWillPushViewController(controller);
    {
        // The inner block ends the scope right after the platform's push, before the tab bar work
        // below.
        OrientationScope scope(nav, controller);
        // Such a screen still got its window turn and the notice to the old top, but refreshes,
        // back button and tab bar are left as they are.
        if (!jv_enableJVNaviRender(*controller)) {
            platformPush();
            return;
        }
        // Without a delegate no transition would tell the kit anything.
        if (!nav.platformDelegate()) {
            // Either branch goes through the setDelegate hook and ends with a proxy: around the
            // controller when it is a delegate itself, else one that merely stands for it.
            if (auto self = std::dynamic_pointer_cast<UINavigationControllerDelegate>(nav.weak_from_this().lock()))
                nav.setDelegate(self);
            else
                nav.setDelegate(std::weak_ptr<UINavigationControllerDelegate>());
        }
        setJv_refreshEnable(nav, false);
        if (top)
            top->navigationItem()->setHidesBackButton(true);
        // Set before the push, since the platform reads it as the screen goes on. The first screen
        // of an empty stack is the root and keeps its own setting.
        if (!nav.viewControllers().empty())
            controller->setHidesBottomBarWhenPushed(true);
        platformPush();
    }
    if (auto tabs = nav.tabBarController())
        if (auto bar = tabs->tabBar()) {
            CGRect f = bar->frame();
            // Puts the bar's lower edge at the screen's: with a screen 844 high and a bar 83 high,
            // y becomes 761.
            f.origin.y = UIScreen::mainScreen()->bounds().height() - f.height();
            bar->setFrame(f);
        }
    // Does here what the proxy would do in will-show and did-show: the switch first, then the
    // refreshes, then the pop gesture.
    if (!animated && nav.presentedViewController()) {
        // No will-show follows while another screen is presented.
        setJv_refreshEnable(nav, true);
        _jv_refreshBackAndLeftItems(nav);
        _jv_refreshCenterItem(nav);
        _jv_refreshRightItem(nav);
        jv_refreshTransform(nav);
        jv_refreshBarAlpha(nav);
        jv_refreshBackground(nav);
        jv_refreshSeparator(nav);
        jv_refreshPopGesture(nav);
    }
}

void JVNaviTransitionHooks::pop(UINavigationController& nav, const std::shared_ptr<UIViewController>& to, bool,
    const std::function<void()>& platformPop)
{
    if (!isBackSwipeBeginning(nav)) {
        // An ordinary pop turns the window before the platform pops; the swipe path below turns it
        // afterwards.
        OrientationScope scope(nav, to);
        setJv_refreshEnable(nav, false);
        platformPop();
        return;
    }
    // A back swipe turns the screen once it has popped: one let go early
    // leaves the page, and the screen, as they were, with no turn between.
    setJv_refreshEnable(nav, false);
    platformPop();
    // Looks up the top screen when it runs, so it follows wherever the pop really ended, and holds
    // the controller weakly because the transition may outlast it.
    auto turnForTop = [weakNav = nav.weak_from_this()] {
        auto self = std::dynamic_pointer_cast<UINavigationController>(weakNav.lock());
        if (auto top = self ? self->topViewController() : nullptr)
            jv_rotateWindowIfNeed(*top);
    };
    auto coordinator = nav.transitionCoordinator();
    // With no coordinator, or when it does not take the block (a false result), no end call will
    // come, so the turn happens at once. The two ways exclude each other, so the window is not
    // turned twice.
    if (!coordinator || !coordinator->animateAlongsideTransition(nullptr, [turnForTop](UIViewControllerTransitionCoordinatorContext& context) {
            if (!context.isCancelled())
                turnForTop();
        }))
        turnForTop();
}

void JVNaviTransitionHooks::setDelegate(UINavigationController& nav, const std::shared_ptr<UINavigationControllerDelegate>& delegate,
    const DelegateSetter& platformSetDelegate)
{
    auto state = JVNaviRenderState::of(nav);
    // A proxy handed in is used as it is, which keeps proxies from being wrapped in one another.
    auto proxy = std::dynamic_pointer_cast<JVNaviDelegateProxy>(delegate);
    if (!proxy) {
        auto self = std::static_pointer_cast<UINavigationController>(nav.weak_from_this().lock());
        proxy = delegate ? JVNaviDelegateProxy::proxyWithTarget(delegate) : std::make_shared<JVNaviDelegateProxy>(self);
    }
    // Stored before the platform gets it: this is the strong owner that keeps a newly made proxy
    // alive after the method returns.
    state->delegateProxy = proxy;
    platformSetDelegate(proxy);
    // Left empty when the proxy stands for the navigation controller, so the fallback in
    // delegate() does not take the controller for an app's delegate.
    state->originalDelegate = proxy->navigationTarget() ? std::shared_ptr<UINavigationControllerDelegate>() : proxy->targetDelegate();
}

std::shared_ptr<UINavigationControllerDelegate> JVNaviTransitionHooks::delegate(UINavigationController& nav,
    const std::shared_ptr<UINavigationControllerDelegate>& platformDelegate)
{
    auto state = JVNaviRenderState::of(nav);
    // The stored proxy serves as long as its target lives; after that the platform's value is
    // examined.
    if (state->delegateProxy && state->delegateProxy->isTargetAlive())
        return state->delegateProxy;
    if (auto proxy = std::dynamic_pointer_cast<JVNaviDelegateProxy>(platformDelegate)) {
        if (proxy->isTargetAlive()) {
            state->delegateProxy = proxy;
            return proxy;
        }
        // The app's delegate is gone: fall back to what was set, else to
        // the navigation controller itself.
        nav.setDelegate(state->originalDelegate.lock());
        // The setDelegate hook has just stored a new proxy, so the state is read again instead of
        // returning the old one. If the original delegate is gone too, that proxy stands for the
        // navigation controller.
        return state->delegateProxy;
    }
    auto proxy = JVNaviDelegateProxy::proxyWithTarget(platformDelegate);
    state->delegateProxy = proxy;
    return proxy;
}

std::optional<UIModalPresentationStyle> JVNaviTransitionHooks::modalPresentationStyle(const UINavigationController& nav)
{
    // The bundle's setting counts only while the stack is empty.
    if (auto top = nav.topViewController())
        return top->modalPresentationStyle();
    auto value = NSBundle::mainBundle()->objectForInfoDictionaryKey("JV_ModalPresentationStyle");
    long style = value.intValue();
    // Only the platform's own styles; anything else shows full screen.
    if (style < long(UIModalPresentationStyle::Automatic) || style > long(UIModalPresentationStyle::Popover))
        return UIModalPresentationStyle::FullScreen;
    return UIModalPresentationStyle(style);
}
