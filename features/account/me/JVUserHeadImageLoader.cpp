#include "features/account/me/JVUserHeadImageLoader.h"

#include <map>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/base/entry/JarvoSmartSDK.h"

namespace {

// The URL each view waits for, so a late answer for an old URL is dropped.
std::map<const UIImageView*, std::string>& pending()
{
    static std::map<const UIImageView*, std::string> table;
    return table;
}

} // namespace

void JVUserHeadImageLoader::loadInto(const std::shared_ptr<UIImageView>& view, const std::string& url,
    const std::shared_ptr<UIImage>& placeholder)
{
    if (!view)
        return;
    view->setImage(placeholder);
    pending()[view.get()] = url;
    auto request = url.empty() ? nullptr : NSMutableURLRequest::requestWithURL(url);
    if (!request)
        return;
    auto session = NSURLSession::sessionWithConfiguration(JarvoSmartSDK::sharedInstance()->sessionConfiguration());
    std::weak_ptr<UIImageView> weak = view;
    const UIImageView* key = view.get();
    session->dataTaskWithRequest_completionHandler(request,
        [weak, key, url](const Bytes& data, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
            auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            if (error || !http || http->statusCode() != 200 || data.empty())
                return;
            DispatchQueue::main()->async([weak, key, url, data] {
                auto view = weak.lock();
                if (!view || pending()[key] != url)
                    return;
                if (auto image = UIImage::imageWithData(data))
                    view->setImage(image);
            });
        })->resume();
}

std::shared_ptr<UIImage> JVUserHeadImageLoader::defaultHeadImage()
{
    static const auto image = [] {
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
    }();
    return image;
}
