#pragma once
// JVFaceStrangerModel: one unconfirmed face of
// "jarvo.m.ai.face.unconfirm.get"; `faceId` goes back as text in the confirm
// call.
//
//   auto model = JVFaceStrangerModel::fromJSON(entry);   // a missing key leaves its field empty or 0

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

struct JVFaceStrangerModel {
    std::string scenePath;
    std::int64_t createTime { 0 };
    std::int64_t faceId { 0 };
    std::string facePath;
    std::string devName;
    std::string encryption;

    static std::shared_ptr<JVFaceStrangerModel> fromJSON(const Value& json);
};
