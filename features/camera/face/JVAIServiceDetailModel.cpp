#include "features/camera/face/JVAIServiceDetailModel.h"

#include "features/camera/face/JVFaceModelReading.h"

using namespace jvface;

std::shared_ptr<JVAIServiceDetailModel> JVAIServiceDetailModel::fromJSON(const Value& json)
{
    auto model = std::make_shared<JVAIServiceDetailModel>();
    auto& m = *model;
    m.commodityCode = textOf(json["commodityCode"]);
    m.commodityName = textOf(json["commodityName"]);
    m.gmtChanged = textOf(json["gmtChanged"]);
    m.gmtServedBegin = textOf(json["gmtServedBegin"]);
    m.gmtServedEnd = textOf(json["gmtServedEnd"]);
    m.groupId = textOf(json["groupId"]);
    m.instanceId = textOf(json["instanceId"]);
    m.productionCode = textOf(json["productionCode"]);
    m.servedStatus = textOf(json["servedStatus"]);
    return model;
}
