/*
 * Builds the bundle image name for a tool: "tool_snapshoot" becomes
 * "jv_camera_tool_snapshoot_normal", or ends in "_highlighted" for the pressed picture.
 */
#include "uikit/camera/toolbar/JVCameraToolBarPanelItem.h"

#include "uikit/camera/toolbar/JVCameraPanelImages.h"

UIImagePtr jv_camera_toolNormalImage(std::string_view name)
{
    return jv_ipc_panel_imageNamed("jv_camera_" + std::string(name) + "_normal");
}

UIImagePtr jv_camera_toolHighlightedImage(std::string_view name)
{
    return jv_ipc_panel_imageNamed("jv_camera_" + std::string(name) + "_highlighted");
}
