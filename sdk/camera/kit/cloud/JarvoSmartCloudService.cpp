#include "sdk/camera/kit/cloud/JarvoSmartCloudService.h"

#include "foundation/sdk/NSDateJVSDK.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudModels.h"

std::string JarvoSmartCloudService::timeZone() { return jvsdk_timeZone(); }

void JarvoSmartCloudService::requestCloudStorageStateWithParams(const Value& params, Success success, Failure failure)
{
    requestWithApiName("jarvo.customer.user.instance.served.get", params, "1.0",
        [success](const Value& result) {
            if (success)
                success(result["servedStatus"]);
        },
        std::move(failure));
}

void JarvoSmartCloudService::requestCloudStorageCountWithDeviceId(const std::string& devId, Success success,
    Failure failure)
{
    if (devId.empty())
        return;
    requestWithApiName("jarvo.m.ipc.storage.info.day.count", Value::dict({ { "devId", devId }, { "timeZone", timeZone() } }),
        "1.0", std::move(success), std::move(failure));
}

void JarvoSmartCloudService::requestCloudStorageSecretWithDeviceId(const std::string& devId, Success success,
    Failure failure)
{
    if (devId.empty())
        return;
    requestWithApiName("jarvo.m.ipc.storage.secret.get", Value::dict({ { "devId", devId } }), "1.0",
        [success](const Value& result) {
            if (success)
                success(result["encryptKey"]);
        },
        std::move(failure));
}

void JarvoSmartCloudService::requestCloudStoragePrefixsWithParams(const Value& params, Success success, Failure failure)
{
    requestWithApiName("jarvo.m.ipc.storage.prefixs.get", params, "1.0", std::move(success), std::move(failure));
}

void JarvoSmartCloudService::requestCloudStorageTimelineWithParams(const Value& params, Success success,
    Failure failure)
{
    requestWithApiName("jarvo.m.ipc.storage.timeline.get", params, "1.0",
        [success](const Value& result) {
            Value list = Value::array();
            for (Value element : result.arrayValue()) {
                element.set("start", jarvoCloudLocalDate(element["startTime"].intValue()).timeIntervalSince1970());
                element.set("end", jarvoCloudLocalDate(element["endTime"].intValue()).timeIntervalSince1970());
                list.append(std::move(element));
            }
            if (success)
                success(list);
        },
        std::move(failure));
}

void JarvoSmartCloudService::requestCloudStorageEventWithParams(const Value& params, Success success, Failure failure)
{
    // The build carries the encrypted-picture coder, so snapshots may come sealed.
    requestWithApiName("jarvo.m.ipc.storage.event.timerange.query", params, "2.0",
        [success](const Value& result) {
            if (success)
                success(result["datas"]);
        },
        std::move(failure));
}

void JarvoSmartCloudService::requestCloudStorageAuthorityWithDeviceId_bukets(const std::string& devId,
    const Value& buckets, Success success, Failure failure)
{
    if (devId.empty() || buckets.isNilOrNull())
        return;
    requestWithApiName("jarvo.m.ipc.storage.read.authority.get", Value::dict({ { "devId", devId }, { "buckets", buckets } }),
        "2.0", std::move(success), std::move(failure));
}

void JarvoSmartCloudService::requestCloudStorageAuthorityWithDeviceId(const std::string& devId, Success success,
    Failure failure)
{
    if (devId.empty())
        return;
    requestWithApiName("jarvo.m.ipc.storage.read.authority.get", Value::dict({ { "devId", devId } }), "1.0",
        std::move(success), std::move(failure));
}
