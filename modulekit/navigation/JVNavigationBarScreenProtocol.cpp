#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"

#include "platform/uikit/controllers/UINavigationController.h"

void JVNavigationBarScreenProtocol::jv_naviBackItemAction(const JVNavigationBarItemPtr& item)
{
    (void)item;
    if (auto* controller = dynamic_cast<UIViewController*>(this))
        jv_naviDefaultBackItemAction(*controller);
}

JVNavigationBarScreenProtocol* jv_naviScreenProtocol(UIViewController& controller)
{
    return dynamic_cast<JVNavigationBarScreenProtocol*>(&controller);
}

void jv_naviBackItemAction(UIViewController& controller, const JVNavigationBarItemPtr& item)
{
    if (auto* screen = jv_naviScreenProtocol(controller))
        screen->jv_naviBackItemAction(item);
    else
        jv_naviDefaultBackItemAction(controller);
}

void jv_naviDefaultBackItemAction(UIViewController& controller)
{
    auto nav = controller.navigationController();
    std::size_t count = nav ? nav->viewControllers().size() : 0;
    if (count > 1) {
        nav->popViewControllerAnimated(true);
        return;
    }
    if (nav && count == 1 && nav->presentingViewController()) {
        nav->dismissViewControllerAnimated(true);
        return;
    }
    if (controller.presentingViewController())
        controller.dismissViewControllerAnimated(true);
}

bool jv_respondsToNaviLeftItemAction(UIViewController& controller)
{
    auto* screen = jv_naviScreenProtocol(controller);
    return screen && screen->respondsToNaviLeftItemAction();
}

bool jv_respondsToNaviCenterItemAction(UIViewController& controller)
{
    auto* screen = jv_naviScreenProtocol(controller);
    return screen && screen->respondsToNaviCenterItemAction();
}

bool jv_respondsToNaviRightItemAction(UIViewController& controller)
{
    auto* screen = jv_naviScreenProtocol(controller);
    return screen && screen->respondsToNaviRightItemAction();
}

void jv_naviLeftItemAction(UIViewController& controller, const JVNavigationBarItemPtr& item)
{
    if (jv_respondsToNaviLeftItemAction(controller))
        jv_naviScreenProtocol(controller)->jv_naviLeftItemAction(item);
}

void jv_naviCenterItemAction(UIViewController& controller, const JVNavigationBarItemPtr& item)
{
    if (jv_respondsToNaviCenterItemAction(controller))
        jv_naviScreenProtocol(controller)->jv_naviCenterItemAction(item);
}

void jv_naviRightItemAction(UIViewController& controller, const JVNavigationBarItemPtr& item)
{
    if (jv_respondsToNaviRightItemAction(controller))
        jv_naviScreenProtocol(controller)->jv_naviRightItemAction(item);
}

std::optional<bool> jv_naviPopGestureShouldBegin(UIViewController& controller)
{
    auto* screen = jv_naviScreenProtocol(controller);
    return screen ? screen->jv_naviPopGestureShouldBegin() : std::nullopt;
}
