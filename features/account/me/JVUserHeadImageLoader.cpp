/*
 * Wraps the web-image call and the default picture's name, so pages showing a head picture need
 * neither.
 */
#include "features/account/me/JVUserHeadImageLoader.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"

void JVUserHeadImageLoader::loadInto(const std::shared_ptr<UIImageView>& view, const std::string& url,
    const std::shared_ptr<UIImage>& placeholder)
{
    jv_setImageWithURL(view, url, placeholder);
}

std::shared_ptr<UIImage> JVUserHeadImageLoader::defaultHeadImage()
{
    // Looked up by name in the app bundle, so the asset must keep this name.
    return UIImage::imageNamed(kDefaultHeadImage);
}
