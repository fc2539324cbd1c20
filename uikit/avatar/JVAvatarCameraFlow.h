#pragma once
// JVAvatarCameraFlow: the camera road to a square picture, as the pages
// that change a picture take it: ask for the camera, present the camera
// picker full screen over the top view controller, and hand the cropped
// square on. A refused camera shows the alert that leads to the settings
// ("jv_set_photo"); a picker error of another kind is logged under
// `module` and shows nothing.
//
//   JVAvatarCameraFlow::pick("Module", [weak](const UIImagePtr& square) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <string>

#include "platform/uikit/graphics/UIImage.h"

namespace JVAvatarCameraFlow {

void pick(std::string module, std::function<void(const UIImagePtr&)> picked);

} // namespace JVAvatarCameraFlow
