/*
 * Resolves the top screen's look and writes it to the bar by one of two routes: a
 * JVNavigationController's bar has a setter for each value, while a plain navigation controller
 * gets colour and alpha baked into the platform's background and shadow images. JVNaviRenderState
 * holds what the calls share: refreshEnable gates the refreshes, and inPushAnimation makes item
 * refreshes wait in pushFinishRefresh until jv_runPushFinishRefresh runs them. The functions with
 * a leading underscore do the item work without these checks.
 */
#include "modulekit/navigation/JVNavigationBarRefresh.h"

#include <algorithm>
#include <cmath>

#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNaviGestureProxy.h"
#include "modulekit/navigation/render/JVNaviRenderState.h"
#include "modulekit/navigation/render/JVNaviTransitionHooks.h"
#include "modulekit/navigation/render/JVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/navigation/render/UINavigationControllerJVNaviItems.h"
#include "platform/uikit/controllers/UINavigationItem.h"
#include "uikit/core/UIImageJVHelpers.h"

namespace {

JVNavigationController* kitController(UINavigationController& nav) { return dynamic_cast<JVNavigationController*>(&nav); }

// The screen whose resolved values the bar shows, while refreshes run.
std::shared_ptr<UIViewController> refreshTarget(UINavigationController& nav)
{
    // Null stands both for refreshing switched off and for an empty stack, so callers need one
    // test.
    if (!jv_refreshEnable(nav))
        return nullptr;
    return nav.topViewController();
}

void deferOrRun(UINavigationController& nav, const char* name, JVNaviRefreshOperation immediate)
{
    if (!jv_refreshEnable(nav))
        return;
    auto state = JVNaviRenderState::of(nav);
    // During a push the operation is stored under its name, so three requests for the right items
    // leave one entry. The weak reference keeps a waiting entry from holding the controller alive.
    if (state->inPushAnimation) {
        state->pushFinishRefresh[name] = { immediate, JVNaviRenderState::weakOf(nav) };
        return;
    }
    immediate(nav);
}

bool isClear(const UIColorPtr& color) { return !color || color->alpha() == 0; }

// Loaded with the library: every navigation controller gets the kit's
// hooks, as a method exchange at class load would give them.
const bool s_hooksInstalled = (jv_installNavigationRenderHooks(), true);

} // namespace

// State.

bool jv_refreshEnable(UINavigationController& nav)
{
    // A kit controller goes by the stored flag alone. A plain one with a single screen refreshes
    // whatever the flag says; with more screens, the top one must take part before the flag
    // counts.
    if (!kitController(nav)) {
        auto stack = nav.viewControllers();
        if (stack.size() == 1)
            return true;
        if (stack.empty() || !jv_enableJVNaviRender(*stack.back()))
            return false;
    }
    return JVNaviRenderState::of(nav)->refreshEnable.value_or(true);
}

void setJv_refreshEnable(UINavigationController& nav, bool enable) { JVNaviRenderState::of(nav)->refreshEnable = enable; }

bool jv_inPushAnimation(UINavigationController& nav) { return JVNaviRenderState::of(nav)->inPushAnimation; }

void setJv_inPushAnimation(UINavigationController& nav, bool inAnimation) { JVNaviRenderState::of(nav)->inPushAnimation = inAnimation; }

void jv_runPushFinishRefresh(UINavigationController& nav)
{
    // The map is emptied before anything runs, so an operation that queues a new refresh doesn't
    // change the map being walked. Entries run without a new check of refreshEnable.
    auto pending = std::exchange(JVNaviRenderState::of(nav)->pushFinishRefresh, {});
    for (auto& [name, entry] : pending)
        if (auto target = entry.navigationController.lock(); target && entry.operation)
            entry.operation(*target);
}

bool jv_enableJVNaviRender(UINavigationController& nav)
{
    auto top = nav.topViewController();
    return top && jv_enableJVNaviRender(*top);
}

// Items.

void jv_refreshBackAndLeftItems(UINavigationController& nav)
{
    deferOrRun(nav, "jv_refreshBackAndLeftItems", _jv_refreshBackAndLeftItems);
}

void jv_refreshCenterItem(UINavigationController& nav) { deferOrRun(nav, "jv_refreshCenterItem", _jv_refreshCenterItem); }

void jv_refreshRightItem(UINavigationController& nav) { deferOrRun(nav, "jv_refreshRightItem", _jv_refreshRightItem); }

void _jv_refreshBackAndLeftItems(UINavigationController& nav)
{
    auto top = nav.topViewController();
    if (!top)
        return;
    auto item = top->navigationItem();
    // Items a screen installed itself through the platform stay.
    if (auto first = item->leftBarButtonItem()) {
        // The first left item speaks for the whole group: one that is neither the kit's nor a
        // placeholder ends the refresh.
        auto* placeholder = dynamic_cast<JVUIBarButtonItem*>(first.get());
        if (!jv_isNaviItemFromJVNavi(*first) && !(placeholder && placeholder->isPlaceholder()))
            return;
    }
    auto built = jv_leftUIBarItems(nav);
    item->setLeftBarButtonItems(UINavigationItem::Items(built.begin(), built.end()));
}

void _jv_refreshCenterItem(UINavigationController& nav)
{
    auto top = nav.topViewController();
    if (!top)
        return;
    auto item = top->navigationItem();
    auto view = jv_centerTitleView(nav);
    // Without a view, only a title view the kit made is removed. With one, whatever is there gets
    // replaced.
    if (!view) {
        if (auto current = item->titleView(); current && jv_isNaviItemFromJVNavi(*current))
            item->setTitleView(nullptr);
        return;
    }
    item->setTitleView(view);
}

void _jv_refreshRightItem(UINavigationController& nav)
{
    auto top = nav.topViewController();
    if (!top)
        return;
    auto item = top->navigationItem();
    auto built = jv_rightUIBarItems(nav);
    // When nothing is built, the group is cleared only if its last item is the kit's.
    if (built.empty()) {
        const auto& right = item->rightBarButtonItems();
        if (!right.empty() && jv_isNaviItemFromJVNavi(*right.back()))
            item->setRightBarButtonItems({});
        return;
    }
    item->setRightBarButtonItems(UINavigationItem::Items(built.begin(), built.end()));
}

// Bar.

void jv_refreshBarAlpha(UINavigationController& nav)
{
    auto top = refreshTarget(nav);
    if (!top)
        return;
    auto bar = nav.navigationBar();
    auto* kit = kitController(nav);
    double wanted = 0;
    // Three outcomes: a hidden screen really hides the bar and leaves its alpha as it was; one
    // that uses alpha instead keeps wanted at 0; a shown screen brings its own alpha.
    if (jv_naviPresentHidden(*top)) {
        if (!jv_naviPresentUseAlphaInsteadHidden(*top)) {
            nav.setNavigationBarHidden(true, false);
            return;
        }
    } else {
        wanted = jv_naviPresentAlpha(*top);
        if (kit) {
            // The bar comes back only when it will be seen: with alpha 0 a hidden bar stays
            // hidden.
            if (wanted > 0 && nav.isNavigationBarHidden()) {
                nav.setNavigationBarHidden(false, false);
                jv_refreshSeparator(nav);
                jv_refreshBackgroundAlpha(nav);
                jv_refreshBlurAlpha(nav);
            }
        } else if (wanted > 0 && (nav.isNavigationBarHidden() || bar->isHidden())) {
            // The plain bar can be hidden by the controller or by its own flag, so both are
            // undone. Background alpha needs no call, as jv_refreshBackground puts it in the
            // image.
            nav.setNavigationBarHidden(false, false);
            bar->setHidden(false);
            jv_refreshSeparator(nav);
            jv_refreshBackground(nav);
        }
    }
    // Never 0: the bar stays in the hierarchy.
    double alpha = std::clamp(wanted, 0.001, 1.0);
    if (kit)
        kit->jvNavigationBar()->setNaviAlpha(alpha);
    else
        bar->setAlpha(alpha);
}

void jv_refreshHidden(UINavigationController& nav) { jv_refreshBarAlpha(nav); }

void jv_refreshTransform(UINavigationController& nav)
{
    if (auto top = refreshTarget(nav))
        nav.navigationBar()->setTransform(jv_naviPresentTransform(*top));
}

void jv_refreshBackground(UINavigationController& nav)
{
    auto top = refreshTarget(nav);
    if (!top)
        return;
    if (kitController(nav)) {
        jv_refreshBackgroundAlpha(nav);
        jv_refreshBackgroundColor(nav);
        jv_refreshBackgroundImage(nav);
        return;
    }
    // The first of image, layer and colour that gives an image wins, with a clear image as the
    // last resort.
    UIImagePtr image = jv_naviPresentBackgroundImage(*top);
    if (!image)
        if (auto layer = jv_naviPresentBackgroundLayer(*top))
            image = jv_imageWithLayer(*layer);
    if (!image)
        if (auto color = jv_naviPresentBackgroundColor(*top))
            image = jv_imageWithColor(color);
    if (!image)
        image = jv_imageWithColor(UIColor::clearColor());
    double alpha = jv_naviPresentBackgroundAlpha(*top);
    // The platform's background image is set without an alpha, so the alpha goes into the image.
    // If fading gives nothing, the unfaded image is used.
    if (image && alpha != 1)
        if (auto faded = jv_imageApplyingAlpha(*image, alpha))
            image = faded;
    nav.navigationBar()->setBackgroundImage(image, UIBarMetrics::Default);
}

void jv_refreshBackgroundAlpha(UINavigationController& nav)
{
    auto* kit = kitController(nav);
    auto top = kit ? refreshTarget(nav) : nullptr;
    if (top)
        kit->jvNavigationBar()->setNaviBackgroundAlpha(jv_naviPresentBackgroundAlpha(*top));
}

void jv_refreshBackgroundColor(UINavigationController& nav)
{
    auto* kit = kitController(nav);
    auto top = kit ? refreshTarget(nav) : nullptr;
    if (!top)
        return;
    auto color = jv_naviPresentBackgroundColor(*top);
    // No colour means white here, whereas the plain route in jv_refreshBackground falls back to
    // clear.
    kit->jvNavigationBar()->setNaviBackgroundColor(color ? color : UIColor::whiteColor());
}

void jv_refreshBackgroundImage(UINavigationController& nav)
{
    auto* kit = kitController(nav);
    auto top = kit ? refreshTarget(nav) : nullptr;
    if (top)
        kit->jvNavigationBar()->updateBackgroundWith(jv_naviPresentBackgroundImage(*top), jv_naviPresentBackgroundLayer(*top));
}

void jv_refreshSeparator(UINavigationController& nav)
{
    auto top = refreshTarget(nav);
    if (!top)
        return;
    auto color = jv_naviPresentSeparatorColor(*top);
    double alpha = jv_naviPresentSeparatorAlpha(*top);
    if (auto* kit = kitController(nav)) {
        auto bar = kit->jvNavigationBar();
        bar->setNaviSeparatorColor(color ? color : UIColor::clearColor());
        bar->setNaviSeparatorAlpha(alpha);
        return;
    }
    UIImagePtr shadow;
    // An empty image asks for no line at all; in UIKit a null shadow image means the default line.
    // A missing colour counts as clear.
    if (isClear(color)) {
        shadow = std::make_shared<UIImage>();
    } else if (auto dot = jv_imageWithColor(color)) {
        shadow = jv_imageApplyingAlpha(*dot, alpha);
        if (!shadow)
            shadow = dot;
    }
    nav.navigationBar()->setShadowImage(shadow);
}

void jv_refreshBlurAlpha(UINavigationController& nav)
{
    auto* kit = kitController(nav);
    auto top = kit ? refreshTarget(nav) : nullptr;
    if (top)
        kit->jvNavigationBar()->setNaviBlurAlpha(jv_naviPresentBlurAlpha(*top));
}

void jv_refreshHitThrough(UINavigationController& nav)
{
    auto* kit = kitController(nav);
    auto top = kit ? refreshTarget(nav) : nullptr;
    if (top)
        kit->jvNavigationBar()->setNaviHitThrough(jv_naviPresentHitThrough(*top));
}

void jv_refreshPopGesture(UINavigationController& nav)
{
    auto top = refreshTarget(nav);
    if (!top)
        return;
    if (auto* kit = kitController(nav)) {
        kit->refreshPopGestures();
        return;
    }
    auto gesture = nav.interactivePopGestureRecognizer();
    // The plain route has no full-screen pan, so type 2 enables the edge swipe just as type 1
    // does. With a single screen there is nothing to pop.
    gesture->setEnabled(nav.viewControllers().size() >= 2 && jv_naviPresentPopGestureType(*top) != 0);
    auto state = JVNaviRenderState::of(nav);
    if (!state->gestureProxy)
        state->gestureProxy = std::make_shared<JVNaviGestureProxy>(JVNaviRenderState::weakOf(nav));
    auto current = gesture->delegate();
    // Once the proxy is installed this block is skipped; otherwise a second refresh would make the
    // proxy its own target.
    if (current != state->gestureProxy) {
        // The platform's own delegate (the navigation controller) keeps its
        // say through the proxy; any other becomes the proxy's target.
        auto* platformOwn = static_cast<UIGestureRecognizerDelegate*>(&nav);
        if (current && current.get() != platformOwn)
            state->gestureProxy->setTarget(current);
        gesture->setDelegate(state->gestureProxy);
    }
}

// Questions.

bool jv_naviBarShouldSetAlpha(UINavigationController& nav, double alpha)
{
    auto top = nav.topViewController();
    if (!top || !jv_enableJVNaviRender(*top) || !jv_topBarUseAlphaInsteadHidden(*top))
        return true;
    // Only an alpha close to the screen's own is let through: with 1 expected, 0.995 passes and
    // 0.5 does not. A hidden screen expects 0, so the 0.001 floor of jv_refreshBarAlpha passes
    // too.
    double expected = jv_naviPresentHidden(*top) ? 0 : jv_naviPresentAlpha(*top);
    return std::abs(alpha - expected) <= 0.01;
}

bool jv_gestureRecognizerShouldBegin(UINavigationController& nav, UIGestureRecognizer& gesture)
{
    auto top = nav.topViewController();
    if (!top)
        return true;
    auto answer = jv_naviPopGestureShouldBegin(*top);
    unsigned type = jv_naviPresentPopGestureType(*top);
    // The screen's answer counts only for the platform's edge swipe, and only with type 1 or 2.
    // Otherwise, or with no answer, the gesture may begin.
    if (answer && (type == 1 || type == 2) && &gesture == nav.interactivePopGestureRecognizer().get())
        return *answer;
    return true;
}

void jv_installNavigationRenderHooks()
{
    // The local static installs the hooks once, whoever calls first: the initializer above or a
    // JVNavigationController constructor. The constructor's call covers a controller made before
    // this file's statics are set up, since C++ leaves that order open between source files.
    static const bool once = [] {
        UINavigationController::setHooks(std::make_shared<JVNaviTransitionHooks>());
        return true;
    }();
    (void)once;
    (void)s_hooksInstalled;
}
