// The group's own upload roads: the signed upload that yields the cloud
// key, and the PUT to the storage's signed address.

#include "sdk/device/Objects/JarvoSmartGroup.h"

#include "foundation/helpers/JVDispatch.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/base/upload/JVUploadService.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

// The group's storage takes an upload only with a 200.
void putToStorage(const Bytes& data, const std::string& url, const Value& headers, std::function<void()> success,
    std::function<void(const NSError&)> failure)
{
    std::make_shared<JVUploadService>()->uploadHeadIcon(data, url, headers, std::move(success), std::move(failure), true);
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
