#include "tools/cloud/ble/CloudBleCalls.h"

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kBleFactory = "ble-factory";

bool bleBound(LocalCloud& cloud, const Value& record)
{
    std::string devId = record["devId"].stringValue();
    return !devId.empty() && cloud.store().device(devId).has_value();
}

} // namespace

void CloudBleCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi("jarvo.m.device.bind.status.get", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        std::string uuid = call.params["uuid"].stringValue();
        if (uuid.empty())
            return cloudParamError("a bind status needs a \"uuid\"");
        auto record = call.cloud.store().document(kBleFactory, uuid);
        bool bound = record && (*record)["productId"].stringValue() == call.params["encryptValue"].stringValue()
            && bleBound(call.cloud, *record);
        return CloudReply::ok(Value(bound));
    } });
}

Status CloudBleCalls::putFactoryRecord(LocalCloud& cloud, const Value& record)
{
    std::string uuid = record["uuid"].stringValue();
    if (uuid.empty() || uuid.size() > 32 || record["productId"].stringValue().empty())
        return makeError("JVLocalCloudErrorDomain", 22, "a factory record needs a uuid and a product");
    return cloud.store().putDocument(kBleFactory, uuid, record);
}

std::vector<Value> CloudBleCalls::factoryRecords(LocalCloud& cloud)
{
    std::vector<Value> out;
    for (auto& [id, record] : cloud.store().documents(kBleFactory))
        out.push_back(record);
    return out;
}

Value CloudBleCalls::nodeRecords(LocalCloud& cloud)
{
    Value list = Value::array();
    for (const Value& r : factoryRecords(cloud))
        list.append(Value::dict({ { "uuid", r["uuid"] }, { "productId", r["productId"] }, { "family", r["family"] },
            { "factoryKey", r["factoryKey"] }, { "mac", r["mac"] }, { "bound", bleBound(cloud, r) } }));
    return list;
}
