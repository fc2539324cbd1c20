/*
 * Reads the cloud's warning dictionaries into plain notice values, with the list reader passing
 * each dictionary element through the single-item reader.
 */
#include "features/home/JarvoDeviceNoticeModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

JarvoDeviceNoticeModel JarvoDeviceNoticeModel::fromJSON(const Value& json)
{
    JarvoDeviceNoticeModel notice;
    notice.devId = jvsdk_toString(json["devId"]).value_or("");
    notice.warnLevel = jvsdk_toUInt(json["warnLevel"]);
    notice.latestWarnTime = jvsdk_toDouble(json["latestWarnTime"]);
    notice.productId = jvsdk_toString(json["productId"]).value_or("");
    notice.lastProdWarnId = jvsdk_toInt(json["id"]);
    // Kept as the raw Value, so its type stays as the cloud sent it and the reader has to check
    // it.
    notice.dpId = json["dpId"];
    return notice;
}

std::vector<JarvoDeviceNoticeModel> JarvoDeviceNoticeModel::arrayFromJSON(const Value& array)
{
    std::vector<JarvoDeviceNoticeModel> list;
    for (const auto& item : array.arrayValue())
        if (item.isDictionary())
            list.push_back(fromJSON(item));
    return list;
}
