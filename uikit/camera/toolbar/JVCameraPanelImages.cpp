/*
 * Looks a picture up under the bundle's folder, and one of the two functions then retries with the
 * bare name; an empty name gives null without a lookup.
 */
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

#include <string>

namespace {

UIImagePtr fromPanelBundle(std::string_view name)
{
    if (name.empty())
        return nullptr;
    return UIImage::imageNamed("JVCameraPanelModule.bundle/" + std::string(name));
}

} // namespace

UIImagePtr jv_ipc_panel_imageNamed(std::string_view name)
{
    if (auto image = fromPanelBundle(name))
        return image;
    return name.empty() ? nullptr : UIImage::imageNamed(name);
}

UIImagePtr UIImage_jv_ipc_panel_imageNamed(std::string_view name) { return fromPanelBundle(name); }
