/*
 * Runs a navigation stack with the kit's bar, standing between the platform and the app. From
 * viewDidLoad on it is its own navigation and gesture delegate, and it forwards the delegate calls
 * to the app's delegate, held weakly. Pops switch the shared refresh flag off and the animator
 * callback sets it anew, which decides whether the jv_refresh functions write to the bar. Each
 * layout pass also corrects the bar's position and the top screen's safe area.
 */
#include "modulekit/navigation/render/JVNavigationController.h"

#include <algorithm>

#include "modulekit/navigation/JVNavigationBarAppearance.h"
#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNaviTransitionHooks.h"
#include "modulekit/navigation/render/JVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVNavigationController);

// The base is built with the kit's bar, and m_jvBar keeps that same bar under its own type.
// Delegates wait for viewDidLoad, because sharedFromThis needs an object already owned by a
// shared_ptr.
JVNavigationController::JVNavigationController()
    : UINavigationController(std::make_shared<JVNavigationBar>())
    , m_jvBar(std::dynamic_pointer_cast<JVNavigationBar>(navigationBar()))
{
    jv_installNavigationRenderHooks();
    setJv_refreshEnable(*this, true);
}

JVNavigationController::~JVNavigationController()
{
    // The platform's back button may still be animating on the bar.
    if (auto back = m_jvBar ? m_jvBar->backButton() : nullptr) {
        back->layer()->removeAllAnimations();
        back->removeFromSuperview();
    }
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// Appearance values.

std::shared_ptr<const JVNavigationBarAppearance> JVNavigationController::naviApperance() const { return jv_naviApperance(*this); }

void JVNavigationController::setNaviApperance(std::shared_ptr<JVNavigationBarAppearance> appearance)
{
    setJv_naviApperance(*this, std::move(appearance));
}

UIColorPtr JVNavigationController::currentBackgroundColor() const { return m_jvBar->naviBackgroundColor(); }

unsigned JVNavigationController::currentPopGestureType()
{
    auto top = topViewController();
    if (!top || !interactivePopGestureRecognizer()->isEnabled())
        return 0;
    return jv_naviPresentPopGestureType(*top);
}

// Life cycle.

void JVNavigationController::viewDidLoad()
{
    UINavigationController::viewDidLoad();
    // Passing itself goes through the override below to the platform, and leaves an app delegate
    // set earlier in place.
    setDelegate(std::static_pointer_cast<UINavigationControllerDelegate>(sharedFromThis<JVNavigationController>()));
    view()->setBackgroundColor(UIColor::whiteColor());
    auto edge = interactivePopGestureRecognizer();
    edge->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(sharedFromThis<JVNavigationController>()));
    edge->setEnabled(true);
    m_jvBar->setNavigationHidden(isNavigationBarHidden());
    NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<JVNavigationController>(),
        UIApplicationWillEnterForegroundNotification,
        [weak = weakFromThis<JVNavigationController>()](const NSNotification&) {
            if (auto self = weak.lock())
                self->jv_appEnterForeground();
        });
}

void JVNavigationController::jv_appEnterForeground()
{
    // The work waits for a later turn of the main queue, by when the controller may be gone. The
    // isViewLoaded test keeps this from acting on a view that was never loaded.
    DispatchQueue::main()->async([weak = weakFromThis<JVNavigationController>()] {
        auto self = weak.lock();
        if (!self || !self->isViewLoaded())
            return;
        self->viewIfLoaded()->setNeedsLayout();
        self->viewIfLoaded()->layoutIfNeeded();
    });
}

void JVNavigationController::viewDidAppear(bool animated)
{
    UINavigationController::viewDidAppear(animated);
    if (auto v = viewIfLoaded()) {
        v->setNeedsLayout();
        v->layoutIfNeeded();
    }
}

void JVNavigationController::viewDidLayoutSubviews()
{
    UINavigationController::viewDidLayoutSubviews();
    auto bar = m_jvBar;
    bool pageSheet = presentingViewController() && modalPresentationStyle() == UIModalPresentationStyle::PageSheet;
    // The height to keep free above the bar: none in a page sheet, the safe area on a notch
    // screen, else 20.
    double top = pageSheet ? 0 : JV_IsNotchScreen() ? JV_ScreenSafeTop() : 20;
    CGRect f = bar->frame();
    // The bar is only ever moved down: at 0 with top 20 and no transform it goes to 20, at 50 it
    // stays. A transform shifts the limit, so a ty of -10 gives 10.
    double y = std::max(f.minY(), top + bar->transform().ty);
    if (auto screen = topViewController()) {
        auto insets = screen->additionalSafeAreaInsets();
        // Only an inset equal to the bar's old position is rewritten, so a different one chosen by
        // the screen is left alone. With bar and inset both at 0 and top 20, the inset becomes 20,
        // and the next pass finds nothing to change.
        if (insets.top == f.minY() && insets.top != top) {
            insets.top = top;
            screen->setAdditionalSafeAreaInsets(insets);
        }
    }
    bar->setFrame(CGRect::make(f.minX(), y, f.width(), f.height()));
    bar->setupViewsFrame();
}

void JVNavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    // The kit's bar keeps its own hidden state, so each change has to reach both or the two would
    // drift apart.
    UINavigationController::setNavigationBarHidden(hidden, animated);
    m_jvBar->setNavigationHidden(hidden);
}

// Delegate.

void JVNavigationController::setDelegate(std::weak_ptr<UINavigationControllerDelegate> delegate)
{
    auto d = delegate.lock();
    // The cast gives the address of the delegate base within this object, so like is compared with
    // like. Anything else, null included, replaces the app's delegate and is not handed to the
    // platform.
    if (d.get() != static_cast<UINavigationControllerDelegate*>(this)) {
        m_externalDelegate = d;
        return;
    }
    UINavigationController::setDelegate(d);
}

void JVNavigationController::navigationController_willShowViewController_animated(UINavigationController& nav,
    const std::shared_ptr<UIViewController>& controller, bool animated)
{
    if (auto external = externalDelegte())
        external->navigationController_willShowViewController_animated(nav, controller, animated);
}

void JVNavigationController::navigationController_didShowViewController_animated(UINavigationController& nav,
    const std::shared_ptr<UIViewController>& controller, bool animated)
{
    if (auto external = externalDelegte())
        external->navigationController_didShowViewController_animated(nav, controller, animated);
}

std::shared_ptr<UIViewControllerAnimatedTransitioning>
JVNavigationController::navigationController_animationControllerForOperation_fromViewController_toViewController(
    UINavigationController& nav, UINavigationControllerOperation operation, const std::shared_ptr<UIViewController>& from,
    const std::shared_ptr<UIViewController>& to)
{
    // A null animator leaves the platform's standard transition in place and switches refreshing
    // off; a custom one switches it on, even if a pop has just turned it off.
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
    if (auto external = externalDelegte())
        animator = external->navigationController_animationControllerForOperation_fromViewController_toViewController(nav, operation, from, to);
    // A custom animator may never lead to a will-show for the kit.
    setJv_refreshEnable(*this, animator != nullptr);
    return animator;
}

std::optional<unsigned> JVNavigationController::navigationControllerSupportedInterfaceOrientations(UINavigationController& nav)
{
    if (auto external = externalDelegte())
        return external->navigationControllerSupportedInterfaceOrientations(nav);
    return std::nullopt;
}

// Stack.

void JVNavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    UINavigationController::pushViewController(controller, animated);
    // This comes after the base push, so the refreshes read the new top screen. They still do
    // nothing while refreshing is off.
    if (controller && jv_enableJVNaviRender(*controller) && !animated && presentedViewController()) {
        jv_refreshBlurAlpha(*this);
        jv_refreshHitThrough(*this);
    }
}

std::shared_ptr<UIViewController> JVNavigationController::popViewControllerAnimated(bool animated)
{
    // The flag goes off before the base call, so refreshes asked for while the pop runs don't
    // write to the bar. The other two pop methods keep the same order.
    setJv_refreshEnable(*this, false);
    return UINavigationController::popViewControllerAnimated(animated);
}

std::vector<std::shared_ptr<UIViewController>> JVNavigationController::popToViewController(
    const std::shared_ptr<UIViewController>& controller, bool animated)
{
    setJv_refreshEnable(*this, false);
    return UINavigationController::popToViewController(controller, animated);
}

std::vector<std::shared_ptr<UIViewController>> JVNavigationController::popToRootViewControllerAnimated(bool animated)
{
    setJv_refreshEnable(*this, false);
    return UINavigationController::popToRootViewControllerAnimated(animated);
}

// Gestures.

std::shared_ptr<UIPanGestureRecognizer> JVNavigationController::fullScreenPopGestureRecognizer()
{
    // Made on demand, since sharedFromThis isn't available in the constructor.
    if (!m_fullScreenPan) {
        m_fullScreenPan = std::make_shared<UIPanGestureRecognizer>();
        m_fullScreenPan->setMaximumNumberOfTouches(1);
        m_fullScreenPan->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(sharedFromThis<JVNavigationController>()));
        // The platform's own back-swipe handler drives the same interactive pop.
        m_fullScreenPan->addTarget(sharedFromThis<JVNavigationController>(),
            [](JVNavigationController& nav, UIGestureRecognizer& g) { nav.handleNavigationTransition(g); });
    }
    return m_fullScreenPan;
}

void JVNavigationController::refreshPopGestures()
{
    auto top = topViewController();
    // Taking the root as type 0 switches both gestures off, since neither test below matches.
    unsigned type = top && viewControllers().size() > 1 ? jv_naviPresentPopGestureType(*top) : 0;
    auto edge = interactivePopGestureRecognizer();
    edge->setEnabled(type == 1);
    auto pan = fullScreenPopGestureRecognizer();
    pan->setEnabled(type == 2);
    if (type == 2)
        if (auto* host = edge->view()) {
            // The pan sits on the same view as the edge swipe and is added once; later refreshes
            // find it there. Without a host view, adding it is left to a later refresh.
            const auto& installed = host->gestureRecognizers();
            if (std::find(installed.begin(), installed.end(), pan) == installed.end())
                host->addGestureRecognizer(pan);
        }
}

std::optional<bool> JVNavigationController::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer)
{
    // The platform's own rules hold for both gestures: something to pop,
    // no transition running, nothing presented.
    if (auto platform = UINavigationController::gestureRecognizerShouldBegin(recognizer); platform && !*platform)
        return false;
    // The pan gets these checks by hand. While it hasn't been made, the pointer is null and
    // matches no recognizer.
    if (&recognizer == m_fullScreenPan.get() && (viewControllers().size() < 2 || isTransitioning() || presentedViewController()))
        return false;
    auto top = topViewController();
    if (!top)
        return true;
    auto answer = jv_naviPopGestureShouldBegin(*top);
    if (!answer)
        return true;
    unsigned type = jv_naviPresentPopGestureType(*top);
    // The screen's answer applies only to the gesture its type picks. With type 2 and an answer of
    // false the pan is refused, while another recognizer still gets true.
    UIGestureRecognizer* chosen = type == 2 ? static_cast<UIGestureRecognizer*>(m_fullScreenPan.get())
        : type == 1                         ? interactivePopGestureRecognizer().get()
                                            : nullptr;
    if (chosen == &recognizer)
        return *answer;
    return true;
}

// Status bar and rotation.

std::shared_ptr<UIViewController> JVNavigationController::jv_childVCForStatusBar() const
{
    auto top = topViewController();
    auto visible = visibleViewController();
    if (visible && visible != top) {
        // Being visible isn't enough: the screen must really be the one its presenter shows. Once
        // its dismissal has begun the top screen answers, so the status bar needn't wait for the
        // end.
        auto presenting = visible->presentingViewController();
        if (presenting && presenting->presentedViewController() == visible)
            return visible->isBeingDismissed() ? top : visible;
    }
    return top;
}

std::shared_ptr<UIViewController> JVNavigationController::orientationScreen() const
{
    // The hook takes a non-const controller, hence the cast. Its answer, if any, goes before the
    // visible screen.
    auto& self = const_cast<JVNavigationController&>(*this);
    if (auto decisive = JVNaviTransitionHooks::jv_orientationDecisiveVC(self))
        return decisive;
    auto visible = visibleViewController();
    // An alert doesn't decide rotation; the top of the stack does, which can be null when the
    // stack is empty.
    if (!visible || dynamic_cast<UIAlertController*>(visible.get()))
        return topViewController();
    return visible;
}

bool JVNavigationController::shouldAutorotate() const
{
    auto screen = orientationScreen();
    // Asking itself would recurse without end, so this controller uses the base answer then, as it
    // does when there is no screen.
    return screen && screen.get() != this ? screen->shouldAutorotate() : UINavigationController::shouldAutorotate();
}

unsigned JVNavigationController::supportedInterfaceOrientations() const
{
    auto screen = orientationScreen();
    // The same guard against recursion as in shouldAutorotate.
    return screen && screen.get() != this ? screen->supportedInterfaceOrientations()
                                          : UINavigationController::supportedInterfaceOrientations();
}
