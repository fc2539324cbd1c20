#include "tools/cloud/ble/CloudBleCalls.h"

#include "tools/cloud/ble/CloudBleActivationCalls.h"

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kBleFactory = "ble-factory";
constexpr const char* kBleLampId = "demo-blelamp-01";
constexpr const char* kBleLampUuid = "klvlamp0001";
constexpr const char* kBleLampProduct = "demo.blelamp";

Value bleLampPoint(int id, const char* code, Value property)
{
    return Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" }, { "property", property } });
}

bool bleBound(LocalCloud& cloud, const Value& record)
{
    std::string devId = record["devId"].stringValue();
    return !devId.empty() && cloud.store().device(devId).has_value();
}

} // namespace

void CloudBleCalls::registerInto(LocalCloud& cloud)
{
    CloudBleActivationCalls::registerInto(cloud);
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
            { "factoryKey", r["factoryKey"] }, { "mac", r["mac"] }, { "bound", bleBound(cloud, r) },
            { "authKey", CloudBleActivationCalls::authKeyOf(r) }, { "pv", CloudBleActivationCalls::pvOf(r) } }));
    return list;
}

Status CloudBleCalls::seedDemoLamp(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    Value schema = Value::array({ bleLampPoint(1, "switch_led", Value::dict({ { "type", "bool" } })),
        bleLampPoint(2, "bright_value",
            Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 }, { "scale", 0 }, { "step", 1 } })) });
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", kBleLampProduct }, { "name", "Demo Bluetooth lamp" },
        { "iconUrl", CloudPictures::url(cloud, "device_lamp.png") }, { "category", "dj" }, { "categoryCode", "dj" },
        { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) },
        { "shortcut", Value::dict({ { "switchDp", "1" } }) } })));
    CloudPanelProduct panel;
    panel.productId = kBleLampProduct;
    panel.uiId = "demolamp";
    panel.uiVersion = "1.0.0";
    panel.uiType = "RN";
    panel.i18nTime = 1;
    panel.langPack = Value::dict({ { "en", Value::dict({ { "dp_switch", "Power" }, { "dp_bright", "Brightness" } }) } });
    CloudPanelCalls::putProduct(cloud, panel);
    if (store.device(kBleLampId))
        return {};
    auto account = store.accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    if (!account)
        return {};
    for (const auto& home : homes.homesOf(account->uid)) {
        if (home.ownerUid != account->uid || home.name != CloudDemo::kSecondHome)
            continue;
        // Its local key is its factory key, whose first six characters pair it.
        std::string key = hexEncode(CloudCrypto::randomBytes(8));
        CloudDevice lamp;
        lamp.devId = kBleLampId;
        lamp.homeId = home.homeId;
        lamp.name = "Bedside lamp";
        lamp.productId = kBleLampProduct;
        lamp.localKey = key;
        // Reachable over Bluetooth only: the cloud never sees it online.
        lamp.online = false;
        lamp.dps = Value::dict({ { "1", false }, { "2", 50 } });
        JV_TRY_STATUS(store.putDevice(lamp));
        JV_TRY_STATUS(homes.putDeviceExtras(kBleLampId, Value::dict({ { "uuid", kBleLampUuid }, { "capability", 1 << 10 } })));
        return putFactoryRecord(cloud, Value::dict({ { "uuid", kBleLampUuid }, { "productId", kBleLampProduct },
            { "family", "base" }, { "factoryKey", key }, { "mac", "dc:23:4d:00:01:02" }, { "devId", kBleLampId } }));
    }
    return {};
}
