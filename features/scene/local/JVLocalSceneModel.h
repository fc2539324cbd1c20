#pragma once
// JVLocalSceneModel: one Zigbee sub-device in one scene its gateway keeps
// by itself, with the outcome of writing it there (JVLocalSceneHandleSevice).
// The writer fills the outcome in place, so entries are shared.
//
//   auto entry = std::make_shared<JVLocalSceneModel>();
//   entry->devId = "sub-1a"; entry->gwId = "gw-1"; entry->nodeId = "1a";
//   entry->dps = Value::dict({{"1", true}});
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVLocalSceneModel {
    // Result codes of a gateway (its own, 1 to 5), and the writer's.
    static constexpr std::int64_t kCodeDeviceTimeOut = 2;
    static constexpr std::int64_t kCodeGatewayTimeOut = 6;

    std::string devId;
    // The gateway's scene id and group id of this scene.
    std::string sId;
    std::string gId;
    // The sub-device's gateway (its parentId) and node id there.
    std::string gwId;
    std::string nodeId;
    // Data-point id -> the value the scene sets.
    Value dps = Value::dict();
    // The device took the scene's values.
    bool exeDpSuccess { false };
    // The gateway confirmed the entry (added or, for isDel, removed).
    bool addSceneSuccess { false };
    // 0 done, a gateway's code, or one of the writer's above.
    std::int64_t code { 0 };
    bool isDel { false };
    // Data-point id -> [name, value text], for the result sheet.
    Value actionDisplayNew = Value::dict();
    std::string actionDisplay;

    // An id a gateway, the cloud or a saved action gives as a number or a
    // text; "" for anything else.
    static std::string idText(const Value& value);
    // A removal entry of the same device, gateway and scene ids.
    std::shared_ptr<JVLocalSceneModel> removalCopy() const;
};

using JVLocalSceneEntries = std::vector<std::shared_ptr<JVLocalSceneModel>>;
