/*
 * Brings the bar in step with the screen about to show, and puts the target's answers behind the
 * remaining delegate calls. Will-show has three paths: a screen the kit does not render gets just
 * a cancel handler, a show without animation refreshes at once, and an animated one spreads the
 * work over three stages (before, along and after the animation). Which refresh goes in which
 * stage depends on whether the outgoing and incoming bars are invisible or clear. The coordinator
 * blocks hold weak pointers and do nothing once the navigation controller is gone.
 */
#include "modulekit/navigation/render/JVNaviDelegateProxy.h"

#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNaviTransitionProtocol.h"
#include "modulekit/navigation/render/JVNavigationController.h"

namespace {

// A screen whose bar does not show at all.
bool barInvisible(UIViewController& c)
{
    // One alpha at exactly 0 or one hidden flag is enough; an alpha of 0.01 still counts as
    // visible.
    return jv_naviBarAlpha(c) == 0 || jv_topBarAlpha(c) == 0 || jv_naviPresentAlpha(c) == 0 || jv_naviBarHidden(c)
        || jv_topBarHidden(c) || jv_naviPresentHidden(c);
}

// Looks at background alphas alone, so a screen can be clear without being invisible: bar alphas
// of 1, nothing hidden and one background alpha of 0 give true here and false in barInvisible.
bool backgroundClear(UIViewController& c)
{
    return jv_naviBarBackgroundAlpha(c) == 0 || jv_topBarBackgroundAlpha(c) == 0 || jv_naviPresentBackgroundAlpha(c) == 0;
}

void refreshItems(UINavigationController& nav)
{
    _jv_refreshBackAndLeftItems(nav);
    _jv_refreshCenterItem(nav);
    _jv_refreshRightItem(nav);
}

void refreshAll(UINavigationController& nav)
{
    refreshItems(nav);
    jv_refreshTransform(nav);
    jv_refreshBarAlpha(nav);
    jv_refreshBackground(nav);
    jv_refreshSeparator(nav);
}

} // namespace

bool jv_isJVNaviProxy(const std::shared_ptr<UINavigationControllerDelegate>& object)
{
    // An empty pointer gives false, since dynamic_cast of null is null.
    return dynamic_cast<JVNaviDelegateProxy*>(object.get()) != nullptr;
}

// Each constructor fills one of the two links, so at most one lock succeeds. The cast gives null
// when the navigation controller is no delegate itself, which callers treat as having no target.
// The shared pointer returned keeps the target alive during the call made on it.
std::shared_ptr<UINavigationControllerDelegate> JVNaviDelegateProxy::targetDelegate() const
{
    if (auto target = m_target.lock())
        return target;
    return std::dynamic_pointer_cast<UINavigationControllerDelegate>(m_navigationTarget.lock());
}

void JVNaviDelegateProxy::navigationController_willShowViewController_animated(UINavigationController& nav,
    const std::shared_ptr<UIViewController>& controller, bool animated)
{
    if (!controller)
        return;
    // Holds the navigation controller through the calls below, since a target or screen may drop
    // its last other owner.
    auto keepNav = std::static_pointer_cast<UINavigationController>(nav.weak_from_this().lock());
    auto coordinator = nav.transitionCoordinator();
    std::weak_ptr<UINavigationController> weakNav = keepNav;
    if (!jv_enableJVNaviRender(*controller)) {
        // Only a cancelled swipe back to a kit screen needs the bar again.
        if (coordinator)
            coordinator->animateAlongsideTransition(nullptr, [weakNav](UIViewControllerTransitionCoordinatorContext& ctx) {
                auto n = weakNav.lock();
                if (!n || !ctx.isCancelled())
                    return;
                // Read afresh at the end: a cancelled pop leaves the starting screen on top, and
                // that screen, not the one this call was made for, decides whether the bar is
                // redrawn.
                auto top = n->topViewController();
                if (!top || !jv_enableJVNaviRender(*top))
                    return;
                // The pop hook switched refreshes off and this path has not switched them on, so
                // the switch comes before the refreshes.
                setJv_refreshEnable(*n, true);
                refreshAll(*n);
            });
        return;
    }
    if (auto target = targetDelegate()) {
        target->navigationController_willShowViewController_animated(nav, controller, animated);
        // Asked a second time because the target's own will-show may have changed the screen's
        // setting.
        if (!jv_enableJVNaviRender(*controller))
            return;
    }
    auto* screen = jv_naviTransitionProtocol(controller.get());
    // Comes ahead of the refreshes and the visibility checks below, so bar settings the screen
    // changes here are already in place for them. The coordinator is null when no transition runs.
    if (screen)
        screen->jv_naviTransitionPrepare(coordinator.get());
    setJv_refreshEnable(nav, true);
    auto* jv = dynamic_cast<JVNavigationController*>(&nav);

    // With nothing to animate along, the refreshes happen here in one go. The screen still hears
    // both transitioning and finish, with null contexts, and the push-animation flag stays
    // untouched.
    if (!coordinator || !animated) {
        refreshItems(nav);
        jv_refreshTransform(nav);
        jv_refreshBarAlpha(nav);
        jv_refreshBackground(nav);
        if (jv)
            jv_refreshBlurAlpha(nav);
        jv_refreshSeparator(nav);
        if (screen) {
            screen->jv_naviTransitioning(nullptr);
            screen->jv_navitransitionFinish(nullptr);
        }
        return;
    }

    auto from = coordinator->viewControllerForKey(UITransitionContextFromViewControllerKey);
    auto to = coordinator->viewControllerForKey(UITransitionContextToViewControllerKey);
    // A missing outgoing screen counts as visible and not clear, so none of the early refreshes
    // below run for it.
    bool fromInvisible = from && barInvisible(*from);
    bool fromClear = from && backgroundClear(*from);
    // Nothing of the old bar can be seen, so items, separator and background may take their new
    // look before the animation. bothVisible is then false, and the animation block leaves them
    // alone.
    if (fromInvisible) {
        refreshItems(nav);
        jv_refreshSeparator(nav);
        if (jv)
            jv_refreshBackgroundAlpha(nav);
        else
            jv_refreshBackground(nav);
    }
    // The kit's own controller sets background alpha, colour and image apart. Coming from an
    // invisible bar all three are set by now; coming from a merely clear one, the alpha waits for
    // a later stage.
    if (jv && (fromInvisible || fromClear)) {
        jv_refreshBackgroundColor(nav);
        // The image swaps at once instead of being caught up in a surrounding animation.
        UIView::performWithoutAnimation([&] { jv_refreshBackgroundImage(nav); });
    } else if (!jv && !fromInvisible && fromClear) {
        // A plain controller takes its background as a whole; the invisible case was already
        // handled above.
        jv_refreshBackground(nav);
    }
    // Stays true until the end block clears it and runs the refreshes held back meanwhile.
    setJv_inPushAnimation(nav, true);

    // Example: from a bar with alpha 1 to one with alpha 0, fromInvisible is false but the
    // incoming bar is invisible, so this is false; background and separator then wait for the end
    // block.
    bool bothVisible = !fromInvisible && !(to && barInvisible(*to));
    std::weak_ptr<UIViewController> weakShown = controller;
    std::weak_ptr<UIViewController> weakTo = to;
    // Captured as a flag because the raw pointer could dangle by the time the blocks run.
    bool isJV = jv != nullptr;
    coordinator->animateAlongsideTransition(
        [weakNav, weakShown, bothVisible, isJV](UIViewControllerTransitionCoordinatorContext& ctx) {
            auto n = weakNav.lock();
            if (!n)
                return;
            if (isJV)
                jv_refreshBlurAlpha(*n);
            // Transform and bar alpha run whatever bothVisible says, so a bar that appears or
            // disappears still changes along the animation.
            jv_refreshTransform(*n);
            jv_refreshBarAlpha(*n);
            if (bothVisible) {
                refreshItems(*n);
                jv_refreshBackground(*n);
                jv_refreshSeparator(*n);
            }
            if (auto shown = weakShown.lock())
                if (auto* s = jv_naviTransitionProtocol(shown.get()))
                    s->jv_naviTransitioning(&ctx);
        },
        [weakNav, weakShown, weakTo, isJV](UIViewControllerTransitionCoordinatorContext& ctx) {
            auto n = weakNav.lock();
            if (!n)
                return;
            bool cancelled = ctx.isCancelled();
            // The image may have been swapped before the animation began, so a cancelled
            // transition has to set it again for the screen that stays.
            if (cancelled && isJV)
                jv_refreshBackgroundImage(*n);
            auto toScreen = weakTo.lock();
            // Two cases need this: an invisible incoming bar, whose background was not touched
            // along the animation, and a cancelled transition on a plain controller, whose
            // background may already have changed. toScreen is the intended destination even after
            // a cancel.
            if ((toScreen && barInvisible(*toScreen)) || (cancelled && !isJV)) {
                jv_refreshBackground(*n);
                jv_refreshSeparator(*n);
            }
            if (isJV)
                jv_refreshBlurAlpha(*n);
            jv_refreshTransform(*n);
            jv_refreshBarAlpha(*n);
            // This is the screen that was about to show, and it gets the finish call after a
            // cancel too; the context tells it which happened.
            if (auto shown = weakShown.lock())
                if (auto* s = jv_naviTransitionProtocol(shown.get()))
                    s->jv_navitransitionFinish(&ctx);
            // Cleared first, so the held-back refreshes already find the animation over.
            setJv_inPushAnimation(*n, false);
            jv_runPushFinishRefresh(*n);
        });
}

void JVNaviDelegateProxy::navigationController_didShowViewController_animated(UINavigationController& nav,
    const std::shared_ptr<UIViewController>& controller, bool animated)
{
    auto keepNav = nav.weak_from_this().lock();
    auto* jv = dynamic_cast<JVNavigationController*>(&nav);
    if (controller && jv_enableJVNaviRender(*controller)) {
        jv_refreshPopGesture(nav);
        if (jv)
            jv_refreshHitThrough(nav);
    }
    // Layout comes before the target's call, so the target finds the kit's bar laid out.
    if (jv && !animated)
        if (auto bar = nav.navigationBar())
            bar->layoutIfNeeded();
    if (auto target = targetDelegate())
        target->navigationController_didShowViewController_animated(nav, controller, animated);
}

std::shared_ptr<UIViewControllerAnimatedTransitioning>
JVNaviDelegateProxy::navigationController_animationControllerForOperation_fromViewController_toViewController(
    UINavigationController& nav, UINavigationControllerOperation operation, const std::shared_ptr<UIViewController>& from,
    const std::shared_ptr<UIViewController>& to)
{
    if (auto target = targetDelegate())
        return target->navigationController_animationControllerForOperation_fromViewController_toViewController(nav, operation, from, to);
    // Null leaves the platform to its standard animation.
    return nullptr;
}

std::optional<unsigned> JVNaviDelegateProxy::navigationControllerSupportedInterfaceOrientations(UINavigationController& nav)
{
    if (auto target = targetDelegate())
        return target->navigationControllerSupportedInterfaceOrientations(nav);
    // Empty means that nobody answered, which a mask of 0 could not express.
    return std::nullopt;
}
