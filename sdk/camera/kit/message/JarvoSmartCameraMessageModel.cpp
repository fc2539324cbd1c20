/*
 * Turns cloud replies into plain message and category structs, one dictionary at a time, with the
 * list decoders calling the single ones. A missing or mistyped field doesn't reject its element;
 * it leaves an empty text or the field's default.
 */
#include "sdk/camera/kit/message/JarvoSmartCameraMessageModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

namespace {

// Folds a missing key and a value that has no text form into the same empty string, so callers
// can't tell the two apart.
std::string text(const Value& dict, const char* key)
{
    return dict.contains(key) ? jvsdk_toString(dict[key]).value_or(std::string()) : std::string();
}

} // namespace

JarvoSmartCameraMessageModel JarvoSmartCameraMessageModel::initWithDictionary(const Value& dict)
{
    JarvoSmartCameraMessageModel m;
    m.msgId = text(dict, "id");
    m.msgCode = text(dict, "msgCode");
    m.msgTitle = text(dict, "msgTitle");
    m.msgContent = text(dict, "msgContent");
    m.msgTypeContent = text(dict, "msgTypeContent");
    m.msgSrcId = text(dict, "msgSrcId");
    m.dateTime = text(dict, "dateTime");
    m.time = jvsdk_toInt(dict["time"]);
    m.attachPic = text(dict, "attachPics");
    // Anything but an array is dropped and the member stays a default Value, so a reader should
    // check its type before using it.
    if (dict["attachVideos"].isArray())
        m.attachVideos = dict["attachVideos"];
    if (dict["attachAudios"].isArray())
        m.attachAudios = dict["attachAudios"];
    return m;
}

std::vector<JarvoSmartCameraMessageModel> JarvoSmartCameraMessageModel::messageModesWithDataArray(const Value& list)
{
    std::vector<JarvoSmartCameraMessageModel> out;
    for (const auto& item : list.arrayValue())
        if (item.isDictionary())
            out.push_back(initWithDictionary(item));
    return out;
}

JarvoSmartCameraMessageSchemeModel JarvoSmartCameraMessageSchemeModel::initWithDictionary(const Value& dict)
{
    JarvoSmartCameraMessageSchemeModel m;
    m.describe = text(dict, "describe");
    // The reply's key is singular though it holds a list; the field is plural.
    if (dict["msgCode"].isArray())
        m.msgCodes = dict["msgCode"];
    return m;
}

std::vector<JarvoSmartCameraMessageSchemeModel> JarvoSmartCameraMessageSchemeModel::messageSchemeModesWithDataArray(
    const Value& list)
{
    std::vector<JarvoSmartCameraMessageSchemeModel> out;
    for (const auto& item : list.arrayValue())
        if (item.isDictionary())
            out.push_back(initWithDictionary(item));
    return out;
}
