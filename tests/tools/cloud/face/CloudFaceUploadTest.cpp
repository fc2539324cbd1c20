// The face service on the upload road: camsim's signed doorbell uploads
// over HTTPS carry its visitors, the cloud opens each sealed picture and
// the visitor shows up as an unconfirmed face, once per person; a motion
// without anyone at the door adds no face.
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/camsim/CamSimUploads.h"
#include "tools/camsim/CamSimVisitors.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudSealedPictures.h"

namespace {

constexpr std::int64_t kNow = 1797796800;
constexpr const char* kPorch = "camsim-porch-01";

class CloudFaceUpload : public CloudTestFixture {
protected:
    void SetUp() override
    {
        clock = ManualClock::install(double(kNow));
        CloudTestFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seed(cloud));
        ASSERT_TRUE(CloudCameraDemo::seed(cloud, { 17199, 17200 }));
        auto account = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        ASSERT_TRUE(account);
        auto session = cloud.openSession(account->uid, app.appKey);
        client->setSession(session->sid, session->ecode);
        homeId = cloud.store().device(kPorch)->homeId;
    }

    int post(const std::string& type, std::uint64_t visitor, std::int64_t time, std::optional<std::size_t> chosen = std::nullopt)
    {
        auto device = cloud.store().device(kPorch);
        CamSimUploads::Event e { kPorch, device->localKey, "Front porch camera", 0, type, std::uint64_t(time) * 1000, visitor,
            chosen };
        auto request = CamSimUploads::build(e, "AbCdEfGhIjKlMnOpQrStUvWx" + std::to_string(100000 + time % 100000));
        HTTPHeaderFields headers { { "Content-Type", "application/json" } };
        for (const auto& [name, value] : request.headers)
            headers[name] = value;
        int status = client->raw("POST", cloud.url("/ipc/device/event"), request.body, headers).status;
        // The service looks at the picture after the upload has its answer.
        EXPECT_TRUE(cloud.faces().waitForOffered(30));
        return status;
    }

    Value unconfirmed()
    {
        return client->call("jarvo.m.ai.face.unconfirm.get", "2.0", Value::dict({ { "gid", std::to_string(homeId) } })).envelope["result"];
    }

    std::shared_ptr<ManualClock> clock;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(CloudFaceUpload, DoorbellVisitorsBecomeUnconfirmedFacesOncePerPerson)
{
    ASSERT_EQ(post("motion", 0, kNow - 30), 200);
    EXPECT_TRUE(unconfirmed().arrayValue().empty()) << "the empty scene has no face";
    // Visitors 0 and 1, then visitor 0 again (event 4 of 4 visitors).
    ASSERT_EQ(post("doorbell", 0, kNow - 20), 200);
    ASSERT_EQ(post("doorbell", 1, kNow - 10), 200);
    ASSERT_EQ(post("doorbell", CamSimVisitors::all().size(), kNow - 5), 200);
    Value faces = unconfirmed();
    ASSERT_EQ(faces.arrayValue().size(), 2u) << faces.toJSON();
    EXPECT_EQ(faces[0]["createTime"].intValue(), kNow - 10);
    EXPECT_EQ(faces[1]["createTime"].intValue(), kNow - 20);
    EXPECT_EQ(faces[0]["devName"].stringValue(), cloud.store().device(kPorch)->name);
    Value records = client->call("jarvo.m.ai.face.record.by.id.query", "2.0",
        Value::dict({ { "gid", std::to_string(homeId) }, { "faceId", faces[1]["id"] }, { "offset", 0 }, { "limit", 30 } })).envelope;
    EXPECT_EQ(records["result"]["datas"].arrayValue().size(), 2u) << records.toJSON();
}

TEST_F(CloudFaceUpload, AVisitorAskedForByNameComesAtEveryDoorbell)
{
    auto ada = CamSimVisitors::indexNamed("Ada");
    ASSERT_TRUE(ada);
    EXPECT_FALSE(CamSimVisitors::indexNamed("Zed"));
    EXPECT_FALSE(CamSimVisitors::indexNamed(""));
    // By turn these sightings would bring three other people.
    for (std::uint64_t sighting = 1; sighting <= 3; ++sighting)
        ASSERT_EQ(post("doorbell", sighting, kNow - 40 + std::int64_t(sighting) * 10, ada), 200);
    Value faces = unconfirmed();
    ASSERT_EQ(faces.arrayValue().size(), 1u) << faces.toJSON();
    Value records = client->call("jarvo.m.ai.face.record.by.id.query", "2.0",
        Value::dict({ { "gid", std::to_string(homeId) }, { "faceId", faces[0]["id"] }, { "offset", 0 }, { "limit", 30 } })).envelope;
    EXPECT_EQ(records["result"]["datas"].arrayValue().size(), 3u) << records.toJSON();
}

TEST(CloudSealedPictureOpen, OpensWhatItSealedAndNothingElse)
{
    Bytes jpeg = CamSimVisitors::doorPicture(CamSimVisitors::all()[2], 320, 180, 0);
    for (const std::string key : { "0123456789abcdef", "0123456789abcdefg", "AbCdEfGhIjKlMnOpQrStUvWxYz012345" }) {
        Bytes blob = CloudSealedPictures::seal(jpeg, key, Bytes(16, 3));
        EXPECT_EQ(CloudSealedPictures::open(blob, key), jpeg) << key;
        std::string other = key;
        other[0] = 'Z';
        EXPECT_NE(CloudSealedPictures::open(blob, other), std::optional<Bytes>(jpeg)) << key;
    }
    Bytes blob = CloudSealedPictures::seal(jpeg, "0123456789abcdef", Bytes(16, 3));
    Bytes cut(blob.begin(), blob.end() - 5);
    Bytes header(blob.begin(), blob.begin() + 64);
    for (const Bytes& junk : { cut, header, Bytes {} })
        EXPECT_FALSE(CloudSealedPictures::open(junk, "0123456789abcdef")) << junk.size();
}
