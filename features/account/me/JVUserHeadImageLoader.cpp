#include "features/account/me/JVUserHeadImageLoader.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"

void JVUserHeadImageLoader::loadInto(const std::shared_ptr<UIImageView>& view, const std::string& url,
    const std::shared_ptr<UIImage>& placeholder)
{
    jv_setImageWithURL(view, url, placeholder);
}

std::shared_ptr<UIImage> JVUserHeadImageLoader::defaultHeadImage()
{
    static const auto& image = *new auto([] {
        UIGraphicsBeginImageContextWithOptions({ 60, 60 }, false, 2);
        auto context = UIGraphicsGetCurrentContext();
        context->setFillColor(UIColor::colorWithHex(0xE4E5EA));
        context->fillEllipseInRect({ 0, 0, 60, 60 });
        context->setFillColor(UIColor::colorWithHex(0xA2A3AA));
        context->fillEllipseInRect({ 21, 12, 18, 18 });
        context->fillEllipseInRect({ 12, 34, 36, 30 });
        auto result = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return result;
    }());
    return image;
}
