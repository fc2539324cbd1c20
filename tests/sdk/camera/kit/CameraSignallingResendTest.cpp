// An offer of a P2P type 4 camera that cannot be published (the app's MQTT
// connection is still coming up, or coming back) goes out again each second
// while its session waits, and stops once it was taken or withdrawn.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "sdk/camera/framework/JVCameraSdk.h"
#include "sdk/camera/kit/p2p/JVCameraSignalling.h"

TEST(CameraSignallingResend, AnUnpublishedOfferGoesOutAgainUntilTakenOrWithdrawn)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto clock = ManualClock::install();
    std::vector<std::string> published;
    int refusalsLeft = 2;
    JVCameraSignalling::setPublisher([&](const std::string& devId, const Value& data, auto done) {
        EXPECT_EQ(devId, "door");
        published.push_back(data["sid"].stringValue());
        if (refusalsLeft > 0) {
            --refusalsLeft;
            done(NSError("JVTestDomain", -1, "the MQTT connection is down"));
        } else {
            done(std::nullopt);
        }
    });
    JVCameraSdk::initP2pModuleV2WithLocalId("uid-1", &JVCameraSignalling::send);

    ASSERT_TRUE(JVCameraSdk::offer("door", "0000abcd", [](int, const Value&) {}));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(published.size(), 1u);
    clock->advance(JVCameraSignalling::kOfferResendSeconds);
    EXPECT_EQ(published.size(), 2u) << "refused once: sent again a second later";
    clock->advance(JVCameraSignalling::kOfferResendSeconds);
    EXPECT_EQ(published.size(), 3u) << "refused twice: sent a third time, which the channel takes";
    clock->advance(5 * JVCameraSignalling::kOfferResendSeconds);
    EXPECT_EQ(published.size(), 3u) << "a published offer is not sent again";

    // The session ends (its deadline, or the user left): no more sending.
    refusalsLeft = 100;
    ASSERT_TRUE(JVCameraSdk::offer("door", "0000beef", [](int, const Value&) {}));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(published.size(), 4u);
    JVCameraSdk::withdrawOffer("0000beef");
    clock->advance(5 * JVCameraSignalling::kOfferResendSeconds);
    EXPECT_EQ(published.size(), 4u) << "a withdrawn offer is not sent again";
    for (const auto& sid : published)
        EXPECT_TRUE(sid == "0000abcd" || sid == "0000beef") << sid;

    JVCameraSdk::deinitP2pModuleV2();
    JVCameraSignalling::setPublisher(nullptr);
    NSRunLoop::runUntilIdle();
}
