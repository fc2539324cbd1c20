#include "features/camera/face/JVAIFaceRecordDeletion.h"

#include "foundation/sdk/NSErrorJVSDK.h"

void jvDeleteFaceRecords(JVAIFaceService& service, const std::string& homeId, const std::vector<std::string>& recordIds,
    JVAIFaceService::Result success, JVAIFaceService::Failure failure)
{
    // Nothing to delete is no request, but the caller still hears back, once.
    if (homeId.empty() || recordIds.empty()) {
        if (failure)
            failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, homeId.empty() ? "no home" : "no record named"));
        return;
    }
    Value ids = Value::array();
    for (const auto& id : recordIds)
        ids.append(id);
    service.deleteRecognitionRecordBaseFaceIDWithParams(Value::dict({ { "gid", homeId }, { "recordIds", ids } }),
        std::move(success), std::move(failure));
}
