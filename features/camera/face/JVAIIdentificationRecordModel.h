#pragma once
// JVAIIdentificationRecordModel: one record of the home ("datas" of
// "jarvo.m.ai.face.record.by.timerange.query"); `rightIconType` as in
// JVAIFaceRecognitionModel.
//
//   auto model = JVAIIdentificationRecordModel::fromJSON(entry);   // a missing key leaves its field empty or 0

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

struct JVAIIdentificationRecordModel {
    std::string path;
    std::int64_t createTime { 0 };
    std::string name;
    std::string identity;
    std::string devName;
    std::int64_t confirmType { 0 };
    int rightIconType { 0 };
    std::string encryption;

    static std::shared_ptr<JVAIIdentificationRecordModel> fromJSON(const Value& json);
};
