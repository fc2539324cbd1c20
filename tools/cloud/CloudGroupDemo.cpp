/*
 * Fills a store with lamps, a gateway and bulbs that can be grouped. The account, its two homes
 * and the lamp product must already exist, and seed() returns an error before writing anything if
 * one is absent. Products are written before the devices that name them. Running it again leaves
 * existing devices as they are, but writes the products and the given extras anew.
 */
#include "tools/cloud/CloudGroupDemo.h"

#include <string>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

std::string newKey()
{
    // Eight random bytes become a key of 16 hex characters.
    return hexEncode(CloudCrypto::randomBytes(8));
}

Status putDevice(CloudStore& store, const std::string& devId, std::int64_t homeId, const std::string& name,
    const std::string& productId, Value dps, Value extras)
{
    CloudHomeStore homes(store);
    // An existing device keeps its name, home, key and points, so whatever was changed since the
    // last run survives. The extras below are applied either way.
    if (!store.device(devId)) {
        CloudDevice device;
        device.devId = devId;
        device.homeId = homeId;
        device.name = name;
        device.productId = productId;
        device.localKey = newKey();
        device.dps = std::move(dps);
        JV_TRY_STATUS(store.putDevice(device));
    }
    Value kept = homes.deviceExtras(devId);
    // The merge is by top-level key: a given key replaces the stored one whole, nested
    // dictionaries included, and keys not given stay.
    for (const auto& [key, value] : extras.dictionaryValue())
        kept.set(key, value);
    return homes.putDeviceExtras(devId, kept);
}

} // namespace

Status CloudGroupDemo::seed(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    auto account = store.accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    if (!account)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo account is not seeded");
    // Zero marks a home not found yet.
    std::int64_t demoHome = 0, flat = 0;
    for (const auto& home : homes.homesOf(account->uid)) {
        // Ownership is checked along with the name, so a home of the same name that the account
        // merely belongs to is not taken.
        if (home.ownerUid == account->uid && home.name == "Demo home")
            demoHome = home.homeId;
        if (home.ownerUid == account->uid && home.name == CloudDemo::kSecondHome)
            flat = home.homeId;
    }
    if (demoHome == 0 || flat == 0)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo homes are not seeded");

    auto lampProduct = homes.product("demo.lamp");
    if (!lampProduct)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo lamp's product is not seeded");
    // The bulb is a copy of the lamp product under another id and name. It keeps the lamp's
    // schema, which is why the bulbs can start with the lamp's points below.
    Value bulb = *lampProduct;
    bulb.set("id", "demo.zbulb");
    bulb.set("name", "Zigbee bulb");
    JV_TRY_STATUS(homes.putProduct(bulb));
    // The bulbs take the lamp's panel, which offers a Zigbee bulb its partners.
    CloudPanelCalls::putProduct(cloud, CloudDemo::lampPanel("demo.zbulb"));
    // The empty schema goes with the empty points the gateway is given below.
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", "demo.zgw" }, { "name", "Zigbee gateway" },
        { "category", "wg2" }, { "categoryCode", "wg2" }, { "schemaInfo", Value::dict({ { "schema", "[]" } }) } })));

    Value lampDps = Value::dict({ { "1", false }, { "2", 500 } });
    Value grouping = Value::dict({ { "supportGroup", true } });
    // Where this lamp is already stored, the call just adds "supportGroup" to its extras.
    JV_TRY_STATUS(putDevice(store, "demo-lamp-0001", demoHome, "Living room lamp", "demo.lamp", lampDps, grouping));
    JV_TRY_STATUS(putDevice(store, "demo-lamp-0002", demoHome, "Bedroom lamp", "demo.lamp", lampDps, grouping));
    JV_TRY_STATUS(putDevice(store, "demo-lamp-0003", demoHome, "Hall lamp", "demo.lamp", lampDps, grouping));
    // The gateway and its bulbs live in the second home, so the first one's
    // tiles (the lamps and a new group among them) fit on one screen.
    JV_TRY_STATUS(putDevice(store, kGateway, flat, "Zigbee gateway", "demo.zgw", Value::dict(),
        // A gateway firmware that takes groups of its own ("cadv" past 1.0.1)
        // gives its bulbs' settings pages the group row.
        Value::dict({ { "deviceType", 10 },
            { "moduleMap", Value::dict({ { "wifi", Value::dict({ { "isOnline", true }, { "pv", "2.2" }, { "bv", "40.00" },
                                                       { "verSw", "1.0.0" }, { "cadv", "1.0.2" } }) } }) } })));
    int index = 1;
    for (const char* node : { "1a", "1b", "1c" }) {
        // Ids are built from the gateway's, so node 1a becomes "demo-gw-0001-1a" and is named
        // "Zigbee bulb 1". "parentId" is what ties a bulb to the gateway when group members are
        // checked.
        std::string devId = std::string(kGateway) + "-" + node;
        JV_TRY_STATUS(putDevice(store, devId, flat, "Zigbee bulb " + std::to_string(index++), "demo.zbulb",
            // Capability bit 12: the app reads them as Zigbee sub-devices.
            lampDps, Value::dict({ { "parentId", kGateway }, { "nodeId", node }, { "deviceType", 10 }, { "capability", 1 << 12 },
                         { "supportGroup", true } })));
    }
    return {};
}
