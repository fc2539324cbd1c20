#include "tools/cloud/CloudSigMeshDemo.h"

#include <cstdio>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudSigMeshCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace sigdemo {

constexpr const char* kMeshKind = "mesh-network";
constexpr const char* kAddressKind = "sigmesh-addresses";
constexpr const char* kMac = "dc234d0000e1";

Value point(int id, const char* code, Value property)
{
    return Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" }, { "property", property } });
}

std::string nodeHex()
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", unsigned(CloudSigMeshCalls::kFirstAddress));
    return text;
}

}

Status CloudSigMeshDemo::seed(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    auto account = store.accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    if (!account)
        return std::unexpected(NSError("JVLocalCloudErrorDomain", 23, "the demo account is not seeded"));
    std::int64_t homeId = 0;
    for (const auto& home : store.homes(account->uid))
        if (home.name == "Demo home")
            homeId = home.homeId;
    if (homeId == 0)
        return std::unexpected(NSError("JVLocalCloudErrorDomain", 23, "the demo home is missing"));

    Value schema = Value::array({ sigdemo::point(1, "switch_led", Value::dict({ { "type", "bool" } })),
        sigdemo::point(2, "bright_value",
            Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 }, { "scale", 0 }, { "step", 1 } })) });
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", kProductId }, { "name", "SIG light" },
        { "iconUrl", CloudPictures::url(cloud, "device_lamp.png") }, { "category", "dj" }, { "categoryCode", "dj" },
        { "meshCategory", "1100" }, { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) },
        { "shortcut", Value::dict({ { "switchDp", "1" }, { "quickOpDps", Value::array({ 2 }) },
            { "displayMsgs", Value::dict({ { "quickop_dp_bright_value", "Brightness" } }) } }) } })));
    CloudPanelProduct panel;
    panel.productId = kProductId;
    panel.uiId = "demolamp";
    panel.uiVersion = "1.0.0";
    panel.uiType = "RN";
    panel.i18nTime = 1;
    panel.langPack = Value::dict({ { "en", Value::dict({ { "dp_switch", "Power" }, { "dp_bright", "Brightness" } }) } });
    CloudPanelCalls::putProduct(cloud, panel);

    if (!store.document(sigdemo::kMeshKind, kMeshId)) {
        // A SIG mesh's name is its network key; its app key travels as "meshKey".
        Value mesh = Value::dict({ { "meshId", kMeshId }, { "kind", "sigmesh" }, { "ownerId", homeId },
            { "name", hexEncode(CloudCrypto::randomBytes(16)) }, { "meshKey", hexEncode(CloudCrypto::randomBytes(16)) },
            { "localKey", hexEncode(CloudCrypto::randomBytes(8)) }, { "password", hexEncode(CloudCrypto::randomBytes(4)) },
            { "pv", "2.2" }, { "share", false }, { "code", "" }, { "created", 1 } });
        JV_TRY_STATUS(store.putDocument(sigdemo::kMeshKind, kMeshId, mesh));
        std::string uuid = std::string(sigdemo::kMac) + "0101" + hexEncode(Bytes { 's', 'i', 'g', 'l', '0', '0', '0', '1' });
        Value book = Value::dict({ { "next", CloudSigMeshCalls::kFirstAddress + CloudSigMeshCalls::kBlock },
            { "nodes", Value::array({ CloudSigMeshCalls::kFirstAddress }) }, { "sources", Value::dict() },
            { "joined", Value::dict({ { sigdemo::nodeHex(), uuid } }) } });
        JV_TRY_STATUS(store.putDocument(sigdemo::kAddressKind, kMeshId, book));
        CloudDevice light;
        light.devId = kLightId;
        light.homeId = homeId;
        light.name = "SIG light";
        light.productId = kProductId;
        light.localKey = hexEncode(CloudCrypto::randomBytes(8));
        light.online = false;
        light.dps = Value::dict({ { "1", false }, { "2", 1000 } });
        JV_TRY_STATUS(store.putDevice(light));
        JV_TRY_STATUS(homes.putDeviceExtras(kLightId,
            Value::dict({ { "meshId", kMeshId }, { "nodeId", sigdemo::nodeHex() }, { "deviceType", 12 },
                { "capability", 1 << 15 }, { "uuid", uuid }, { "mac", sigdemo::kMac }, { "ver", "1.2" },
                { "isFK", false }, { "meshCategory", "1100" },
                // Shown reachable without a gateway: the phone reaches it over the mesh.
                { "attribute", 1 << 12 },
 { "devKey", hexEncode(CloudCrypto::randomBytes(16)) } })));
    }
    // A Bluetooth module upgrade for the light, so the firmware page starts
    // a real SIG mesh upload (docs/protocols.md 50.1): the node runs 1.2.
    Bytes image(8 * 1024);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = std::uint8_t((i * 13 + 5) & 0xff);
    return cloud.firmware().publishFirmware(kProductId,
        Value::dict({ { "type", 1 }, { "version", "1.3" }, { "fromVersion", "1.2" }, { "typeDesc", "Bluetooth module" },
            { "desc", "Smoother dimming" }, { "upgradeType", 0 }, { "controlType", false },
            { "upgradingDesc", "Upgrading, keep the light powered" }, { "downloadingDesc", "Downloading" } }),
        image);
}

Value CloudSigMeshDemo::nodeRecords(LocalCloud& cloud)
{
    Value records = Value::array();
    auto mesh = cloud.store().document(sigdemo::kMeshKind, kMeshId);
    if (!mesh)
        return records;
    Value extras = CloudHomeStore(cloud.store()).deviceExtras(kLightId);
    records.append(Value::dict({ { "name", "sigdemo02" }, { "mac", sigdemo::kMac }, { "type", "0101" },
        { "productId", "sigl0001" }, { "provisioned", true }, { "light", true }, { "netKey", (*mesh)["name"] },
        { "appKey", (*mesh)["meshKey"] }, { "devKey", extras["devKey"] }, { "address", CloudSigMeshCalls::kFirstAddress },
        { "ivIndex", 0 }, { "identity", "network" }, { "firmware", "plain" }, { "version", 0x0102 } }));
    return records;
}
