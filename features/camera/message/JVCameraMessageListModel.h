#pragma once
// JVCameraMessageListModel: one alarm message of the camera's message list,
// with the list page's selection state. Made from the cloud's JSON: every
// property from the key of its name, except `msgId` from "id".
//
//   auto rows = JVCameraMessageListModel::modelArrayWithJSON(result["datas"]);

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVCameraMessageListModel {
    std::string dateTime;
    std::string msgTypeContent;
    // A plain address, or "address@key" for a picture sealed with that key.
    std::string attachPics;
    std::vector<std::string> attachVideos;
    std::vector<std::string> attachAudios;
    std::string actionURL;
    std::string msgSrcId;
    std::string msgContent;
    double provider { 0 };
    std::string msgTitle;
    std::string msgId;
    std::string msgCode;
    std::int64_t time { 0 };
    // 0 outside edit mode, 1 in edit mode and not selected, 2 selected.
    int rightIconType { 0 };

    static JVCameraMessageListModel modelWithJSON(const Value& json);
    // Elements that are not dictionaries are skipped.
    static std::vector<JVCameraMessageListModel> modelArrayWithJSON(const Value& list);
};
