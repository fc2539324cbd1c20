#include "tools/cloud/CloudCameraPhotoCalls.h"

#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudCameraAccess.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudObjectStorage.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {


std::string photoKeyText()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string key;
    for (auto b : CloudCrypto::randomBytes(16))
        key += letters[b % 62];
    return key;
}

bool photoFileName(const std::string& name)
{
    return !name.empty() && name.size() <= 64
        && name.find_first_not_of("0123456789ABCDEFabcdef-") == std::string::npos;
}

} // namespace

void CloudCameraPhotoCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.photo.file.path", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (auto refused = cloudCameraRefusal(call, homes, devId))
            return *refused;
        std::string fileName = call.params["fileName"].stringValue();
        if (!photoFileName(fileName))
            return cloudParamError("\"fileName\" is a UUID");
        std::string cloudKey = CloudObjectStorage::makeCloudKey("ipcphoto", devId + "-" + fileName);
        double expires = call.cloud.now() + kSlotSeconds;
        std::string localKey = photoKeyText();
        auto stored = call.cloud.store().putDocument(kSlots, cloudKey,
            Value::dict({ { "devId", devId }, { "uid", cloudUidOf(call) }, { "localKey", localKey },
                { "expires", std::int64_t(expires) } }));
        if (!stored)
            return cloudStoreFailed(stored.error());
        return CloudReply::ok(Value::dict({ { "url", call.cloud.storageUploadUrl(cloudKey, "application/octet-stream", expires) },
            { "headers", Value::dict({ { "Content-Type", "application/octet-stream" }, { "localKey", localKey }, { "cloudKey", cloudKey } }) } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.photo.file.add", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (auto refused = cloudCameraRefusal(call, homes, devId))
            return *refused;
        std::string cloudKey = call.params["cloudKey"].stringValue();
        auto slot = cloudKey.empty() ? std::nullopt : call.cloud.store().document(kSlots, cloudKey);
        // Only a slot this account was given for this camera, with its own key.
        if (!slot || (*slot)["devId"].stringValue() != devId || (*slot)["uid"].stringValue() != cloudUidOf(call)
            || !CloudCrypto::equalConstantTime((*slot)["localKey"].stringValue(), call.params["localKey"].stringValue()))
            return CloudReply::error("PERMISSION_DENIED", "no such upload slot for this camera");
        auto object = call.cloud.storedObject(cloudKey);
        if (!object)
            return CloudReply::error("FILE_NOT_UPLOADED", "nothing is stored under the slot yet");
        if (call.params["size"].intValue() != std::int64_t(object->size()))
            return cloudParamError("\"size\" is not the stored file's length");
        std::int64_t fileId = 0;
        for (const auto& [id, file] : call.cloud.store().documents(kFiles))
            fileId = std::max<std::int64_t>(fileId, std::stoll(id));
        ++fileId;
        auto stored = call.cloud.store().putDocument(kFiles, std::to_string(fileId),
            Value::dict({ { "devId", devId }, { "cloudKey", cloudKey }, { "localKey", (*slot)["localKey"] },
                { "size", std::int64_t(object->size()) } }));
        if (!stored)
            return cloudStoreFailed(stored.error());
        (void)call.cloud.store().removeDocument(kSlots, cloudKey);
        return CloudReply::ok(std::to_string(fileId));
    });
}
