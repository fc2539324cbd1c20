/*
 * Prefers the controller around the top screen and tries the screen itself only without one; no
 * screen gives null.
 */
#include "features/camera/module/JVCameraTopNavigation.h"

#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

std::shared_ptr<UINavigationController> jv_cameraTopNavigation()
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        nav = std::dynamic_pointer_cast<UINavigationController>(top);
    return nav;
}
