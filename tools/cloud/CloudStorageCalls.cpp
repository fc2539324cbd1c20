/*
 * Answers a request for an upload address: it makes a cloud key from the file name, records that
 * key against the signed-in user and returns an address for it with a limited lifetime. The file's
 * bytes do not pass through this call.
 */
#include "tools/cloud/CloudStorageCalls.h"

#include "tools/cloud/CloudMeTabCalls.h"
#include "tools/cloud/CloudObjectStorage.h"
#include "tools/cloud/LocalCloud.h"

void CloudStorageCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi("jarvo.m.storage.upload.sign", CloudApiEntry { { "2.0", "3.0" }, true, [](CloudCallContext& call) {
        const Value& p = call.params;
        // An absent method counts as PUT, but one that is given has to be exactly that, so an
        // empty text is refused.
        std::string method = p.contains("method") ? p["method"].stringValue() : "PUT";
        std::string fileName = p["uploadFileName"].stringValue();
        std::string type = p["type"].stringValue();
        if (method != "PUT" || fileName.empty())
            return CloudReply::error("PARAM_ERROR", "uploads need a file name and the PUT method");
        std::string cloudKey = CloudObjectStorage::makeCloudKey(p["biz"].stringValue(), fileName);
        call.cloud.meTab().recordUpload(cloudKey, call.session->uid, call.now);
        std::string url = call.cloud.storageUploadUrl(cloudKey, type, call.now + LocalCloud::kStorageUrlLifetime);
        return CloudReply::ok(Value::dict({
            { "url", url },
            { "headers", Value::dict({ { "Content-Type", type } }) },
            { "cloudKey", cloudKey },
        }));
    } });
}
