#include "sdk/base/account/JVRegionModel.h"

#include <algorithm>

JVRegionModel JVRegionModel::fromValue(const Value& value)
{
    return JVRegionModel { value["name"].stringValue(), value["server"].stringValue(), false };
}

std::vector<JVRegionModel> JVRegionModel::listFromResult(const Value& result)
{
    const Value& servers = result["servers"];
    std::string defaultServer = result["defaultServer"].stringValue();
    if (servers.isNil() || defaultServer.empty())
        return {};
    std::vector<JVRegionModel> list;
    for (const Value& item : servers.arrayValue())
        list.push_back(fromValue(item));
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].isDefault = list[i].region == defaultServer;
        if (list[i].isDefault)
            chosen = i;
    }
    if (chosen)
        std::rotate(list.begin(), list.begin() + std::ptrdiff_t(*chosen), list.begin() + std::ptrdiff_t(*chosen) + 1);
    return list;
}
