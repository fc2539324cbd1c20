#include "features/camera/face/JVFaceAquaintanceModel.h"

#include "features/camera/face/JVFaceModelReading.h"

using namespace jvface;

std::shared_ptr<JVFaceAquaintanceModel> JVFaceAquaintanceModel::fromJSON(const Value& json)
{
    auto model = std::make_shared<JVFaceAquaintanceModel>();
    auto& m = *model;
    m.facePath = textOf(json["path"]);
    m.name = textOf(json["name"]);
    m.faceId = numberOf(json["id"]);
    m.type = textOf(json["type"]);
    m.encryption = encryptionKeyOf(json);
    return model;
}
