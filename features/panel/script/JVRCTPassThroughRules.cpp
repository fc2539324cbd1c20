/*
 * Answers whether a cloud API name is on one fixed list by exact, case-sensitive comparison, so a
 * name with other capitals or an added space is refused.
 */
#include "features/panel/script/JVRCTPassThroughRules.h"

#include <algorithm>

const std::vector<std::string>& JVRCTPassThroughRules::allowedApis()
{
    static const std::vector<std::string> apis = { "s.m.dev.property.get", "s.m.dev.property.save",
        "s.m.dev.dp.his.time.index", "s.m.dev.dp.his.get", "jarvo.m.device.get", "jarvo.m.device.sub.get" };
    return apis;
}

bool JVRCTPassThroughRules::isAllowedApi(const std::string& apiName)
{
    const auto& apis = allowedApis();
    return std::find(apis.begin(), apis.end(), apiName) != apis.end();
}
