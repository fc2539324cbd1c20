// The P2P implementation on its own, before any link: what it tells of the
// frames handed to it, a snapshot asked of it before it has drawn, and the
// framework modules each P2P type holds.

#include <gtest/gtest.h>

#include <mutex>

#include "platform/foundation/Dispatch.h"
#include "sdk/camera/framework/JVCameraSDKManager.h"
#include "sdk/camera/framework/JVCameraSdk.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudVideoPlayer.h"
#include "sdk/camera/kit/factory/JarvoSmartCameraFactory.h"
#include "sdk/camera/kit/p2p/JarvoSmartCameraPpcsImpl.h"
#include "tests/sdk/camera/kit/KeyFrameInfo.h"
#include "tests/support/TestSupport.h"

namespace {

struct Told : JarvoSmartCameraDelegate {
    std::vector<std::string> sizes;
    std::vector<std::pair<JarvoSmartCameraErrorStep, std::optional<std::int64_t>>> errors;
    int snapshots { 0 };
    int firstFrames { 0 };
    void camera_didReceiveFirstFrame(JarvoSmartCameraType&, const UIImagePtr&) override { ++firstFrames; }
    void camera_resolutionDidChangeWidth_height(JarvoSmartCameraType&, std::int64_t w, std::int64_t h) override
    {
        EXPECT_TRUE(DispatchQueue::isMainThread());
        sizes.push_back(std::to_string(w) + "x" + std::to_string(h));
    }
    void camera_didOccurredErrorAtStep(JarvoSmartCameraType&, JarvoSmartCameraErrorStep step,
        std::optional<std::int64_t> code) override
    {
        errors.emplace_back(step, code);
    }
    void cameraSnapShootSuccess(JarvoSmartCameraType&) override { ++snapshots; }
};

class CameraPpcsImpl : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        Value data = Value::fromJSON(R"({"id": "ppcs_cam", "p2pId": "JVCS-9", "password": "pw", "p2pSpecifiedType": 2,
            "p2pConfig": {"initStr": "127.0.0.1,9", "p2pKey": "key"}})").value();
        impl = std::dynamic_pointer_cast<JarvoSmartCameraPpcsImpl>(
            maker.createCameraWithConfig(JarvoSmartCameraFactory::ipcConfigWithUid("u1", "lk", data), told));
        ASSERT_TRUE(impl && impl->camera());
    }
    void TearDown() override
    {
        if (impl)
            impl->destory();
        impl.reset();
        NSRunLoop::runUntilIdle();
    }
    void frame(int width, int height, bool playback = false)
    {
        auto info = camerakittest::keyFrameInfo(1, 100);
        info.width = width;
        info.height = height;
        info.playback = playback ? 1 : 0;
        impl->device_didVideoFrameRecvedWithSampleBuffer(*impl->camera(),
            SampleBuffer::make(PixelBuffer::create(width, height), 100), &info);
    }
    // What a snapshot would take: the renderer's newest frame.
    UIImagePtr picture()
    {
        auto view = std::dynamic_pointer_cast<JarvoSmartEAGLView>(impl->videoView());
        return view ? view->screenshot() : nullptr;
    }

    JarvoSmartCameraPpcsImpl::Maker maker;
    std::shared_ptr<Told> told = std::make_shared<Told>();
    std::shared_ptr<JarvoSmartCameraPpcsImpl> impl;
};

} // namespace

TEST_F(CameraPpcsImpl, EachChangeOfThePictureSizeIsToldOnce)
{
    for (auto [w, h] : { std::pair { 160, 90 }, { 160, 90 }, { 320, 180 }, { 320, 180 }, { 160, 90 } })
        frame(w, h);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(told->sizes, (std::vector<std::string> { "160x90", "320x180", "160x90" }));
    EXPECT_EQ(impl->getCurViewWidth(), 160);
    EXPECT_EQ(impl->getCurViewHeight(), 90);
}

TEST_F(CameraPpcsImpl, ASnapshotBeforeAnythingWasDrawnIsNothingAndFailsItsStep)
{
    EXPECT_FALSE(impl->snapShoot());
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(told->errors.size(), 1u);
    EXPECT_EQ(told->errors[0].first, JarvoSmartCameraErrorStep::Snapshot);
    EXPECT_EQ(told->errors[0].second, std::optional<std::int64_t>(-20002));
    EXPECT_EQ(told->snapshots, 0);
}

// The card goes on sending for a while after the stop is asked: those
// frames are neither drawn nor told of, so a snapshot of the stopped page
// finds nothing; a new playback draws again.
TEST_F(CameraPpcsImpl, ACardsFramesAfterItsStopAreNotDrawn)
{
    ASSERT_TRUE(impl->videoView()) << "the page shows the picture";
    frame(160, 90, true);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(picture()) << "a playing card's frame is drawn";

    impl->stopPlayback();
    // The page clears its picture as it stops, and then a late frame comes.
    std::dynamic_pointer_cast<JarvoSmartEAGLView>(impl->videoView())->jarvo_clear();
    NSRunLoop::runUntilIdle();
    frame(320, 180, true);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(picture()) << "the stopped page holds no picture";
    EXPECT_EQ(told->sizes, (std::vector<std::string> { "160x90" })) << "nor hears of the late frame";

    impl->startPlayback_startTime_stopTime(100, 100, 200);
    frame(320, 180, true);
    NSRunLoop::runUntilIdle();
    auto again = picture();
    ASSERT_TRUE(again) << "a new playback is drawn";
    EXPECT_EQ(again->size().width, 320);
}

// A card's first frame whose word reaches the main queue only after the
// user stopped is no first picture of anything: nobody hears of it, and
// the next playback's first frame still is one.
TEST_F(CameraPpcsImpl, AFirstFrameOvertakenByTheStopIsNotTold)
{
    ASSERT_TRUE(impl->videoView());
    frame(160, 90, true);
    impl->stopPlayback();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(told->firstFrames, 0);
    EXPECT_FALSE(picture());

    impl->startPlayback_startTime_stopTime(100, 100, 200);
    NSRunLoop::runUntilIdle();
    frame(160, 90, true);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(told->firstFrames, 1);
}

namespace {
// A camera another test left behind would hold its modules up; each case
// starts from none, as an app with no camera open does.
void takeEveryModuleDown()
{
    auto& manager = JVCameraSDKManager::sharedInstance();
    JVCameraSdk::deinitP2pModuleV1();
    JVCameraSdk::deinitP2pModuleV2();
    JVCameraSdk::deinitJvmedia();
    JVCameraSdk::deinitCloudModule();
    manager.setPpcsInitialized(false);
    manager.setJarvoInitialized(false);
    manager.setMediaInitialized(false);
    manager.setCloudInitialized(false);
    manager.setPpcsInstanceCount(0);
    manager.setJarvoInstanceCount(0);
    manager.setMediaInstanceCount(0);
    manager.setCloudInstanceCount(0);
}

Value cameraData(int type, const std::string& p2pId)
{
    return Value::dict({ { "id", "ppcs_cam" }, { "p2pId", p2pId }, { "password", "pw" }, { "p2pSpecifiedType", type },
        { "p2pConfig", Value::dict({ { "initStr", "127.0.0.1,9" }, { "p2pKey", "key" } }) } });
}
} // namespace

// The link is made with the first of the identities a camera lists; a
// camera that learns its candidates over MQTT is reached by its device id.
TEST(CameraPpcsImplModules, TheCameraIsReachedByTheFirstIdentityItLists)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    struct Case {
        int type;
        const char* p2pId;
        const char* reached;
    } cases[] = { { 2, "JVCS-9,JVCS-10", "JVCS-9" }, { 2, "JVCS-9", "JVCS-9" }, { 4, "JVCS-9,JVCS-10", "ppcs_cam" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.p2pId) + " of type " + std::to_string(c.type));
        takeEveryModuleDown();
        JarvoSmartCameraPpcsImpl::Maker maker;
        auto impl = std::dynamic_pointer_cast<JarvoSmartCameraPpcsImpl>(maker.createCameraWithConfig(
            JarvoSmartCameraFactory::ipcConfigWithUid("u1", "lk", cameraData(c.type, c.p2pId)), {}));
        ASSERT_TRUE(impl && impl->camera());
        EXPECT_EQ(impl->camera()->did(), c.reached);
        impl->destory();
        impl.reset();
        NSRunLoop::runUntilIdle();
    }
    takeEveryModuleDown();
}

// A cloud player holds the cloud and media modules while it lives; the
// media module, shared with a camera, stays up until the camera goes too.
TEST(CameraPpcsImplModules, ACloudPlayerHoldsItsModulesAndSharesTheMediaOne)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    takeEveryModuleDown();
    auto& manager = JVCameraSDKManager::sharedInstance();
    JarvoSmartCameraPpcsImpl::Maker maker;
    auto camera = maker.createCameraWithConfig(JarvoSmartCameraFactory::ipcConfigWithUid("u1", "lk", cameraData(2, "JVCS-9")), {});
    ASSERT_TRUE(camera);
    auto player = JarvoSmartCloudVideoPlayer::initWithDeviceId("ppcs_cam");
    ASSERT_TRUE(player);
    EXPECT_TRUE(manager.cloudInitialized());
    EXPECT_EQ(manager.cloudInstanceCount(), 1);
    EXPECT_EQ(manager.mediaInstanceCount(), 2);
    player->destroy();
    player.reset();
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(manager.cloudInitialized()) << "the last player gone takes the cloud module down";
    EXPECT_EQ(manager.cloudInstanceCount(), 0);
    EXPECT_TRUE(JVCameraSdk::isMediaUp()) << "the camera still holds the media module";
    camera->destory();
    camera.reset();
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(JVCameraSdk::isMediaUp());
    takeEveryModuleDown();
}

// Each P2P type brings up the link module it needs, never the other one,
// and the media module always; the last camera gone takes them down.
TEST(CameraPpcsImplModules, EachTypeBringsUpItsOwnLinkModuleAndMediaAlways)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    struct Case {
        int type;
        bool v1, v2;
    } cases[] = { { 2, true, false }, { 3, false, false }, { 4, false, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        takeEveryModuleDown();
        ASSERT_FALSE(JVCameraSdk::isP2pModuleV1Up() || JVCameraSdk::isP2pModuleV2Up() || JVCameraSdk::isMediaUp());
        Value data = Value::dict({ { "id", "ppcs_cam" }, { "p2pId", "JVCS-9" }, { "password", "pw" },
            { "p2pSpecifiedType", c.type },
            { "p2pConfig", Value::dict({ { "initStr", "127.0.0.1,9" }, { "p2pKey", "key" } }) } });
        JarvoSmartCameraPpcsImpl::Maker maker;
        auto impl = maker.createCameraWithConfig(JarvoSmartCameraFactory::ipcConfigWithUid("u1", "lk", data), {});
        ASSERT_TRUE(impl);
        EXPECT_EQ(JVCameraSdk::isP2pModuleV1Up(), c.v1);
        EXPECT_EQ(JVCameraSdk::isP2pModuleV2Up(), c.v2);
        EXPECT_TRUE(JVCameraSdk::isMediaUp());
        impl->destory();
        impl.reset();
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(JVCameraSdk::isP2pModuleV1Up());
        EXPECT_FALSE(JVCameraSdk::isP2pModuleV2Up());
        EXPECT_FALSE(JVCameraSdk::isMediaUp());
    }
}
