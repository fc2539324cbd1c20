/*
 * Puts a provisioned SIG mesh light, and on request a gateway with two more lights, straight into
 * the store instead of pairing them through the cloud's calls. The seeding functions write
 * products, mesh keys, the address book, devices and their extras; the record functions only read
 * these back and shape them for the simulators. The mesh document, the address book and the device
 * extras are the state they share, so the order is seed, then seedGateway, then the records.
 * Guards on stored documents and devices keep keys and addresses stable from one start to the
 * next.
 */
#include "tools/cloud/CloudSigMeshDemo.h"

#include <cstdio>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudBrokerAccess.h"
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

// These two kinds name the documents kept under kMeshId: one holds the mesh's keys, the other its
// address book. Both seeding functions and the record readers must use the same strings, or they
// miss each other's data.
constexpr const char* kMeshKind = "mesh-network";
constexpr const char* kAddressKind = "sigmesh-addresses";
// Shared by the light's uuid, its extras and the simulator's record, so all three describe the
// same node.
constexpr const char* kMac = "dc234d0000e1";

// Builds one schema entry. The id is the number under which a device's dps hold the value as text:
// id 2 here is key "2" there.
Value point(int id, const char* code, Value property)
{
    return Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" }, { "property", property } });
}

// The first node address as four lower-case hex digits: 0x0100 gives "0100". The book's "joined"
// table and the light's "nodeId" both take their text from here, so they cannot drift apart. Four
// digits and the terminator fit the eight bytes.
std::string nodeHex()
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", unsigned(CloudSigMeshCalls::kFirstAddress));
    return text;
}

}

// Needs the demo account and its home in the store already, and fails without writing anything if
// either is absent. The product, panel and firmware are put on each run; the mesh, its book and
// the light are made only while the mesh document does not exist.
Status CloudSigMeshDemo::seed(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    auto account = store.accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    if (!account)
        return std::unexpected(NSError("JVLocalCloudErrorDomain", 23, "the demo account is not seeded"));
    // Zero stands for "not found", which the check after the loop relies on. The home is matched
    // by its exact name, and the last match would win.
    std::int64_t homeId = 0;
    for (const auto& home : store.homes(account->uid))
        if (home.name == "Demo home")
            homeId = home.homeId;
    if (homeId == 0)
        return std::unexpected(NSError("JVLocalCloudErrorDomain", 23, "the demo home is missing"));

    // Point 1 is the switch and point 2 the brightness, from 10 to 1000. The product's shortcut
    // below and the lights' starting dps (off, and 1000, the top of the range) use these same ids,
    // so renumbering one means changing all of them.
    Value schema = Value::array({ sigdemo::point(1, "switch_led", Value::dict({ { "type", "bool" } })),
        sigdemo::point(2, "bright_value",
            Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 }, { "scale", 0 }, { "step", 1 } })) });
    // The schema is stored as JSON text inside "schemaInfo", not as a nested value, and
    // gatewayRecords parses that text again.
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", kProductId }, { "name", "SIG light" },
        { "iconUrl", CloudPictures::url(cloud, "device_lamp.png") }, { "category", "dj" }, { "categoryCode", "dj" },
        { "meshCategory", "1100" }, { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) },
        { "shortcut", Value::dict({ { "switchDp", "1" }, { "quickOpDps", Value::array({ 2 }) },
            { "displayMsgs", Value::dict({ { "quickop_dp_bright_value", "Brightness" } }) } }) } })));
    CloudPanelCalls::putProduct(cloud, CloudDemo::lampPanel(kProductId));

    // The keys are random, so this block must not run again for a mesh that exists: new keys in
    // the store would no longer match those a node was already given.
    if (!store.document(sigdemo::kMeshKind, kMeshId)) {
        // A SIG mesh's name is its network key; its app key travels as "meshKey".
        Value mesh = Value::dict({ { "meshId", kMeshId }, { "kind", "sigmesh" }, { "ownerId", homeId },
            { "name", hexEncode(CloudCrypto::randomBytes(16)) }, { "meshKey", hexEncode(CloudCrypto::randomBytes(16)) },
            { "localKey", hexEncode(CloudCrypto::randomBytes(8)) }, { "password", hexEncode(CloudCrypto::randomBytes(4)) },
            { "pv", "2.2" }, { "share", false }, { "code", "" }, { "created", 1 } });
        JV_TRY_STATUS(store.putDocument(sigdemo::kMeshKind, kMeshId, mesh));
        // The uuid is the mac, the type "0101" and the hex of the eight characters "sigl0001": 12
        // + 4 + 16 = 32 hex digits. nodeRecords gives the simulator the same three parts
        // separately, so a change here must be made there too.
        std::string uuid = std::string(sigdemo::kMac) + "0101" + hexEncode(Bytes { 's', 'i', 'g', 'l', '0', '0', '0', '1' });
        // The book already counts the light as paired: its address is in "nodes" and its uuid in
        // "joined". "next" starts one block further on, 0x0100 + 8 = 0x0108, so the light's own
        // block is not handed out again.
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
        // Stored as offline, unlike the lights behind the gateway, because this one is reached
        // through the phone.
        light.online = false;
        light.dps = Value::dict({ { "1", false }, { "2", 1000 } });
        JV_TRY_STATUS(store.putDevice(light));
        // "nodeId" must equal the key in the book's "joined" table. The device key is made here
        // and kept only in the extras, from where nodeRecords reads it.
        JV_TRY_STATUS(homes.putDeviceExtras(kLightId,
            Value::dict({ { "meshId", kMeshId }, { "nodeId", sigdemo::nodeHex() }, { "deviceType", 12 },
                { "capability", 1 << 15 }, { "uuid", uuid }, { "mac", sigdemo::kMac }, { "ver", "1.2" },
                // No reachable attribute: its tile reads online while the
                // phone's proxy reaches it over the mesh, offline without.
                { "isFK", false }, { "meshCategory", "1100" },
                { "devKey", hexEncode(CloudCrypto::randomBytes(16)) } })));
    }
    // A Bluetooth module upgrade for the light, so the firmware page starts
    // a real SIG mesh upload (docs/protocols.md 50.1): the node runs 1.2.
    Bytes image(8 * 1024);
    // A fixed pattern gives the same 8192 bytes on each run: 5, 18, 31 and so on. As 13 is odd, it
    // passes through all 256 byte values before repeating.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = std::uint8_t((i * 13 + 5) & 0xff);
    // Published outside the guard above, so a store seeded earlier gets the offer as well.
    // "fromVersion" matches the "ver" of 1.2 that the lights carry.
    return cloud.firmware().publishFirmware(kProductId,
        Value::dict({ { "type", 1 }, { "version", "1.3" }, { "fromVersion", "1.2" }, { "typeDesc", "Bluetooth module" },
            { "desc", "Smoother dimming" }, { "upgradeType", 0 }, { "controlType", false },
            { "upgradingDesc", "Upgrading, keep the light powered" }, { "downloadingDesc", "Downloading" } }),
        image);
}

namespace {

// Stores seeded before the capability was written get it on the next start.
Status withCapability(CloudHomeStore& homes, const std::string& devId, int capability)
{
    // The extras are read whole, changed in one key and put back whole, so the other keys survive.
    // Nothing is written when the value already matches.
    Value extras = homes.deviceExtras(devId);
    if (extras["capability"].intValue() == capability)
        return {};
    extras.set("capability", capability);
    return homes.putDeviceExtras(devId, extras);
}

} // namespace

// A SIG mesh gateway with two lights of the demo mesh behind it, and a
// mesh group of both, so the group's tile switches them through the
// gateway (docs/protocols.md 49.5, 50.5). Each piece only once.
Status CloudSigMeshDemo::seedGateway(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    auto mesh = store.document(sigdemo::kMeshKind, kMeshId);
    if (!mesh)
        return std::unexpected(NSError("JVLocalCloudErrorDomain", 23, "the demo SIG mesh is not seeded"));
    // The home comes from the mesh's owner rather than from a second search by name, so the
    // gateway and its lights land in the home that owns the mesh.
    std::int64_t homeId = (*mesh)["ownerId"].intValue();
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", kGatewayProductId }, { "name", "SIG gateway" },
        { "iconUrl", CloudPictures::url(cloud, "device_lamp.png") }, { "category", "wg2" }, { "categoryCode", "wg2" },
        { "schemaInfo", Value::dict({ { "schema", "[]" } }) } })));
    // An existing gateway is left as it is, which keeps its local key the same across starts.
    if (!store.device(kGatewayId)) {
        CloudDevice gateway;
        gateway.devId = kGatewayId;
        gateway.homeId = homeId;
        gateway.name = "SIG gateway";
        gateway.productId = kGatewayProductId;
        gateway.localKey = hexEncode(CloudCrypto::randomBytes(8));
        gateway.online = true;
        gateway.dps = Value::dict();
        JV_TRY_STATUS(store.putDevice(gateway));
        JV_TRY_STATUS(homes.putDeviceExtras(kGatewayId,
            Value::dict({ { "deviceType", 11 }, { "meshId", kMeshId }, { "ip", kGatewayAddress } })));
    }
    // The app takes a record's kind from its capability, not from "deviceType":
    // without bit 15 (and bit 0 for the gateway's Wi-Fi) these read as plain
    // Wi-Fi devices whose parent is not a gateway it knows, so offline.
    JV_TRY_STATUS(withCapability(homes, kGatewayId, (1 << 15) | 1));
    // The book is loaded once, changed in memory by the loop and written back after it. Both
    // lights draw on the same copy, so the second sees the address the first took.
    auto book = store.document(sigdemo::kAddressKind, kMeshId);
    if (!book)
        return std::unexpected(NSError("JVLocalCloudErrorDomain", 23, "the demo mesh has no address book"));
    Value members = Value::array();
    const char* names[] = { "Hall ceiling light", "Hall wall light" };
    for (int i = 0; i < 2; ++i) {
        std::string devId = std::string(kGatewayLightPrefix) + std::to_string(i + 1);
        // Added before the check for an existing device, so the group lists both lights even when
        // neither is created on this run.
        members.append(devId);
        if (store.device(devId)) {
            JV_TRY_STATUS(withCapability(homes, devId, 1 << 15));
            continue;
        }
        // Addresses from the mesh's own book, so a node paired later gets another.
        int address = int((*book)["next"].intValue());
        // Moves on by a whole block, not by one, since a node's further elements use the addresses
        // after its primary one. With "next" at 0x0108 the two lights get 0x0108 and 0x0110, and
        // "next" ends at 0x0118. If a node was paired in between, they simply start higher.
        book->set("next", address + CloudSigMeshCalls::kBlock);
        Value nodes = (*book)["nodes"];
        nodes.append(address);
        book->set("nodes", nodes);
        char nodeId[8];
        std::snprintf(nodeId, sizeof nodeId, "%04x", unsigned(address));
        CloudDevice light;
        light.devId = devId;
        light.homeId = homeId;
        light.name = names[i];
        light.productId = kProductId;
        light.localKey = hexEncode(CloudCrypto::randomBytes(8));
        // The gateway speaks for these lights, so they are stored as online from the start.
        light.online = true;
        light.dps = Value::dict({ { "1", false }, { "2", 1000 } });
        JV_TRY_STATUS(store.putDevice(light));
        // "parentId" ties the light to the gateway, while "meshId" and "nodeId" place it in the
        // mesh. gatewayRecords later reads "nodeId" back from these extras.
        JV_TRY_STATUS(homes.putDeviceExtras(devId,
            Value::dict({ { "parentId", kGatewayId }, { "nodeId", nodeId }, { "meshId", kMeshId }, { "deviceType", 12 },
                { "meshCategory", "1100" }, { "ver", "1.2" }, { "capability", 1 << 15 } })));
    }
    JV_TRY_STATUS(store.putDocument(sigdemo::kAddressKind, kMeshId, *book));
    // The group is recognised by its name alone. If one called kGroupName exists it is kept as it
    // is, and its members and dps are not refreshed.
    for (const auto& group : homes.groupsOf(homeId))
        if (group["name"].stringValue() == kGroupName)
            return {};
    // The mesh's first group address; the members already hear it (the gateway's nodes start subscribed).
    auto id = homes.createGroup(Value::dict({ { "name", kGroupName }, { "homeId", homeId }, { "type", 3 },
        { "groupType", 3 }, { "meshId", kMeshId }, { "localId", kGroupLocalId }, { "pcc", "1100" },
        { "category", "1100" }, { "productId", kProductId }, { "devIds", members },
        { "dps", Value::dict({ { "1", false }, { "2", 1000 } }) }, { "pv", 2.2 } }));
    if (!id)
        return std::unexpected(id.error());
    return {};
}

// Returns a list of one gateway with its lights nested under "nodes", or an empty list if the
// gateway was never seeded. The local key and login in it are secrets.
Value CloudSigMeshDemo::gatewayRecords(LocalCloud& cloud)
{
    Value records = Value::array();
    auto gateway = cloud.store().device(kGatewayId);
    if (!gateway)
        return records;
    CloudHomeStore homes(cloud.store());
    auto product = homes.product(kProductId);
    // Reads back the JSON text that seed stored. A missing product or text that does not parse
    // gives an empty schema instead of failing the whole record.
    Value schema = product ? Value::fromJSON((*product)["schemaInfo"]["schema"].stringValue()).value_or(Value::array())
                           : Value::array();
    Value nodes = Value::array();
    for (int i = 0; i < 2; ++i) {
        std::string devId = std::string(kGatewayLightPrefix) + std::to_string(i + 1);
        auto light = cloud.store().device(devId);
        if (!light)
            continue;
        // The dps are those stored at the time of the call, so the simulated light starts from the
        // state the cloud last knew. "groups" subscribes it to the address that seedGateway gives
        // the group.
        nodes.append(Value::dict({ { "devId", devId }, { "nodeId", homes.deviceExtras(devId)["nodeId"] },
            { "dps", light->dps }, { "schema", schema }, { "groups", Value::array({ kGroupLocalId }) } }));
    }
    Value entry = Value::dict({ { "gwId", gateway->devId }, { "localKey", gateway->localKey },
        { "productKey", gateway->productId }, { "lpv", "3.4" }, { "pv", 2.2 }, { "ip", kGatewayAddress },
        { "dps", Value::dict() }, { "nodes", nodes } });
    // Without a broker the entry simply has no login keys; the rest of the record stays usable.
    if (auto* broker = cloud.brokerAccess()) {
        auto [user, password] = broker->deviceLogin(gateway->devId);
        entry.set("mqttUser", user);
        entry.set("mqttPassword", password);
    }
    records.append(entry);
    return records;
}

// Describes the first light only, as an already provisioned node, or gives an empty list before
// seed has run. The keys come from the store, so the simulated node and the app share the same
// mesh.
Value CloudSigMeshDemo::nodeRecords(LocalCloud& cloud)
{
    Value records = Value::array();
    auto mesh = cloud.store().document(sigdemo::kMeshKind, kMeshId);
    if (!mesh)
        return records;
    Value extras = CloudHomeStore(cloud.store()).deviceExtras(kLightId);
    // The network key is the mesh's "name" and the app key its "meshKey", as seed stored them.
    // Version 0x0102 is the 1.2 of the extras, and the address is the number whose text form is
    // "nodeId".
    records.append(Value::dict({ { "name", "sigdemo02" }, { "mac", sigdemo::kMac }, { "type", "0101" },
        { "productId", "sigl0001" }, { "provisioned", true }, { "light", true }, { "netKey", (*mesh)["name"] },
        { "appKey", (*mesh)["meshKey"] }, { "devKey", extras["devKey"] }, { "address", CloudSigMeshCalls::kFirstAddress },
        { "ivIndex", 0 }, { "identity", "network" }, { "firmware", "plain" }, { "version", 0x0102 } }));
    return records;
}
