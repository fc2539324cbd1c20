#pragma once
// The camera pages' icons: pictures of the resource bundle
// "JVCameraPanelModule.bundle" in the main bundle.

#include <string_view>

#include "platform/uikit/graphics/UIImage.h"

// The bundle's picture, else the main bundle's picture of that name.
UIImagePtr jv_ipc_panel_imageNamed(std::string_view name);
// The bundle's picture only; null when it has none.
UIImagePtr UIImage_jv_ipc_panel_imageNamed(std::string_view name);
