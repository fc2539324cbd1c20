#pragma once
// The records of the message centre: one message (JarvoSmartMessageListModel)
// and its attachments (JarvoSmartMessageAttachModel). A video and its still
// share a file name before the extension ("x.mp4", "x.jpg") and become one
// attachment.
//
//   auto message = JarvoSmartMessageListModel::fromJSON(json);   // "id" is msgId
//
// Thread-safety: plain values.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JarvoSmartMessageAttachModel {
    bool isVideo { false };
    std::string url;
    std::string thumbUrl;
};

struct JarvoSmartMessageListModel {
    std::string msgId;
    std::string msgTypeContent;
    std::string msgContent;
    std::string dateTime;
    std::int64_t time { 0 };
    std::string icon;
    std::vector<JarvoSmartMessageAttachModel> attachPicList;
    bool hasNotRead { false };
    std::string msgSrcId;
    std::int64_t alarmType { 0 };
    std::int64_t msgType { 0 };
    std::string actionURL;
    std::string attachPics;
    // The message's videos and audio recordings ("attachVideos",
    // "attachAudios": lists of addresses; a single text counts as one).
    std::vector<std::string> attachVideos;
    std::vector<std::string> attachAudios;
    // The list screen's cached row height; not in the JSON.
    std::int64_t contentHeight { 0 };

    static JarvoSmartMessageListModel fromJSON(const Value& json);
    static std::vector<JarvoSmartMessageListModel> listFromJSON(const Value& array);
    // The attachments of a ";"-separated address list, in order of first
    // appearance.
    static std::vector<JarvoSmartMessageAttachModel> attachmentsOf(const std::string& attachPics);
    // The addresses of a JSON list of texts, in order.
    static std::vector<std::string> addressesOf(const Value& list);
};
