// A recognised visitor fires an automation: camsim's visitor comes to the
// demo home's door camera, the face service knows her as an acquaintance,
// and the rule "when Ada is at the door, the lamp goes on" runs; a stranger
// at the door fires only the stranger rule.
#include <gtest/gtest.h>

#include "tests/tools/cloud/CloudSceneTestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/camsim/CamSimVisitors.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "tools/cloud/face/CloudFaceService.h"

namespace st = scenetest;

namespace {

constexpr const char* kDoor = "face-door-camera";
constexpr std::int64_t kEvening = 1767040000;

// Starts from the seeded demo home and adds a camera that reports faces, so a rule can link the
// camera to the demo lamp.
class CloudFaceAutomation : public CloudTestFixture {
protected:
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        auto seeded = CloudDemo::seed(cloud);
        ASSERT_TRUE(seeded);
        homeId = cloud.store().homes(seeded->uid)[0].homeId;
        auto session = cloud.openSession(seeded->uid, app.appKey);
        client->setSession(session->sid, session->ecode);
        st::clearRules(cloud);
        // Data point 134 is a read-only string property; the test later parses its text as JSON to
        // find bknow and faceId. The product stores this schema as JSON text too, hence toJSON()
        // below.
        Value schema = Value::array({ Value::dict({ { "id", 134 }, { "code", "face_recognition" }, { "name", "Face" },
            { "type", "obj" }, { "mode", "ro" }, { "property", Value::dict({ { "type", "string" }, { "maxlen", 255 } }) } }) });
        ASSERT_TRUE(CloudHomeStore(cloud.store()).putProduct(Value::dict({ { "id", "face.camera" }, { "name", "Door camera" },
            { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) } })));
        CloudDevice camera;
        camera.devId = kDoor;
        camera.homeId = homeId;
        camera.name = "Front door";
        camera.productId = "face.camera";
        ASSERT_TRUE(cloud.store().putDevice(camera));
        auto lamp = cloud.store().device(st::kLamp);
        ASSERT_TRUE(lamp);
        // The lamp starts off, so that its going on can only be noticed as a change.
        lamp->dps.set("1", false);
        ASSERT_TRUE(cloud.store().putDevice(*lamp));
    }

    void TearDown() override { cloud.stop(); }

    // Saves a rule on the camera through the client. The entity sub-ids follow the number of terms
    // in expr: two terms give "bknow,faceId", a single one gives "bknow".
    Value faceRule(const std::string& name, Value expr, bool on)
    {
        Value condition = Value::dict({ { "entityType", 9 }, { "entityId", kDoor },
            { "entitySubIds", expr.arrayValue().size() > 1 ? "bknow,faceId" : "bknow" }, { "expr", expr } });
        Value reply = st::save(*client, homeId, st::automation(name, Value::array({ condition }),
            Value::array({ st::switchAction(st::kLamp, on) })));
        EXPECT_TRUE(reply["success"].boolValue()) << reply.toJSON();
        return reply["result"];
    }

    bool lampOn() { return cloud.store().device(st::kLamp)->dps["1"].boolValue(); }
    // A lit lamp does not show that the run has ended, so this waits until no run is active.
    bool settled() { return eventually([&] { return cloud.scenes().activeRuns() == 0; }); }

    // Hands the service a picture directly and returns the one face found. When nothing is found
    // it returns a default sighting after recording the failure.
    CloudFaceSighting visit(std::size_t visitor, std::uint64_t sighting, std::int64_t time)
    {
        auto seen = cloud.faces().intake(kDoor, time, CamSimVisitors::doorPicture(CamSimVisitors::all()[visitor], 320, 180, sighting));
        EXPECT_TRUE(seen && seen->size() == 1);
        return seen && !seen->empty() ? seen->front() : CloudFaceSighting {};
    }

    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(CloudFaceAutomation, ARecognisedVisitorTurnsTheLampOnAndAStrangerTurnsItOff)
{
    // This visit only obtains the face id. It has to be confirmed before the rules are saved,
    // because the first rule names that id.
    auto ada = visit(0, 0, kEvening);
    ASSERT_TRUE(cloud.faces().confirm(homeId, ada.faceId, true));
    faceRule("Ada is home", Value::array({ Value::array({ "$bknow", "==", true }),
        Value::array({ "$faceId", "inRange", std::to_string(ada.faceId) }) }), true);
    faceRule("Someone unknown", Value::array({ Value::array({ "$bknow", "==", false }) }), false);
    ASSERT_FALSE(lampOn());

    // A later, different sighting of the same visitor now counts as known, which meets both terms
    // of the first rule.
    auto again = visit(0, 6, kEvening + 300);
    EXPECT_TRUE(again.known);
    // The rule runs apart from the intake call, so the lamp is polled rather than read once.
    ASSERT_TRUE(eventually([&] { return lampOn(); }));
    // What the camera's point now holds, as the app reads it.
    auto point = Value::fromJSON(cloud.store().device(kDoor)->dps["134"].stringValue());
    ASSERT_TRUE(point);
    EXPECT_TRUE((*point)["bknow"].boolValue());
    EXPECT_EQ((*point)["faceId"].intValue(), ada.faceId);

    // The first run must be over before the stranger comes, so that the two runs cannot overlap on
    // the lamp.
    ASSERT_TRUE(settled());
    // Visitor 1 was never confirmed, so only the rule for bknow false matches. The lamp is on at
    // this point, which makes its going off proof that this rule ran.
    EXPECT_FALSE(visit(1, 0, kEvening + 600).known);
    ASSERT_TRUE(eventually([&] { return !lampOn(); }));
}
