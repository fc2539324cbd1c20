#include "features/sweeper/util/JVRCTSweeperImage.h"

#include "features/sweeper/util/JVSweeperMiniOpenCV.h"

#include "platform/foundation/NSURLError.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"

UIImagePtr jvrct_imageNamed(const std::string& name) { return UIImage::imageNamed("JVPanelSweeperUtil.bundle/" + name); }

double JVRCTScreenScale()
{
    static const double scale = UIScreen::mainScreen()->scale();
    return scale;
}

CGSize JVRCTSweeperImageSize(const UIImagePtr& image, const std::string& url)
{
    if (!image)
        return {};
    if (url.find("@2x") != std::string::npos || url.find("@3x") != std::string::npos)
        return image->size();
    double scale = JVRCTScreenScale() > 0 ? JVRCTScreenScale() : 1;
    return { image->pixelWidth() / scale, image->pixelHeight() / scale };
}

void jvrct_setSweeperImageWithURL(const std::shared_ptr<UIImageView>& view, const std::string& url, UIImagePtr placeholder,
    JVRCTSweeperImageDone completed, const std::shared_ptr<JVWebImageManager>& manager)
{
    if (!view)
        return;
    std::weak_ptr<UIImageView> weak = view;
    jv_setImageWithURL(view, url, placeholder, 0,
        [weak, url, placeholder, completed](UIImagePtr image, const std::optional<NSError>& error, JVWebImageCacheType) {
            auto view = weak.lock();
            // A load a newer one replaced tells nothing.
            if (error && error->domain() == NSURLErrorDomain && error->code() == NSURLErrorCancelled)
                return;
            if (view && jv_imageURL(*view) != url)
                return;
            auto shown = image ? image : placeholder;
            CGSize size = image ? JVRCTSweeperImageSize(image, url) : (placeholder ? placeholder->size() : CGSize {});
            // A panel may name a camera's photo as a marker: shown at icon
            // size, it need not hold megabytes of bitmap. Its size stays.
            if (image && (image->pixelWidth() > JVSweeperMiniOpenCV::kMaxSide
                    || image->pixelHeight() > JVSweeperMiniOpenCV::kMaxSide))
                if (auto smaller = JVSweeperMiniOpenCV::scaleAndRotateImageBackCamera(image, UIImageOrientation::Up))
                    shown = *smaller;
            if (view)
                view->setImage(shown);
            if (completed)
                completed(shown, size);
            else if (view)
                view->setBounds({ 0, 0, size.width, size.height });
        },
        manager);
}

void jvrct_prefetchSweeperImage(const Value& url, const std::shared_ptr<JVWebImageManager>& manager)
{
    if (!url.isString() || !manager)
        return;
    std::string text = url.stringValue();
    if (!text.starts_with("https://") && !text.starts_with("http://"))
        return;
    // The load runs to its end without a caller waiting on it.
    manager->loadImageWithURL(text, 0, [](UIImagePtr, const std::optional<NSError>&, JVWebImageCacheType) { });
}
