// The device and group records decoded from cloud replies: the kinds the
// capability bits give, the modules' versions, the panel fields, and
// replies with missing or wrongly typed fields.

#include <gtest/gtest.h>

#include "sdk/device/Model/JarvoSmartHomeModel.h"

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"
#include "sdk/device/Objects/JarvoSmartHomeMember.h"
#include "sdk/device/Service/JVDeviceGroupService.h"
#include "sdk/device/Service/JVMeshOnlineStatus.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

// Turns literal cloud replies into device records for the tests below, which check the decoded
// fields and then the answers a record works out from others, such as being online through a
// gateway. Those later tests put records into the shared home cache, so they reset the kit before
// and after. Schema, group, home, member and room records are decoded by their own classes towards
// the end. A reply that is not a dictionary gives null, so callers that dereference the result at
// once must pass a dictionary.
std::shared_ptr<JarvoSmartDeviceModel> decode(Value json)
{
    return JarvoSmartDeviceModel::fromJSON(json);
}

TEST(JarvoSmartDeviceModelTest, CapabilityBitsGiveTheKind)
{
    struct Case {
        std::uint64_t capability;
        const char* nodeId;
        std::uint64_t kind;
        const char* nodeAfter;
        std::int64_t ability;
    };
    // Bit 0 matters beside a higher bit: with bit 15 it gives kind 11, without it 12. Kind 12 pads
    // a two-character node id to four, "ab" to "00ab", but leaves "abc" alone. Kind 6 reads the id
    // as hexadecimal and writes at least two decimal digits, so "1a" becomes "26" and "5" becomes
    // "05". Bit 10 gives ability 5 when the node id is empty and 0 when there is one.
    const Case cases[] = {
        { (1u << 15) | 1, "ab", 11, "ab", 0 },
        { 1u << 15, "ab", 12, "00ab", 0 },
        { 1u << 15, "abc", 12, "abc", 0 },
        { (1u << 14) | 1, "", 9, "", 0 },
        { 1u << 14, "", 10, "", 0 },
        { 1u << 13, "", 8, "", 0 },
        { (1u << 12) | 1, "", 4, "", 0 },
        { 1u << 11, "1a", 6, "26", 0 },
        { 1u << 11, "5", 6, "05", 0 },
        { 1u << 10, "", 1, "", 5 },
        { 1u << 10, "n", 1, "n", 0 },
        { 1u << 3, "", 3, "", 0 },
        { 1u << 2, "", 2, "", 0 },
        { 1, "", 0, "", 0 },
        { 1u << 20, "", 42, "", 0 },
    };
    for (const auto& c : cases) {
        // The reply always says deviceType 42. That value shows through in the bit 20 row alone,
        // where no known capability bit decides; in the others the bits win, even where they give
        // 0.
        auto d = decode(Value::dict({ { "devId", "d" }, { "productId", "p" }, { "capability", c.capability },
            { "nodeId", c.nodeId }, { "deviceType", 42 } }));
        EXPECT_EQ(d->deviceType(), c.kind) << c.capability;
        EXPECT_EQ(d->nodeId(), c.nodeAfter) << c.capability;
        EXPECT_EQ(d->ability(), c.ability) << c.capability;
    }
}

TEST(JarvoSmartDeviceModelTest, VersionsComeFromTheFirstModulePresent)
{
    struct Case {
        const char* name;
        Value modules;
        double pv;
        double bv;
        const char* verSw;
        bool online;
        std::int64_t ability;
    };
    // Versions come both as texts and as numbers, and some are left out on purpose: bluetooth has
    // no bv, zigbee has neither pv nor bv.
    Value wifi = Value::dict({ { "isOnline", true }, { "pv", "2.2" }, { "bv", "40.00" }, { "verSw", "1.1" } });
    Value nb = Value::dict({ { "isOnline", true }, { "pv", 2.3 }, { "bv", 3 }, { "verSw", "nb" } });
    Value ble = Value::dict({ { "isOnline", true }, { "pv", "2.1" }, { "verSw", "ble" } });
    Value gprs = Value::dict({ { "isOnline", false }, { "pv", "2.4" }, { "bv", "1.5" }, { "verSw", "g" } });
    Value zig = Value::dict({ { "isOnline", true }, { "verSw", "z" } });
    // Where two modules are present, the earlier in the order wifi, nbIot, bluetooth, gprs, zigbee
    // gives the versions and the online flag. With bluetooth and gprs together, pv is 2.1 and not
    // 2.4, and the missing bv reads 0 instead of being borrowed from gprs. Bluetooth as the chosen
    // module also sets ability 5.
    const Case cases[] = {
        { "wifi first", Value::dict({ { "wifi", wifi }, { "nbIot", nb } }), 2.2, 40, "1.1", true, 0 },
        { "nb-iot without wifi", Value::dict({ { "nbIot", nb }, { "bluetooth", ble } }), 2.3, 3, "nb", true, 0 },
        { "bluetooth", Value::dict({ { "bluetooth", ble }, { "gprs", gprs } }), 2.1, 0, "ble", true, 5 },
        { "gprs", Value::dict({ { "gprs", gprs }, { "zigbee", zig } }), 2.4, 1.5, "g", false, 0 },
        { "zigbee keeps the top-level version", Value::dict({ { "zigbee", zig } }), 1.5, 0, "z", true, 0 },
        { "module map not a dictionary", Value("wifi"), 1.5, 0, "", false, 0 },
    };
    for (const auto& c : cases) {
        // The top-level pv of 1.5 is what remains when the chosen module names none, or when there
        // is no usable module map.
        auto d = decode(Value::dict({ { "devId", "d" }, { "productId", "p" }, { "pv", 1.5 }, { "moduleMap", c.modules } }));
        EXPECT_DOUBLE_EQ(d->pv(), c.pv) << c.name;
        EXPECT_DOUBLE_EQ(d->bv(), c.bv) << c.name;
        EXPECT_EQ(d->verSw(), c.verSw) << c.name;
        EXPECT_EQ(d->storedOnline(), c.online) << c.name;
        EXPECT_EQ(d->ability(), c.ability) << c.name;
        // Two separate ways to count as new firmware: a bv of at least 3, which the nb-iot row
        // meets exactly, or ability 5, which lets bluetooth pass with a bv of 0. The gprs row, at
        // 1.5 and ability 0, meets neither.
        EXPECT_EQ(d->isNewFirmware(), c.bv >= 3.0 || c.ability == 5) << c.name;
    }
}

TEST(JarvoSmartDeviceModelTest, MissingAndWronglyTypedFieldsReadEmpty)
{
    // Some wrong types still convert and others fall back to empty. The number 77 becomes the text
    // "77" and the text "12" the number 12, but an array is no name and "many" is no number, so it
    // reads 0.
    auto d = decode(Value::dict({ { "devId", 77 }, { "name", Value::array({ "x" }) }, { "capability", "many" },
        { "homeId", "12" }, { "dps", "not a dictionary" }, { "dpName", Value::array() }, { "skills", 4 },
        { "shortcut", Value::dict({ { "quickOpDps", "1" }, { "switchDp", 1 } }) }, { "schemaInfo", "none" },
        { "moduleMap", Value::dict({ { "wifi", "online" } }) }, { "isOnline", "yes" } }));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->devId(), "77");
    EXPECT_EQ(d->name(), "");
    EXPECT_EQ(d->capability(), 0u);
    EXPECT_EQ(d->homeId(), 12);
    // Data points given as text become an empty dictionary, not nil, so code that looks up a point
    // needs no check first. Skills and quick data points of the wrong type do read nil.
    EXPECT_TRUE(d->dps().isDictionary());
    EXPECT_TRUE(d->dps().isEmpty());
    EXPECT_TRUE(d->dpName().isEmpty());
    EXPECT_TRUE(d->skills().isNil());
    EXPECT_TRUE(d->quickOpDps().isNil()) << "a text is not a list of data points";
    EXPECT_EQ(d->switchDp(), "1");
    EXPECT_TRUE(d->schemaArray().empty());
    EXPECT_FALSE(d->moduleMap().wifi.has_value());
    // The wifi entry is a text and was dropped, so no module overrides the top-level flag, and the
    // text "yes" reads as true.
    EXPECT_TRUE(d->storedOnline());

    // A reply of the wrong shape gives no record at all, while an empty dictionary gives a record
    // whose fields are empty or zero.
    EXPECT_EQ(JarvoSmartDeviceModel::fromJSON(Value::array()), nullptr);
    auto empty = decode(Value::dict());
    EXPECT_EQ(empty->devId(), "");
    EXPECT_EQ(empty->deviceType(), 0u);
}

TEST(JarvoSmartDeviceModelTest, IdsPanelsAndFlagsFromTheReply)
{
    // A lone "id" stands in for both the device id and the product id. Once the reply has its own
    // keys for them, as in the next record, "id" is not used for either.
    auto byId = decode(Value::dict({ { "id", "x1" } }));
    EXPECT_EQ(byId->devId(), "x1");
    EXPECT_EQ(byId->productId(), "x1");
    auto both = decode(Value::dict({ { "id", "x1" }, { "devId", "d" }, { "productId", "p" } }));
    EXPECT_EQ(both->devId(), "d");
    EXPECT_EQ(both->productId(), "p");

    // One reply covers several derived fields. "abc_1.2" splits at the underscore into panel id
    // and version, the first part of "1011,xy" becomes the pcc while the vendor info keeps the
    // whole text, and an mcu module with upgradeStatus 2 makes the device read as upgrading.
    auto panel = decode(Value::dict({ { "devId", "d" }, { "uiInfo", Value::dict({ { "ui", "abc_1.2" }, { "phase", "release" },
        { "type", "RN" }, { "name", "lamp" } }) }, { "lat", "40.1" }, { "lon", "-74" }, { "virtual", true },
        { "meshCategory", "1011,xy" }, { "meshId", "mesh1" },
        { "moduleMap", Value::dict({ { "mcu", Value::dict({ { "upgradeStatus", 2 } }) } }) } }));
    EXPECT_EQ(panel->uiId(), "abc");
    EXPECT_EQ(panel->uiVersion(), "1.2");
    EXPECT_TRUE(panel->rnFind()) << "no rnFind in uiInfo reads true";
    EXPECT_EQ(panel->uiPhase(), "release");
    EXPECT_EQ(panel->latitude(), "40.1");
    EXPECT_EQ(panel->gwType(), "v");
    EXPECT_DOUBLE_EQ(panel->pv(), 2.0) << "a virtual device without a version speaks 2.0";
    EXPECT_EQ(panel->pcc(), "1011");
    EXPECT_EQ(panel->vendorInfo(), "1011,xy");
    // The reply has no parentId, so the mesh id takes its place.
    EXPECT_EQ(panel->parentId(), "mesh1");
    EXPECT_TRUE(panel->upgrading());

    // The panel text must have exactly two parts; with three, the id stays empty rather than
    // taking the first. The rnFind flag is read here from the top level, without a uiInfo.
    auto threeParts = decode(Value::dict({ { "devId", "d" }, { "ui", "a_b_c" }, { "rnFind", false } }));
    EXPECT_EQ(threeParts->uiId(), "");
    EXPECT_FALSE(threeParts->rnFind());
}

TEST(JarvoSmartDeviceModelTest, ASubDeviceIsOfflineWithItsGateway)
{
    // The cache is one instance shared by the tests, so records left by an earlier test could
    // answer as gateways here. The reset at the end does the same for the tests that follow.
    devicekit::resetKit();
    auto cache = JVHomeCacheService::sharedInstance();
    auto gateway = decode(Value::dict({ { "devId", "gw" }, { "productId", "g" }, { "isOnline", false } }));
    auto sub = decode(Value::dict({ { "devId", "sub" }, { "productId", "p" }, { "parentId", "gw" }, { "isOnline", true } }));
    cache->updateDeviceList({ gateway, sub }, 1);
    // The sub-device's own flag is true, so the offline answer can come only from its gateway.
    EXPECT_FALSE(sub->isOnline());
    EXPECT_FALSE(sub->isCloudOnline());
    // Nothing is written to the sub-device. Its answer changes because it is worked out from the
    // gateway when asked, not stored at decoding.
    gateway->setIsOnline(true);
    EXPECT_TRUE(sub->isOnline());
    EXPECT_TRUE(sub->isCloudOnline());
    cache->removeDeviceWithDevId("gw");
    EXPECT_FALSE(sub->isOnline()) << "a gateway that left the cache is not online";
    devicekit::resetKit();
}

// A SIG node whose parent is its mesh (no device record) is online while
// the phone reaches it over the mesh, and only then; a gateway record that
// is online takes over, and the reachable attribute always reads online.
TEST(JarvoSmartDeviceModelTest, ASigNodeWithoutAGatewayFollowsThePhonesMeshLink)
{
    struct Case {
        const char* name;
        bool gatewayRecord;
        bool gatewayOnline;
        std::int64_t attribute;
        bool meshBle;
        bool online;
    };
    // The last row is the one that turns round: with an online gateway the node's own cloud flag
    // decides, and that is false, so the phone's mesh link does not help. In the rows with an
    // offline gateway or none, the mesh link decides, except that attribute bit 12 makes the node
    // online without any link.
    const Case cases[] = {
        { "reached over the mesh", false, false, 0, true, true },
        { "the proxy lost", false, false, 0, false, false },
        { "reachable attribute", false, false, 1 << 12, false, true },
        { "an offline gateway, reached over the mesh", true, false, 0, true, true },
        { "an offline gateway, not reached", true, false, 0, false, false },
        { "an online gateway, its cloud flag off", true, true, 0, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        devicekit::resetKit();
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices;
        // Parent and mesh share one id, so adding a record called "mesh-1" is all it takes to turn
        // the parent from a bare mesh into a gateway device.
        devices.push_back(decode(Value::dict({ { "devId", "node" }, { "productId", "p" }, { "capability", 1 << 15 },
            { "nodeId", "0101" }, { "parentId", "mesh-1" }, { "meshId", "mesh-1" }, { "isOnline", false },
            { "attribute", c.attribute } })));
        if (c.gatewayRecord)
            devices.push_back(decode(Value::dict({ { "devId", "mesh-1" }, { "productId", "g" }, { "capability", 1 },
                { "isOnline", c.gatewayOnline } })));
        JVHomeCacheService::sharedInstance()->updateDeviceList(devices, 1);
        JVHomeCacheService::sharedInstance()->drain();
        // The rules tested here belong to kind 12, capability bit 15 without bit 0. Stopping here
        // keeps a change in the kinds from showing up as a puzzling online result.
        ASSERT_EQ(devices[0]->deviceType(), 12u);
        // The phone's mesh link is no part of the reply; it is set on the record afterwards.
        devices[0]->setIsMeshBleOnline(c.meshBle);
        EXPECT_EQ(devices[0]->isOnline(), c.online);
    }
    devicekit::resetKit();
}

// Parents and mesh gateways come from the cloud and may name each other: a
// cycle reads as offline instead of overflowing the stack.
TEST(JarvoSmartDeviceModelTest, OnlineThroughGatewaysEndsAtACycle)
{
    // The bits pick the route the online question takes: a plain device asks its parent, a bit 11
    // node asks the gateway that has seen it, and a bit 15 node has a parent but may also be
    // reached by the phone.
    constexpr std::uint64_t kWifi = 1, kMesh = 1u << 11, kSigMesh = 1u << 15;
    auto record = [](const char* devId, std::uint64_t capability, const char* parent, bool online,
                      const char* nodeId = "") {
        return Value::dict({ { "devId", devId }, { "productId", "p" }, { "capability", capability },
            { "parentId", parent }, { "isOnline", online }, { "nodeId", nodeId }, { "vendorInfo", "0101" } });
    };
    // One sighting: the gateway with this device id reports the node as online. The key is the
    // node id after decoding, so a record given as "5" is seen as "05".
    struct MeshSight {
        const char* nodeKey;
        const char* gateway;
    };
    struct Case {
        const char* name;
        std::vector<Value> records;
        std::vector<MeshSight> mesh;
        bool online;
        bool cloudOnline;
    };
    // A device that names itself as parent counts as having no gateway, so its own flag decides
    // and it reads online. Longer loops have no member that can vouch for the others: in the ring,
    // a asks b, b asks c, and c comes back to a, which ends as offline although all three flags
    // are true. The mesh rows reach the same loop through sightings instead of parents.
    const Case cases[] = {
        { "a sub-device of an online gateway", { record("a", kWifi, "gw", true), record("gw", kWifi, "", true) }, {},
            true, true },
        { "its own parent", { record("a", kWifi, "a", true) }, {}, true, true },
        { "two gateways naming each other", { record("a", kWifi, "b", true), record("b", kWifi, "a", true) }, {},
            false, false },
        { "three in a ring",
            { record("a", kWifi, "b", true), record("b", kWifi, "c", true), record("c", kWifi, "a", true) }, {},
            false, false },
        { "a SIG mesh node under its own child",
            { record("a", kSigMesh, "b", true, "ab"), record("b", kSigMesh, "a", true, "cd") }, {}, false, false },
        { "a mesh node seen by an online gateway", { record("a", kMesh, "", true, "5"), record("gw", kWifi, "", true) },
            { { "05", "gw" } }, true, true },
        { "mesh nodes seen only by each other",
            { record("a", kMesh, "", true, "5"), record("b", kMesh, "", true, "6") }, { { "05", "b" }, { "06", "a" } },
            false, true /* the cloud's own flag: no parent to ask */ },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ids a, b and gw return from case to case with other parents, so records of the
        // previous case must be gone.
        devicekit::resetKit();
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices;
        for (const auto& json : c.records)
            devices.push_back(decode(json));
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateDeviceList(devices, 1);
        cache->drain();
        // Sightings are added once the records are cached, so that both the node and its gateway
        // are there when the question is asked.
        for (const auto& sight : c.mesh)
            JVMeshOnlineStatus::sharedInstance()->updateMeshOnlineStatusWithNodeIdArr({ sight.nodeKey }, sight.gateway, true);
        auto asked = cache->getDeviceInfoWithDevId("a");
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->isOnline(), c.online);
        EXPECT_EQ(asked->isCloudOnline(), c.cloudOnline);
        // Whatever marks the devices already visited must be cleared after a question. If "a"
        // stayed marked, the rows that expect online would read offline the second time.
        EXPECT_EQ(asked->isOnline(), c.online) << "a second question starts afresh";
    }
    devicekit::resetKit();
}

TEST(JarvoSmartSchemaModelTest, EntriesDecodeTheirIdAsTextAndTheirPropertyBounds)
{
    // The list has four elements and gives three entries: the bare text at the end is skipped
    // without spoiling the rest. Ids arrive as number or text, and the selected value "40" is read
    // as the number 40.
    auto schema = JarvoSmartSchemaModel::arrayFromJSONText(
        R"([{"id":21,"code":"bright","mode":"rw","type":"obj","property":{"type":"value","min":0,"max":1000,"scale":1,"step":1,"selectedValue":"40"}},
            {"id":"3","code":"mode","type":"obj","property":{"type":"enum","range":["white",7,"colour"]}},
            {"id":4,"code":"raw","type":"raw"},
            "not an entry"])");
    ASSERT_EQ(schema.size(), 3u);
    EXPECT_EQ(schema[0].dpId, "21") << "a number becomes its decimal text";
    EXPECT_EQ(schema[0].property.max, 1000);
    EXPECT_EQ(schema[0].property.scale, 1) << "0.0 to 100.0 in steps of 0.1";
    EXPECT_EQ(schema[0].property.selectedValue, 40);
    EXPECT_EQ(schema[1].property.range, (std::vector<std::string> { "white", "colour" })) << "only texts are kept";
    EXPECT_TRUE(schema[1].property.rangeIsArray);
    // Bounds absent from the property read 0. A step of 0 therefore means that none was given, and
    // code that divides by it has to check.
    EXPECT_EQ(schema[1].property.min, 0);
    EXPECT_EQ(schema[1].property.step, 0);
    EXPECT_TRUE(schema[2].property.type.empty()) << "no property, no value type";
}

// A list's devices decode through one memo: each takes its own product's
// schema, the same as decoded alone, and its points pass that schema's filter.
TEST(JarvoSmartSchemaModelTest, DevicesDecodedThroughOneMemoTakeTheirOwnSchemas)
{
    // The schema is returned as JSON text, the form a device reply carries. Two calls with the
    // same type give equal texts, so the lamps share a schema and the meter differs from them in
    // the value type alone.
    auto schemaText = [](const char* type) {
        return Value::array({ Value::dict({ { "id", 1 }, { "code", "switch" }, { "mode", "rw" }, { "type", "obj" },
                                  { "property", Value::dict({ { "type", type } }) } }) })
            .toJSON();
    };
    auto device = [](const char* id, const std::string& schema, const Value& dp) {
        return Value::dict({ { "devId", id }, { "schemaInfo", Value::dict({ { "schema", schema } }) },
            { "dps", Value::dict({ { "1", dp } }) } });
    };
    // The order matters: the meter sits between two lamps and the bare device follows one, so a
    // memo that handed out the last schema it saw would give a wrong type or a schema where there
    // is none. The last lamp sends 3 for a bool point, which puts a value of the wrong type
    // through the filter as well.
    std::vector<Value> list { device("lamp-a", schemaText("bool"), true), device("meter", schemaText("value"), 7),
        device("lamp-b", schemaText("bool"), false), device("bare", "", true), device("lamp-c", schemaText("bool"), 3) };
    // One memo serves the whole list and is still used after the loop. Decoding without it is the
    // reference the results are held against.
    JarvoSmartSchemaModel::Memo memo;
    for (const auto& json : list) {
        auto viaMemo = JarvoSmartDeviceModel::fromJSON(json, &memo);
        auto alone = JarvoSmartDeviceModel::fromJSON(json);
        ASSERT_TRUE(viaMemo && alone);
        const std::string id = viaMemo->devId();
        // A mismatch in size ends the test here, because the loop below indexes both arrays by the
        // length of one.
        ASSERT_EQ(viaMemo->schemaArray().size(), alone->schemaArray().size()) << id;
        for (std::size_t i = 0; i < alone->schemaArray().size(); ++i)
            EXPECT_EQ(viaMemo->schemaArray()[i].property.type, alone->schemaArray()[i].property.type) << id;
        EXPECT_EQ(viaMemo->dps(), alone->dps()) << id;
    }
    // Asked again with the memo already filled and a lamp decoded last: the meter must still get
    // its own schema.
    EXPECT_EQ(JarvoSmartDeviceModel::fromJSON(list[1], &memo)->schemaArray()[0].property.type, "value");
    EXPECT_TRUE(JarvoSmartDeviceModel::fromJSON(list[3], &memo)->schemaArray().empty()) << "no schema, none from another";
}

TEST(JarvoSmartSchemaModelTest, AProductIsCompatibleWhenItMapsSomething)
{
    const Value mapping = Value::array({ Value::dict({ { "dpCode", "switch_led" }, { "standardCode", "switch" } }) });
    struct Case {
        const char* what;
        Value json;
        bool compatible;
    };
    // The answer depends on the two mapping lists: an entry in either is enough. The reply's own
    // isProductCompatibled flag is contradicted in both directions to show that it has no say, and
    // a nil value counts as nothing mapped.
    const Case cases[] = {
        { "status mappings", Value::dict({ { "statusSchemaList", mapping } }), true },
        { "function mappings only", Value::dict({ { "statusSchemaList", Value::array() }, { "functionSchemaList", mapping } }), true },
        { "nothing mapped, whatever the flag says",
            Value::dict({ { "isProductCompatibled", true }, { "statusSchemaList", Value::array() }, { "functionSchemaList", Value::array() } }),
            false },
        { "mapped though the flag says no", Value::dict({ { "isProductCompatibled", false }, { "functionSchemaList", mapping } }), true },
        { "no standard schema", Value(), false },
    };
    for (const auto& c : cases) {
        auto stand = JarvoSmartStandSchemaModel::fromValue(c.json);
        EXPECT_EQ(stand.isProductCompatibled(), c.compatible) << c.what;
    }
}

TEST(JarvoSmartGroupModelTest, DecodingAndTheGroupTypeOverride)
{
    struct Case { Value json; std::uint64_t type; };
    // A groupType of 2 or 3 replaces the type, while 4 is ignored and the type stays 1. A type
    // that is no number reads 0.
    const Case cases[] = {
        { Value::dict({ { "id", 5 }, { "type", 0 }, { "groupType", 2 } }), 2 },
        { Value::dict({ { "id", 5 }, { "type", 1 }, { "groupType", 3 } }), 3 },
        { Value::dict({ { "id", 5 }, { "type", 1 }, { "groupType", 4 } }), 1 },
        { Value::dict({ { "id", 5 }, { "type", "x" } }), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JarvoSmartGroupModel::fromJSON(c.json)->type(), c.type) << c.json.toJSON();
    auto g = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", "9" }, { "category", "dj" }, { "deviceNum", "3" } }));
    EXPECT_EQ(g->groupId(), "9");
    EXPECT_EQ(g->pcc(), "dj");
    EXPECT_EQ(g->deviceNum(), 3);
}

TEST(JarvoSmartGroupModelTest, TheSchemaComesFromTheCachedGroupProduct)
{
    devicekit::resetKit();
    auto cache = JVHomeCacheService::sharedInstance();
    // The group is decoded once, before its product is cached, and is never decoded again. Its
    // schema is looked up in the cache by product id when asked for, so it is empty first and then
    // follows the product list.
    auto g = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", "9" }, { "productId", "p1" } }));
    EXPECT_TRUE(g->schemaArray().empty());
    cache->updateGroupProductList(Value::array({ Value::dict({ { "id", "p1" },
        { "schemaInfo", Value::dict({ { "schema", devicekit::schemaJSON() } }) } }) }));
    EXPECT_EQ(g->schemaArray().size(), devicekit::schemaJSON().count()) << "a schema given as an array";
    // The same schema again, now as text. Equal counts show that both forms are parsed to the same
    // number of entries.
    cache->updateGroupProductList(Value::array({ Value::dict({ { "id", "p1" },
        { "schemaInfo", Value::dict({ { "schema", devicekit::schemaJSON().toJSON() } }) } }) }));
    EXPECT_EQ(g->schemaArray().size(), devicekit::schemaJSON().count()) << "a schema given as JSON text";
    devicekit::resetKit();
}

TEST(JarvoSmartGroupDevListModelTest, OnlineNeedsTheDeviceAndItsGateway)
{
    struct Case { Value dev; Value gw; bool online; };
    // Both flags must read true. Nil counts as offline, while the text "true" and the number 1 are
    // accepted as true.
    const Case cases[] = { { true, true, true }, { true, false, false }, { Value(), true, false }, { false, true, false },
        { "true", 1, true } };
    for (const auto& c : cases) {
        Value json = Value::dict({ { "devId", "d" }, { "gwName", "Lamp" } });
        json.set("devOnline", c.dev);
        json.set("gwOnline", c.gw);
        auto m = JarvoSmartGroupDevListModel::fromJSON(json);
        EXPECT_EQ(m.online, c.online) << json.toJSON();
        EXPECT_EQ(m.name, "Lamp");
    }
}

} // namespace

TEST(JarvoSmartHomeModelTest, EveryFieldOfTheHomeIsRead)
{
    // The home id comes from "gid", and numbers are accepted as text: "42" gives 42 and "13.40"
    // gives 13.4. An unknown key does no harm.
    auto home = JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", "42" }, { "name", "Flat" }, { "geoName", "Berlin" },
        { "lat", 52.52 }, { "lon", "13.40" }, { "background", "https://cdn.example/flat.png" }, { "displayOrder", 3 },
        { "admin", 1 }, { "role", 2 }, { "dealStatus", 2 }, { "nickName", 7 }, { "unknown", "ignored" } }));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->homeId(), 42);
    EXPECT_EQ(home->name(), "Flat");
    EXPECT_EQ(home->geoName(), "Berlin");
    EXPECT_DOUBLE_EQ(home->latitude(), 52.52);
    EXPECT_DOUBLE_EQ(home->longitude(), 13.40);
    EXPECT_EQ(home->backgroundUrl(), "https://cdn.example/flat.png");
    EXPECT_EQ(home->displayOrder(), 3);
    EXPECT_TRUE(home->admin());
    EXPECT_EQ(home->role(), 2);
    EXPECT_EQ(home->dealStatus(), 2);
    EXPECT_EQ(home->nickName(), "7") << "a number given for a text reads as its decimal text";

    // A nil background and an absent nickname both read as empty text, so callers need not tell
    // the two apart.
    auto bare = JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "background", Value() } }));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->backgroundUrl(), "");
    EXPECT_EQ(bare->nickName(), "");
}

TEST(JarvoSmartHomeModelTest, MembersAndRoomsReadTheirOwnKeys)
{
    // The cloud's keys differ from the field names: "id" fills memberId, "gid" homeId, "admin"
    // isAdmin. The role may be negative, so it has to stay signed.
    auto member = JarvoSmartHomeMemberModel::fromJSON(Value::dict({ { "id", "8001" }, { "name", "Ann" }, { "admin", 1 },
        { "role", -1 }, { "gid", 42 }, { "mobile", 15500001111 }, { "headPic", "https://cdn.example/ann.png" },
        { "username", "ann@example.com" }, { "uid", "ann-uid" }, { "dealStatus", "2" } }));
    EXPECT_EQ(member.memberId, 8001) << "numeric text spells the number";
    EXPECT_EQ(member.name, "Ann");
    EXPECT_TRUE(member.isAdmin);
    EXPECT_EQ(member.role, -1);
    EXPECT_EQ(member.homeId, 42);
    EXPECT_EQ(member.mobile, "15500001111") << "a number given for a text reads as its decimal text";
    EXPECT_EQ(member.headPic, "https://cdn.example/ann.png");
    EXPECT_EQ(member.userName, "ann@example.com");
    EXPECT_EQ(member.uid, "ann-uid");
    EXPECT_EQ(member.dealStatus, 2);

    // Here the values sit under the field names instead of the cloud's keys, and none is picked
    // up: the texts stay empty, the numbers 0 and the flag false. A nil role also reads 0.
    auto misnamed = JarvoSmartHomeMemberModel::fromJSON(Value::dict({ { "userName", "ann" }, { "isAdmin", true },
        { "memberId", 5 }, { "role", Value() } }));
    EXPECT_EQ(misnamed.userName, "") << "the account name is read from \"username\" only";
    EXPECT_FALSE(misnamed.isAdmin);
    EXPECT_EQ(misnamed.memberId, 0);
    EXPECT_EQ(misnamed.role, 0);

    auto room = JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", "12" }, { "name", "Hall" }, { "displayOrder", 3 } }));
    ASSERT_TRUE(room);
    EXPECT_EQ(room->roomId(), 12);
    EXPECT_EQ(room->name(), "Hall");
    EXPECT_EQ(room->displayOrder(), 3);
    auto unnumbered = JarvoSmartRoomModel::fromJSON(Value::dict({ { "roomId", 12 }, { "name", 7 } }));
    ASSERT_TRUE(unnumbered);
    EXPECT_EQ(unnumbered->roomId(), 0) << "the id is read from \"id\" only";
    EXPECT_EQ(unnumbered->name(), "7");
    // A room that is not a dictionary gives null, so the result needs a check before use. One with
    // a missing id still decodes, with room id 0.
    EXPECT_FALSE(JarvoSmartRoomModel::fromJSON(Value("Hall")));
}
