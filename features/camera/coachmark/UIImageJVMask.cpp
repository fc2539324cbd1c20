#include "features/camera/coachmark/UIImageJVMask.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/foundation/NSBundle.h"
#include "platform/uikit/view/UIScreen.h"

UIImagePtr UIImage_jvmask_imageNamed(std::string_view name)
{
    if (name.empty())
        return nullptr;
    auto bundle = NSBundle::mainBundle()->pathForResource("JVSmartBusinessMask", "bundle");
    if (!bundle)
        return nullptr;
    long scale = std::lround(UIScreen::mainScreen()->scale());
    std::filesystem::path folder(*bundle);
    auto file = folder / (std::string(name) + "@" + std::to_string(scale) + "x.png");
    if (scale <= 1 && !std::filesystem::exists(file))
        file = folder / (std::string(name) + ".png");
    if (!std::filesystem::exists(file))
        return nullptr;
    return UIImage::imageWithContentsOfFile(file);
}
