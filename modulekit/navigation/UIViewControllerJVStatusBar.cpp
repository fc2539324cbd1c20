/*
 * Stores status bar wishes on view controllers as attached values and works out which one counts
 * for a given screen. Setters for style and hidden write their value first and then refresh,
 * because the refresh reads everything back from the attached values. A refresh starts at the top
 * screen of the stack, follows containers down to the screen that answers, resolves that screen's
 * values through the stack and touches the status bar only if the result differs from what it
 * shows.
 */
#include "modulekit/navigation/UIViewControllerJVStatusBar.h"

#include <algorithm>
#include <optional>

#include "modulekit/navigation/JVNavigationBarAppearance.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/view/UIView.h"

namespace {

// The addresses of the two members serve as attachment keys; their contents are never read. Each
// setting needs its own slot with static storage, so that its keys stay distinct and fixed for the
// whole run.
struct StatusSlot {
    char top { 0 };
    char navi { 0 };
};

StatusSlot kStyle;
StatusSlot kStatusHidden;
StatusSlot kAnimation;

// Undeclared and explicitly zero look the same here. resolve() therefore reads the optional
// itself: a screen that stores hidden = false still overrides a true from a screen below.
template<class T> T stored(const UIViewController& c, const void* key) { return c.attached<T>(key).value_or(T {}); }

// The same walk as the navigation bar's: navi-bar value, the asking
// screen's own top-bar value, then the screen below, then the appearance.
template<class T, class Read>
T resolve(const UIViewController& c, const UIViewController& asking, const StatusSlot& slot, Read read)
{
    // A bare pointer is enough for the walk, since `stack` holds shared ownership of the screens
    // it moves to.
    const UIViewController* cur = &c;
    auto nav = c.navigationController();
    auto stack = nav ? nav->viewControllers() : std::vector<std::shared_ptr<UIViewController>> {};
    // The bound covers every screen plus a start outside the stack. With three screens, starting
    // at the top visits indexes 2, 1, 0 and leaves at index 0.
    for (std::size_t guard = 0; guard <= stack.size() + 1; ++guard) {
        if (auto v = cur->attached<T>(&slot.navi))
            return *v;
        // The top-bar value belongs to the asking screen alone, so one met on a lower screen is
        // passed over.
        if (cur == &asking)
            if (auto v = cur->attached<T>(&slot.top))
                return *v;
        if (stack.empty())
            break;
        auto it = std::ranges::find_if(stack, [cur](const auto& s) { return s.get() == cur; });
        // A controller that is not itself in the stack gets index size(), so the walk goes on at
        // the top screen: with three screens, index 3 leads to stack[2].
        std::size_t index = it == stack.end() ? stack.size() : std::size_t(it - stack.begin());
        if (index == 0)
            break;
        cur = stack[index - 1].get();
    }
    if (nav)
        return read(*jv_naviApperance(*nav));
    return read(*JVNavigationBarAppearance::shareAppearance());
}

// The screen whose answer a container passes on, or null.
std::shared_ptr<UIViewController> answeringChild(const UIViewController& c, bool forStyle)
{
    if (auto* nav = dynamic_cast<const UINavigationController*>(&c)) {
        auto child = forStyle ? nav->childViewControllerForStatusBarStyle() : nav->childViewControllerForStatusBarHidden();
        return child ? child : nav->topViewController();
    }
    if (auto* tab = dynamic_cast<const UITabBarController*>(&c))
        return tab->selectedViewController();
    return forStyle ? c.childViewControllerForStatusBarStyle() : c.childViewControllerForStatusBarHidden();
}

// Follows containers down to the screen that answers; a cycle ends at the
// last distinct screen.
const UIViewController& answeringScreen(const UIViewController& c, bool forStyle, std::shared_ptr<UIViewController>& hold)
{
    // The caller's `hold` owns the screen reached, so the returned reference is good only while
    // `hold` lives and is not reassigned. With no child to follow, the result is `c` itself and
    // `hold` stays empty.
    const UIViewController* cur = &c;
    // A controller that names itself stops the loop at once; a longer loop ends after 64 steps at
    // whichever screen was reached.
    for (int guard = 0; guard < 64; ++guard) {
        auto child = answeringChild(*cur, forStyle);
        if (!child || child.get() == cur)
            break;
        hold = child;
        cur = hold.get();
    }
    return *cur;
}

// Reads as false when there is no main bundle.
bool infoPlistFlag(const char* key)
{
    auto bundle = NSBundle::mainBundle();
    return bundle && bundle->objectForInfoDictionaryKey(key).boolValue();
}

} // namespace

UIStatusBarStyle jv_topBarStatusBarStyle(const UIViewController& c) { return stored<UIStatusBarStyle>(c, &kStyle.top); }
UIStatusBarStyle jv_naviBarStatusBarStyle(const UIViewController& c) { return stored<UIStatusBarStyle>(c, &kStyle.navi); }
bool jv_topBarStatusBarHidden(const UIViewController& c) { return stored<bool>(c, &kStatusHidden.top); }
bool jv_naviBarStatusBarHidden(const UIViewController& c) { return stored<bool>(c, &kStatusHidden.navi); }
UIStatusBarAnimation jv_topBarStatusBarAnimation(const UIViewController& c) { return stored<UIStatusBarAnimation>(c, &kAnimation.top); }
UIStatusBarAnimation jv_naviBarStatusBarAnimation(const UIViewController& c) { return stored<UIStatusBarAnimation>(c, &kAnimation.navi); }

void setJv_topBarStatusBarStyle(UIViewController& c, UIStatusBarStyle v)
{
    c.setAttached(&kStyle.top, v);
    jv_refreshStatusBar(c);
}

void setJv_naviBarStatusBarStyle(UIViewController& c, UIStatusBarStyle v)
{
    c.setAttached(&kStyle.navi, v);
    jv_refreshStatusBar(c);
}

void setJv_topBarStatusBarHidden(UIViewController& c, bool v)
{
    c.setAttached(&kStatusHidden.top, v);
    jv_refreshStatusBar(c);
}

void setJv_naviBarStatusBarHidden(UIViewController& c, bool v)
{
    c.setAttached(&kStatusHidden.navi, v);
    jv_refreshStatusBar(c);
}

// No refresh here: an animation changes nothing visible by itself and is picked up by the next
// refresh that has a change to apply.
void setJv_topBarStatusBarAnimation(UIViewController& c, UIStatusBarAnimation v) { c.setAttached(&kAnimation.top, v); }
void setJv_naviBarStatusBarAnimation(UIViewController& c, UIStatusBarAnimation v) { c.setAttached(&kAnimation.navi, v); }

// The walk only goes down from `c`, so when `asking` is a screen above it, neither screen's
// top-bar value is considered. The appearance is read only if no screen visited declares a value.
UIStatusBarStyle UIViewControllerJVStatusBar::_jv_naviStatusBarStyle(const UIViewController& c, const UIViewController& asking)
{
    return resolve<UIStatusBarStyle>(c, asking, kStyle, [](const JVNavigationBarAppearance& a) { return a.statusBarStyle(); });
}

bool UIViewControllerJVStatusBar::_jv_naviStatusBarHidden(const UIViewController& c, const UIViewController& asking)
{
    return resolve<bool>(c, asking, kStatusHidden, [](const JVNavigationBarAppearance& a) { return a.statusBarHidden(); });
}

UIStatusBarAnimation UIViewControllerJVStatusBar::_jv_naviStatusBarAnimation(const UIViewController& c, const UIViewController& asking)
{
    return resolve<UIStatusBarAnimation>(c, asking, kAnimation, [](const JVNavigationBarAppearance& a) { return a.statusBarAnimation(); });
}

UIStatusBarStyle jv_naviPresentStatusBarStyle(const UIViewController& c) { return UIViewControllerJVStatusBar::_jv_naviStatusBarStyle(c, c); }
bool jv_naviPresentStatusBarHidden(const UIViewController& c) { return UIViewControllerJVStatusBar::_jv_naviStatusBarHidden(c, c); }
UIStatusBarAnimation jv_naviPresentStatusBarAnimation(const UIViewController& c)
{
    return UIViewControllerJVStatusBar::_jv_naviStatusBarAnimation(c, c);
}

bool jv_prefersStatusBarHidden(const UIViewController& c)
{
    std::shared_ptr<UIViewController> hold;
    return jv_naviPresentStatusBarHidden(answeringScreen(c, false, hold));
}

UIStatusBarStyle jv_preferredStatusBarStyle(const UIViewController& c)
{
    std::shared_ptr<UIViewController> hold;
    return jv_naviPresentStatusBarStyle(answeringScreen(c, true, hold));
}

// Follows the same child chain as the hidden answer, so the screen that decides hiding also
// decides how it is animated.
UIStatusBarAnimation jv_preferredStatusBarUpdateAnimation(const UIViewController& c)
{
    std::shared_ptr<UIViewController> hold;
    return jv_naviPresentStatusBarAnimation(answeringScreen(c, false, hold));
}

void jv_refreshStatusBar(UIViewController& c)
{
    std::shared_ptr<UIViewController> top;
    if (auto nav = c.navigationController())
        top = nav->topViewController();
    // The screen being changed may be covered. A navi-bar value set on it can still reach the top
    // screen, while its top-bar value cannot, and the check below then finds nothing to do.
    UIViewController& screen = top ? *top : c;
    bool hidden = jv_prefersStatusBarHidden(screen);
    UIStatusBarStyle style = jv_preferredStatusBarStyle(screen);
    UIStatusBarAnimation animation = jv_preferredStatusBarUpdateAnimation(screen);

    auto app = UIApplication::sharedApplication();
    if (hidden == app->isStatusBarHidden() && style == app->statusBarStyle())
        return;
    if (infoPlistFlag("UIStatusBarHidden") && infoPlistFlag("UIViewControllerBasedStatusBarAppearance")) {
        if (animation != UIStatusBarAnimation::None)
            UIView::animateWithDuration_animations(0.3, [&screen] { screen.setNeedsStatusBarAppearanceUpdate(); });
        else
            screen.setNeedsStatusBarAppearanceUpdate();
        return;
    }
    // Getting here means at least one of the two differs, not both, so each is compared again
    // before it is set. Only the hidden change takes the animation.
    if (app->statusBarStyle() != style)
        app->setStatusBarStyle(style);
    if (app->isStatusBarHidden() != hidden)
        app->setStatusBarHidden(hidden, animation);
}
