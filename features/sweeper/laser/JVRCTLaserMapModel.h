#pragma once
// JVRCTLaserMapModel: the map dictionary a laser-map panel sends as
// `mapData`, decoded: size, the origin pixel that path and area points are
// measured from, the pixels (0xAARRGGBB integers, row by row from the
// top-left) and whether to median-filter them.
//
//   auto model = JVRCTLaserMapModel::fromDictionary(props["mapData"]);
//   if (model->mapDataList) ...   // nil when "data" is no JSON array text
//
// Thread-safety: a plain value; immutable once shared with a layer.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/CGRect.h"

struct JVRCTLaserMapModel {
    double width { 0 };
    double height { 0 };
    std::string data;
    Value origin;
    bool optimize { false };
    bool scrollLimit { false };
    CGSize mapSize;
    CGPoint originPoint;
    // The pixels as read (64-bit; the low 32 bits carry colour); absent
    // when "data" is missing, not a text or not a JSON array of numbers.
    std::optional<std::vector<std::int64_t>> mapDataList;

    static std::shared_ptr<JVRCTLaserMapModel> fromDictionary(const Value& dictionary);
    // Back to the panel's form, without the decoded keys.
    Value toDictionary() const;
};
