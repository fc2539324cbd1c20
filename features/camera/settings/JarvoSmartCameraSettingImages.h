#pragma once
// ipc_setting_imageNamed: a picture of the camera settings by name, looked
// up in the settings' own bundle first ("JVCameraSettingModule.bundle/<name>")
// and then among the app's pictures by the plain name, so a brand may
// replace one picture without shipping the whole bundle. An empty name,
// or a name found nowhere, gives nothing.
//
//   arrow->setImage(ipc_setting_imageNamed("ipc_cell_arrow"));
//
// Thread-safety: main thread only (as UIImage::imageNamed).

#include <string>

#include "platform/uikit/graphics/UIImage.h"

inline constexpr const char* kCameraSettingBundle = "JVCameraSettingModule.bundle";

UIImagePtr ipc_setting_imageNamed(const std::string& name);
