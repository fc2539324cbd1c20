/*
 * Finds where a screen can be shown from the top-most controller at the moment of the call, and
 * closes a screen according to how it is held. Callers keep no navigation state for this.
 */
#include "features/family/ui/JVFamilyScreens.h"

#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace JVFamilyScreens {

bool push(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    // A navigation controller that is itself top-most is inside no other, so it is used directly.
    if (!nav)
        nav = std::dynamic_pointer_cast<UINavigationController>(top);
    if (!nav)
        return false;
    nav->pushViewController(controller, animated);
    return true;
}

bool present(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    auto top = JV_TopViewController();
    if (!top)
        return false;
    top->presentViewController(JVNavigationController::initWithRootViewController(controller), animated);
    return true;
}

void close(UIViewController& controller, bool animated)
{
    auto nav = controller.navigationController();
    // With two screens or more on the stack there is one to return to; a root screen falls through
    // to the dismissals.
    if (nav && nav->viewControllers().size() > 1) {
        nav->popViewControllerAnimated(animated);
        return;
    }
    if (nav && nav->presentingViewController() && nav->viewControllers().size() == 1) {
        nav->dismissViewControllerAnimated(animated);
        return;
    }
    if (controller.presentingViewController())
        controller.dismissViewControllerAnimated(animated);
}

} // namespace JVFamilyScreens
