/*
 * Runs script calls against an opened panel and checks two things: what the panel's callbacks hear
 * and which operations reach the kit. A case prepares the kit's device records and switches, opens
 * a panel, runs a line of script on M, then reads the log that the rec callbacks filled and the
 * calls that the kit recorded. Tests that walk a table tear the fixture down and set it up again
 * after a case, so records and switches changed for one case do not colour the next. Expected
 * answers are mostly JSON text, parsed before the comparison, so a new case is usually one more
 * table row.
 */
#include "tests/features/panel/script/PanelModuleFixture.h"

#include "features/home/JVJXHomeDataMappingService.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"

namespace {

class PanelManagerMethodTest : public PanelModuleFixture {};

// One row of the table below. In a call, rec('ok') is a callback that logs its arguments behind
// the tag 'ok', so an expected [["ok", "Desk"]] says that the success callback ran once with
// "Desk" and that the failure callback did not run.
struct MethodCase {
    const char* name;
    // The device the panel is opened for. It may be an id that stands for no device, as "nobody"
    // does, to test a panel whose device is missing.
    const char* panelDevice;
    const char* call;
    const char* expected; // brief(): errors as [tag, code]
    const char* kitOp;    // the kit operation the call must make, or "" for none
};

// The log is compared as a whole, so a second answer or an answer on the wrong callback fails a
// row just as a wrong value does. An expected [] states that the method must stay silent even
// though callbacks were passed.
TEST_F(PanelManagerMethodTest, MethodsAnswerWithValueOrError)
{
    // The two error codes tell where a call ended. In these rows 1501 comes with an empty kitOp:
    // the method refused the arguments itself and the kit was not asked. 3001 comes with a kitOp:
    // the request went out and the kit's failure was handed on. The getDpsWithDevId rows pass the
    // same id 'x' and differ only in the panel's device, so that device decides the outcome and
    // not the argument.
    const MethodCase cases[] = {
        { "putDpData sends automatically", "lamp1", "M.putDpData({command: {'1': false}, option: 1}, rec('ok'), rec('err'))",
            R"([["ok"]])", "publishDps" },
        { "putDpData without a command", "lamp1", "M.putDpData({option: 1}, rec('ok'), rec('err'))", R"([["err", 1501]])", "" },
        { "putDpData to an offline device", "lamp2", "M.putDpData({command: {'1': true}}, rec('ok'), rec('err'))",
            R"([["err", 3001]])", "publishDps" },
        { "putMqttDpData", "lamp1", "M.putMqttDpData({command: {'2': 10}}, rec('ok'), rec('err'))", R"([["ok"]])", "publishDps" },
        { "putLocalDpData offline", "lamp2", "M.putLocalDpData({command: {'2': 10}}, rec('ok'), rec('err'))",
            R"([["err", 3001]])", "publishDps" },
        { "getDpDataFromDevice", "lamp1", "M.getDpDataFromDevice({dpId: 20}, rec('ok'), rec('err'))", R"([["ok"]])",
            "publishDps" },
        { "getDpDataFromDevice with a null id", "lamp1", "M.getDpDataFromDevice({dpId: 'NULL'}, rec('ok'), rec('err'))",
            R"([["err", 1501]])", "" },
        { "getDpsWithDevId", "lamp1", "M.getDpsWithDevId('x', ['1', '2'], rec('ok'), rec('err'))", R"([["ok"]])", "queryDps" },
        { "getDpsWithDevId without a device", "nobody", "M.getDpsWithDevId('x', ['1'], rec('ok'), rec('err'))",
            R"([["err", 1501]])", "" },
        { "getDpDataFromClient", "lamp1", "M.getDpDataFromClient({dpId: '2'}, rec('ok'), rec('err'))",
            R"([["ok", {"value": 300}]])", "" },
        { "getDpDataFromClient by number", "lamp1", "M.getDpDataFromClient({dpId: 1}, rec('ok'), rec('err'))",
            R"([["ok", {"value": true}]])", "" },
        { "getDpDataFromClient of a missing point", "lamp1", "M.getDpDataFromClient({dpId: '99'}, rec('ok'), rec('err'))",
            R"([["err", 1501]])", "" },
        { "getDpDataFromMeshDevice with no ids", "lamp1", "M.getDpDataFromMeshDevice({dpIds: []}, rec('err'))",
            R"([["err", 1501]])", "" },
        { "getPlayStatus", "lamp1", "M.getPlayStatus({cmd: 'status'}, rec('ok'), rec('err'))", R"([["ok"]])",
            "publishCustomMessage" },
        { "getPanelInfo", "lamp1", "M.getPanelInfo(rec('info'))", R"([["info", null, {"isVDevice": false, "lang": {}}]])", "" },
        { "getDevProperty", "lamp1", "M.getDevProperty(rec('ok'), rec('err'))", R"([["ok", {"answer": 42}]])", "request" },
        { "setDevProperty without a code", "lamp1", "M.setDevProperty('', 'v', rec('ok'), rec('err'))", R"([["err", 1501]])", "" },
        { "apiRequest of a device API", "lamp1", "M.apiRequest({a: 'jarvo.m.device.get', postData: {}}, rec('ok'), rec('err'))",
            R"([["ok", {"answer": 42}]])", "request" },
        { "apiRequest of an account API", "lamp1",
            "M.apiRequest({a: 'jarvo.m.user.info.get', postData: {}}, rec('ok'), rec('err'))", R"([["err", 1501]])", "" },
        { "apiRNRequest for another device", "lamp1",
            "M.apiRNRequest({a: 'jarvo.m.device.get', postData: {devId: 'lamp2'}}, rec('ok'), rec('err'))",
            R"([["err", 1501]])", "" },
        { "apiRNRequest for a child", "lamp1",
            "M.apiRNRequest({a: 'jarvo.m.device.get', postData: {devId: 'sub1'}}, rec('ok'), rec('err'))",
            R"([["ok", {"answer": 42}]])", "request" },
        { "renameTitle", "lamp1", "M.renameTitle('Desk', rec('ok'), rec('err'))", R"([["ok", "Desk"]])", "renameDevice" },
        { "renameTitle offline", "lamp2", "M.renameTitle('Desk', rec('ok'), rec('err'))", R"([["err", 3001]])", "renameDevice" },
        { "checkUpdate passes no upgrade information", "lamp1", "M.checkUpdate(rec('ok'), rec('err'))", R"([["ok"]])",
            "firmwareUpgradeInfo" },
        { "getSubDeviceList of an unknown device", "lamp1", "M.getSubDeviceList({devId: 'ghost'}, rec('ok'), rec('err'))",
            R"([["err", 1501]])", "" },
        { "renameSubDeviceName", "lamp1", "M.renameSubDeviceName({devId: 'sub1', name: 'Sub'}, rec('ok'), rec('err'))",
            R"([["ok"]])", "renameDevice" },
        { "removeSubDevice", "lamp1", "M.removeSubDevice({devId: 'sub1'}, rec('ok'), rec('err'))", R"([["ok"]])", "request" },
        { "activeSubDeviceWithGwId answers by events only", "lamp1",
            "M.activeSubDeviceWithGwId('lamp1', rec('ok'), rec('err'))", "[]", "startSubDevicePairing" },
        { "activeSubDeviceWithGwId for another gateway", "lamp1",
            "M.activeSubDeviceWithGwId('lamp2', rec('ok'), rec('err'))", R"([["err", 1501]])", "" },
        { "activeSubDeviceWithGwId for an unknown device", "lamp1",
            "M.activeSubDeviceWithGwId('ghost', rec('ok'), rec('err'))", R"([["err", 1501]])", "" },
        { "stopActiveSubDeviceWithGwId", "lamp1", "M.stopActiveSubDeviceWithGwId('lamp1')", "[]", "stopSubDevicePairing" },
        { "stopActiveSubDeviceWithGwId for another gateway", "lamp1", "M.stopActiveSubDeviceWithGwId('lamp2')", "[]", "" },
        { "postBleChannelCommand has no channel", "lamp1", "M.postBleChannelCommand('start', rec('ok'), rec('err'))",
            R"([["err", 1501]])", "" },
        { "getBleManagerState with Bluetooth off", "lamp1", "M.getBleManagerState(rec('state'))",
            R"([["state", {"state": false}]])", "" },
        { "evilTransform of a point the cloud names nothing near", "lamp1",
            "M.evilTransform([{latitude: 1, longitude: 2}], rec('places'))", R"([["places", []]])", "request" },
        { "evilTransform of no points asks nothing", "lamp1", "M.evilTransform([], rec('places'))", R"([["places", []]])", "" },
        { "evilTransform of a point off the globe asks nothing", "lamp1",
            "M.evilTransform([{latitude: 95, longitude: 2}], rec('places'))", R"([["places", []]])", "" },
        { "updateLocation without a stored location", "lamp1", "M.updateLocation({}, rec('here'))", R"([["here"]])", "" },
        { "calculationDistance of one point", "lamp1",
            "M.calculationDistance({newLocation: {latitude: 48.1, longitude: 11.5}, oldLocation: {latitude: 48.1, longitude: 11.5}}, rec('d'))",
            R"([["d", 0]])", "" },
        { "calculationDistance without locations still answers metres", "lamp1", "M.calculationDistance({}, rec('d'))",
            R"([["d", 0]])", "" },
        { "calculationDistance from a location that is no object", "lamp1",
            "M.calculationDistance({newLocation: {latitude: 0, longitude: 0}, oldLocation: 'here'}, rec('d'))",
            R"([["d", 0]])", "" },
        { "gcj02ToWgs84Location outside China", "lamp1", "M.gcj02ToWgs84Location({latitude: 48.1, longitude: 11.5}, rec('p'))",
            R"([["p", {"latitude": 48.1, "longitude": 11.5}]])", "" },
        { "getRoomsInCurrentHome of a home without rooms", "lamp1", "M.getRoomsInCurrentHome(rec('ok'), rec('err'))",
            R"([["ok", []]])", "" },
        { "getMeshDeviceInfoByNodeId with a zero node", "lamp1", "M.getMeshDeviceInfoByNodeId({nodeIds: [0]}, rec('ok'), rec('err'))",
            R"([["ok", {}]])", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the panel opens, not after, so a kit call made while opening also counts
        // against a row that expects none.
        kit->calls.clear();
        open(c.panelDevice);
        run(c.call);
        // brief() shortens errors to tag and code, which keeps message wording out of this table.
        // Tests that care about the message read the log themselves.
        EXPECT_EQ(probe("brief()"), *Value::fromJSON(c.expected));
        // An empty kitOp is the stricter check: no operation of any kind may be recorded. With a
        // name, only that operation is counted, and it must have been made once. The message after
        // the empty check calls front(), which is fine because the test macro evaluates it only on
        // failure, when the list has an entry.
        if (*c.kitOp)
            EXPECT_EQ(kit->callsOf(c.kitOp).size(), 1u);
        else
            EXPECT_TRUE(kit->calls.empty()) << kit->calls.front().toJSON();
        // The test framework gives a whole TEST_F one SetUp and one TearDown, so the loop renews
        // the fixture by hand. The order keeps the pairs balanced: the framework's SetUp serves
        // the first case, and its TearDown closes the set-up made after the last one.
        TearDown();
        SetUp();
    }
    EXPECT_TRUE(fatals.empty());
}

// The panel's callback takes a number: a signal it cannot read is no value,
// never an error object in the number's place.
TEST_F(PanelManagerMethodTest, TheSignalStrengthIsANumberOrNothing)
{
    // A row separates two ways of having no signal: a peripheral that is asked and gives nothing
    // (one read) and a device with no peripheral id, where the radio must not be asked at all (no
    // read). The panel hears the same in both, a callback without arguments.
    struct Case {
        const char* name;
        const char* uuid;
        std::optional<int> radio; // what the peripheral gives, or a failed read
        const char* expected;
        std::size_t reads;
    };
    const std::vector<Case> cases {
        { "read", "u-1", -61, R"([["rssi", -61]])", 1 },
        { "the read fails", "u-1", std::nullopt, R"([["rssi"]])", 1 },
        { "a device without a peripheral", "", std::nullopt, R"([["rssi"]])", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit->devices["lamp1"]->setUuid(c.uuid);
        // A failed read is staged by leaving the kit without an entry for the peripheral. Storing
        // some number as a marker would not do, since it would reach the panel as a reading.
        if (c.radio)
            kit->rssi[c.uuid] = *c.radio;
        kit->calls.clear();
        open("lamp1");
        run("M.getBleRssi(rec('rssi'))");
        EXPECT_EQ(probe("brief()"), *Value::fromJSON(c.expected));
        EXPECT_EQ(kit->callsOf("bleRssi").size(), c.reads);
        TearDown();
        SetUp();
    }
}

// A mesh node's query takes the road its kind and reach allow; the values
// come back as reports, so only a refusal is answered.
TEST_F(PanelManagerMethodTest, AMeshNodesQueryTakesTheRoadOfItsKindAndReach)
{
    // The inputs are type, product code, reach and login; the outputs are what the panel hears and
    // the one kit call. In these rows type 12 is a SIG node, 6 a node of the proprietary mesh and
    // 0 a device on neither.
    struct Case {
        const char* name;
        std::uint64_t type;
        const char* pcc;
        bool online;      // the record's online flag (SIG) or mesh link flag (proprietary)
        bool meshLogin;   // the phone logged in to the proprietary mesh
        const char* heard;
        const char* kitCall; // the one kit call, as JSON without "op", or "" for none
    };
    // Node id 5 becomes address 1280, which is 5 << 8; the sensor query carries it as a number and
    // the light's publish as text. The mixed ids '1' and 20 from the script are brought to one
    // form, text for SIG and numbers for the sensor. Only the offline SIG node is answered with an
    // error: the sensor out of reach, the short product code and the device off the meshes are
    // dropped without a word.
    const Case cases[] = {
        { "an online SIG node is asked through the SIG manager", 12, "", true, false, "[]",
            R"({"querySigMeshDps": {"devId": "node5", "dpIds": ["1", "20"]}})" },
        { "an offline SIG node", 12, "", false, false, R"([["err", 1501]])", "" },
        { "a sensor in reach", 6, "0210", true, true, "[]",
            R"({"queryMeshSensor": {"address": 1280, "dpIds": [1, 20], "pcc": "0210"}})" },
        { "a light in reach is asked for its first point", 6, "0101", true, true, "[]",
            R"({"publishMeshNodeDps": {"address": "1280", "dps": {"1": ""}}})" },
        { "a light out of reach gets the gateway's status query", 6, "0101", false, true, "[]",
            R"({"publishMeshRaw": {"raw": "05 00 ea 0101 10 01 ff", "pcc": "0101"}})" },
        { "a light without the phone's mesh login", 6, "0101", true, false, "[]",
            R"({"publishMeshRaw": {"raw": "05 00 ea 0101 10 01 ff", "pcc": "0101"}})" },
        { "a sensor out of reach is not asked", 6, "0210", false, true, "[]", "" },
        { "a product code of the wrong length", 6, "01", true, true, "[]", "" },
        { "a device off the meshes", 0, "", true, true, "[]", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = kit->addDevice("node5", "", c.type);
        node->setNodeId("5");
        node->setPcc(c.pcc);
        // Both flags get the same value, so a row needs one online column whichever flag the
        // node's kind is judged by.
        node->setIsOnline(c.online);
        node->setIsMeshBleOnline(c.online);
        kit->meshLogin = c.meshLogin;
        kit->calls.clear();
        open("node5");
        // This method takes a single callback, the one for errors. There is no success callback to
        // wait for, which is why a query that was sent leaves the log empty.
        run("M.getDpDataFromMeshDevice({dpIds: ['1', 20]}, rec('err'))");
        EXPECT_EQ(probe("brief()"), *Value::fromJSON(c.heard));
        if (*c.kitCall) {
            // The JSON object has one key, the operation, whose value holds the expected fields.
            // Binding with plain auto copies the pair; a reference would dangle, because the
            // parsed value is a temporary that ends with this statement.
            auto [op, fields] = *Value::fromJSON(c.kitCall)->dictionaryValue().begin();
            // The message needs its own check for an empty list, because this assertion can also
            // fail with no calls recorded, and front() on an empty list is undefined.
            ASSERT_EQ(kit->calls.size(), 1u) << (kit->calls.empty() ? "" : kit->calls.front().toJSON());
            Value call = kit->calls.front();
            EXPECT_EQ(call["op"], Value(op));
            // Only the fields named in the row are compared, so a call may carry further fields
            // without failing here.
            for (const auto& [key, value] : fields.dictionaryValue())
                EXPECT_EQ(call[key], value) << key;
        } else {
            EXPECT_TRUE(kit->calls.empty()) << kit->calls.front().toJSON();
        }
        TearDown();
        SetUp();
    }
    EXPECT_TRUE(fatals.empty());
}

// A beacon device's command channel: what is sent, and the reason a command
// that is not sent fails with.
TEST_F(PanelManagerMethodTest, ABeaconChannelCommandFailsWithItsOwnReason)
{
    // The connected column decides whether the kit knows a live channel for the device, and sent
    // whether the command may reach it. Both are needed: a dead channel and an unknown command
    // each stop the command before the kit, but with different messages.
    struct Case {
        const char* name;
        bool connected;
        const char* command;
        const char* reply;
        const char* heard; // JSON: what the panel heard
        bool sent;
    };
    // The first character of the reply is the verdict. "1go" succeeds and the success callback
    // gets the whole reply; "0no" fails with code 1501 and the whole reply as its message, the
    // leading digit included. Messages are compared in full, so any change to their wording shows
    // up here.
    const Case cases[] = {
        { "start answered with 1", true, "start", "1go", R"([["ok", "1go"]])", true },
        { "stop answered with 0", true, "stop", "0no", R"([["err", {"code": 1501, "message": "0no"}]])", true },
        { "no channel", false, "start", "", R"([["err", {"code": 1501, "message": "BLE Channel devcie connect failure"}]])",
            false },
        { "another command on a live channel", true, "reboot", "",
            R"([["err", {"code": 1501, "message": "BLE Channel command not supported: reboot"}]])", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit->devices["lamp1"]->setUuid("uuid-lamp1");
        if (c.connected)
            kit->bleChannels.insert("uuid-lamp1");
        // The reply is staged in every case, including those that must not send, where it stays
        // empty and goes unused.
        kit->bleChannelReply = c.reply;
        kit->calls.clear();
        open("lamp1");
        run(std::string("M.postBleChannelCommand('") + c.command + "', rec('ok'), rec('err'))");
        // The log is mapped here because brief() would drop the message, the part that tells the
        // failures apart. Errors are cut down to code and message, so other properties of the
        // error object do not matter; entries with plain values pass through unchanged.
        EXPECT_EQ(probe("log.map(function (e) { return e.length > 1 && typeof e[1] === 'object' ? "
                        "[e[0], {code: e[1].code, message: e[1].message}] : e; })"),
            *Value::fromJSON(c.heard));
        EXPECT_EQ(kit->callsOf("bleChannelCommand").size(), c.sent ? 1u : 0u);
        TearDown();
        SetUp();
    }
    EXPECT_TRUE(fatals.empty());
}

// A value point reads the same on the panel as on its tile's quick item:
// one rule (input type, scale, unit) for both.
TEST_F(PanelManagerMethodTest, ValueTextsAreTheTilesTexts)
{
    // The property column is the point's own definition, schemaExt the product's extra display
    // hints as JSON text, and value the raw number as the device reports it.
    struct Case {
        const char* what;
        const char* property;
        const char* schemaExt;
        int value;
        const char* text;
    };
    // With scale 1 the raw 235 is shown as 23.5, and the unit follows as given: " W" gets a space,
    // the degree unit none. For the percent input type the range counts from its minimum: 505 lies
    // 495 above 10 in a span of 990, exactly half, so the text is 50%.
    const Case cases[] = {
        { "plain, no unit", R"({"type": "value", "min": 10, "max": 1000, "scale": 0})", "", 500, "500" },
        { "plain with a unit", R"({"type": "value", "min": 0, "max": 3000, "scale": 0, "unit": "W"})", "", 40, "40 W" },
        { "scaled with a unit", R"({"type": "value", "min": 0, "max": 1000, "scale": 1, "unit": "\u00b0C"})", "", 235,
            "23.5\u00b0C" },
        { "per cent by input type", R"({"type": "value", "min": 10, "max": 1000, "scale": 0})",
            R"([{"id": 2, "inputType": "percent"}])", 505, "50%" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto lamp = kit->devices["lamp1"];
        Value schema = Value::dict({ { "id", 2 }, { "code", "bright_value" }, { "mode", "rw" }, { "type", "obj" },
            { "property", *Value::fromJSON(c.property) } });
        // Definition, display hints, current value and quick-item list all speak of point 2. Each
        // is needed for the tile side: the tile takes its points from the quick-item list and its
        // number from the stored values, while the panel call below is handed the number directly.
        lamp->setSchemaArray(JarvoSmartSchemaModel::arrayFromValue(Value::array({ schema })));
        lamp->setOriginJson(Value::dict({ { "schemaExt", c.schemaExt } }));
        lamp->setDps(Value::dict({ { "2", c.value } }));
        lamp->setQuickOpDps(Value::array({ 2 }));
        // The wanted text is parsed as a JSON string, the same way the units in the property
        // column are read, so both sides hold the same characters. A text with a quote or
        // backslash in it would have to be escaped for JSON in the table.
        const std::string text = Value::fromJSON(std::string("\"") + c.text + "\"")->stringValue();

        JVJXHomeDataEntity tile;
        tile.deviceModel = lamp;
        tile.isOnline = true;
        // Works on the entity in place: it reads the device model set above and leaves its result
        // in quickDatas.
        JVJXHomeDataMappingService::statusQuick(tile);
        // A fatal check, since the next line indexes the first item. It also shows that the one
        // listed point gives one quick item.
        ASSERT_TRUE(tile.quickDatas && tile.quickDatas->size() == 1u);
        EXPECT_EQ((*tile.quickDatas)[0].subTitle, text) << "the tile";

        open("lamp1");
        // Point 9 has no definition on this device. It is sent along to show that such a point is
        // left out of the answer and does not spoil the text of point 2.
        run("M.getDpValueTexts({'2': " + std::to_string(c.value) + ", '9': 1}, rec('ok'))");
        EXPECT_EQ(probe("log"), Value::array({ Value::array({ "ok", Value::dict({ { "2", text } }) }) })) << "the panel";
        TearDown();
        SetUp();
    }
    EXPECT_TRUE(fatals.empty());
}

// Calls the whole exported list with the wrong arguments on purpose. Every parameter receives a
// function, including those meant for ids or options, so the test shows that a method still
// answers once when its input makes no sense.
TEST_F(PanelManagerMethodTest, EveryMethodAnswersAtMostOnceAndOnlyNavigationStaysSilent)
{
    open("lamp1");
    // Methods listed here must not call back at all. activeSubDeviceWithGwId is absent although it
    // is silent on success: here its gateway id is a function, so it is refused, and a refusal is
    // answered.
    const std::set<std::string> silent = { "showDeviceMenu", "goToAlarmListActivity", "gotoDpAlarm",
        "gotoDeviceWifiNetworkMonitor", "gotoBlePermissions", "pushToNextPageWithDeviceId", "disablePopGesture",
        "enablePopGesture", "startBLEListening", "stopActiveSubDeviceWithGwId", "gotoSubDeviceActivator",
        "gotoSearchSubDevice" };
    // Pins the size of the exported list. Adding or removing a method stops the test here, so that
    // someone decides whether the method answers or belongs in the silent set.
    ASSERT_EQ(JVRCTPanelManager::exportedMethodNames().size(), 50u);
    // The four callbacks share the method's name as their tag. Whichever position the method takes
    // its callback from, the answer is counted for that method, and calling both success and
    // failure shows up as two.
    for (const auto& name : JVRCTPanelManager::exportedMethodNames())
        run("M." + name + "(rec('" + name + "'), rec('" + name + "'), rec('" + name + "'), rec('" + name + "'))");
    // Some answers may come after the call returns. Time is moved on and the bridge is drained
    // before the log is read, or a late answer would be missed, and so would a late second one.
    clock->advance(1.0);
    bridge->waitForIdle();
    Value log = probe("log.map(function (e) { return e[0]; })");
    for (const auto& name : JVRCTPanelManager::exportedMethodNames()) {
        int answers = 0;
        for (const auto& tag : log.arrayValue())
            answers += tag.stringValue() == name ? 1 : 0;
        EXPECT_EQ(answers, silent.count(name) ? 0 : 1) << name;
    }
    EXPECT_TRUE(fatals.empty());
}

// The script supplies the API name, a version and some data; the rest of the request is filled in
// natively from the panel's device. Both calls run in one script, so requests[0] is apiRequest and
// requests[1] is apiRNRequest.
TEST_F(PanelManagerMethodTest, PassThroughPinsTheCallToThePanel)
{
    open("lamp1");
    run("M.apiRequest({a: 'jarvo.m.device.get', postData: {}}, rec('ok'), rec('err'));"
        "M.apiRNRequest({a: 'jarvo.m.device.get', v: '2.0', postData: {devId: 'sub1'}}, rec('ok'), rec('err'))");
    auto requests = kit->callsOf("request");
    ASSERT_EQ(requests.size(), 2u);
    // No version was given in the first call, so it goes out as 1.0; the second call's 2.0 is
    // kept.
    EXPECT_EQ(requests[0]["version"], Value("1.0"));
    // The script sent empty data, so all three fields were added on the way. Comparing the whole
    // dictionary makes any further added field fail as well.
    EXPECT_EQ(requests[0]["postData"], Value::dict({ { "n4h5", "1" }, { "gwId", "lamp1" }, { "devId", "lamp1" } }));
    EXPECT_EQ(requests[0]["getData"], Value::dict({ { "gid", 9 }, { "ct", "RN" }, { "pid", "p-lamp1" }, { "devId", "lamp1" },
                                           { "uiId", "ui-lamp" } }));
    EXPECT_EQ(requests[1]["version"], Value("2.0"));
    // The n4h5 field belongs to apiRequest only. For the child, the product id in the query part
    // is the child's own, p-sub1, and not that of the panel's device.
    EXPECT_FALSE(requests[1]["postData"].contains("n4h5"));
    EXPECT_EQ(requests[1]["getData"]["pid"], Value("p-sub1"));
}

// Checks both sides of the filter: fields the panel needs are present with the right type, and
// internal ones are gone. localKey matters most, as it is the key the device's messages are
// encrypted with.
TEST_F(PanelManagerMethodTest, DeviceInformationHidesTheRecordsInternals)
{
    // Stored before the panel opens, as the state that goes with the isUniversalPanel answer
    // expected below.
    kit->kv["config_lamp1_u1"] = 1;
    open("lamp1");
    run("M.getDevInfo({}, rec('info'))");
    Value info = probe("log[0][1]");
    EXPECT_EQ(info["devId"], Value("lamp1"));
    EXPECT_EQ(info["isVDevice"], Value(false));
    EXPECT_EQ(info["isUniversalPanel"], Value(true));
    EXPECT_EQ(info["appKey"], Value("app-key"));
    EXPECT_EQ(info["appId"], Value(77));
    EXPECT_FALSE(info.contains("schemaArray"));
    EXPECT_FALSE(info.contains("moduleMap"));
    EXPECT_FALSE(info.contains("localKey"));
}

TEST_F(PanelManagerMethodTest, RemovingFromThePanelMarksTheRemovalAsItsOwn)
{
    open("lamp1");
    // Checked before the call too, so the later true is known to come from the removal and not
    // from opening the panel.
    EXPECT_FALSE(context->isActiveDelete());
    run("M.removeDevice(rec('ok'), rec('err'))");
    EXPECT_TRUE(context->isActiveDelete());
    EXPECT_EQ(kit->callsOf("removeDevice").front()["devId"], Value("lamp1"));
    EXPECT_EQ(probe("brief()"), *Value::fromJSON(R"([["ok"]])"));
}

// A mesh panel's removal leaves the mesh (the cloud's removal and the
// node's kick-out); any other panel's removes the device.
TEST_F(PanelManagerMethodTest, DeletingFromAMeshPanelTakesTheNodeOutOfItsMesh)
{
    // The lamp1 rows differ only in meshPanel and expect different operations, so the kind of
    // panel picks the road, not the device.
    struct Case {
        const char* device;
        bool meshPanel;
        const char* op;
        const char* heard;
    };
    const Case cases[] = {
        { "lamp1", true, "removeMeshNode", R"([["ok"]])" },
        { "lamp2", true, "removeMeshNode", R"([["err", 3001]])" }, // the cloud refused: its error
        { "lamp1", false, "removeDevice", R"([["ok"]])" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.meshPanel ? " on a mesh panel" : ""));
        kit->calls.clear();
        open(c.device, "", c.meshPanel);
        run("M.deleteDeviceInfo(rec('ok'), rec('err'))");
        // This must hold in the refused case as well: the flag is set for the attempt and is not
        // taken back when the cloud answers with an error.
        EXPECT_TRUE(context->isActiveDelete()) << "the coming removal notice is the panel's own";
        ASSERT_EQ(kit->calls.size(), 1u);
        EXPECT_EQ(kit->calls.front()["op"], Value(c.op));
        EXPECT_EQ(kit->calls.front()["devId"], Value(c.device));
        EXPECT_EQ(probe("brief()"), *Value::fromJSON(c.heard));
        TearDown();
        SetUp();
    }
}

// Follows one command from the script to the send and on to the local cache. Apart from the route,
// it checks that a failed or missing send leaves the stored points and their observers untouched.
TEST_F(PanelManagerMethodTest, MeshCommandsChangeTheCacheOnlyAfterTheSend)
{
    // An empty group means a panel on the node itself. The echoed column covers two effects that
    // must go together, the new value in the node's stored points and one change notice.
    struct MeshCase {
        const char* name;
        const char* group;
        std::uint64_t deviceType;
        bool meshPanel;
        bool meshGroupKnown;
        const char* command;
        bool sendFails;
        const char* op; // nullptr: nothing is sent
        const char* sent; // the fields of the send that matter
        bool echoed;
    };
    // Node id 7 becomes address 1792, which is 7 << 8. Three sources are kept apart by their
    // values: the node has product dj01, the group record local id 5, and the mesh's own group
    // local id 9 and product dj02. A group send must therefore show 9 and dj02, while the SIG
    // group send shows 5 padded to 0005 with the node's dj01. Point 1 sent to a node is not
    // echoed, but sent to a group it is.
    const MeshCase cases[] = {
        { "a node command goes to node << 8", "", 6, true, true, R"({"20": 5})", false, "publishMeshNodeDps",
            R"({"address": "1792"})", true },
        { "a switch command waits for the node's report", "", 6, true, true, R"({"1": false})", false,
            "publishMeshNodeDps", R"({"address": "1792"})", false },
        { "a group command goes to the mesh group's address and product", "12", 6, true, true, R"({"1": false})",
            false, "publishMeshGroupDps", R"({"localId": "9", "pcc": "dj02"})", true },
        { "a mesh group the mesh does not know sends nothing", "12", 6, true, false, R"({"1": false})", false,
            nullptr, "{}", false },
        { "a node-only command on a group panel goes to the node", "12", 6, true, true, R"({"111": ""})", false,
            "publishMeshNodeDps", R"({"address": "1792", "pcc": "dj01"})", true },
        { "a SIG mesh group takes the panel device's schema, unacknowledged", "12", 12, true, true, R"({"1": false})",
            false, "publishSigMeshDps", R"({"nodeId": "0005", "schema": ["1"], "pcc": "dj01"})", true },
        { "a SIG mesh group outside a mesh panel goes by the mesh group's roads", "12", 0, false, true,
            R"({"1": false})", false, "publishBleMeshGroupDps", R"({"groupId": 12})", true },
        { "a failed send leaves the cache", "", 6, true, true, R"({"20": 5})", true, "publishMeshNodeDps",
            R"({"address": "1792"})", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = kit->addDevice("mesh1", "", c.deviceType);
        node->setNodeId("7");
        node->setPcc("dj01");
        // Point 1 is the only one in the node's schema, which is why the SIG group send is
        // expected to list just that id.
        JarvoSmartSchemaModel power;
        power.dpId = "1";
        node->setSchemaArray({ power });
        auto group = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", 12 } }));
        group->setGroupId("12");
        group->setLocalId("5");
        group->setType(c.meshPanel ? 1 : 3);
        kit->groups[12] = group;
        // When the row says the mesh does not know the group, only this entry is left out. The
        // group record above still exists, so the case tests the lookup in the mesh alone.
        if (c.meshGroupKnown) {
            auto meshGroup = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", 12 } }));
            meshGroup->setLocalId("9");
            meshGroup->setPcc("dj02");
            kit->meshGroups[12] = meshGroup;
        }
        if (c.sendFails)
            kit->offline.insert("");
        // The observer is registered before the panel opens so that no notice is missed. It counts
        // into a local variable by reference, so notices have to arrive within this iteration.
        int changes = 0;
        auto owner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationMeshDeviceDpsChange,
            [&changes](const NSNotification&) { ++changes; });
        open("mesh1", c.group, c.meshPanel);
        run(std::string("M.putDpData({command: ") + c.command + "}, rec('ok'), rec('err'))");
        // Goes through the possible send operations and lets just the expected one through. A
        // command that went out twice by different roads would fail on the second road.
        for (const char* op : { "publishMeshNodeDps", "publishMeshGroupDps", "publishSigMeshDps", "publishBleMeshGroupDps",
                 "publishDps", "publishGroupDps" }) {
            auto sends = kit->callsOf(op);
            // The null test has to come first, because building a std::string from a null pointer
            // is undefined.
            if (!c.op || op != std::string(c.op)) {
                EXPECT_TRUE(sends.empty()) << op;
                continue;
            }
            ASSERT_EQ(sends.size(), 1u);
            // Kept in a named variable so that the dictionary walked by the loop below outlives
            // the loop header.
            const Value sent = *Value::fromJSON(c.sent);
            for (const auto& [field, value] : sent.dictionaryValue())
                EXPECT_EQ(sends[0][field], value) << field;
        }
        // Holds for failures too: a refused or failed command is answered once, never left open.
        EXPECT_EQ(probe("brief()").count(), 1u) << "one answer";
        EXPECT_EQ(changes, c.echoed ? 1 : 0);
        Value command = *Value::fromJSON(c.command);
        std::string key = command.dictionaryValue().begin()->first;
        // Compares the cache with the command and then that result with the row, so one line
        // covers both directions: the value must be there when echoed and must not be there
        // otherwise. Commands in the table have a single key, so the first one is enough.
        EXPECT_EQ(node->dps()[key] == command[key], c.echoed);
        TearDown();
        SetUp();
    }
}

} // namespace
