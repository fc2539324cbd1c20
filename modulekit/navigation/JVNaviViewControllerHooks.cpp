/*
 * Forwards the view controller hooks to the navigation kit's free functions and keeps no state of
 * its own. install() puts one instance in place for all view controllers.
 */
#include "modulekit/navigation/JVNaviViewControllerHooks.h"

#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/UIViewControllerJVStatusBar.h"

void JVNaviViewControllerHooks::setTitle(UIViewController& controller, std::string title, const TitleSetter& platformSetTitle)
{
    // The platform's own setter travels along, so the kit function can still carry out the real
    // title change.
    jv_navi_swiz_setTitle(controller, std::move(title), platformSetTitle);
}

UIStatusBarStyle JVNaviViewControllerHooks::preferredStatusBarStyle(const UIViewController& controller)
{
    return jv_preferredStatusBarStyle(controller);
}

bool JVNaviViewControllerHooks::prefersStatusBarHidden(const UIViewController& controller)
{
    return jv_prefersStatusBarHidden(controller);
}

UIStatusBarAnimation JVNaviViewControllerHooks::preferredStatusBarUpdateAnimation(const UIViewController& controller)
{
    return jv_preferredStatusBarUpdateAnimation(controller);
}

void JVNaviViewControllerHooks::install()
{
    // A function-local static is initialised once, so later calls skip the lambda and leave the
    // installed hooks alone. The returned true only gives the static a value.
    static const bool once = [] {
        UIViewController::setHooks(std::make_shared<JVNaviViewControllerHooks>());
        return true;
    }();
    (void)once;
}
