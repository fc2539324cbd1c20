#include "tools/cloud/ble/CloudBleFreshDevices.h"

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/ble/CloudBleCalls.h"

namespace {
constexpr const char* kFreshFactoryKind = "ble-factory";
}

Status CloudBleFreshDevices::seed(LocalCloud& cloud)
{
    if (cloud.store().document(kFreshFactoryKind, kDeskLampUuid))
        return {};
    // A key of its own, made here: nothing built into the program pairs it.
    std::string key = hexEncode(CloudCrypto::randomBytes(8));
    return CloudBleCalls::putFactoryRecord(cloud, Value::dict({ { "uuid", kDeskLampUuid }, { "productId", "demo.blelamp" },
        { "family", "base" }, { "factoryKey", key }, { "mac", "dc:23:4d:00:02:01" }, { "devId", "" }, { "fresh", true } }));
}

std::pair<Value, Value> CloudBleFreshDevices::split(const Value& nodeRecords, LocalCloud& cloud)
{
    Value steady = Value::array();
    Value fresh = Value::array();
    for (const Value& node : nodeRecords.arrayValue()) {
        auto record = cloud.store().document(kFreshFactoryKind, node["uuid"].stringValue());
        bool isFresh = record && (*record)["fresh"].boolValue() && !node["bound"].boolValue();
        (isFresh ? fresh : steady).append(node);
    }
    return { steady, fresh };
}
