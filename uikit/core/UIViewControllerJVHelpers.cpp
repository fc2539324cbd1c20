#include "uikit/core/UIViewControllerJVHelpers.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/app/UIScreenTurner.h"
#include "platform/uikit/controllers/UINavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

void jv_goBackToPreviousPage(UIViewController& controller, bool animated)
{
    auto nav = controller.navigationController();
    if (nav && nav->viewControllers().size() > 1) {
        nav->popViewControllerAnimated(animated);
        return;
    }
    if (nav) {
        auto presenter = nav->presentingViewController();
        if (presenter && presenter->presentedViewController() == nav) {
            nav->dismissViewControllerAnimated(animated);
            return;
        }
    }
    auto presenter = controller.presentingViewController();
    if (presenter && presenter->presentedViewController().get() == &controller)
        controller.dismissViewControllerAnimated(animated);
}

void jv_goBackToFirstPage(UIViewController& controller, bool animated)
{
    if (auto presented = controller.presentedViewController()) {
        if (presented.get() != &controller) {
            jv_goBackToFirstPage(*presented, animated);
            return;
        }
    }
    if (auto presenter = controller.presentingViewController()) {
        std::weak_ptr<UIViewController> weak = presenter;
        presenter->dismissViewControllerAnimated(animated, [weak, animated] {
            if (auto p = weak.lock())
                jv_goBackToFirstPage(*p, animated);
        });
        return;
    }
    if (auto nav = controller.navigationController()) {
        nav->popToRootViewControllerAnimated(animated);
        return;
    }
    if (auto* nav = dynamic_cast<UINavigationController*>(&controller)) {
        nav->popToRootViewControllerAnimated(animated);
        return;
    }
    if (auto* tab = dynamic_cast<UITabBarController*>(&controller))
        if (auto selected = tab->selectedViewController())
            jv_goBackToFirstPage(*selected, animated);
}

namespace {

bool isLandscape(UIInterfaceOrientation orientation)
{
    return orientation == UIInterfaceOrientation::LandscapeLeft || orientation == UIInterfaceOrientation::LandscapeRight;
}

bool screenIsLandscape()
{
    CGRect bounds = UIScreen::mainScreen()->bounds();
    return bounds.width() > bounds.height();
}

} // namespace

UIInterfaceOrientation jv_preferredOrientationForWindowRotation(const UIViewController& controller)
{
    if (auto* preferring = dynamic_cast<const JVWindowRotationPreferring*>(&controller))
        return preferring->jv_preferredOrientationForWindowRotation();
    unsigned mask = controller.supportedInterfaceOrientations();
    if (mask & UIInterfaceOrientationMaskPortrait)
        return UIInterfaceOrientation::Portrait;
    if (mask & UIInterfaceOrientationMaskLandscapeLeft)
        return UIInterfaceOrientation::LandscapeLeft;
    if (mask & UIInterfaceOrientationMaskLandscapeRight)
        return UIInterfaceOrientation::LandscapeRight;
    if (mask & UIInterfaceOrientationMaskPortraitUpsideDown)
        return UIInterfaceOrientation::PortraitUpsideDown;
    return UIInterfaceOrientation::Unknown;
}

void jv_rotateWindowIfNeed(UIViewController& controller)
{
    auto device = UIDevice::currentDevice();
    UIInterfaceOrientation current = device->interfaceOrientation();
    auto key = UIApplication::sharedApplication()->keyWindow();
    if (current == UIInterfaceOrientation::Unknown || !key || !key->rootViewController())
        return;
    if (!controller.shouldAutorotate() || !device->respondsToSetOrientation())
        return;
    UIInterfaceOrientation preferred = jv_preferredOrientationForWindowRotation(controller);
    if (preferred == UIInterfaceOrientation::Unknown)
        return;
    if (preferred != current)
        device->setOrientation(static_cast<long>(preferred));
    // Setting the orientation tells no one, and a page may have set it
    // before it left without turning the screen back. What counts is how
    // the screen is drawn: only when it stands the other way round is the
    // turn announced, so pages that turn themselves hear nothing extra.
    if (isLandscape(device->interfaceOrientation()) != screenIsLandscape())
        NSNotificationCenter::defaultCenter().post(UIApplicationDidChangeStatusBarOrientationNotification);
}

CGFloat jv_safeTop(UIViewController& controller)
{
    if (auto nav = controller.navigationController()) {
        auto bar = nav->navigationBar();
        // Alpha is kept in single precision; compare there so 0.001 counts as gone.
        if (bar && float(bar->alpha()) > 0.001f && !bar->isHidden())
            return bar->frame().origin.y + bar->frame().size.height;
    }
    if (auto presenter = controller.presentingViewController()) {
        auto presented = presenter->presentedViewController();
        if (presented && presented->modalPresentationStyle() == UIModalPresentationStyle::PageSheet)
            return 0;
    }
    return JV_StatusBarHeight();
}
