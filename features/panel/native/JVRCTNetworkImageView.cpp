#include "features/panel/native/JVRCTNetworkImageView.h"

#include "features/panel/native/JVRCTImageDiskCache.h"
#include "platform/foundation/NSURLError.h"
#include "platform/script/ScriptViewManager.h"
#include "platform/uikit/graphics/UIImage.h"

JV_REGISTER_CLASS(JVRCTNetworkImageView);

namespace {

bool isNetworkAddress(const std::string& address)
{
    return address.starts_with("https://") || address.starts_with("http://");
}

} // namespace

std::string JVRCTNetworkImageView::addressOf(const Value& source)
{
    if (source.isDictionary())
        return source["uri"].stringValue();
    return source.stringValue();
}

void JVRCTNetworkImageView::setSource(const Value& source)
{
    std::string address = addressOf(source);
    if (address == m_address)
        return;
    m_address = address;
    setImage(nullptr);
    if (address.empty())
        return;
    if (!isNetworkAddress(address)) {
        setImage(ScriptViewManager::imageOf(Value(address)));
        return;
    }
    auto weak = weakFromThis<JVRCTNetworkImageView>();
    JVRCTImageDiskCache::sharedInstance()->loadImageWithURL(address,
        [weak, address](const Bytes& data, const std::optional<NSError>& error) {
            auto self = weak.lock();
            if (!self || self->m_address != address)
                return;
            auto picture = error ? nullptr : UIImage::imageWithData(data);
            if (!picture) {
                if (self->onFailed)
                    self->onFailed(address, error.value_or(NSError(NSURLErrorDomain, -1, "the picture does not decode")));
                return;
            }
            self->setImage(picture);
            if (self->onLoaded)
                self->onLoaded(address);
        });
}

void JVRCTNetworkImageView::setResizeMode(const std::string& mode)
{
    setContentMode(mode == "contain"   ? UIViewContentMode::ScaleAspectFit
            : mode == "stretch"        ? UIViewContentMode::ScaleToFill
            : mode == "center"         ? UIViewContentMode::Center
                                       : UIViewContentMode::ScaleAspectFill);
    setClipsToBounds(true);
}
