#include "features/camera/face/JVAIFaceRecognitionModel.h"

#include "features/camera/face/JVFaceModelReading.h"

using namespace jvface;

std::shared_ptr<JVAIFaceRecognitionModel> JVAIFaceRecognitionModel::fromJSON(const Value& json)
{
    auto model = std::make_shared<JVAIFaceRecognitionModel>();
    auto& m = *model;
    m.path = textOf(json["path"]);
    m.facePath = textOf(json["facePath"]);
    m.timeStr = textOf(json["createTime"]);
    m.positionStr = textOf(json["devName"]);
    m.identity = textOf(json["id"]);
    m.encryption = encryptionKeyOf(json);
    return model;
}
