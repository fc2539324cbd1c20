#include "sdk/sweeper/JarvoSmartFileDownloadModel.h"

namespace {

std::string idText(const Value& value)
{
    return value.isNumber() ? std::to_string(value.intValue()) : value.stringValue();
}

} // namespace

std::vector<JarvoSmartFileDownloadModel> JarvoSmartFileDownloadModel::listFromValue(const Value& list)
{
    std::vector<JarvoSmartFileDownloadModel> out;
    for (const auto& entry : list.arrayValue()) {
        if (!entry.isDictionary())
            continue;
        JarvoSmartFileDownloadModel model;
        model.fileId = idText(entry["id"]);
        model.productId = entry["productId"].stringValue();
        model.name = entry["name"].stringValue();
        model.desc = entry["desc"].stringValue();
        model.auditionUrl = entry["auditionUrl"].stringValue();
        model.officialUrl = entry["officialUrl"].stringValue();
        model.imgUrl = entry["imgUrl"].stringValue();
        for (const auto& region : entry["region"].arrayValue())
            if (region.isString())
                model.region.push_back(region.stringValue());
        out.push_back(std::move(model));
    }
    return out;
}

JarvoSmartFileDownloadRateModel JarvoSmartFileDownloadRateModel::fromValue(const Value& value)
{
    JarvoSmartFileDownloadRateModel model;
    model.fileId = idText(value["id"]);
    model.deviceId = value["deviceId"].stringValue();
    model.status = value["status"].intValue();
    model.rate = static_cast<std::int32_t>(value["rate"].intValue());
    return model;
}
