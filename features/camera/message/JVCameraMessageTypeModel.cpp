/*
 * Builds the type filter's entries from JSON, leaving a text field empty when its key is absent or
 * its value doesn't convert to a string.
 */
#include "features/camera/message/JVCameraMessageTypeModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

namespace {

std::string text(const Value& json, const char* key)
{
    return json.contains(key) ? jvsdk_toString(json[key]).value_or(std::string()) : std::string();
}

} // namespace

JVCameraMessageTypeModel JVCameraMessageTypeModel::modelWithJSON(const Value& json)
{
    JVCameraMessageTypeModel m;
    m.typeId = text(json, "typeId");
    m.typeLabelStr = text(json, "describe");
    // Blank codes are left out, so ["x", ""] yields only "x". An entry without a usable code is
    // still returned, with an empty msgCodeArr.
    for (const auto& code : json["msgCode"].arrayValue())
        if (auto value = jvsdk_toString(code); value && !value->empty())
            m.msgCodeArr.push_back(*value);
    return m;
}

std::vector<JVCameraMessageTypeModel> JVCameraMessageTypeModel::modelArrayWithJSON(const Value& list)
{
    std::vector<JVCameraMessageTypeModel> out;
    for (const auto& item : list.arrayValue())
        if (item.isDictionary())
            out.push_back(modelWithJSON(item));
    return out;
}
