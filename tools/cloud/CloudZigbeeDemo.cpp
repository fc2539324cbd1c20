#include "tools/cloud/CloudZigbeeDemo.h"

#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"
#include "tools/cloud/CloudBrokerAccess.h"
#include "tools/cloud/CloudCategoryCalls.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

Status CloudZigbeeDemo::seed(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    auto account = store.accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    if (!account)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo account is not seeded");
    std::int64_t flat = 0;
    for (const auto& home : homes.homesOf(account->uid))
        if (home.ownerUid == account->uid && home.name == CloudDemo::kSecondHome)
            flat = home.homeId;
    if (flat == 0)
        return makeError("JVLocalCloudErrorDomain", 23, "the holiday flat is not seeded");

    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", kHubProduct }, { "name", "Zigbee hub" }, { "category", "wg2" },
        { "categoryCode", "wg2" }, { "schemaInfo", Value::dict({ { "schema", "[]" } }) } })));
    auto lampProduct = homes.product("demo.lamp");
    if (!lampProduct)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo lamp's product is not seeded");
    Value light = *lampProduct;
    light.set("id", kLightProduct);
    light.set("name", "Zigbee light");
    JV_TRY_STATUS(homes.putProduct(light));

    // What the hub (a Zigbee gateway, kind 0x1000) offers to pair under
    // it; each runs the sub-device flow, which lets the waiting light join.
    auto subDevice = [&](const char* pid, const char* name, const char* icon) {
        return Value::dict({ { "pid", pid }, { "name", name }, { "icon", CloudPictures::url(cloud, icon) },
            { "category", "zigbee" }, { "capability", 0x1000 }, { "activatorDes", "Zigbee" },
            { "linkModes", Value::array({ Value::dict({ { "linkMode", 3 }, { "title", "Zigbee" }, { "desText", "" } }) }) } });
    };
    JV_TRY_STATUS(CloudCategoryCalls::putSubDeviceCategories(cloud, Value::array({
        subDevice(kLightProduct, "Zigbee light", "device_lamp.png"), subDevice("demo.zplug", "Zigbee plug", "device_plug.png") })));

    CloudPanelProduct panel;
    panel.productId = kHubProduct;
    panel.uiId = kHubPanel;
    panel.uiVersion = "1.0.0";
    panel.uiType = "RN";
    panel.i18nTime = 1;
    CloudPanelCalls::putProduct(cloud, panel);

    if (!store.device(kHub)) {
        CloudDevice hub;
        hub.devId = kHub;
        hub.homeId = flat;
        hub.name = "Zigbee hub";
        hub.productId = kHubProduct;
        hub.localKey = hexEncode(CloudCrypto::randomBytes(8));
        hub.online = true;
        JV_TRY_STATUS(store.putDevice(hub));
        JV_TRY_STATUS(homes.putDeviceExtras(kHub, Value::dict({ { "zigbeeHub", true } })));
    }
    if (!store.device(CloudPairingCalls::deviceIdFor(kLightUuid))) {
        JV_TRY(std::string key, CloudPairingCalls::manufacture(cloud, kLightUuid, kLightProduct));
        (void)key; // the hub signs for its nodes; a node's own key stays in the factory
    }
    return {};
}

Status CloudZigbeeDemo::writeGatewayFile(LocalCloud& cloud, const std::filesystem::path& path)
{
    auto hub = cloud.store().device(kHub);
    Value list = Value::array();
    if (hub) {
        Value waiting = Value::array();
        // A node that joined on an earlier run stays joined.
        if (!cloud.store().device(CloudPairingCalls::deviceIdFor(kLightUuid)))
            waiting.append(Value::dict({ { "uuid", kLightUuid }, { "nodeId", kLightNode } }));
        Value entry = Value::dict({ { "gwId", hub->devId }, { "localKey", hub->localKey }, { "pv", 2.2 },
            { "waiting", waiting } });
        if (auto* broker = cloud.brokerAccess()) {
            auto [user, password] = broker->deviceLogin(hub->devId);
            entry.set("mqttUser", user);
            entry.set("mqttPassword", password);
        }
        list.append(entry);
    }
    std::string text = list.toJSON();
    if (!NSFileManager::writeAtomically(path.string(), Bytes(text.begin(), text.end())))
        return makeError("JVLocalCloudErrorDomain", 22, "cannot write " + path.string());
    return {};
}
