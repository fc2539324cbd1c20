#pragma once
// JVCameraMessageTypeModel: one entry of the message list's type filter:
// its label ("describe") and the message codes it stands for ("msgCode"),
// which the list sends as "msgCodes" once the type is chosen.

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVCameraMessageTypeModel {
    std::string typeId;
    std::string typeLabelStr;
    std::vector<std::string> msgCodeArr;

    static JVCameraMessageTypeModel modelWithJSON(const Value& json);
    // Elements that are not dictionaries are skipped.
    static std::vector<JVCameraMessageTypeModel> modelArrayWithJSON(const Value& list);
};
