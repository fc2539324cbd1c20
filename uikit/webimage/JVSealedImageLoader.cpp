#include "uikit/webimage/JVSealedImageLoader.h"

#include <map>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/camera/coder/JVImageAESCoder.h"

namespace {

// The address each view asked for last (main thread only).
std::map<const UIImageView*, std::string>& lastAsked()
{
    static std::map<const UIImageView*, std::string> asked;
    return asked;
}

} // namespace

void JVSealedImageLoader::load(const std::string& address, const std::string& key, Completion completion)
{
    auto finish = [completion = std::move(completion)](UIImagePtr image, std::optional<NSError> error) {
        if (completion)
            completion(std::move(image), error);
    };
    JVImageAESCoder::setEncryptKey_forImagePath(key, JVImageAESCoder::imagePathOfURL(address));
    auto session = NSURLSession::sessionWithConfiguration(JarvoSmartSDK::sharedInstance()->sessionConfiguration());
    auto request = NSMutableURLRequest::requestWithURL(address);
    request->setTimeoutInterval(JVWebImageManager::kDefaultTimeout);
    session
        ->dataTaskWithRequest_completionHandler(request,
            [finish, key, session](const Bytes& data, const std::shared_ptr<NSURLResponse>& response,
                const std::optional<NSError>& error) {
                if (error)
                    return finish(nullptr, error);
                auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                if (!http || http->statusCode() < 200 || http->statusCode() > 299) {
                    return finish(nullptr, NSError::errorWithDomain(JVWebImageErrorDomain, JVWebImageErrorBadResponse,
                                               "status " + std::to_string(http ? http->statusCode() : 0)));
                }
                // Opening is CPU work: off the main thread, answered on it.
                DispatchQueue::global()->async([finish, key, data] {
                    auto image = JVImageAESCoder::decryptImageWithData_encryptKey(data, key);
                    DispatchQueue::main()->async([finish, image = std::move(image)] {
                        if (image)
                            finish(*image, std::nullopt);
                        else
                            finish(nullptr, image.error());
                    });
                });
            })
        ->resume();
}

void jv_setSealedImage(const std::shared_ptr<UIImageView>& view, const std::string& address, const std::string& key,
    JVSealedImageLoader::Completion completion)
{
    if (!view)
        return;
    // A token per call: the same address asked twice still has one current load.
    static std::uint64_t next = 0;
    const std::string token = std::to_string(++next) + " " + address;
    lastAsked()[view.get()] = token;
    std::weak_ptr<UIImageView> weak = view;
    const UIImageView* raw = view.get();
    JVSealedImageLoader::load(address, key,
        [weak, raw, token, completion = std::move(completion)](UIImagePtr image, const std::optional<NSError>& error) {
            // The entry goes with its own answer even when the view is gone,
            // so freed views leave nothing behind.
            auto asked = lastAsked().find(raw);
            bool mine = asked != lastAsked().end() && asked->second == token;
            if (mine)
                lastAsked().erase(asked);
            auto view = weak.lock();
            if (!mine || !view)
                return;
            if (image)
                view->setImage(image);
            if (completion)
                completion(image, error);
        });
}

void jv_cancelSealedImageLoad(const std::shared_ptr<UIImageView>& view)
{
    if (view)
        lastAsked().erase(view.get());
}

std::size_t jv_sealedImageLoadsPending()
{
    return lastAsked().size();
}
