#include "features/camera/face/JVAIFaceRecordDeletion.h"

void jvDeleteFaceRecords(JVAIFaceService& service, const std::string& homeId, const std::vector<std::string>& recordIds,
    JVAIFaceService::Result success, JVAIFaceService::Failure failure)
{
    if (homeId.empty() || recordIds.empty())
        return;
    Value ids = Value::array();
    for (const auto& id : recordIds)
        ids.append(id);
    service.deleteRecognitionRecordBaseFaceIDWithParams(Value::dict({ { "gid", homeId }, { "recordIds", ids } }),
        std::move(success), std::move(failure));
}
