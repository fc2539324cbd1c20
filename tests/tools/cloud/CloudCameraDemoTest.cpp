// The Camera home: camsim's cameras in a home of their own, left out of
// devicesim's list, handed to camsim with their P2P records, and the camera
// configuration call answering members of that home only.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "platform/foundation/NSFileManager.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudPictures.h"

namespace {

// Ties three views of the same cameras together: the records in the cloud's store, the file camsim
// is started from (cameraFile) and the answer the app gets over its signed client (configAs).
// SetUp seeds the cloud and the tests compare the views, since camsim and the app can link only
// when both were told the same keys and ports.
class CloudCameraDemoTest : public CloudTestFixture {
protected:
    // A failed ASSERT here counts as a fatal failure in SetUp, so GoogleTest skips the test body
    // and no test runs on a half-seeded cloud.
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seed(cloud));
        ASSERT_TRUE(CloudDemo::seedMembers(cloud));
        // 17199 is the rendezvous port that comes back in the type-2 configuration's initStr.
        // 17200 is where the cameras' own ports start: the first camera has UDP 17200, the second
        // UDP 17202 and TCP 17203. The tests below expect these numbers literally.
        ASSERT_TRUE(CloudCameraDemo::seed(cloud, { 17199, 17200 }));
    }

    // Writes camsim's start file from the store as it is now and parses it back. A file that can't
    // be read or parsed gives an empty Value, so the caller's count or field checks fail. A later
    // call writes to the same path, so a test can compare two calls made around a second seed.
    Value cameraFile()
    {
        auto path = files.path() / "camsim-cameras.json";
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(CloudCameraDemo::writeCameraFile(cloud, path));
        auto bytes = NSFileManager::defaultManager()->contentsAtPath(path.string());
        return bytes ? Value::fromJSON(std::string(bytes->begin(), bytes->end())).value_or(Value()) : Value();
    }

    // Opens a new session for the account, puts it into the shared client and asks for the
    // camera's configuration. The session stays in the client afterwards, and some tests call this
    // just to be signed in for the calls that follow. The whole envelope is returned, so a caller
    // can read errorCode as well as result.
    Value configAs(const std::string& email, const std::string& devId)
    {
        auto account = cloud.store().accountByName(CloudDemo::kCountryCode, email);
        EXPECT_TRUE(account);
        auto session = cloud.openSession(account->uid, app.appKey);
        client->setSession(session->sid, session->ecode);
        return client->call("jarvo.m.ipc.config.get", "2.0", Value::dict({ { "devId", devId } })).envelope;
    }

    testsupport::TempDir files;
};

} // namespace

// The fisheye's SD card is camsim's: its product names the card's points and
// the camera starts with a card that reads, so its pages know the card's state.
TEST_F(CloudCameraDemoTest, TheFisheyeCarriesItsSDCardsPoints)
{
    CloudHomeStore homes(cloud.store());
    auto fisheye = cloud.store().device("camsim-hall-01");
    ASSERT_TRUE(fisheye);
    EXPECT_EQ(fisheye->dps["110"].intValue(), 1);
    auto product = homes.product(fisheye->productId);
    ASSERT_TRUE(product);
    // The schema is JSON kept as text inside the product's JSON, so it has to be parsed a second
    // time. If that fails, the set of ids stays empty and the point checks below report it.
    Value schema = Value::fromJSON((*product)["schemaInfo"]["schema"].stringValue()).value_or(Value());
    std::set<std::int64_t> ids;
    for (const auto& point : schema.arrayValue())
        ids.insert(point["id"].intValue());
    for (std::int64_t id : { 109, 110, 111, 112, 117 })
        EXPECT_TRUE(ids.contains(id)) << "point " << id;
    // The counter-check to the loop above: a schema that simply listed every point would pass the
    // loop, but not this line. The list camera, which can turn, does have 119.
    EXPECT_FALSE(ids.contains(119)) << "no motor";
}

// The list-style classic camera has a home of its own, with the points of
// its panel's whole grid; the Camera home has rooms for its cameras.
TEST_F(CloudCameraDemoTest, TheListCameraLivesApartAndTheCameraHomeHasRooms)
{
    auto account = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    ASSERT_TRUE(account);
    CloudHomeStore homes(cloud.store());
    std::map<std::string, std::int64_t> homeIds;
    // The account may also be a member of homes that others own. Filtering by owner keeps such a
    // home from replacing the account's own entry when both have the same name.
    for (const auto& home : homes.homesOf(account->uid))
        if (home.ownerUid == account->uid)
            homeIds[home.name] = home.homeId;
    // Both names are checked before homeIds is indexed, because operator[] on a missing name would
    // insert a home id of 0 and the later comparisons would run against that.
    ASSERT_TRUE(homeIds.contains("Gate lodge"));
    ASSERT_TRUE(homeIds.contains(CloudCameraDemo::kHome));
    auto gate = cloud.store().device("camsim-gate-01");
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->homeId, homeIds["Gate lodge"]);
    EXPECT_EQ(gate->name, "Gate list camera");
    Value json = homes.deviceJSON(*gate);
    EXPECT_EQ(json["uiName"].stringValue(), "CameraPbList");
    auto product = homes.product(gate->productId);
    ASSERT_TRUE(product);
    EXPECT_EQ((*product)["category"].stringValue(), "sp") << "a camera";
    Value schema = Value::fromJSON((*product)["schemaInfo"]["schema"].stringValue()).value_or(Value());
    std::set<std::int64_t> ids;
    for (const auto& point : schema.arrayValue())
        ids.insert(point["id"].intValue());
    // The motion alarm, the direction and the lamp.
    for (std::int64_t id : { 134, 116, 119, 138 }) {
        // The product must name the point and the record must hold a value for it. Schema ids are
        // numbers and dps keys are text, hence to_string for the second check.
        EXPECT_TRUE(ids.contains(id)) << "point " << id;
        EXPECT_TRUE(gate->dps.contains(std::to_string(id))) << "point " << id;
    }
    auto lodge = cloud.store().devices(homeIds["Gate lodge"]);
    // Fatal, because the next line reads lodge[0].
    ASSERT_EQ(lodge.size(), 1u) << "the camera alone in its home";
    EXPECT_EQ(lodge[0].devId, "camsim-gate-01");

    // A multiset keeps repeats. If the second seed below made the rooms again, the names would
    // read Driveway, Driveway, Garden, Garden, where a plain set would still show two and hide it.
    auto roomNames = [&] {
        std::multiset<std::string> names;
        for (const Value& room : homes.roomsOf(homeIds[CloudCameraDemo::kHome]))
            names.insert(room["name"].stringValue());
        return names;
    };
    EXPECT_EQ(roomNames(), (std::multiset<std::string> { "Driveway", "Garden" }));
    ASSERT_TRUE(CloudCameraDemo::seed(cloud, { 17199, 17200 }));
    EXPECT_EQ(roomNames(), (std::multiset<std::string> { "Driveway", "Garden" })) << "made once";
}

TEST_F(CloudCameraDemoTest, CamsimPlaysTheCamerasOfTheCameraHome)
{
    // The file as the first seed leaves it. The rest of the test reads this copy and looks up the
    // matching records in the store.
    Value first = cameraFile();
    ASSERT_EQ(first.count(), 9u);
    ASSERT_TRUE(CloudCameraDemo::seed(cloud, { 17199, 17200 }));
    // The whole file is compared, passwords, keys and ports included. A second seed that drew a
    // new password for a camera already in the store would show up here.
    EXPECT_EQ(cameraFile(), first) << "a store that holds them keeps them";
    std::set<std::string> kinds;
    std::set<std::int64_t> types;
    for (const auto& camera : first.arrayValue()) {
        kinds.insert(camera["kind"].stringValue());
        types.insert(camera["p2pType"].intValue());
        EXPECT_EQ(camera["password"].stringValue().size(), 16u);
        auto device = cloud.store().device(camera["devId"].stringValue());
        ASSERT_TRUE(device);
        // camsim and the cloud's record must hold the same local key, since the camera's uploads
        // are signed with it and the cloud checks them against its record.
        EXPECT_EQ(camera["localKey"].stringValue(), device->localKey);
    }
    // A set folds cameras that share a kind, such as the two bells, which is how nine cameras come
    // down to seven kinds.
    EXPECT_EQ(kinds, (std::set<std::string> { "standard", "ptz", "battery", "doorbell", "fisheye", "station", "classic" }));
    // Only the transports the app speaks: a type-1 camera would open on
    // "needs a connection this app does not offer".
    EXPECT_EQ(types, (std::set<std::int64_t> { 2, 3, 4 }));
    Value simulated = CloudDemo::deviceList(cloud);
    // rfind with position 0 can match at the very start only, so it works as a starts-with test:
    // npos means the id does not begin with "camsim-".
    for (const auto& device : simulated.arrayValue())
        EXPECT_EQ(device["gwId"].stringValue().rfind("camsim-", 0), std::string::npos) << "devicesim plays no camera";
    // Each opens the app's native panel of its kind.
    const std::map<std::string, std::string> panels { { "standard", "commonCamera2" }, { "ptz", "commonCamera2" },
        { "battery", "commonCamera2" }, { "doorbell", "commonCamera2" }, { "fisheye", "singleHalfFisheyeCamera" },
        { "station", "ipcBaseStation" }, { "classic", "commonCamera" } };
    CloudHomeStore homes(cloud.store());
    int sleepers = 0;
    for (const auto& camera : first.arrayValue()) {
        Value json = homes.deviceJSON(*cloud.store().device(camera["devId"].stringValue()));
        // Panels have not been published in this test, so the garage camera too still has a native
        // panel here. Publishing them turns its uiType into "RN", which a later test covers.
        EXPECT_EQ(json["uiType"].stringValue(), "NA") << camera["devId"].stringValue();
        // The sleeping battery bell is a doorbell to camsim and opens the classic panel.
        bool sleeps = camera["sleeper"].isDictionary();
        sleepers += sleeps ? 1 : 0;
        // The list-style classic camera is a classic one to camsim.
        bool listStyle = camera["productId"].stringValue() == "camsim.classic-list";
        // The order of the choices matters. The sleeping bell has the kind "doorbell", for which
        // the table would give commonCamera2, and the list camera has the kind "classic", for
        // which it would give commonCamera, so both exceptions are settled before the lookup. at()
        // throws on a kind the table lacks, and the test fails there.
        EXPECT_EQ(json["uiName"].stringValue(),
            sleeps ? "commonCamera" : listStyle ? "CameraPbList" : panels.at(camera["kind"].stringValue()))
            << camera["devId"].stringValue();
        // The door bell, which sees the visitors, offers face recognition.
        bool face = (json["attribute"].intValue() >> CloudCameraDemo::kFaceRecognitionBit) & 1;
        // The shift brings the feature's bit down to bit 0 and the mask drops the rest. The
        // expectation works both ways: the waking bell must have the bit, while the sleeping bell
        // and the other kinds must not.
        EXPECT_EQ(face, camera["kind"].stringValue() == "doorbell" && !sleeps) << camera["devId"].stringValue();
        // The station, a recorder, can keep its channels on a cloud disk.
        bool disk = (json["attribute"].intValue() >> CloudCameraDemo::kCloudDiskBit) & 1;
        EXPECT_EQ(disk, camera["kind"].stringValue() == "station") << camera["devId"].stringValue();
        if (sleeps) {
            EXPECT_EQ(camera["kind"].stringValue(), "doorbell");
            EXPECT_FALSE(json["dps"]["149"].boolValue()) << "it starts asleep";
        }
    }
    EXPECT_EQ(sleepers, 1);
    // Each tile shows a picture of its kind of camera, one the cloud serves.
    std::map<std::string, std::set<std::string>> picturesOfKind;
    for (const auto& camera : first.arrayValue()) {
        Value json = homes.deviceJSON(*cloud.store().device(camera["devId"].stringValue()));
        std::string url = json["iconUrl"].stringValue();
        auto at = url.find(CloudPictures::kPrefix);
        ASSERT_NE(at, std::string::npos) << camera["devId"].stringValue() << " has no picture: " << url;
        // What follows the prefix is the name the picture table is asked for, so the icon is
        // checked against what the cloud can serve and not just for being a non-empty address.
        std::string name = url.substr(at + CloudPictures::kPrefix.size());
        EXPECT_TRUE(CloudPictures::picture(name)) << name << " is not served";
        picturesOfKind[camera["kind"].stringValue()].insert(name);
    }
    // Both bells put their picture's name into the same set, so a size of 1 means the names are
    // equal.
    EXPECT_EQ(picturesOfKind["doorbell"].size(), 1u) << "both bells look alike";
    std::set<std::string> distinct;
    // One picture name is taken from each of six kinds, and six distinct names mean no two of them
    // share a picture. The classic kind is left out of the comparison.
    for (const auto& kind : { "standard", "ptz", "battery", "doorbell", "fisheye", "station" })
        distinct.insert(*picturesOfKind[kind].begin());
    EXPECT_EQ(distinct.size(), 6u) << "the kinds are told apart";
    // The ports follow the order of the file: entry 0 starts at the seeded 17200, and entry 1 has
    // the next pair, 17202 and 17203.
    EXPECT_EQ(first[0]["udpPort"].intValue(), 17200);
    EXPECT_EQ(first[1]["tcpPort"].intValue(), 17203);
}

TEST_F(CloudCameraDemoTest, TheDoorBellsRecognitionCanTurnTheHomesPorchLightOn)
{
    auto bell = cloud.store().device("camsim-door-01");
    auto light = cloud.store().device(CloudCameraDemo::kPorchLight);
    ASSERT_TRUE(bell && light);
    // The light and the bell have to be in the same home, because the conditions asked for below
    // are those of the bell's home.
    EXPECT_EQ(light->homeId, bell->homeId);
    EXPECT_FALSE(light->dps["1"].boolValue()) << "it is off until someone is known";
    // Called for its side effect: it signs the client in as the demo account. The answer is not
    // needed.
    configAs(CloudDemo::kEmail, bell->devId);
    Value catalogue = client->call("jarvo.m.linkage.condition.all", "3.0", Value::dict({ { "gid", bell->homeId } })).envelope;
    bool offered = false;
    // One entry of entity type 9 among the home's device conditions is enough; other entries may
    // stand beside it in any order.
    for (const auto& entry : catalogue["result"]["devConds"].arrayValue())
        offered = offered || entry["entityType"].intValue() == 9;
    EXPECT_TRUE(offered) << catalogue.toJSON();
    // devicesim plays the light after every device it played before.
    Value simulated = CloudDemo::deviceList(cloud);
    // More than one device is required, both so that count() - 1 is a valid index and so that
    // being last says something about the order.
    ASSERT_GT(simulated.count(), 1u);
    EXPECT_EQ(simulated[simulated.count() - 1]["gwId"].stringValue(), CloudCameraDemo::kPorchLight);
}

TEST_F(CloudCameraDemoTest, TheConfigurationNamesEachTypesRendezvous)
{
    Value file = cameraFile();
    // Indexes camsim's file by device id, so the answers below can be compared with what camsim
    // itself was given.
    std::map<std::string, Value> byId;
    for (const auto& camera : file.arrayValue())
        byId[camera["devId"].stringValue()] = camera;

    Value porch = configAs(CloudDemo::kEmail, "camsim-porch-01");
    ASSERT_TRUE(porch["success"].boolValue()) << porch.toJSON();
    EXPECT_EQ(porch["result"]["p2pSpecifiedType"].intValue(), 2);
    // The id and password come from two separate roads, the API's answer and camsim's file. If
    // they differed, the app would ask for a camera, or log in with a password, that camsim does
    // not know.
    EXPECT_EQ(porch["result"]["p2pId"], byId["camsim-porch-01"]["p2pId"]);
    EXPECT_EQ(porch["result"]["password"], byId["camsim-porch-01"]["password"]);
    EXPECT_EQ(porch["result"]["p2pConfig"]["initStr"].stringValue(), "127.0.0.1,17199");
    EXPECT_EQ(porch["result"]["p2pConfig"]["p2pKey"].stringValue(), CloudCameraDemo::rendezvousKey(cloud.store()));

    Value garden = configAs(CloudDemo::kEmail, "camsim-garden-01");
    EXPECT_EQ(garden["result"]["p2pSpecifiedType"].intValue(), 3);
    // The second ICE entry points at the garden camera itself, over both transports, on that
    // camera's own pair of ports. The type-4 camera below gets one entry and no such addresses.
    EXPECT_EQ(garden["result"]["p2pConfig"]["ices"][1]["urls"],
        Value::array({ "udp:127.0.0.1:17202", "tcp:127.0.0.1:17203" }));

    Value door = configAs(CloudDemo::kEmail, "camsim-door-01");
    EXPECT_EQ(door["result"]["p2pSpecifiedType"].intValue(), 4);
    EXPECT_EQ(door["result"]["p2pConfig"]["ices"].count(), 1u) << "type 4 learns its candidates over MQTT";

    // Only the fisheye camera names its lens, at both definitions.
    EXPECT_TRUE(porch["result"]["panoramicInfo"].isNil());
    Value hall = configAs(CloudDemo::kEmail, "camsim-hall-01");
    // The five numbers before "T: 7" in the SD text are half those of the HD text: 320 180 180 640
    // 360 becomes 160 90 90 320 180. Both the order of the entries and the exact text are
    // compared.
    EXPECT_EQ(hall["result"]["panoramicInfo"],
        Value::array({ Value::dict({ { "clarity", "HD" }, { "param", "320 180 180 640 360 T: 7" } }),
            Value::dict({ { "clarity", "SD" }, { "param", "160 90 90 320 180 T: 7" } }) }));
}

TEST_F(CloudCameraDemoTest, OnlyMembersOfTheCameraHomeGetTheConfiguration)
{
    // Another account has no part in the Camera home, even with the camera shared.
    std::string passwordText = cameraFile()[0]["password"].stringValue();
    // From here the client speaks for a new account, until configAs below signs the demo account
    // in again.
    CloudSession stranger = signIn();
    // The share has to succeed, or the refusal below would prove nothing: it shows that having the
    // camera shared is not enough to get its configuration.
    auto shared = CloudHomeStore(cloud.store()).shareDevice("camsim-porch-01", stranger.uid);
    ASSERT_TRUE(shared) << shared.error().description();
    Value refused = client->call("jarvo.m.ipc.config.get", "2.0", Value::dict({ { "devId", "camsim-porch-01" } })).envelope;
    EXPECT_FALSE(refused["success"].boolValue());
    EXPECT_EQ(refused["errorCode"].stringValue(), "DEVICE_NOT_EXIST");
    // Searches the whole reply as text, so the password must not turn up in an error message or a
    // side field either.
    EXPECT_EQ(refused.toJSON().find(passwordText), std::string::npos);

    // The demo account can see this lamp, so the answer is about the kind of device and differs
    // from the DEVICE_NOT_EXIST a stranger gets. An empty id is a third case with its own code.
    Value notACamera = configAs(CloudDemo::kEmail, "demo-lamp-0001");
    EXPECT_EQ(notACamera["errorCode"].stringValue(), "NOT_A_CAMERA");
    Value missing = configAs(CloudDemo::kEmail, "");
    EXPECT_EQ(missing["errorCode"].stringValue(), "PARAM_ERROR");
}

TEST_F(CloudCameraDemoTest, TheBaseStationListsItsChannelsAsSubDevices)
{
    // Signs the client in for the sub-device call, which takes the station's device id as its
    // meshId.
    configAs(CloudDemo::kEmail, "camsim-yard-01");
    Value listed = client->call("jarvo.m.device.sub.list", "1.1", Value::dict({ { "meshId", "camsim-yard-01" } })).envelope;
    ASSERT_TRUE(listed["success"].boolValue()) << listed.toJSON();
    // Keyed by node id, so two channels claiming the same node would fold into one and the size
    // check would fail.
    std::map<std::string, Value> channels;
    for (const auto& c : listed["result"].arrayValue())
        channels[c["nodeId"].stringValue()] = c;
    ASSERT_EQ(channels.size(), 2u);
    auto station = cloud.store().device("camsim-yard-01");
    ASSERT_TRUE(station);
    Value stationConfig = configAs(CloudDemo::kEmail, "camsim-yard-01")["result"];
    for (const auto& [node, channel] : channels) {
        SCOPED_TRACE(node);
        EXPECT_EQ(channel["parentId"].stringValue(), "camsim-yard-01");
        EXPECT_EQ(channel["name"].stringValue(), "Yard camera " + node);
        EXPECT_TRUE(channel["dps"].contains("145")) << "the battery point";
        auto device = cloud.store().device(channel["devId"].stringValue());
        ASSERT_TRUE(device);
        EXPECT_EQ(device->localKey, station->localKey) << "a channel links under its station's key";
        Value config = configAs(CloudDemo::kEmail, channel["devId"].stringValue())["result"];
        // A channel is reached through its station's link, so it must answer with the station's
        // password and connection type.
        EXPECT_EQ(config["password"], stationConfig["password"]);
        EXPECT_EQ(config["p2pSpecifiedType"], stationConfig["p2pSpecifiedType"]);
    }
    ASSERT_TRUE(CloudCameraDemo::seed(cloud, { 17199, 17200 }));
    Value again = client->call("jarvo.m.device.sub.list", "1.1", Value::dict({ { "meshId", "camsim-yard-01" } })).envelope;
    // The client still holds the demo session from the loop, so the count is read as the same
    // member who saw two channels before.
    EXPECT_EQ(again["result"].count(), 2u) << "seeding again adds no channel";
}

TEST_F(CloudCameraDemoTest, ThePublishedPanelsMakeTheGarageCameraAScriptPanelAndServeItsBundle)
{
    // Publishing comes after SetUp's seed, so the garage camera's product exists when it is given
    // its script panel.
    ASSERT_TRUE(CloudDemo::publishPanels(cloud, (testsupport::sourceDir() / "tools/cloud/bundles").string()));
    CloudHomeStore homes(cloud.store());
    // The garden camera serves as the control: publishing must change the garage camera's panel
    // and leave this one native, with an empty uiId.
    for (const char* devId : { "camsim-garage-01", "camsim-garden-01" }) {
        SCOPED_TRACE(devId);
        Value json = homes.deviceJSON(*cloud.store().device(devId));
        bool script = std::string(devId) == "camsim-garage-01";
        EXPECT_EQ(json["uiType"].stringValue(), script ? "RN" : "NA");
        EXPECT_EQ(json["uiId"].stringValue(), script ? "democamera" : "");
    }
    auto product = homes.product(CloudCameraDemo::kScriptPanelProduct);
    ASSERT_TRUE(product);
    EXPECT_EQ((*product)["category"].stringValue(), "sp") << "the panel factory's road to the camera container";
    EXPECT_FALSE((*product)["schemaInfo"].isNil()) << "the product keeps its points";
    auto bundle = CloudPanelCalls::hostBundleFolder(cloud, (testsupport::sourceDir() / "tools/cloud/bundles/democamera_1.0.0").string());
    ASSERT_TRUE(bundle) << bundle.error().message();
    EXPECT_EQ((*bundle)["uiId"].stringValue(), "democamera");
    EXPECT_TRUE((*bundle)["rnBizPack"].boolValue());
}

// camsim's rendezvous may move between starts: the cloud names the port it
// listens on now and keeps the key the cameras already hold.
TEST_F(CloudCameraDemoTest, ASecondStartOnAnotherRendezvousPortKeepsTheKey)
{
    // Signs in afresh and returns just the connection part of the porch camera's configuration, so
    // the states before and after the second seed are read in the same way.
    auto initOf = [&] {
        return configAs(CloudDemo::kEmail, "camsim-porch-01")["result"]["p2pConfig"];
    };
    Value before = initOf();
    ASSERT_EQ(before["initStr"].stringValue(), "127.0.0.1,17199");
    const std::string key = CloudCameraDemo::rendezvousKey(cloud.store());
    // Without this, two empty keys would compare equal below and the test would pass with no key
    // at all.
    ASSERT_FALSE(key.empty());
    // Just the first port changes, 17199 to 17299. The cameras' own ports stay at 17200, so a
    // difference in the answer comes from the rendezvous.
    ASSERT_TRUE(CloudCameraDemo::seed(cloud, { 17299, 17200 }));
    Value after = initOf();
    EXPECT_EQ(after["initStr"].stringValue(), "127.0.0.1,17299");
    EXPECT_EQ(CloudCameraDemo::rendezvousKey(cloud.store()), key);
    EXPECT_EQ(after["p2pKey"], before["p2pKey"]);
}

// The front door bell opens the newer settings pages with something on
// each: its product names the points camsim keeps, its record starts where
// camsim does, camsim gets its networks, and the cloud serves the panel
// configuration that picks the light theme.
TEST_F(CloudCameraDemoTest, TheFrontDoorBellCarriesTheNewerSettingsPages)
{
    constexpr const char* kBell = "camsim-door-01";
    Value bell;
    const Value cameras = cameraFile();
    for (const auto& camera : cameras.arrayValue())
        if (camera["devId"].stringValue() == kBell)
            bell = camera;
    // bell stays empty if the file has no such camera, and this check stops the test before empty
    // fields are compared with each other.
    ASSERT_TRUE(bell.isDictionary());
    // For this bell classicPoints is a dictionary, with the ids under "only" and their first
    // values under "start". The classic cameras in the last test have a plain array of ids there.
    ASSERT_TRUE(bell["classicPoints"]["only"].isArray());
    EXPECT_EQ(bell["wifi"]["current"].stringValue(), "Kalvor-Home");
    std::set<std::string> networks;
    for (const auto& n : bell["wifi"]["networks"].arrayValue()) {
        networks.insert(n["ssid"].stringValue());
        EXPECT_GE(n["password"].stringValue().size(), 8u) << "the app asks for at least 8 characters";
    }
    EXPECT_EQ(networks, (std::set<std::string> { "Kalvor-Home", "Kalvor-Garage", "Neighbours" }));

    auto device = cloud.store().device(kBell);
    ASSERT_TRUE(device);
    auto product = CloudHomeStore(cloud.store()).product(device->productId);
    ASSERT_TRUE(product);
    auto schema = Value::fromJSON((*product)["schemaInfo"]["schema"].stringValue());
    ASSERT_TRUE(schema);
    // Ids are collected as text, because the entries of "only" and the keys of dps are text as
    // well.
    std::set<std::string> ids, codes;
    for (const auto& point : schema->arrayValue()) {
        ids.insert(std::to_string(point["id"].intValue()));
        codes.insert(point["code"].stringValue());
    }
    EXPECT_TRUE(codes.contains("ipc_wifi_switch"));
    for (const auto& id : bell["classicPoints"]["only"].arrayValue()) {
        SCOPED_TRACE(id.stringValue());
        EXPECT_TRUE(ids.contains(id.stringValue())) << "the product names what camsim keeps";
        // Three places must agree on each of these points: the product names it, the record holds
        // it, and the record's value is the one camsim starts from. Otherwise the app would show a
        // setting that changes as soon as the camera reports.
        EXPECT_EQ(device->dps[id.stringValue()], bell["classicPoints"]["start"][id.stringValue()])
            << "the record starts where camsim does";
    }
    for (const char* id : { "165", "189", "192", "193", "194", "195", "196" })
        EXPECT_TRUE(ids.contains(id)) << id;

    auto account = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    ASSERT_TRUE(account);
    auto session = cloud.openSession(account->uid, app.appKey);
    client->setSession(session->sid, session->ecode);
    auto config = client->call("jarvo.m.ipc.ui.config.get", "1.0", Value::dict({ { "devId", kBell } })).envelope;
    // The exact dictionary is compared, types included: the version is the number 1 and the theme
    // is the text "1".
    EXPECT_EQ(config["result"], Value::dict({ { "settingPanelVersion", 1 }, { "settingTheme", "1" } }));
    auto porch = client->call("jarvo.m.ipc.ui.config.get", "1.0", Value::dict({ { "devId", "camsim-porch-01" } })).envelope;
    EXPECT_TRUE(porch["result"].isNull()) << "the other cameras keep the default theme";
}

// The classic card page reads the card from the record before it asks the
// camera: the battery bell's record holds every card point its product names.
TEST_F(CloudCameraDemoTest, TheBatteryBellsRecordHoldsItsCard)
{
    auto device = cloud.store().device("camsim-bell-02");
    ASSERT_TRUE(device);
    auto product = CloudHomeStore(cloud.store()).product(device->productId);
    ASSERT_TRUE(product);
    auto schema = Value::fromJSON((*product)["schemaInfo"]["schema"].stringValue());
    ASSERT_TRUE(schema);
    // Code and id are joined into one text such as "sd_status=110", so a schema that swapped the
    // ids of two codes fails, which two separate sets would not notice. The spellings "sd_storge"
    // and "sd_umount" are the ones the product uses.
    std::set<std::string> named;
    for (const auto& point : schema->arrayValue())
        named.insert(point["code"].stringValue() + "=" + std::to_string(point["id"].intValue()));
    for (const char* point : { "sd_status=110", "sd_storge=109", "sd_format=111", "sd_umount=112", "sd_format_state=117" }) {
        SCOPED_TRACE(point);
        ASSERT_TRUE(named.contains(point));
        // Takes the part after the equals sign: "sd_format_state=117" gives "117", the key to look
        // for in the record.
        std::string id = std::string(point).substr(std::string(point).find('=') + 1);
        EXPECT_TRUE(device->dps.contains(id));
    }
    // "total|used|free" in KB, used and free adding up to no more than the total.
    std::string capacity = device->dps["109"].stringValue();
    long long total = 0, used = 0, free = 0;
    // sscanf returns the number of fields it filled, so 3 means all three numbers were there with
    // bars between them.
    ASSERT_EQ(std::sscanf(capacity.c_str(), "%lld|%lld|%lld", &total, &used, &free), 3) << capacity;
    EXPECT_GT(total, 0);
    EXPECT_LE(used + free, total);
}

// The classic cameras' settings have a basic page to show: their products
// name the status light, flip, watermark, wide dynamic range and night
// vision, their records start where camsim does, and camsim keeps them;
// a store seeded before they had them gets them on the next start.
TEST_F(CloudCameraDemoTest, TheClassicCamerasCarryTheirBasicSettings)
{
    // The five points and the values they must start with. Note the types: four are booleans,
    // while 108 is the text "0" and would not equal a number.
    const Value start = Value::dict({ { "101", true }, { "103", false }, { "104", true }, { "107", false }, { "108", "0" } });
    for (const char* devId : { "camsim-shed-01", "camsim-gate-01" }) {
        SCOPED_TRACE(devId);
        auto device = cloud.store().device(devId);
        ASSERT_TRUE(device);
        // Takes the five points out of both records, which leaves them as a store has them that
        // was seeded before the points existed. The seed further down has to put them back.
        for (const char* id : { "101", "103", "104", "107", "108" })
            device->dps.remove(id);
        ASSERT_TRUE(cloud.store().putDevice(*device));
    }
    ASSERT_TRUE(CloudCameraDemo::seed(cloud, { 17199, 17200 }));
    const Value cameras = cameraFile();
    for (const char* devId : { "camsim-shed-01", "camsim-gate-01" }) {
        SCOPED_TRACE(devId);
        auto device = cloud.store().device(devId);
        ASSERT_TRUE(device);
        auto product = CloudHomeStore(cloud.store()).product(device->productId);
        ASSERT_TRUE(product);
        auto schema = Value::fromJSON((*product)["schemaInfo"]["schema"].stringValue());
        ASSERT_TRUE(schema);
        std::set<std::string> named;
        for (const auto& point : schema->arrayValue())
            named.insert(std::to_string(point["id"].intValue()));
        // The ids camsim keeps for this camera. If the file lacks the camera, the set stays empty
        // and the kept checks below fail.
        std::set<std::string> kept;
        for (const auto& camera : cameras.arrayValue())
            if (camera["devId"].stringValue() == devId)
                for (const auto& id : camera["classicPoints"].arrayValue())
                    kept.insert(id.stringValue());
        for (const auto& [id, value] : start.dictionaryValue()) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(named.contains(id)) << "the product names it";
            EXPECT_EQ(device->dps[id], value) << "the record starts where camsim does";
            EXPECT_TRUE(kept.contains(id)) << "camsim keeps it";
        }
        // 138 is not among the five points above; the basic settings are added to what the camera
        // kept and do not replace it.
        EXPECT_TRUE(kept.contains("138")) << "the lamp stays";
        EXPECT_FALSE(named.contains("132")) << "no motor to calibrate";
    }
}
