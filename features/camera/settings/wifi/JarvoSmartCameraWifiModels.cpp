#include "features/camera/settings/wifi/JarvoSmartCameraWifiModels.h"

#include <algorithm>

namespace {

std::string wifiText(const Value& v)
{
    return v.isString() ? v.stringValue() : std::string();
}

std::int64_t wifiNumber(const Value& v)
{
    return v.isNumber() || v.isString() ? v.intValue() : 0;
}

} // namespace

JarvoSmartCameraWifiListItemModel JarvoSmartCameraWifiListItemModel::fromValue(const Value& data)
{
    JarvoSmartCameraWifiListItemModel item;
    if (!data.isDictionary())
        return item;
    item.ssid = wifiText(data["ssid"]);
    item.signal = wifiNumber(data["signal"]);
    item.freq = data["freq"].isNumber() ? data["freq"].stringValue() : wifiText(data["freq"]);
    item.has_key = wifiNumber(data["has_key"]);
    item.network = wifiNumber(data["network"]);
    const Value& version = data["version"];
    if ((version.isString() && !version.stringValue().empty()) || version.isInteger())
        item.version = version.stringValue();
    return item;
}

JarvoSmartCameraWifiListModel JarvoSmartCameraWifiListModel::fromValue(const Value& data)
{
    JarvoSmartCameraWifiListModel model;
    if (!data.isDictionary())
        return model;
    model.devId = wifiText(data["devId"]);
    for (const auto& item : data["list"].arrayValue())
        if (item.isDictionary())
            model.list.push_back(JarvoSmartCameraWifiListItemModel::fromValue(item));
    return model;
}

void JarvoSmartCameraWifiListModel::removeNetworksNamed(const std::string& ssid)
{
    std::erase_if(list, [&](const JarvoSmartCameraWifiListItemModel& item) { return item.ssid == ssid; });
}

JarvoSmartCameraWifiConnectResultModel JarvoSmartCameraWifiConnectResultModel::fromValue(const Value& data)
{
    JarvoSmartCameraWifiConnectResultModel result;
    if (!data.isDictionary())
        return result;
    result.resCode = wifiNumber(data["resCode"]);
    result.devId = wifiText(data["devId"]);
    result.ssid = wifiText(data["ssid"]);
    return result;
}
