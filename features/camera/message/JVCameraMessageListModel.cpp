/*
 * Turns the cloud's JSON for alarm messages into list rows. The array reader hands each dictionary
 * to the single-message reader, which lets the SDK's own model parse the shared fields, moves them
 * across, and reads the remaining two from the JSON itself.
 */
#include "features/camera/message/JVCameraMessageListModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/camera/kit/message/JarvoSmartCameraMessageModel.h"

namespace {

// Drops blanks as well as values that don't convert, so ["a", ""] gives one entry.
// JVDetectMediaCell picks a row's kind by whether these lists are empty, so a kept blank would
// make a text row look like a media row.
std::vector<std::string> texts(const Value& list)
{
    std::vector<std::string> out;
    for (const auto& item : list.arrayValue())
        if (auto text = jvsdk_toString(item); text && !text->empty())
            out.push_back(*text);
    return out;
}

} // namespace

JVCameraMessageListModel JVCameraMessageListModel::modelWithJSON(const Value& json)
{
    // The kit reads the fields both share the same way.
    auto kit = JarvoSmartCameraMessageModel::initWithDictionary(json);
    // rightIconType isn't set here and keeps its default 0, so a new row starts outside edit mode.
    JVCameraMessageListModel m;
    m.dateTime = std::move(kit.dateTime);
    m.msgTypeContent = std::move(kit.msgTypeContent);
    m.attachPics = std::move(kit.attachPic);
    m.attachVideos = texts(kit.attachVideos);
    m.attachAudios = texts(kit.attachAudios);
    m.actionURL = json.contains("actionURL") ? jvsdk_toString(json["actionURL"]).value_or("") : "";
    m.msgSrcId = std::move(kit.msgSrcId);
    m.msgContent = std::move(kit.msgContent);
    m.provider = jvsdk_toDouble(json["provider"]);
    m.msgTitle = std::move(kit.msgTitle);
    m.msgId = std::move(kit.msgId);
    m.msgCode = std::move(kit.msgCode);
    m.time = kit.time;
    return m;
}

std::vector<JVCameraMessageListModel> JVCameraMessageListModel::modelArrayWithJSON(const Value& list)
{
    std::vector<JVCameraMessageListModel> out;
    for (const auto& item : list.arrayValue())
        if (item.isDictionary())
            out.push_back(modelWithJSON(item));
    return out;
}
