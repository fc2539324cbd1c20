#pragma once
// A camera's alarm message and a message category, as the cloud lists
// them (docs/protocols.md 65.5). Text fields go through jvsdk_toString (a
// null or "null" becomes "", numbers their decimal text); list decoders
// skip elements that are not dictionaries.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JarvoSmartCameraMessageModel {
    std::string msgId;
    std::string msgCode;
    std::string msgTitle;
    std::string msgContent;
    std::string msgTypeContent;
    std::string msgSrcId;
    std::string dateTime;
    std::int64_t time { 0 };
    // "address@key" of the attached picture (reply key "attachPics").
    std::string attachPic;
    Value attachVideos;
    // "address@key" of sound-only clips (reply key "attachAudios").
    Value attachAudios;

    static JarvoSmartCameraMessageModel initWithDictionary(const Value& dict);
    static std::vector<JarvoSmartCameraMessageModel> messageModesWithDataArray(const Value& list);
};

struct JarvoSmartCameraMessageSchemeModel {
    std::string describe;
    Value msgCodes;

    static JarvoSmartCameraMessageSchemeModel initWithDictionary(const Value& dict);
    static std::vector<JarvoSmartCameraMessageSchemeModel> messageSchemeModesWithDataArray(const Value& list);
};
