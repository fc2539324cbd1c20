#include "features/camera/face/JVAIIdentificationRecordModel.h"

#include "features/camera/face/JVFaceModelReading.h"

using namespace jvface;

std::shared_ptr<JVAIIdentificationRecordModel> JVAIIdentificationRecordModel::fromJSON(const Value& json)
{
    auto model = std::make_shared<JVAIIdentificationRecordModel>();
    auto& m = *model;
    m.path = textOf(json["path"]);
    m.createTime = numberOf(json["createTime"]);
    m.name = textOf(json["name"]);
    m.identity = textOf(json["id"]);
    m.devName = textOf(json["devName"]);
    m.confirmType = numberOf(json["confirmType"]);
    m.encryption = encryptionKeyOf(json);
    return model;
}
