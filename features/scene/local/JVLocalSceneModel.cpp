/*
 * Makes removal entries out of existing ones and turns loosely typed ids into text.
 */
#include "features/scene/local/JVLocalSceneModel.h"

std::shared_ptr<JVLocalSceneModel> JVLocalSceneModel::removalCopy() const
{
    auto copy = std::make_shared<JVLocalSceneModel>();
    copy->dps = dps;
    copy->devId = devId;
    copy->gwId = gwId;
    copy->nodeId = nodeId;
    copy->sId = sId;
    copy->gId = gId;
    // A removal sets no values on the device, so its data-point outcome counts as reached from the
    // start.
    copy->exeDpSuccess = true;
    copy->isDel = true;
    return copy;
}

std::string JVLocalSceneModel::idText(const Value& value)
{
    if (value.isString())
        return value.stringValue();
    if (value.isNumber())
        return std::to_string(value.intValue());
    return {};
}
