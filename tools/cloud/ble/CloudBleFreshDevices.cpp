#include "tools/cloud/ble/CloudBleFreshDevices.h"

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/ble/CloudBleCalls.h"

namespace {
constexpr const char* kFreshFactoryKind = "ble-factory";
}

namespace {

// The sensor's product: its night light is data point 1, as the demo
// Bluetooth lamp's, so the same panel drives it.
Status seedSensorProduct(LocalCloud& cloud)
{
    CloudHomeStore homes(cloud.store());
    Value schema = Value::array({ Value::dict({ { "id", 1 }, { "code", "switch_led" }, { "mode", "rw" }, { "type", "obj" },
        { "property", Value::dict({ { "type", "bool" } }) } }) });
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", CloudBleFreshDevices::kSensorProduct },
        { "name", "Demo Bluetooth sensor" }, { "iconUrl", CloudPictures::url(cloud, "device_lamp.png") },
        { "category", "pir" }, { "categoryCode", "pir" }, { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) },
        { "shortcut", Value::dict({ { "switchDp", "1" } }) } })));
    CloudPanelProduct panel;
    panel.productId = CloudBleFreshDevices::kSensorProduct;
    panel.uiId = "demolamp";
    panel.uiVersion = "1.0.0";
    panel.uiType = "RN";
    panel.i18nTime = 1;
    panel.langPack = Value::dict({ { "en", Value::dict({ { "dp_switch", "Night light" } }) } });
    CloudPanelCalls::putProduct(cloud, panel);
    return {};
}

// The BLE+Wi-Fi bulb's product: one switch, the tile's, and the demo
// Bluetooth lamp's panel, which drives data point 1 too.
Status seedBulbProduct(LocalCloud& cloud)
{
    CloudHomeStore homes(cloud.store());
    Value schema = Value::array({ Value::dict({ { "id", 1 }, { "code", "switch_led" }, { "mode", "rw" }, { "type", "obj" },
        { "property", Value::dict({ { "type", "bool" } }) } }) });
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", CloudBleFreshDevices::kBulbProduct },
        { "name", CloudBleFreshDevices::kBulbName }, { "iconUrl", CloudPictures::url(cloud, "device_lamp.png") },
        { "category", "dj" }, { "categoryCode", "dj" }, { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) },
        { "shortcut", Value::dict({ { "switchDp", "1" } }) } })));
    CloudPanelProduct panel;
    panel.productId = CloudBleFreshDevices::kBulbProduct;
    panel.uiId = "demolamp";
    panel.uiVersion = "1.0.0";
    panel.uiType = "RN";
    panel.i18nTime = 1;
    panel.langPack = Value::dict({ { "en", Value::dict({ { "dp_switch", "Light" } }) } });
    CloudPanelCalls::putProduct(cloud, panel);
    return {};
}

// Once per device: a second start keeps the record (and its binding).
Status seedFresh(LocalCloud& cloud, const char* uuid, const char* productId, const char* mac, const char* family = "base")
{
    if (cloud.store().document(kFreshFactoryKind, uuid))
        return {};
    // A key of its own, made here: nothing built into the program pairs it.
    std::string key = hexEncode(CloudCrypto::randomBytes(8));
    return CloudBleCalls::putFactoryRecord(cloud, Value::dict({ { "uuid", uuid }, { "productId", productId },
        { "family", family }, { "factoryKey", key }, { "mac", mac }, { "devId", "" }, { "fresh", true } }));
}

} // namespace

Status CloudBleFreshDevices::seed(LocalCloud& cloud)
{
    JV_TRY_STATUS(seedSensorProduct(cloud));
    JV_TRY_STATUS(seedBulbProduct(cloud));
    JV_TRY_STATUS(seedFresh(cloud, kDeskLampUuid, "demo.blelamp", "dc:23:4d:00:02:01"));
    JV_TRY_STATUS(seedFresh(cloud, kSensorUuid, kSensorProduct, "dc:23:4d:00:02:02"));
    return seedFresh(cloud, kBulbUuid, kBulbProduct, "dc:23:4d:00:02:03", "plus-wifi");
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
