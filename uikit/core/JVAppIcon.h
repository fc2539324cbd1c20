#pragma once
// The app's icon, as the main bundle's information names it: the last of
// the primary icon's files (CFBundleIcons / CFBundlePrimaryIcon /
// CFBundleIconFiles); null when the bundle names none.
//
//   logo->setImage(jv_appIconImage());

#include "platform/uikit/graphics/UIImage.h"

UIImagePtr jv_appIconImage();
