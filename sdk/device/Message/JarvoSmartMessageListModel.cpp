#include "sdk/device/Message/JarvoSmartMessageListModel.h"

#include <map>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Model/JVRecordText.h"

namespace {

// The address's last path component, without query or fragment.
std::string lastPathComponent(const std::string& address)
{
    std::string path = address.substr(0, address.find_first_of("?#"));
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::vector<std::string> JarvoSmartMessageListModel::addressesOf(const Value& list)
{
    std::vector<std::string> out;
    if (list.isArray()) {
        for (const auto& item : list.arrayValue())
            out.push_back(jv_recordText(item));
    } else if (list.isString() && !list.stringValue().empty()) {
        out.push_back(list.stringValue());
    }
    return out;
}

std::vector<JarvoSmartMessageAttachModel> JarvoSmartMessageListModel::attachmentsOf(const std::string& attachPics)
{
    std::vector<JarvoSmartMessageAttachModel> attachments;
    std::map<std::string, std::size_t> byKey;
    std::size_t at = 0;
    while (at <= attachPics.size()) {
        std::size_t end = attachPics.find(';', at);
        if (end == std::string::npos)
            end = attachPics.size();
        std::string picture = attachPics.substr(at, end - at);
        at = end + 1;
        if (picture.empty())
            continue;
        std::string component = lastPathComponent(picture);
        auto dot = component.rfind('.');
        std::string extension = dot == std::string::npos ? std::string() : component.substr(dot + 1);
        std::string key = component.substr(0, component.find('.'));
        if (key.empty())
            continue;
        bool video = extension == "mp4";
        if (auto it = byKey.find(key); it != byKey.end()) {
            auto& attachment = attachments[it->second];
            if (video) {
                attachment.isVideo = true;
                attachment.url = picture;
            } else {
                attachment.thumbUrl = picture;
            }
            continue;
        }
        JarvoSmartMessageAttachModel attachment;
        attachment.isVideo = video;
        attachment.url = picture;
        if (!video)
            attachment.thumbUrl = picture;
        byKey[key] = attachments.size();
        attachments.push_back(std::move(attachment));
    }
    return attachments;
}

JarvoSmartMessageListModel JarvoSmartMessageListModel::fromJSON(const Value& json)
{
    JarvoSmartMessageListModel m;
    m.msgId = jv_recordText(json["id"]);
    m.msgTypeContent = jv_recordText(json["msgTypeContent"]);
    m.msgContent = jv_recordText(json["msgContent"]);
    m.dateTime = jv_recordText(json["dateTime"]);
    m.time = jvsdk_toInt(json["time"]);
    m.icon = jv_recordText(json["icon"]);
    m.hasNotRead = jvsdk_toBool(json["hasNotRead"]);
    m.msgSrcId = jv_recordText(json["msgSrcId"]);
    m.alarmType = jvsdk_toInt(json["alarmType"]);
    m.msgType = jvsdk_toInt(json["msgType"]);
    m.actionURL = jv_recordText(json["actionURL"]);
    m.attachPics = jv_recordText(json["attachPics"]);
    m.attachPicList = attachmentsOf(m.attachPics);
    m.attachVideos = addressesOf(json["attachVideos"]);
    m.attachAudios = addressesOf(json["attachAudios"]);
    return m;
}

std::vector<JarvoSmartMessageListModel> JarvoSmartMessageListModel::listFromJSON(const Value& array)
{
    std::vector<JarvoSmartMessageListModel> out;
    for (const auto& item : array.arrayValue())
        if (item.isDictionary())
            out.push_back(fromJSON(item));
    return out;
}
