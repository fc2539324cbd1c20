// The group's own upload roads: the signed upload that yields the cloud
// key, and the PUT to the storage's signed address.

#include "sdk/device/Objects/JarvoSmartGroup.h"

#include "foundation/helpers/JVDispatch.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSURLSession.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

void putToStorage(const Bytes& data, const std::string& url, const Value& headers, std::function<void()> success,
    std::function<void(const NSError&)> failure)
{
    auto request = std::make_shared<NSMutableURLRequest>(url);
    request->setHTTPMethod("PUT");
    for (const auto& [field, value] : headers.dictionaryValue())
        request->setValue(value.stringValue(), field);
    auto session = NSURLSession::sessionWithConfiguration(JVApiEnvironment::current()->sessionConfiguration());
    auto task = session->uploadTaskWithRequest_fromData_completionHandler(request, data,
        [success = std::move(success), failure = std::move(failure)](const Bytes&,
            const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
            int status = 0;
            if (auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response))
                status = http->statusCode();
            jvsdk_dispatch_async_on_main_thread([=] {
                if (error)
                    failure(*error);
                // A 201 or 204 may come from a proxy that kept nothing.
                else if (status != 200)
                    failure(jvsdk_errorWithErrorCode(JVSDKErrorNetwork,
                        "the storage did not take the upload (HTTP " + std::to_string(status) + ")"));
                else
                    success();
            });
        });
    task->resume();
}

} // namespace

void JarvoSmartGroup::uploadToServe(const std::string& fileName, const std::string& biz, const std::string& type,
    const Bytes& data, CloudKeySuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::string&>(success, failure);
    auto service = groupService();
    service->uploadSign(fileName, biz, type,
        [service, data, done, failed](const Value& ticket) {
            std::string cloudKey = ticket["cloudKey"].stringValue();
            std::string url = ticket["url"].stringValue();
            if (url.empty() || cloudKey.empty())
                return failed(jvsdk_errorWithErrorCode(JVSDKErrorNetwork, "the upload sign gave no address or key"));
            putToStorage(data, url, ticket["headers"], [done, cloudKey] { done(cloudKey); }, failed);
        },
        failed);
}

void JarvoSmartGroup::uploadHeadIcon(const Bytes& data, const std::string& url, const Value& headers,
    SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    putToStorage(data, url, headers, done, failed);
}
