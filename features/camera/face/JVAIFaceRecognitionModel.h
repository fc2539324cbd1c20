#pragma once
// JVAIFaceRecognitionModel: one record of a person ("datas" of
// "jarvo.m.ai.face.record.by.id.query"); `timeStr` is the time as text
// (readers take its floating-point value), `rightIconType` the screens'
// selection mark (0 none, 1 selectable, 2 selected).
//
//   auto model = JVAIFaceRecognitionModel::fromJSON(entry);   // a missing key leaves its field empty or 0

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

struct JVAIFaceRecognitionModel {
    std::string path;
    std::string facePath;
    std::string timeStr;
    std::string positionStr;
    std::string identity;
    int rightIconType { 0 };
    std::string encryption;

    static std::shared_ptr<JVAIFaceRecognitionModel> fromJSON(const Value& json);
};
