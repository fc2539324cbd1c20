#pragma once
// JVAIServiceDetailModel: the face service bought for one camera
// ("jarvo.customer.serve.type.instance.served.get"); `gmtServedEnd` is
// milliseconds since 1970 as text, `servedStatus` "running" or "expire" (any
// other text: no service).
//
//   auto model = JVAIServiceDetailModel::fromJSON(entry);   // a missing key leaves its field empty or 0

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

struct JVAIServiceDetailModel {
    std::string commodityCode;
    std::string commodityName;
    std::string gmtChanged;
    std::string gmtServedBegin;
    std::string gmtServedEnd;
    std::string groupId;
    std::string instanceId;
    std::string productionCode;
    std::string servedStatus;

    static std::shared_ptr<JVAIServiceDetailModel> fromJSON(const Value& json);
};
