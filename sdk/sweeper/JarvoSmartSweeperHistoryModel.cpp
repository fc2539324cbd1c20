#include "sdk/sweeper/JarvoSmartSweeperHistoryModel.h"

JarvoSmartSweeperHistoryModel JarvoSmartSweeperHistoryModel::fromValue(const Value& value)
{
    JarvoSmartSweeperHistoryModel model;
    model.fileId = value["id"].isNumber() ? std::to_string(value["id"].intValue()) : value["id"].stringValue();
    model.time = value["time"].intValue();
    model.extend = value["extend"].isString() ? value["extend"].stringValue() : value["extend"].toJSON();
    if (value["extend"].isNil())
        model.extend.clear();
    model.bucket = value["bucket"].stringValue();
    model.file = value["file"].stringValue();
    return model;
}

std::vector<JarvoSmartSweeperHistoryModel> JarvoSmartSweeperHistoryModel::listFromValue(const Value& list)
{
    std::vector<JarvoSmartSweeperHistoryModel> out;
    for (const auto& entry : list.arrayValue())
        if (entry.isDictionary())
            out.push_back(fromValue(entry));
    return out;
}
