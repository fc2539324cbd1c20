/*
 * Creates the shared context on first use and never deletes it, so it outlives static destruction.
 */
#include "features/camera/script/panel/JVRCTCameraPanelContext.h"

#include "features/camera/script/panel/JVRCTCameraTimeLineView.h"

JVRCTCameraPanelContext& JVRCTCameraPanelContext::sharedInstance()
{
    static JVRCTCameraPanelContext* context = new JVRCTCameraPanelContext();
    return *context;
}
