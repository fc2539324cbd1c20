#pragma once
// The coach mark's pictures: "<name>@<scale>x.png" of the resource bundle
// "JVSmartBusinessMask.bundle" in the main bundle, at the main screen's
// scale as a whole number (the plain "<name>.png" at scale 1). Null when
// the file is missing.

#include <string_view>

#include "platform/uikit/graphics/UIImage.h"

UIImagePtr UIImage_jvmask_imageNamed(std::string_view name);
