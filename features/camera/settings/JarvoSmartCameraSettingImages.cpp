#include "features/camera/settings/JarvoSmartCameraSettingImages.h"

UIImagePtr ipc_setting_imageNamed(const std::string& name)
{
    if (name.empty())
        return nullptr;
    if (auto inBundle = UIImage::imageNamed(std::string(kCameraSettingBundle) + "/" + name))
        return inBundle;
    return UIImage::imageNamed(name);
}
