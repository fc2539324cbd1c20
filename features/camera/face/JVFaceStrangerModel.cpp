#include "features/camera/face/JVFaceStrangerModel.h"

#include "features/camera/face/JVFaceModelReading.h"

using namespace jvface;

std::shared_ptr<JVFaceStrangerModel> JVFaceStrangerModel::fromJSON(const Value& json)
{
    auto model = std::make_shared<JVFaceStrangerModel>();
    auto& m = *model;
    m.scenePath = textOf(json["scenePath"]);
    m.createTime = numberOf(json["createTime"]);
    m.faceId = numberOf(json["id"]);
    m.facePath = textOf(json["facePath"]);
    m.devName = textOf(json["devName"]);
    m.encryption = encryptionKeyOf(json);
    return model;
}
