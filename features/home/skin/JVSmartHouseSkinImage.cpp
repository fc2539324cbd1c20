/*
 * Looks a picture up by its path inside the skin bundle; an empty name gives null.
 */
#include "features/home/skin/JVSmartHouseSkinImage.h"

#include <string>

UIImagePtr jvsh_skin_imageNamed(std::string_view name)
{
    if (name.empty())
        return nullptr;
    return UIImage::imageNamed("JVSmartHouseUISkin.bundle/" + std::string(name));
}
