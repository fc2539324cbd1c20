/*
 * Opens the settings screen over the current top view controller, wrapped in a new navigation
 * controller so it can push further screens, and does nothing when there is no top controller.
 */
#include "features/diagnostics/netdiag/devtools/JVReleaseHelper.h"

#include "modulekit/navigation/render/JVNavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVReleaseSettingsViewController);
JV_REGISTER_CLASS(JVReleaseHWLogSettingsViewController);

void JVReleaseHelper::showDebugVC()
{
    auto top = JV_TopViewController();
    if (!top)
        return;
    auto nav = JVNavigationController::initWithRootViewController(std::make_shared<JVReleaseSettingsViewController>());
    top->presentViewController(nav, true, nullptr);
}
