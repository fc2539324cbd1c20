#include "sdk/base/upload/JVUploadService.h"

#include "foundation/helpers/JVDispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSURLSession.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/base/api/JarvoApi.h"

JV_REGISTER_CLASS(JVUploadService);

namespace {

// A malformed escape leaves the text as it came.
std::string percentDecoded(std::string_view text)
{
    return percentDecodeBytes(text).value_or(std::string(text));
}

} // namespace

std::string JVUploadService::storedPath(const std::string& url)
{
    std::string_view rest = url;
    if (std::size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
        rest = rest.substr(scheme + 3);
        std::size_t slash = rest.find('/');
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    return percentDecoded(rest);
}

void JVUploadService::uploadSign(const std::string& fileName, const std::string& biz, const std::string& type,
    Success success, Failure failure)
{
    requestWithApiName("jarvo.m.storage.upload.sign", Value::dict({ { "uploadFileName", fileName }, { "type", type },
        { "method", "PUT" }, { "biz", biz } }), "2.0", std::move(success), std::move(failure));
}

void JVUploadService::uploadToServe(const std::string& fileName, const std::string& biz, const std::string& type,
    const Bytes& data, PathSuccess success, Failure failure, bool onlyOK)
{
    std::weak_ptr<JVUploadService> weak = sharedFromThis<JVUploadService>();
    uploadSign(fileName, biz, type,
        [weak, data, success, failure, onlyOK](const Value& result) {
            auto self = weak.lock();
            if (!self)
                return;
            std::string url = result["url"].stringValue();
            std::string path = storedPath(url);
            self->uploadHeadIcon(data, url, result["headers"],
                [success, path] {
                    if (success)
                        success(path);
                },
                failure, onlyOK);
        },
        failure);
}

void JVUploadService::uploadHeadIcon(const Bytes& data, const std::string& url, const Value& headers, Done success,
    Failure failure, bool onlyOK)
{
    auto request = std::make_shared<NSMutableURLRequest>(url);
    request->setHTTPMethod("PUT");
    for (const auto& [field, value] : headers.dictionaryValue())
        request->setValue(value.stringValue(), field);
    // The storage has its own address and authority, but the same trust
    // settings as the API (the local cloud's authority in tests).
    auto session = NSURLSession::sessionWithConfiguration(JVApiEnvironment::current()->sessionConfiguration());
    auto task = session->uploadTaskWithRequest_fromData_completionHandler(request, data,
        [success = std::move(success), failure = std::move(failure), onlyOK](const Bytes&,
            const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
            int status = 0;
            if (auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response))
                status = http->statusCode();
            jvsdk_dispatch_async_on_main_thread([=] {
                if (error || (onlyOK ? status != 200 : (status < 200 || status > 299))) {
                    // The screens show this text: the user's language, as
                    // for an API call that failed the same way.
                    if (failure)
                        failure(JarvoApi::transportFailure(status, error));
                } else if (success) {
                    success();
                }
            });
        });
    task->resume();
}
