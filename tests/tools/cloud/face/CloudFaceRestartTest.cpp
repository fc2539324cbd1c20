// What the face service keeps outlives the cloud: after a restart on the
// same store the faces are listed, their sealed pictures still open under
// their keys, the visitor is still known, and new ids do not reuse old ones.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "tools/camsim/CamSimVisitors.h"
#include "tools/cloud/CloudSealedPictures.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/face/CloudFaceService.h"
#include "tools/cloud/face/CloudFaceVision.h"

TEST(CloudFaceRestart, FacesPicturesAndIdsOutliveTheCloud)
{
    testsupport::TempDir dir;
    LocalCloudOptions options;
    options.databasePath = (dir / "cloud.db").string();
    std::int64_t homeId = 0, face = 0, record = 0;
    {
        LocalCloud cloud(options);
        ASSERT_TRUE(cloud.start());
        homeId = *cloud.store().createHome(CloudHome { .ownerUid = "owner", .name = "Home" });
        CloudDevice camera;
        camera.devId = "cam-restart";
        camera.homeId = homeId;
        camera.name = "Porch";
        ASSERT_TRUE(cloud.store().putDevice(camera));
        auto seen = cloud.faces().intake("cam-restart", 1767000000, CamSimVisitors::doorPicture(CamSimVisitors::all()[1], 320, 180, 0));
        ASSERT_TRUE(seen && seen->size() == 1);
        face = seen->front().faceId;
        record = seen->front().recordId;
        cloud.stop();
    }
    LocalCloud again(options);
    auto restarted = again.start();
    ASSERT_TRUE(restarted) << restarted.error().description();
    Value faces = again.faces().unconfirmed(homeId);
    ASSERT_EQ(faces.arrayValue().size(), 1u);
    EXPECT_EQ(faces[0]["id"].intValue(), face);
    std::string key = faces[0]["encryption"]["key"].stringValue();
    for (const char* picture : { "facePath", "scenePath" }) {
        std::string address = faces[0][picture].stringValue();
        auto at = address.find(std::string(CloudSealedPictures::kPrefix));
        ASSERT_NE(at, std::string::npos);
        auto blob = again.sealedPictures().blob(address.substr(at + CloudSealedPictures::kPrefix.size()));
        ASSERT_TRUE(blob) << picture << " lost with the restart";
        auto plain = CloudSealedPictures::open(*blob, key);
        ASSERT_TRUE(plain) << picture;
        EXPECT_TRUE(CloudFacePicture::decode(*plain)) << picture << " is a picture";
    }
    auto later = again.faces().intake("cam-restart", 1767000600, CamSimVisitors::doorPicture(CamSimVisitors::all()[1], 320, 180, 4));
    ASSERT_TRUE(later && later->size() == 1);
    EXPECT_EQ(later->front().faceId, face) << "still the same visitor";
    EXPECT_FALSE(later->front().newFace);
    EXPECT_GT(later->front().recordId, record);
    EXPECT_FALSE(again.sealedPictures().blob("../other"));
    again.stop();
}
