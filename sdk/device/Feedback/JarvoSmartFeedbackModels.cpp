#include "sdk/device/Feedback/JarvoSmartFeedbackModels.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Model/JVRecordText.h"

namespace {

template<class T, class F> std::vector<T> each(const Value& array, F decode)
{
    std::vector<T> out;
    for (const auto& item : array.arrayValue())
        if (item.isDictionary())
            out.push_back(decode(item));
    return out;
}

} // namespace

JarvoSmartFeedbackItemModel JarvoSmartFeedbackItemModel::fromJSON(const Value& json)
{
    return { jv_recordText(json["hdId"]), std::uint32_t(jvsdk_toUInt(json["hdType"])), jv_recordText(json["title"]) };
}

std::vector<JarvoSmartFeedbackTypeListModel> JarvoSmartFeedbackTypeListModel::listFromJSON(const Value& array)
{
    return each<JarvoSmartFeedbackTypeListModel>(array, [](const Value& json) {
        return JarvoSmartFeedbackTypeListModel { jv_recordText(json["type"]),
            each<JarvoSmartFeedbackItemModel>(json["list"], &JarvoSmartFeedbackItemModel::fromJSON) };
    });
}

std::vector<JarvoSmartFeedbackTalkListModel> JarvoSmartFeedbackTalkListModel::listFromJSON(const Value& array)
{
    return each<JarvoSmartFeedbackTalkListModel>(array, [](const Value& json) {
        return JarvoSmartFeedbackTalkListModel { jv_recordText(json["dateTime"]), jv_recordText(json["hdId"]),
            std::uint32_t(jvsdk_toUInt(json["hdType"])), jv_recordText(json["title"]), jv_recordText(json["content"]) };
    });
}

std::vector<JarvoSmartFeedbackModel> JarvoSmartFeedbackModel::listFromJSON(const Value& array)
{
    return each<JarvoSmartFeedbackModel>(array, [](const Value& json) {
        return JarvoSmartFeedbackModel { std::uint32_t(jvsdk_toUInt(json["type"])), jvsdk_toDouble(json["ctime"]),
            jvsdk_toUInt(json["id"]), jv_recordText(json["content"]) };
    });
}
