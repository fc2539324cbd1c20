// A camera's memory points in the local cloud: listed and renamed by the
// members of the camera's home only, each camera its own list, names
// checked; and the Camera home's live cameras named for the native live
// panel with the points camsim starts with.
#include <gtest/gtest.h>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraPoints.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMemoryPointCalls.h"

namespace {

// Checks who may see and rename a camera's memory points, and how the cloud's list follows the
// camera. Points enter the store directly through recordPoint or by way of the camera's answers in
// hearCameraAnswer, and are read back through the app's list call, so storage and access rules are
// tested together. The fixture seeds the demo home and its cameras and signs in their owner. Each
// call names the session it is sent under, which lets one client speak for the owner and for a
// stranger in turn.
constexpr const char* kGarden = "camsim-garden-01";
constexpr const char* kPorch = "camsim-porch-01";

class CloudMemoryPointCallsTest : public CloudTestFixture {
protected:
    // The seeds run before the sign-in, because the owner is looked up as the demo account they
    // put in the store.
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seed(cloud));
        ASSERT_TRUE(CloudCameraDemo::seed(cloud, { 17299, 17300 }));
        auto account = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        ASSERT_TRUE(account);
        owner = *cloud.openSession(account->uid, app.appKey);
    }
    // Sets the session anew on each call, so a test can switch between accounts without one's
    // session lingering for the next call.
    Value call(const CloudSession& who, const char* api, const char* version, Value params)
    {
        client->setSession(who.sid, who.ecode);
        return client->call(api, version, params).envelope;
    }
    Value list(const CloudSession& who, const std::string& devId)
    {
        return call(who, "jarvo.m.ipc.memory.point.list", "2.0", Value::dict({ { "devId", devId } }));
    }
    CloudSession owner;
};

} // namespace

TEST_F(CloudMemoryPointCallsTest, MembersListAndRenameEachCamerasOwnPoints)
{
    // recordPoint returns the cloud's id for the point, which is not the camera's own number
    // "mpId". Both cameras have an mpId "1" here, so the number alone can't tell points apart.
    auto door = CloudMemoryPointCalls::recordPoint(cloud.store(), kGarden, "1", "Door", "https://pic/1.jpg", "k3y");
    auto gate = CloudMemoryPointCalls::recordPoint(cloud.store(), kGarden, "2", "Gate");
    auto other = CloudMemoryPointCalls::recordPoint(cloud.store(), kPorch, "1", "Steps");
    ASSERT_TRUE(door && gate && other);

    Value listed = list(owner, kGarden);
    ASSERT_TRUE(listed["success"].boolValue()) << listed.toJSON();
    const Value& points = listed["result"];
    ASSERT_EQ(points.count(), 2u);
    EXPECT_EQ(points[0]["id"].stringValue(), *door);
    EXPECT_EQ(points[0]["mpId"].stringValue(), "1");
    EXPECT_EQ(points[0]["devId"].stringValue(), kGarden);
    EXPECT_EQ(points[0]["encryption"]["key"].stringValue(), "k3y");
    // Gate was recorded without a picture or key, so its entry leaves "encryption" out instead of
    // carrying an empty one.
    EXPECT_FALSE(points[1].contains("encryption"));

    // A rename goes by the cloud's id alone, with no camera named. The porch's list is read
    // afterwards to show that it was not touched.
    Value renamed = call(owner, "jarvo.m.ipc.memory.point.rename", "1.0", Value::dict({ { "id", *gate }, { "name", "Front gate" } }));
    ASSERT_TRUE(renamed["success"].boolValue()) << renamed.toJSON();
    EXPECT_EQ(list(owner, kGarden)["result"][1]["name"].stringValue(), "Front gate");
    EXPECT_EQ(list(owner, kPorch)["result"][0]["name"].stringValue(), "Steps");

    // A name of spaces counts as no name, the 29-character one is over the limit, "999" is an id
    // no point has, and the last row leaves the id out.
    struct Case {
        Value params;
        const char* code;
    } refusals[] = {
        { Value::dict({ { "id", *gate }, { "name", "   " } }), "PARAM_ERROR" },
        { Value::dict({ { "id", *gate }, { "name", "A name far longer than twenty" } }), "NAME_TOO_LONG" },
        { Value::dict({ { "id", "999" }, { "name", "X" } }), "MEMORY_POINT_NOT_EXIST" },
        { Value::dict({ { "name", "X" } }), "PARAM_ERROR" },
    };
    for (const auto& r : refusals) {
        Value answer = call(owner, "jarvo.m.ipc.memory.point.rename", "1.0", r.params);
        EXPECT_EQ(answer["errorCode"].stringValue(), r.code) << r.params.toJSON();
    }
    // None of the refused renames may have changed the name set before them.
    EXPECT_EQ(list(owner, kGarden)["result"][1]["name"].stringValue(), "Front gate");
    EXPECT_EQ(list(owner, "")["errorCode"].stringValue(), "PARAM_ERROR");

    // Removal goes by camera and mpId, unlike the rename, which takes the cloud's id.
    ASSERT_TRUE(CloudMemoryPointCalls::removePoint(cloud.store(), kGarden, "1"));
    EXPECT_EQ(list(owner, kGarden)["result"].count(), 1u);
}

TEST_F(CloudMemoryPointCallsTest, AnotherAccountNeitherSeesNorRenamesThem)
{
    auto door = CloudMemoryPointCalls::recordPoint(cloud.store(), kGarden, "1", "Door");
    ASSERT_TRUE(door);
    CloudSession stranger = signIn();
    // Shared to it, the camera is still not its home's.
    ASSERT_TRUE(CloudHomeStore(cloud.store()).shareDevice(kGarden, stranger.uid));
    Value listed = list(stranger, kGarden);
    EXPECT_FALSE(listed["success"].boolValue());
    EXPECT_EQ(listed["errorCode"].stringValue(), "DEVICE_NOT_EXIST");
    // Searches the whole reply as text, so the point's name would be found in whatever field it
    // appeared.
    EXPECT_EQ(listed.toJSON().find("Door"), std::string::npos);
    // Even with the point's real id the stranger gets the same error as for an id that doesn't
    // exist, so the answer doesn't reveal that the point is there.
    Value renamed = call(stranger, "jarvo.m.ipc.memory.point.rename", "1.0", Value::dict({ { "id", *door }, { "name", "Mine" } }));
    EXPECT_EQ(renamed["errorCode"].stringValue(), "MEMORY_POINT_NOT_EXIST");
    EXPECT_EQ(list(owner, kGarden)["result"][0]["name"].stringValue(), "Door");
}

TEST_F(CloudMemoryPointCallsTest, TheLiveCamerasCarryCamsimsPoints)
{
    CloudHomeStore homes(cloud.store());
    struct Case {
        const char* devId;
        bool live;
        bool motor;
    } cases[] = { { kGarden, true, true }, { kPorch, true, false }, { "camsim-hall-01", false, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devId);
        auto device = cloud.store().device(c.devId);
        ASSERT_TRUE(device);
        Value json = homes.deviceJSON(*device);
        if (c.live) {
            EXPECT_EQ(json["uiName"].stringValue(), "commonCamera2");
        }
        // Point "119" goes with the motor: of the three cameras only the garden's has it.
        EXPECT_EQ(json["dps"].contains("119"), c.motor);
        // The fisheye has the card, siren and privacy points of a camera
        // without a motor, not the live cameras' settings.
        Value expected = CloudCameraPoints::initialPoints(c.motor);
        // The detection and recording points camsim keeps, for the
        // settings pages, and the basic settings of its classic points.
        if (c.live) {
            // Both calls add to the expected set in place. For the garden it is the initial points
            // with a motor, plus detection and recording, plus the basic points with a motor; the
            // hall camera keeps the initial points alone.
            CloudCameraPoints::addDetectionAndRecordPoints(expected);
            CloudCameraPoints::addBasicPoints(expected, c.motor);
        }
        // Compares the full set, so an extra point fails as surely as a missing one.
        EXPECT_EQ(json["dps"], expected);
        EXPECT_EQ(json["dps"].contains("134") && json["dps"].contains("150"), c.live);
    }
}

TEST_F(CloudMemoryPointCallsTest, TheCamerasAnswersKeepTheList)
{
    // Reads through the owner's list call, not the store, and writes each point as "mpId:name",
    // such as "1:Door".
    auto names = [&](const std::string& devId) {
        std::vector<std::string> out;
        Value listed = list(owner, devId);
        for (const auto& p : listed["result"].arrayValue())
            out.push_back(p["mpId"].stringValue() + ":" + p["name"].stringValue());
        return out;
    };
    // The steps build on each other: "after" is the garden's whole list once that answer and those
    // before it were heard. Type 1 adds or replaces a point and type 2 removes the ones in "sets";
    // type 3, an answer with a non-zero error and text that isn't JSON leave the list alone.
    struct Step {
        const char* devId;
        const char* answer;
        std::vector<std::string> after;
    } steps[] = {
        { kGarden, R"({"type":1,"data":{"error":0,"mpId":"1","name":"Door"}})", { "1:Door" } },
        { kGarden, R"({"type":1,"data":{"error":0,"mpId":"2","name":"Gate"}})", { "1:Door", "2:Gate" } },
        // The same point again replaces the old record.
        { kGarden, R"({"type":1,"data":{"error":0,"mpId":"2","name":"Gate 2"}})", { "1:Door", "2:Gate 2" } },
        { kGarden, R"({"type":1,"data":{"error":10001}})", { "1:Door", "2:Gate 2" } },
        { kGarden, R"({"type":3,"data":{"error":0,"mpId":"1"}})", { "1:Door", "2:Gate 2" } },
        { kGarden, "not json", { "1:Door", "2:Gate 2" } },
        { kGarden, R"({"type":2,"data":{"error":0,"num":1,"sets":[{"mpId":"1"}]}})", { "2:Gate 2" } },
        { kGarden, R"({"type":2,"data":{"error":10004,"num":0,"sets":[{"mpId":"2"}]}})", { "2:Gate 2" } },
        // A device without a camera record is nobody's camera.
        { "demo-lamp-0001", R"({"type":1,"data":{"error":0,"mpId":"9","name":"X"}})", { "2:Gate 2" } },
    };
    for (const auto& s : steps) {
        CloudMemoryPointCalls::hearCameraAnswer(cloud.store(), s.devId, Value(s.answer));
        EXPECT_EQ(names(kGarden), s.after) << s.answer;
    }
    // The steps compare only the garden's list, which would not show a point kept for the lamp, so
    // the stored points are searched as well.
    for (const auto& [id, point] : cloud.store().documents(CloudMemoryPointCalls::kPoints))
        EXPECT_NE(point["devId"].stringValue(), "demo-lamp-0001");
}
