#include "tools/cloud/CloudBleMeshDemo.h"

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudBrokerAccess.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace blemeshdemo {

constexpr const char* kMeshKind = "mesh-network";
constexpr const char* kCode = "KalvorMesh";

struct Node {
    const char* devId;
    const char* name;
    const char* uuid;
    const char* mac;
    const char* nodeId;
    const char* place;
    // A second place whose radio the node also hears, or none.
    const char* alsoPlace;
    bool inRange;
    bool gateway;
};

// The hall light is in the phone's range; the garden light and the
// gateway beside it are not, and the mesh's radio does not carry from the
// hall to the garden. The gateway stands between them and hears both, so
// a group command through it reaches every light.
constexpr Node kNodes[] = {
    { CloudBleMeshDemo::kGatewayId, "Mesh gateway", "meshgw01", "aa100001", "01", "garden", "hall", false, true },
    { CloudBleMeshDemo::kHallLightId, "Hall light", "meshhall01", "aa100002", "02", "hall", nullptr, true, false },
    { CloudBleMeshDemo::kGardenLightId, "Garden light", "meshgarden01", "aa100003", "03", "garden", nullptr, false, false },
};

// A factory-fresh light in the hall, not in the mesh yet: the nearby page
// finds it and the activation card pairs it into the mesh.
constexpr const char* kFreshUuid = "meshfresh01";
constexpr const char* kFreshMac = "aa100004";
constexpr const char* kFreshGatewayMac = "aa100005";

}

Status CloudBleMeshDemo::seed(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    auto account = store.accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    if (!account)
        return std::unexpected(NSError("JVLocalCloudErrorDomain", 23, "the demo account is not seeded"));
    // A home of its own: the mesh's logins and reports would otherwise
    // reorder the other homes' tiles under their journeys.
    std::int64_t homeId = 0;
    for (const auto& home : store.homes(account->uid))
        if (home.name == kHomeName && home.ownerUid == account->uid)
            homeId = home.homeId;
    if (homeId == 0) {
        CloudHome home;
        home.ownerUid = account->uid;
        home.name = kHomeName;
        JV_TRY(homeId, store.createHome(home));
    }

    // The light codec's points: "3" is its brightness, one byte. A Wi-Fi
    // lamp's "2" (10-1000) would reach the mesh as its time point.
    Value schema = Value::array({ Value::dict({ { "id", 1 }, { "code", "switch_led" }, { "mode", "rw" }, { "type", "obj" },
                                      { "property", Value::dict({ { "type", "bool" } }) } }),
        Value::dict({ { "id", 3 }, { "code", "bright_value" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 255 }, { "scale", 0 }, { "step", 1 } }) } }) });
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", kProductId }, { "name", "Mesh light" },
        { "iconUrl", CloudPictures::url(cloud, "device_lamp.png") }, { "category", "dj" }, { "categoryCode", "dj" },
        { "meshCategory", "1001" }, { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) },
        { "shortcut", Value::dict({ { "switchDp", "1" } }) } })));
    for (const char* gateway : { kGatewayProductId, kGatewayNodeProductId })
        JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", gateway }, { "name", "Mesh gateway" },
            { "iconUrl", CloudPictures::url(cloud, "device_gateway.png") }, { "category", "wg" }, { "categoryCode", "wg" },
            { "meshCategory", "0108" }, { "schemaInfo", Value::dict({ { "schema", Value::array().toJSON() } }) } })));
    // What a node advertises (eight characters): a node paired into the
    // mesh is registered under it.
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", kNodeProductId }, { "name", "Mesh light" },
        { "iconUrl", CloudPictures::url(cloud, "device_lamp.png") }, { "category", "dj" }, { "categoryCode", "dj" },
        { "meshCategory", "1001" }, { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) },
        { "shortcut", Value::dict({ { "switchDp", "1" } }) } })));
    CloudPanelProduct panel;
    panel.productId = kProductId;
    panel.uiId = "demomeshlamp";
    panel.uiVersion = "1.0.0";
    panel.uiType = "RN";
    panel.i18nTime = 1;
    panel.langPack = Value::dict({ { "en", Value::dict({ { "dp_switch", "Power" }, { "dp_bright", "Brightness" } }) } });
    CloudPanelCalls::putProduct(cloud, panel);
    panel.productId = kNodeProductId;
    CloudPanelCalls::putProduct(cloud, panel);

    if (store.document(blemeshdemo::kMeshKind, kMeshId))
        return {};
    JV_TRY_STATUS(store.putDocument(blemeshdemo::kMeshKind, kMeshId,
        Value::dict({ { "meshId", kMeshId }, { "kind", "mesh" }, { "ownerId", homeId }, { "name", "Demo mesh" },
            { "code", blemeshdemo::kCode }, { "localKey", hexEncode(CloudCrypto::randomBytes(8)) },
            { "password", hexEncode(CloudCrypto::randomBytes(4)) }, { "pv", "2.2" }, { "share", false }, { "created", 1 } })));
    for (const auto& node : blemeshdemo::kNodes) {
        CloudDevice device;
        device.devId = node.devId;
        device.homeId = homeId;
        device.name = node.name;
        device.productId = node.gateway ? kGatewayProductId : kProductId;
        device.localKey = hexEncode(CloudCrypto::randomBytes(8));
        device.online = true;
        // At rest as the node first reports: off, brightness 0.
        device.dps = node.gateway ? Value::dict() : Value::dict({ { "1", false }, { "3", 0 } });
        JV_TRY_STATUS(store.putDevice(device));
        Value extras = Value::dict({ { "meshId", kMeshId }, { "parentId", kMeshId }, { "nodeId", node.nodeId },
            { "uuid", node.uuid }, { "meshCategory", node.gateway ? "0108" : "1001" },
            // Shown reachable: the home screen's tiles of mesh nodes read this.
            { "attribute", 1 << 12 } });
        if (node.gateway) {
            // On Wi-Fi too: the device record's Wi-Fi module names its MQTT version.
            extras.set("capability", (1 << 11) | 1);
            extras.set("meshGatewayOf", kMeshId);
            extras.set("pv", "2.2");
        } else {
            extras.set("capability", 1 << 11);
            // The lights' settings page offers a group of them.
            extras.set("supportGroup", true);
            extras.set("moduleMap",
                Value::dict({ { "bluetooth", Value::dict({ { "isOnline", true }, { "verSw", "1.2" }, { "pv", "" } }) } }));
        }
        JV_TRY_STATUS(homes.putDeviceExtras(node.devId, extras));
    }
    return {};
}

Status CloudBleMeshDemo::seedFirmware(LocalCloud& cloud)
{
    // A node takes the version its image's last two bytes name.
    Bytes image(2 * 1024);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = std::uint8_t((i * 29 + 3) & 0xff);
    image[image.size() - 2] = '1';
    image[image.size() - 1] = '3';
    return cloud.firmware().publishFirmware(kProductId,
        Value::dict({ { "type", 1 }, { "version", "1.3" }, { "fromVersion", "1.2" }, { "typeDesc", "Bluetooth module" },
            { "desc", "Warmer dimming" }, { "upgradeType", 0 }, { "controlType", false },
            { "upgradingDesc", "Upgrading, keep the light powered" }, { "downloadingDesc", "Downloading" } }),
        image);
}

Value CloudBleMeshDemo::nodeRecords(LocalCloud& cloud)
{
    Value records = Value::array();
    auto mesh = cloud.store().document(blemeshdemo::kMeshKind, kMeshId);
    if (!mesh)
        return records;
    for (const auto& node : blemeshdemo::kNodes) {
        Value record = Value::dict({ { "uuid", node.uuid }, { "productId", kNodeProductId }, { "mac", node.mac },
            { "type", node.gateway ? 0x0108 : 1 }, { "node", std::stoi(node.nodeId, nullptr, 16) },
            { "mesh", (*mesh)["code"] }, { "password", (*mesh)["password"] }, { "authKey", std::string("key-") + node.uuid },
            { "place", node.alsoPlace ? Value::array({ node.place, node.alsoPlace }) : Value(node.place) },
            { "inRange", node.inRange } });
        if (node.gateway) {
            record.set("meshId", kMeshId);
            record.set("localKey", (*mesh)["localKey"]);
            record.set("wifi", true);
            if (auto* broker = cloud.brokerAccess()) {
                auto [user, password] = broker->deviceLogin(node.devId);
                (void)broker->refresh();
                record.set("mqttUser", user);
                record.set("mqttPassword", password);
            }
        }
        records.append(record);
    }
    records.append(Value::dict({ { "uuid", blemeshdemo::kFreshUuid }, { "productId", kNodeProductId },
        { "mac", blemeshdemo::kFreshMac }, { "type", 1 }, { "node", 0 }, { "authKey", std::string("key-") + blemeshdemo::kFreshUuid },
        { "place", "hall" }, { "inRange", true } }));
    return records;
}

Value CloudBleMeshDemo::freshGatewayRecords()
{
    // Paired into the mesh, it takes the home's Wi-Fi over the mesh link
    // and activates as pairingsim's device of its uuid.
    return Value::array({ Value::dict({ { "uuid", kFreshGatewayUuid }, { "productId", kGatewayNodeProductId },
        { "mac", blemeshdemo::kFreshGatewayMac }, { "type", 0x0108 }, { "node", 0 },
        { "authKey", std::string("key-") + kFreshGatewayUuid }, { "place", "hall" }, { "inRange", true } }) });
}
