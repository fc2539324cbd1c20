#pragma once
// The home skin's pictures: images of the skin bundle
// ("JVSmartHouseUISkin.bundle") inside the main bundle.
//
//   button->setImage(jvsh_skin_imageNamed("jv_home_switch_open"), UIControlStateSelected);
//
// Thread-safety: as UIImage::imageNamed.

#include <string_view>

#include "platform/uikit/graphics/UIImage.h"

// Null when the bundle has no such image.
UIImagePtr jvsh_skin_imageNamed(std::string_view name);
