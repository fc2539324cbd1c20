#pragma once
// JVFaceAquaintanceModel: one person of "jarvo.m.ai.face.aquaintance.get" or
// ".unaquaintance.get"; the face picture comes from "path", not "facePath";
// `name` is empty for an unnamed person and changes after a rename.
//
//   auto model = JVFaceAquaintanceModel::fromJSON(entry);   // a missing key leaves its field empty or 0

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

struct JVFaceAquaintanceModel {
    std::string facePath;
    std::string name;
    std::int64_t faceId { 0 };
    std::string type;
    std::string encryption;

    static std::shared_ptr<JVFaceAquaintanceModel> fromJSON(const Value& json);
};
